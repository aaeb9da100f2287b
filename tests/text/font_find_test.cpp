// velto_font_find through a fontconfig of the test's own (FONTCONFIG_FILE
// naming a folder of fonts the test writes, and a cache folder beside it),
// so the machine's fonts play no part: the font found draws as the file's
// own load draws it, and each refusal says why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/random.h"
#include "support/test_support.h"
#include "tests/text/bdf.h"

namespace {

// Checks that finding a font by pattern gives the same font as loading its file directly, and that
// a failed find leaves the exact reason in velto_last_error. The fixture writes its fonts into a
// temporary folder, use() writes a configuration for one folder and names it in the environment,
// and only then may a test call velto_font_find. The environment belongs to the whole process, so
// the fixture saves the old value first and puts it back afterwards.
struct FontDeleter {
    void operator()(velto_font *f) const { velto_font_destroy(f); }
};
using Font = std::unique_ptr<velto_font, FontDeleter>;

constexpr const char *kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A random BDF font of the family named.
std::string bdf_text(vt::Random &g, const std::string &family, const std::string &registry = "ISO10646") {
    vt::BdfFont bdf = vt::random_font(g);
    bdf.registry = registry;
    std::string text = bdf.text();
    const std::string from = "FAMILY_NAME \"Test\"";
    // BdfFont::text() has to write the family in exactly this form: if it did not, find would
    // return npos and replace would throw std::out_of_range.
    text.replace(text.find(from), from.size(), "FAMILY_NAME \"" + family + "\"");
    return text;
}

// fonts/ holds Alpha.bdf, Beta.pcf (bdftopcf's, when it is here), Gamma.bdf
// (JIS-encoded, which the loader refuses) and a link to DejaVu Sans (when it
// is here); empty/ holds nothing. use(folder) points fontconfig at one.
class FontFind : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty saved_ means the variable was not set, which TearDown has to tell apart from
        // one set to an empty text.
        if (const char *old = std::getenv("FONTCONFIG_FILE")) saved_ = old;
        std::filesystem::create_directory(root_ / "fonts");
        std::filesystem::create_directory(root_ / "empty");
        vt::Random g(2417);
        write(fonts("Alpha.bdf"), bdf_text(g, "Alpha"));
        write(fonts("Gamma.bdf"), bdf_text(g, "Gamma", "JISX0208.1983"));
        // Beta's BDF source stays outside fonts/, so the PCF made from it is the one file there
        // that can match the name Beta.
        write(root_ / "Beta.bdf", bdf_text(g, "Beta"));
        // A missing bdftopcf makes the shell return a nonzero status, just as a failed conversion
        // does; either way the PCF case is left out and the others still run.
        has_pcf_ = std::system(
                       ("bdftopcf -o " + fonts("Beta.pcf") + " " + (root_ / "Beta.bdf") + " 2>/dev/null").c_str()) == 0;
        has_dejavu_ = vt::exists(kDejaVu);
        if (has_dejavu_) std::filesystem::create_symlink(kDejaVu, fonts("DejaVuSans.ttf"));
    }
    void TearDown() override {
        if (saved_)
            setenv("FONTCONFIG_FILE", saved_->c_str(), 1);
        else
            unsetenv("FONTCONFIG_FILE");
    }

    std::string fonts(const std::string &name) const { return root_ / ("fonts/" + name); }

    // Each folder gets a configuration file of its own name, such as empty.conf.
    // RefusesWithTheReason switches folders between finds, so it relies on velto_font_find taking
    // up the variable's current value at each call.
    void use(const std::string &folder) const {
        const std::string conf = root_ / (folder + ".conf");
        // The configuration includes no other file and names one font folder, which is what keeps
        // system fonts from matching. The cache goes under root_ and is removed with it.
        write(conf,
              "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
              "  <dir>" +
                  (root_ / folder) + "</dir>\n  <cachedir>" + (root_ / "cache") + "</cachedir>\n</fontconfig>\n");
        // setenv copies the text, so conf may go out of scope here.
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    }

    static void write(const std::string &path, const std::string &text) {
        vt::write_file(path, std::vector<uint8_t>(text.begin(), text.end()));
    }

    // Destroyed with the fixture, after TearDown, so the variable has stopped naming a file in
    // this folder before the folder goes.
    vt::TempDir root_;
    std::optional<std::string> saved_;
    bool has_pcf_ = false, has_dejavu_ = false;
};

#ifdef VELTO_HAVE_FONTCONFIG

TEST_F(FontFind, GivesTheMatchedFileAsItsLoaderGivesIt) {
    use("fonts");
    struct Case {
        const char *pattern;
        const char *file;
        int outline_pixels;  // 0: a bitmap font
        bool needs_pcf, needs_dejavu;
    };
    const Case cases[] = {
        {"Alpha", "Alpha.bdf", 0, false, false},
        {"Alpha:pixelsize=40", "Alpha.bdf", 0, false, false},  // a bitmap font keeps its own size
        {"Beta:pixelsize=10", "Beta.pcf", 0, true, false},
        {"DejaVu Sans:pixelsize=20", "DejaVuSans.ttf", 20, false, true},
        {"DejaVu Sans:pixelsize=12.5", "DejaVuSans.ttf", 13, false, true},  // rounded, a half up
        {"DejaVu Sans:pixelsize=12.49", "DejaVuSans.ttf", 12, false, true},
        {"DejaVu Sans", "DejaVuSans.ttf", 16, false, true},  // no size named
    };
    // The text ends in é, α and ─, which random_font includes only some of the time, so the BDF
    // and PCF cases can compare missing glyphs as well.
    const char *text = "Hello, world! \xC3\xA9\xCE\xB1\xE2\x94\x80 0123";
    for (const Case &c : cases) {
        if ((c.needs_pcf && !has_pcf_) || (c.needs_dejavu && !has_dejavu_)) continue;
        const Font found(velto_font_find(c.pattern));
        ASSERT_NE(found, nullptr) << c.pattern << ": " << velto_last_error();
        const std::string path = fonts(c.file);
        // An outline font is loaded at the size the pattern should come to, so a wrong rounding in
        // the find shows up as different pixels.
        const Font want(c.outline_pixels > 0 ? velto_font_load_outline(path.c_str(), c.outline_pixels)
                                             : velto_font_load(path.c_str()));
        ASSERT_NE(want, nullptr) << velto_last_error();
        EXPECT_STREQ(velto_font_info(found.get()), velto_font_info(want.get())) << c.pattern;
        vt::Canvas a = vt::make_canvas(300, 60), b = vt::make_canvas(300, 60);
        EXPECT_EQ(velto_font_draw(a.get(), found.get(), text, 2, 2, 1, vt::kInk),
                  velto_font_draw(b.get(), want.get(), text, 2, 2, 1, vt::kInk));
        EXPECT_TRUE(vt::same_pixels(a.get(), b.get())) << c.pattern;
    }
}

TEST_F(FontFind, RefusesWithTheReason) {
    struct Case {
        const char *folder, *pattern, *reason;
    };
    // The find's message wraps the loader's own reason. The string is a named local because the
    // table below keeps a pointer into it.
    const std::string gamma =
        "cannot find font 'Gamma': cannot load font '" + fonts("Gamma.bdf") + "': it has no Unicode character map";
    const Case cases[] = {
        {"fonts", nullptr, "cannot find font: the pattern is NULL"},
        {"fonts", "Alpha:weight=heavyish",
         "cannot find font 'Alpha:weight=heavyish': fontconfig cannot parse the pattern"},
        {"fonts", "Gamma", gamma.c_str()},
        {"empty", "Alpha", "cannot find font 'Alpha': fontconfig matches no font file"},
    };
    for (const Case &c : cases) {
        use(c.folder);
        EXPECT_EQ(velto_font_find(c.pattern), nullptr) << c.pattern;
        EXPECT_STREQ(velto_last_error(), c.reason);
    }
}

#else

// The folder does hold an Alpha font, so the refusal comes from the build and not from a missing
// match.
TEST_F(FontFind, SaysTheKitWasBuiltWithoutFontconfig) {
    use("fonts");
    EXPECT_EQ(velto_font_find("Alpha"), nullptr);
    EXPECT_STREQ(velto_last_error(),
                 "cannot find font 'Alpha': the kit was built without fontconfig (VELTO_FONTCONFIG=OFF)");
}

#endif

}  // namespace
