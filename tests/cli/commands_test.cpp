// The velto program run with arguments: help, bad input, icons, diff and the
// gallery, each checked by its exit code, its messages and the files it left,
// their pixels compared with the same drawing done here through the C calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "cli/velto_run.h"
#include "support/test_support.h"

namespace {

using Args = std::vector<std::string>;

// Plain substring search, case-sensitive. An empty part is found in every text, so a check that a
// stream says nothing has to compare with "" instead.
bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// The command line for failure messages. Each argument stands in its own quotes so that an empty
// one or one with a leading space can be seen: the arguments icon and "" give velto 'icon' ''.
// Quotes inside an argument are not escaped.
std::string shown(const Args &args) {
    std::string line = "velto";
    for (const std::string &a : args) line += " '" + a + "'";
    return line;
}

// Unpacks 0xRRGGBBAA, red in the top byte: 0xa0b0c0d0 gives r a0, g b0, b c0, a d0. This is the
// digit order of the program's #rrggbbaa, so a table's number reads the same as the text hex_of
// makes of it.
velto_color rgba(uint32_t v) {
    // The casts keep the low eight bits, so the shifts need no masks: 0x11223344 >> 16 is 0x1122,
    // of which 0x22 stays.
    return {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
            static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
}

// ---- help -------------------------------------------------------------------

struct HelpCase {
    Args args;
    std::vector<const char *> mentions;  // every option and section the help must name
};

TEST(CliHelp, EveryCommandTellsItsUsageOptionsExitCodesAndAnExample) {
    // A row lists only what is particular to its command; the usage line, the exit codes and the
    // example are looked for in the loop, for every row. A word is found anywhere in the text, so
    // its place and order are free.
    const HelpCase cases[] = {
        {{"--help"}, {"render", "icon", "icons", "diff", "gallery", "view", "--version"}},
        {{"-h"}, {"render"}},
        {{"help"}, {"render"}},
        {{"render", "--help"},
         {"SCENE...", "-o, --output", "-j, --jobs", "--format", "--resources", ".json", "line and column", "--events SCRIPT",
          "--frames DIR", "DIR/0001.png", "--set NAME=VALUE", "ID.KEY=VALUE", "--theme", "--matrix NAME=A,B,...",
          "SCENE.NAME-A.OTHER-B.png", "--scale N"}},
        {{"help", "render"}, {"-j, --jobs"}},
        {{"icon", "--help"},
         {"NAME...", "-s, --size", "-c, --color", "--detail", "--cutout", "--background", "--format", "-o, --output",
          "#rrggbbaa", "4096"}},
        {{"icons", "-h"}, {"one a line"}},
        {{"diff", "--help"}, {"A B", "-o, --output", "#rrggbbaa", "different sizes"}},
        {{"gallery", "--help"}, {"[FOLDER]", "velto-gallery"}},
#ifdef VELTO_CLI_HAS_VIEWER
        {{"view", "--help"}, {"SCENE", "--record SCRIPT", "screen.view.png"}},
#else
        {{"view", "--help"}, {"SCENE", "--record SCRIPT", "VELTO_VIEWER=OFF"}},
#endif
        {{"font", "--help"}, {"info FILE", "info --find PATTERN", "sheet FILE", "bake OUTLINE", "--columns", "--scale", "--size", "U+XXXX"}},
        {{"icon", "heart", "--size", "bad", "--help"}, {"--size"}},  // help wins over the rest
    };
    // All the runs share one folder, which starts empty and is looked at once after the loop: a
    // file written by any of them fails the test.
    vt::TempDir dir;
    for (const HelpCase &c : cases) {
        const vt::Run run = vt::velto(c.args, dir.path());
        EXPECT_EQ(run.code, 0) << shown(c.args);
        EXPECT_TRUE(contains(run.out, "Usage: velto")) << shown(c.args) << "\n" << run.out;
        EXPECT_TRUE(contains(run.out, "Exit codes")) << shown(c.args);
        EXPECT_TRUE(contains(run.out, "Example")) << shown(c.args);
        for (const char *word : c.mentions) EXPECT_TRUE(contains(run.out, word)) << shown(c.args) << ": " << word;
        // Help that was asked for is a result and not an error, so it goes to standard output and
        // the error stream stays empty.
        EXPECT_EQ(run.err, "") << shown(c.args);
    }
    EXPECT_TRUE(vt::entries(dir.path()).empty());
}

// The package's version (the project's, as the Debian package and the wheel
// have it) beside the C interface's version text.
TEST(CliHelp, VersionNamesThePackageAndTheInterface) {
    vt::TempDir dir;
    const vt::Run run = vt::velto({"--version"}, dir.path());
    EXPECT_EQ(run.code, 0);
    // The macro has to be a string literal, since it is joined to its neighbours at compile time;
    // the interface's version is asked for at run time. Equality, not contains, also fixes the
    // single newline at the end.
    EXPECT_EQ(run.out, std::string("velto " VELTO_PACKAGE_VERSION " (interface ") + velto_version() + ")\n");
    EXPECT_EQ(run.err, "");
}

// ---- bad input ----------------------------------------------------------------

struct BadCase {
    Args args;
    const char *message;  // a part of what standard error must say
};

// Bad input of every kind: exit code 2, the reason on standard error, nothing
// on standard output, and no file made (the folder holds only what was put
// there before: a picture a.png and two scenes of the same name).
TEST(CliBadInput, IsRefusedWithItsReasonAndLeavesNoFile) {
    // A command that lacks nothing but its output. It is a case by itself, and with() builds
    // others on it.
    const Args icon = {"icon", "heart", "--size", "16", "--color", "#ff0000"};
    // Appends to a copy, so icon stays as it is for the next row. The size and colour are in there
    // already, which is why with({"--size", "9", ...}) is the case of an option given twice.
    auto with = [&](std::initializer_list<std::string> more) {
        Args args = icon;
        args.insert(args.end(), more);
        return args;
    };
    // The numbers sit right outside their ranges: 0 and 4097 for a size of 1 to 4096, 0 and 257
    // for 1 to 256 jobs. The twenty nines do not fit in 64 bits and must still be reported as out
    // of range, not wrapped into some valid size. The colours have five or seven digits, a wrong
    // digit, no # or no digits at all.
    const BadCase cases[] = {
        {{}, "velto: no command given"},
        {{"rendr"}, "velto: unknown command 'rendr'"},
        {{"--frob"}, "velto: unknown option '--frob'"},
        {{"help", "frob"}, "unknown command 'frob'"},
        // icon
        {icon, "velto icon: -o OUT is missing"},
        {{"icon", "--size", "16", "--color", "#ff0000", "-o", "x.png"}, "no icon name given"},
        {{"icon", "heart", "--color", "#ff0000", "-o", "x.png"}, "--size is missing"},
        {{"icon", "heart", "--size", "16", "-o", "x.png"}, "--color is missing"},
        {{"icon", "heart", "--size", "0", "--color", "#ff0000", "-o", "x.png"},
         "--size: 0 is out of range (1 to 4096)"},
        {{"icon", "heart", "--size", "-3", "--color", "#ff0000", "-o", "x.png"}, "--size: -3 is out of range"},
        {{"icon", "heart", "--size", "4097", "--color", "#ff0000", "-o", "x.png"}, "--size: 4097 is out of range"},
        {{"icon", "heart", "--size", "99999999999999999999", "--color", "#ff0000", "-o", "x.png"}, "out of range"},
        {{"icon", "heart", "--size", "12px", "--color", "#ff0000", "-o", "x.png"},
         "--size: '12px' is not a whole number"},
        {{"icon", "heart", "--size", "", "--color", "#ff0000", "-o", "x.png"}, "--size: '' is not a whole number"},
        {{"icon", "heart", "--size", " 12", "--color", "#ff0000", "-o", "x.png"}, "is not a whole number"},
        {{"icon", "heart", "--size", "16", "--color", "red", "-o", "x.png"}, "--color: 'red' is not a colour"},
        {{"icon", "heart", "--size", "16", "--color", "#12345", "-o", "x.png"}, "--color: '#12345' is not a colour"},
        {{"icon", "heart", "--size", "16", "--color", "#1234567", "-o", "x.png"}, "is not a colour"},
        {{"icon", "heart", "--size", "16", "--color", "#ff00zz", "-o", "x.png"}, "is not a colour"},
        {{"icon", "heart", "--size", "16", "--color", "ff0000", "-o", "x.png"}, "is not a colour"},
        {with({"--background", "#ff00ff0", "-o", "x.png"}), "--background: '#ff00ff0' is not a colour"},
        {with({"--detail", "#gg0000", "-o", "x.png"}), "--detail: '#gg0000' is not a colour"},
        {with({"--cutout", "#", "-o", "x.png"}), "--cutout: '#' is not a colour"},
        {{"icon", "Heart", "--size", "16", "--color", "#ff0000", "-o", "x.png"}, "no built-in icon is named 'Heart'"},
        {{"icon", "heart", "nope", "folder", "--size", "16", "--color", "#ff0000", "-o", "out"},
         "no built-in icon is named 'nope'"},
        {with({"-o", "x.gif"}), "'x.gif' does not end in .png or .bmp"},
        {with({"-o", "x"}), "'x' does not end in .png or .bmp"},
        {with({"-o", ""}), "the output path is empty"},
        {with({"--format", "bmp", "-o", "x.png"}), "--format is for a folder"},
        {with({"--format", "gif", "-o", "out/"}), "--format: 'gif' is neither png nor bmp"},
        {with({"--size", "9", "-o", "x.png"}), "option '--size' is given twice"},
        {with({"--sizes", "9", "-o", "x.png"}), "unknown option '--sizes'"},
        {with({"-x", "-o", "x.png"}), "unknown option '-x'"},
        {with({"-o"}), "option '-o' needs a value"},
        {with({"--output"}), "option '--output' needs a value"},
        {{"icons", "heart"}, "velto icons: takes no arguments"},
        {{"icons", "--all"}, "unknown option '--all'"},
        // diff
        {{"diff", "a.png"}, "velto diff: two pictures are needed"},
        {{"diff", "a.png", "a.png", "a.png"}, "two pictures are needed"},
        {{"diff", "a.png", "a.png", "-o", "d.gif"}, "'d.gif' does not end in .png or .bmp"},
        // gallery
        {{"gallery", "g1", "g2"}, "velto gallery: one folder at most"},
        {{"gallery", "--color", "#ffffff"}, "unknown option '--color'"},
        // render
        {{"render", "-o", "x.png"}, "velto render: no scene given"},
        {{"render", "a/s.json"}, "-o OUT is missing"},
        {{"render", "a/s.json", "-o", "x.gif"}, "'x.gif' does not end in .png or .bmp"},
        {{"render", "a/s.json", "-o", "x.png", "-j", "0"}, "--jobs: 0 is out of range (1 to 256)"},
        {{"render", "a/s.json", "-o", "x.png", "-j", "257"}, "--jobs: 257 is out of range"},
        {{"render", "a/s.json", "-o", "x.png", "-jfour"}, "--jobs: 'four' is not a whole number"},
        {{"render", "a/s.json", "-o", "x.png", "--format", "bmp"}, "--format is for a folder"},
        {{"render", "a/s.json", "b/s.json", "-o", "out", "--format", "jpg"}, "--format: 'jpg' is neither png nor bmp"},
        {{"render", "a/s.json", "b/s.json", "-o", "out"}, "'a/s.json' and 'b/s.json' would both be rendered into"},
        {{"render", "a/s.json", "a/s.json", "-o", "out"}, "would both be rendered into"},
        {{"render", "a/s.json", "-o", "x.png", "--resources", "nowhere"}, "--resources: 'nowhere' is not a folder"},
        {{"render", "a/s.json", "-o", "x.png", "--resources", "a.png"}, "--resources: 'a.png' is not a folder"},
    };
    vt::TempDir dir;
    // The render rows name a/s.json and b/s.json. Both files must exist, so that a row is refused
    // for the argument it tests, and both have the same file name, so that rendering them into one
    // folder would make them collide.
    ASSERT_EQ(mkdir((dir / "a").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir / "b").c_str(), 0700), 0);
    // A small picture without elements; no row gets as far as rendering it.
    const std::string scene = "{\"width\": 4, \"height\": 3, \"elements\": []}";
    vt::write_file(dir / "a/s.json", std::vector<uint8_t>(scene.begin(), scene.end()));
    vt::write_file(dir / "b/s.json", std::vector<uint8_t>(scene.begin(), scene.end()));
    vt::Canvas a = vt::make_canvas(4, 3);
    // Saving as BMP lets this test run in a kit without PNG support too, so it has no skip like
    // the icon and diff tests. The file is also the case of a --resources that exists but is no
    // folder.
    ASSERT_EQ(velto_canvas_save_bmp(a.get(), (dir / "a.png").c_str()), 0);  // a BMP by its bytes
    // Taken once, after the setup. As each run is compared with this same list, a file left by one
    // row also fails the rows after it: the first failure names the culprit.
    const std::vector<std::string> before = vt::entries(dir.path());

    for (const BadCase &c : cases) {
        const vt::Run run = vt::velto(c.args, dir.path());
        // Expectations rather than assertions, so that one wrong message does not hide the rows
        // behind it.
        EXPECT_EQ(run.code, 2) << shown(c.args);
        EXPECT_TRUE(contains(run.err, c.message))
            << shown(c.args) << "\n  said: " << run.err << "  wanted: " << c.message;
        EXPECT_EQ(run.out, "") << shown(c.args);
        // The list reaches into subfolders, so a file made beside a scene in a/ or b/ would be
        // noticed as well.
        EXPECT_EQ(vt::entries(dir.path()), before) << shown(c.args);
    }
}

#ifndef VELTO_CLI_HAS_VIEWER
// Exists only in a build without the viewer. screen.json is not in the folder, so the exact
// message also shows that the missing viewer is reported and not the missing scene.
TEST(CliBadInput, ViewWithoutAViewerSaysSo) {
    vt::TempDir dir;
    const vt::Run run = vt::velto({"view", "screen.json"}, dir.path());
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "velto view: this build has no viewer (configured with VELTO_VIEWER=OFF)\n");
}
#endif

// ---- icons --------------------------------------------------------------------

TEST(CliIcons, ListsTheCatalogueOneNameALine) {
    int count = 0;
    const char **names = velto_icon_list(&count);
    std::string want;
    // The wanted text is built from the library's own list, in its order, so an icon added to the
    // library needs no change here, while a sorted or shortened output would fail.
    for (int i = 0; i < count; ++i) want += std::string(names[i]) + "\n";
    vt::TempDir dir;
    const vt::Run run = vt::velto({"icons"}, dir.path());
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, want);
    EXPECT_EQ(run.err, "");
}

// What velto icon documents: a size x size picture of the background (all
// four bytes 0 unless given) with the icon at (0, 0); velto_draw_icon without
// detail and cut-out, else velto_draw_icon_ex with detail defaulting to the
// body and the cut-out to the background (opaque black if its alpha is 0).
vt::Canvas expected_icon(const std::string &name, int size, velto_color body, std::optional<velto_color> detail,
                         std::optional<velto_color> cutout, velto_color background) {
    vt::Canvas c = vt::make_canvas(size, size);
    // Clearing comes first because the icon is drawn over the background, and a translucent body
    // mixes with what is there.
    velto_canvas_clear(c.get(), background);
    // Giving either colour switches to the call with three colours, and the other one then needs
    // its default.
    if (!detail && !cutout) {
        velto_draw_icon(c.get(), name.c_str(), 0, 0, size, body);
    } else {
        // A cut-out in a wholly transparent background colour would have nothing to show, so alpha
        // 0 turns to opaque black, whatever the background's r, g and b are.
        const velto_color black = {0, 0, 0, 255};
        // Traced with the cases below: folder gives a detail only and no background, so its
        // cut-out is black; star and home give a cut-out only, so their detail is the body
        // 0xf38ba8ff.
        velto_draw_icon_ex(c.get(), name.c_str(), 0, 0, size, body, detail.value_or(body),
                           cutout.value_or(background.a == 0 ? black : background));
    }
    return c;
}

// One run of velto icon: what goes on its command line and the files it must leave. Colours are
// 0xRRGGBBAA.
struct IconCase {
    std::vector<std::string> names;
    int size;
    uint32_t body;
    // An empty optional leaves the option off the command line. That is not the same as 0: the
    // settings case passes its cut-out 0x00000000 as #00000000, and expected_icon then uses it as
    // given instead of the default.
    std::optional<uint32_t> detail, cutout, background;
    std::vector<std::string> extra;  // further arguments: the output and --format
    // Parallel to names: files[i] is compared with a drawing of names[i], so both lists need the
    // same length and order.
    std::vector<std::string> files;  // the files made, one per name
};

// Keeps "not given" apart from a colour of 0, which expected_icon relies on to choose the call and
// the defaults.
std::optional<velto_color> colour_of(std::optional<uint32_t> v) {
    return v ? std::optional<velto_color>(rgba(*v)) : std::nullopt;
}

// The eight digits keep their leading zeros. 0x00ff00ff must become #00ff00ff; without the padding
// it would be #ff00ff, a valid colour of six digits but another one.
std::string hex_of(uint32_t v) {
    // The # and eight digits make nine characters, and the terminator is the tenth.
    char text[10];
    std::snprintf(text, sizeof text, "#%08x", v);
    return text;
}

// The icon tests that read pictures back. A skip in SetUp also keeps the test's body from running,
// so the tests need no check of their own.
class CliIcon : public ::testing::Test {
protected:
    void SetUp() override {
        if (!vt::have_png()) GTEST_SKIP() << "the kit is built without PNG support";
    }
};

TEST_F(CliIcon, DrawsEachNameAtItsSizeInItsColoursOnItsBackground) {
    // Beside the colours, the rows go through the ways to name an output: -o with a space, -o
    // joined to its value, --output= with an equals sign and an ending in capitals. A trailing
    // slash makes a folder even for one name, several names make one without it, and deep/er/set
    // needs all three levels created.
    const IconCase cases[] = {
        {{"heart"}, 16, 0xff0000ff, {}, {}, {}, {"-o", "heart.png"}, {"heart.png"}},
        {{"heart"}, 1, 0x00ff00ff, {}, {}, {}, {"-o", "one.png"}, {"one.png"}},
        {{"folder"}, 37, 0x1e3c96ff, 0xeb7814ff, {}, {}, {"-o", "folder.bmp"}, {"folder.bmp"}},
        {{"settings"}, 24, 0x112233ff, {}, 0x00000000, 0xffffff80, {"--output=gear.PNG"}, {"gear.PNG"}},
        {{"music"}, 48, 0xabcdef80, 0x10ff1040, 0xfedcba98, 0x102030ff, {"-omusic.png"}, {"music.png"}},
        {{"wifi"}, 20, 0x89b4faff, {}, {}, 0x1e1e2eff, {"-o", "out/"}, {"out/wifi.png"}},
        {{"heart", "folder", "wifi"},
         20,
         0xf38ba8ff,
         {},
         {},
         {},
         {"-o", "set"},
         {"set/heart.png", "set/folder.png", "set/wifi.png"}},
        {{"star", "home"},
         33,
         0xf38ba8ff,
         {},
         0xffffffff,
         {},
         {"-o", "deep/er/set", "--format", "bmp"},
         {"deep/er/set/star.bmp", "deep/er/set/home.bmp"}},
    };
    for (const IconCase &c : cases) {
        // A new folder for each row, so out/, set/ and deep/er/set cannot be there already and the
        // program has to make them.
        vt::TempDir dir;
        Args args = {"icon"};
        args.insert(args.end(), c.names.begin(), c.names.end());
        args.insert(args.end(), {"--size", std::to_string(c.size), "--color", hex_of(c.body)});
        // Options are added only where the row has a value, so that the program's own defaults are
        // at work in the others.
        if (c.detail) args.insert(args.end(), {"--detail", hex_of(*c.detail)});
        if (c.cutout) args.insert(args.end(), {"--cutout", hex_of(*c.cutout)});
        if (c.background) args.insert(args.end(), {"--background", hex_of(*c.background)});
        args.insert(args.end(), c.extra.begin(), c.extra.end());

        const vt::Run run = vt::velto(args, dir.path());
        // Without a success there are no files to load, so the test stops here and shows the
        // program's reason.
        ASSERT_EQ(run.code, 0) << shown(args) << "\n" << run.err;
        // The two streams joined are empty only if each of them is: a successful icon run is
        // silent.
        EXPECT_EQ(run.out + run.err, "") << shown(args);
        // The documented default background, all four bytes 0. It also matters for the cut-out, as
        // its alpha of 0 makes expected_icon choose black.
        const velto_color background = c.background ? rgba(*c.background) : velto_color{0, 0, 0, 0};
        for (size_t i = 0; i < c.names.size(); ++i) {
            vt::Canvas got = vt::load(dir / c.files[i]);
            // A missing or broken file gives null here, which must not reach the comparison.
            ASSERT_NE(got, nullptr) << shown(args) << ": " << c.files[i] << ": " << velto_last_error();
            vt::Canvas want =
                expected_icon(c.names[i], c.size, rgba(c.body), colour_of(c.detail), colour_of(c.cutout), background);
            EXPECT_TRUE(vt::same_pixels(got.get(), want.get())) << shown(args) << ": " << c.files[i];
        }
    }
}

// The documented defaults are exactly velto_draw_icon's colours: the body for
// details, the background for cut-outs, opaque black for a transparent one.
TEST_F(CliIcon, DefaultDetailAndCutoutGiveTheOneColourPicture) {
    // A background and the options that spell out what the program should assume by itself. Each
    // row runs twice, with and without these options, and the pictures must match.
    struct Case {
        const char *background;
        Args spelled_out;
    };
    // By the rule above expected_icon, the plain run draws with velto_draw_icon and the spelled
    // one with velto_draw_icon_ex, so the rows also hold the two calls to the same pixels. Six
    // digits mean alpha ff: the first row sets a detail of #3366ccff against the body #3366cc and
    // wants no difference.
    const Case cases[] = {
        {"#00000000", {"--detail", "#3366ccff"}},
        {"#00000000", {"--cutout", "#000000ff"}},
        {"#20408000", {"--detail", "#3366cc", "--cutout", "#000000"}},  // alpha 0: black, whatever r, g, b
        {"#204080ff", {"--cutout", "#204080ff"}},
        {"#20408080", {"--detail", "#3366cc", "--cutout", "#20408080"}},
    };
    int count = 0;
    const char **names = velto_icon_list(&count);
    for (const Case &c : cases) {
        // Takes the names 0, 7, 14 and so on. Each one costs ten runs of the program, two for each
        // of the five rows.
        for (int i = 0; i < count; i += 7) {
            vt::TempDir dir;
            // The output path has to stay the last argument, because the spelled command is made
            // by replacing back().
            const Args plain = {"icon",    names[i],       "-s",         "19", "-c",
                                "#3366cc", "--background", c.background, "-o", "plain.png"};
            Args spelled = plain;
            spelled.back() = "spelled.png";
            // The extra options come after the output; the program takes its options in any order.
            spelled.insert(spelled.end(), c.spelled_out.begin(), c.spelled_out.end());
            ASSERT_EQ(vt::velto(plain, dir.path()).code, 0) << shown(plain);
            ASSERT_EQ(vt::velto(spelled, dir.path()).code, 0) << shown(spelled);
            vt::Canvas a = vt::load(dir / "plain.png"), b = vt::load(dir / "spelled.png");
            ASSERT_TRUE(a && b);
            EXPECT_TRUE(vt::same_pixels(a.get(), b.get())) << shown(spelled);
        }
    }
}

// ---- diff ---------------------------------------------------------------------

class CliDiff : public ::testing::Test {
protected:
    // Writes the pictures that both diff tests read. GoogleTest makes a new fixture for each test,
    // so what one test writes into the folder is not there for the other.
    void SetUp() override {
        if (!vt::have_png()) GTEST_SKIP() << "the kit is built without PNG support";
        // a: 5 x 4 seeded random pixels, alpha included; b: a with (1, 2) and
        // (3, 1) changed, so that the first in reading order is (3, 1), not
        // the first by columns; c: 4 x 5; opaque: a with alpha 255, for a
        // 24-bit BMP.
        std::mt19937 random(20240611);
        a_ = vt::make_canvas(5, 4);
        // The seed is fixed and the standard defines the numbers of mt19937, so the pixels are the
        // same in every run and on every platform. They are drawn row by row; another loop order
        // would give another picture.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) velto_canvas_pixel(a_.get(), x, y, rgba(static_cast<uint32_t>(random())));
        b_.reset(velto_canvas_copy(a_.get()));
        // In reading order (3, 1) is pixel 1 * 5 + 3 = 8 and (1, 2) is pixel 2 * 5 + 1 = 11. By
        // columns, x 1 would come before x 3, so a scan in the wrong direction reports the wrong
        // pixel.
        velto_canvas_pixel(b_.get(), 1, 2, rgba(0x01020304));
        // The bytes must be stored as they are, without mixing in the alpha of d0, as the diff is
        // expected to print #a0b0c0d0 for b.png.
        velto_canvas_pixel(b_.get(), 3, 1, rgba(0xa0b0c0d0));
        // c has 4 * 5 = 20 pixels, as many as a has with 5 * 4, so a comparison of pixel counts
        // alone would take the sizes for equal. Its pixels do not matter.
        vt::Canvas c = vt::make_canvas(4, 5), opaque(velto_canvas_copy(a_.get()));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                velto_color p = velto_canvas_pixel_get(a_.get(), x, y);
                // A 24-bit BMP has no room for alpha. Only an opaque picture can come back from it
                // unchanged and be equal to its PNG.
                p.a = 255;
                velto_canvas_pixel(opaque.get(), x, y, p);
            }
        ASSERT_EQ(velto_canvas_save_png(a_.get(), (dir_ / "a.png").c_str()), 0);
        // This BMP keeps the alpha, so that a.bmp and a.png hold the same pixels in two formats.
        ASSERT_EQ(velto_canvas_save_bmp_rgba(a_.get(), (dir_ / "a.bmp").c_str()), 0);
        ASSERT_EQ(velto_canvas_save_png(b_.get(), (dir_ / "b.png").c_str()), 0);
        ASSERT_EQ(velto_canvas_save_png(c.get(), (dir_ / "c.png").c_str()), 0);
        ASSERT_EQ(velto_canvas_save_png(opaque.get(), (dir_ / "opaque.png").c_str()), 0);
        ASSERT_EQ(velto_canvas_save_bmp(opaque.get(), (dir_ / "opaque24.bmp").c_str()), 0);
        std::vector<uint8_t> png = vt::read_file(dir_ / "a.png");
        // Half a file still starts with the PNG signature, so it is recognised as a picture and
        // fails later, in its data. junk.png has no signature and fails at once.
        png.resize(png.size() / 2);
        vt::write_file(dir_ / "cut.png", png);
        vt::write_file(dir_ / "junk.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
    }

    // The text of the pixel where a.png and b.png first differ, as velto diff prints it. Its
    // colour comes from the random numbers, so the expected message cannot be a constant.
    std::string first_pixel(const velto_canvas *c) const {
        char text[10];
        const velto_color p = velto_canvas_pixel_get(c, 3, 1);
        std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", p.r, p.g, p.b, p.a);
        return text;
    }

    vt::TempDir dir_;
    vt::Canvas a_, b_;
};

TEST_F(CliDiff, TellsEqualDifferentAndBrokenPairsByExitCode) {
    struct Case {
        Args args;
        int code;
        std::string out, err;  // parts of what each must say ("" for nothing at all)
    };
    // Read from the canvas, not from the file, so it also checks that saving and loading a.png
    // keeps the pixel. The 20 is 5 * 4.
    const std::string differ =
        "2 of 20 pixels differ; the first at x 3, y 1: " + first_pixel(a_.get()) + " in a.png, #a0b0c0d0 in b.png\n";
    // Exit code 0 stands for equal, 1 for different and 2 for a pair that cannot be compared,
    // whichever of the two files is at fault. The pair opaque.png and a.png differs in nothing but
    // alpha, which must count as a difference.
    const Case cases[] = {
        {{"a.png", "a.png"}, 0, "a.png and a.png are equal (5 x 4 pixels)\n", ""},
        {{"a.png", "a.bmp"}, 0, "a.png and a.bmp are equal", ""},
        {{"a.bmp", "a.png"}, 0, "are equal", ""},
        {{"opaque24.bmp", "opaque.png"}, 0, "are equal", ""},
        {{"a.png", "b.png"}, 1, differ, ""},
        {{"a.bmp", "b.png"}, 1, "2 of 20 pixels differ; the first at x 3, y 1", ""},
        {{"opaque.png", "a.png"}, 1, "pixels differ", ""},
        {{"a.png", "c.png"}, 2, "", "velto diff: the sizes differ: a.png is 5 x 4, c.png is 4 x 5\n"},
        {{"a.png", "missing.png"}, 2, "", "'missing.png'"},
        {{"missing.png", "a.png"}, 2, "", "'missing.png'"},
        {{"junk.png", "a.png"}, 2, "", "velto diff: cannot load 'junk.png': not a BMP or PNG picture"},
        {{"a.png", "cut.png"}, 2, "", "'cut.png'"},
        {{"a.png", "."}, 2, "", "'.'"},
    };
    for (const Case &c : cases) {
        Args args = {"diff"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const vt::Run run = vt::velto(args, dir_.path());
        EXPECT_EQ(run.code, c.code) << shown(args) << "\n" << run.err;
        // An empty wanted text means silence. It needs its own branch, since contains finds "" in
        // any output.
        if (c.out.empty())
            EXPECT_EQ(run.out, "") << shown(args);
        else
            EXPECT_TRUE(contains(run.out, c.out)) << shown(args) << "\n  said: " << run.out << "  wanted: " << c.out;
        if (c.err.empty())
            EXPECT_EQ(run.err, "") << shown(args);
        else
            EXPECT_TRUE(contains(run.err, c.err)) << shown(args) << "\n  said: " << run.err << "  wanted: " << c.err;
    }
}

TEST_F(CliDiff, WritesTheDifferencePictureOnlyForPicturesOfOneSize) {
    struct Case {
        Args args;
        int code;
        const char *diff;  // the picture written, or nullptr for none
        // Borrowed from the fixture, in the order of the arguments. For a.bmp this is a_ too, as
        // the file holds the same pixels.
        const velto_canvas *a, *b;
    };
    // Writing the picture does not change the verdict: a difference still exits with 1, and an
    // equal pair exits with 0 and gets its picture all the same. A picture that cannot be written
    // makes it 2, although the pair itself could be compared.
    const Case cases[] = {
        {{"a.png", "b.png", "-o", "d.png"}, 1, "d.png", a_.get(), b_.get()},
        {{"b.png", "a.bmp", "--output", "d.bmp"}, 1, "d.bmp", b_.get(), a_.get()},
        {{"a.png", "a.bmp", "-o", "same.png"}, 0, "same.png", a_.get(), a_.get()},
        {{"a.png", "c.png", "-o", "sizes.png"}, 2, nullptr, nullptr, nullptr},
        {{"a.png", "missing.png", "-o", "gone.png"}, 2, nullptr, nullptr, nullptr},
        {{"a.png", "b.png", "-o", "no/such/folder/d.png"}, 2, nullptr, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        // Taken again for each row, because the rows before it have left their pictures in the
        // folder.
        const std::vector<std::string> before = vt::entries(dir_.path());
        Args args = {"diff"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const vt::Run run = vt::velto(args, dir_.path());
        EXPECT_EQ(run.code, c.code) << shown(args) << "\n" << run.err;
        if (c.diff == nullptr) {
            EXPECT_EQ(vt::entries(dir_.path()), before) << shown(args);
            continue;
        }
        vt::Canvas want = vt::make_canvas(5, 4);
        // Compares the canvases directly and fills want with the difference picture. The return is
        // 0 for the equal pair and positive for the others; a negative one would mean that want
        // cannot be relied on.
        ASSERT_GE(velto_canvas_compare(c.a, c.b, want.get()), 0);
        vt::Canvas got = vt::load(dir_ / c.diff);
        ASSERT_NE(got, nullptr) << shown(args);
        EXPECT_TRUE(vt::same_pixels(got.get(), want.get())) << shown(args);
    }
}

// ---- gallery ------------------------------------------------------------------

TEST(CliGallery, WritesTheFilesOfVeltoGalleryByteForByte) {
    if (!vt::have_png()) GTEST_SKIP() << "the kit is built without PNG support";
    // Two folders, with the same relative name g inside each: the printed paths are then the same
    // and the outputs can be compared word for word.
    vt::TempDir old_dir, new_dir;
    const vt::Run old_run = vt::run_program(VELTO_GALLERY_PROGRAM, {"g"}, old_dir.path());
    const vt::Run new_run = vt::velto({"gallery", "g"}, new_dir.path());
    // The other program's run is the reference. If it fails there is nothing to compare with, so
    // this is an assertion, while the checks on velto are expectations.
    ASSERT_EQ(old_run.code, 0) << old_run.err;
    EXPECT_EQ(new_run.code, 0) << new_run.err;
    EXPECT_EQ(new_run.out, old_run.out);
    EXPECT_EQ(new_run.err, old_run.err);
    // The list holds the folder g itself, in the sorted order in which entries returns it. The
    // loop below passes over g, since a folder has no bytes to read.
    const std::vector<std::string> files = {"g",           "g/font.bmp",    "g/font.png",   "g/icons.bmp",
                                            "g/icons.png", "g/widgets.bmp", "g/widgets.png"};
    EXPECT_EQ(vt::entries(old_dir.path()), files);
    EXPECT_EQ(vt::entries(new_dir.path()), files);
    for (const std::string &file : files)
        if (file != "g") EXPECT_EQ(vt::read_file(new_dir / file), vt::read_file(old_dir / file)) << file;
}

TEST(CliGallery, WritesIntoGalleryByDefaultAndFailsWhereNoFolderCanBeMade) {
    if (!vt::have_png()) GTEST_SKIP() << "the kit is built without PNG support";
    vt::TempDir dir;
    const vt::Run run = vt::velto({"gallery"}, dir.path());
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(contains(run.out, "wrote gallery/icons.png\n"));
    EXPECT_TRUE(vt::exists(dir / "gallery/widgets.bmp"));

    // Only the last folder of the path is created here, so a missing parent is an error. velto
    // icon differs: it makes every level of deep/er/set.
    const vt::Run nowhere = vt::velto({"gallery", "no/such/parent"}, dir.path());
    EXPECT_EQ(nowhere.code, 2);
    EXPECT_EQ(nowhere.err, "velto gallery: cannot create the folder no/such/parent\n");
}

}  // namespace

// A font of two glyphs, A (4 x 6) and U+FFFD, as BDF.
constexpr char kTwoGlyphs[] =
    "STARTFONT 2.1\nFONT -velto-test-medium-r-normal--8-80-75-75-c-60-iso10646-1\nSIZE 8 75 75\n"
    "FONTBOUNDINGBOX 5 8 -1 -2\nSTARTPROPERTIES 4\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n"
    "FONT_ASCENT 6\nFONT_DESCENT 2\nENDPROPERTIES\nCHARS 2\n"
    "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 5 0\nBBX 4 6 0 0\nBITMAP\n60\n90\n90\nF0\n90\n90\nENDCHAR\n"
    "STARTCHAR uFFFD\nENCODING 65533\nSWIDTH 500 0\nDWIDTH 6 0\nBBX 5 8 -1 -2\nBITMAP\n"
    "F8\n88\nA8\n88\nA8\n88\n88\nF8\nENDCHAR\nENDFONT\n";

TEST(CliFont, InfoAndSheetOfAFontFile) {
    vt::TempDir dir;
    // The test writes through the full path, but the program runs inside the folder and gets the
    // bare name, which is also how its messages repeat it.
    const std::string font = dir.path() + "/two.bdf";
    std::FILE *f = std::fopen(font.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(kTwoGlyphs, f);
    std::fclose(f);

    // Both commands run in every build; what they must answer depends on whether the kit has
    // fonts.
    const vt::Run info = vt::velto({"font", "info", "two.bdf"}, dir.path());
    const vt::Run sheet = vt::velto({"font", "sheet", "two.bdf", "-o", "sheet.bmp", "--columns", "2"}, dir.path());
    if (vt::kHaveFonts) {
        EXPECT_EQ(info.code, 0) << info.err;
        // From the font's text: FONT_ASCENT 6 and FONT_DESCENT 2 make a line of 8, and the widest
        // advance is the 6 of U+FFFD, against 5 for A.
        EXPECT_TRUE(contains(info.out, "ascent 6, descent 2, line height 8, widest advance 6, 2 glyphs")) << info.out;
        EXPECT_EQ(sheet.code, 0) << sheet.err;
        EXPECT_EQ(sheet.out, "sheet.bmp: 2 glyphs\n");
        vt::Canvas picture = vt::load(dir.path() + "/sheet.bmp");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(velto_canvas_width(picture.get()), 2 * 40);     // two cells of a label's width
        // Two glyphs in two columns fill a single row, so the height is that of one cell, 22.
        EXPECT_EQ(velto_canvas_height(picture.get()), 10 + 8 + 4);  // the label, a line of the font, a gap
    } else {
        // A kit without fonts refuses the file with the reason, and writes nothing.
        for (const vt::Run &run : {info, sheet}) {
            EXPECT_EQ(run.code, 2);
            // Loading the font comes first in both commands, so info and sheet give the same
            // message.
            EXPECT_EQ(run.err, "velto font: cannot load font 'two.bdf': " + std::string(vt::kNoFonts) + "\n");
        }
        EXPECT_FALSE(vt::exists(dir.path() + "/sheet.bmp"));
    }

    // --find through a fontconfig of the test's own: the folder holding
    // two.bdf under a family name, and a cache folder in it.
    std::string named = kTwoGlyphs;
    // 18 is the length of "STARTPROPERTIES 4" with its newline. The number goes up to 5 because a
    // BDF file states how many properties follow, and the family name is one more.
    named.replace(named.find("STARTPROPERTIES 4\n"), 18, "STARTPROPERTIES 5\nFAMILY_NAME \"Two\"\n");
    f = std::fopen((dir.path() + "/named.bdf").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(named.c_str(), f);
    std::fclose(f);
    const std::string conf = dir.path() + "/fonts.conf";
    f = std::fopen(conf.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The only font folder listed is the test's own, so the fonts installed on the machine play no
    // part, and the cache is written there and not into the user's.
    std::fprintf(f, "<?xml version=\"1.0\"?>\n<fontconfig><dir>%s</dir><cachedir>%s/cache</cachedir></fontconfig>\n",
                 dir.path().c_str(), dir.path().c_str());
    std::fclose(f);
    const char *saved = std::getenv("FONTCONFIG_FILE");
    // Copied before setenv runs, since the pointer from getenv may no longer be valid once the
    // variable changes.
    const std::string saved_conf = saved != nullptr ? saved : "";
    // The program under test inherits this environment, so the variable must be set before the two
    // runs and put back before anything else uses it. The 1 replaces a value that is already
    // there.
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    const vt::Run found = vt::velto({"font", "info", "--find", "Two"}, dir.path());
    const vt::Run odd = vt::velto({"font", "info", "--find", "Two:weight=heavyish"}, dir.path());
    // A variable that was not set is removed again. Setting it to an empty text would leave the
    // rest of the process with another environment than before.
    if (saved != nullptr) setenv("FONTCONFIG_FILE", saved_conf.c_str(), 1);
    else unsetenv("FONTCONFIG_FILE");
#ifdef VELTO_HAVE_FONTCONFIG
    EXPECT_EQ(found.code, 0) << found.err;
    EXPECT_TRUE(contains(found.out, "Two 8px BDF\nascent 6, descent 2, line height 8, widest advance 6, 2 glyphs"))
        << found.out;
#else
    // Without fontconfig the search is refused with that reason, while fonts named by their file
    // do not depend on it.
    EXPECT_EQ(found.code, 2);
    EXPECT_TRUE(contains(found.err, "without fontconfig")) << found.err;
#endif
    // heavyish is no weight that fontconfig knows. The pattern is refused with or without
    // fontconfig, so this check stands outside the condition.
    EXPECT_EQ(odd.code, 2);
    EXPECT_TRUE(contains(odd.err, "velto font: cannot find font 'Two:weight=heavyish'")) << odd.err;

    // In turn: no output, an unknown subcommand, a missing file, a wrong ending, a scale too
    // large, a file together with --find, and --find without an output. The first list spells out
    // its type, and the brace lists after it take the same one.
    for (const std::vector<std::string> &bad :
         {std::vector<std::string>{"font", "sheet", "two.bdf"}, {"font", "draw", "two.bdf"},
          {"font", "info", "missing.bdf"}, {"font", "sheet", "two.bdf", "-o", "x.gif"},
          {"font", "sheet", "two.bdf", "-o", "x.png", "--scale", "9"}, {"font", "info", "two.bdf", "--find", "Two"},
          {"font", "sheet", "--find", "Two"}}) {
        const vt::Run run = vt::velto(bad, dir.path());
        EXPECT_EQ(run.code, 2) << shown(bad);
        // Only the prefix is checked, because some of the reasons depend on whether the kit has
        // fonts.
        EXPECT_TRUE(contains(run.err, "velto font: ")) << shown(bad) << run.err;
    }
}

// A baked outline font draws exactly what the outline font draws, and its
// file names the FreeType version that rendered it.
TEST(CliFont, ABakedOutlineFontDrawsTheOutlinesPixels) {
    VT_NEEDS_FONTS();
    const std::string outline = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    // Opening the file is the test for its presence: on a machine without this font the test is
    // skipped, not failed.
    if (std::FILE *probe = std::fopen(outline.c_str(), "rb")) {
        std::fclose(probe);
    } else {
        GTEST_SKIP() << outline << " is missing (Debian: fonts-dejavu-core)";
    }
    vt::TempDir dir;
    const vt::Run run = vt::velto({"font", "bake", outline, "--size", "14", "-o", "mono.bdf"}, dir.path());
    ASSERT_EQ(run.code, 0) << run.err;
    // The same font by two ways: baked reads back the BDF just written, rendered rasterises the
    // outline now. Both must use size 14, or neither the pixels nor the metrics could agree.
    velto_font *baked = velto_font_load((dir.path() + "/mono.bdf").c_str());
    velto_font *rendered = velto_font_load_outline(outline.c_str(), 14);
    ASSERT_NE(baked, nullptr) << velto_last_error();
    ASSERT_NE(rendered, nullptr) << velto_last_error();
    // The literal is split before the e because a hex escape takes every hex digit that follows:
    // \x9fe would be read as one number too large for a char. The bytes above 7f are UTF-8
    // sequences, so the text goes beyond ASCII.
    const char *text = "Zo\xc3\xab Stra\xc3\x9f" "e \xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1 {}[]|_gjpqy @#%";
    vt::Canvas a = vt::make_canvas(400, 40), b = vt::make_canvas(400, 40);
    // Two blank canvases of one size and the same arguments, so that the font is the only thing
    // that can differ. The return values must agree as well as the pixels.
    EXPECT_EQ(velto_font_draw(a.get(), baked, text, 3, 3, 2, velto_color{255, 255, 255, 255}),
              velto_font_draw(b.get(), rendered, text, 3, 3, 2, velto_color{255, 255, 255, 255}));
    // Without a picture to fill, the call only counts the differing pixels.
    EXPECT_EQ(velto_canvas_compare(a.get(), b.get(), nullptr), 0);
    velto_font_metrics mb{}, mr{};
    velto_font_get_metrics(baked, &mb);
    velto_font_get_metrics(rendered, &mr);
    // The text above uses a few dozen glyphs. The count shows that the baked file has not lost any
    // of the others.
    EXPECT_EQ(mb.glyph_count, mr.glyph_count);
    EXPECT_EQ(mb.line_height, mr.line_height);
    velto_font_destroy(baked);
    velto_font_destroy(rendered);

    std::FILE *f = std::fopen((dir.path() + "/mono.bdf").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // Zero-filled, and the read stops one byte short, so head is terminated even if the file is
    // longer and can be printed on failure.
    char head[512] = {};
    const std::size_t n = std::fread(head, 1, sizeof head - 1, f);
    std::fclose(f);
    // Stops before the version number, which depends on the FreeType installed on the machine.
    EXPECT_TRUE(contains(std::string(head, n), "COMMENT DejaVu Sans Mono 14px TrueType outline, FreeType ")) << head;

    // A file that cannot be written: the reason, and nothing left behind.
    const vt::Run refused = vt::velto({"font", "bake", outline, "--size", "14", "-o", "no/mono.bdf"}, dir.path());
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(refused.err, "velto font: cannot write 'no/mono.bdf': No such file or directory\n");
    // mono.bdf is from the first bake. Nothing else may be there: no folder named no and no
    // half-written file.
    EXPECT_EQ(vt::entries(dir.path()), std::vector<std::string>{"mono.bdf"});
    // A folder in the way: the new file is written, then removed when it cannot take the folder's place.
    std::filesystem::create_directory(dir.path() + "/taken");
    const vt::Run folder = vt::velto({"font", "bake", outline, "--size", "14", "-o", "taken"}, dir.path());
    EXPECT_EQ(folder.code, 2);
    EXPECT_EQ(folder.err, "velto font: cannot write 'taken': Is a directory\n");
    // taken is the folder made above, still in place, and no temporary file remains beside it. The
    // parentheses keep the macro from splitting its argument at the comma in the braces.
    EXPECT_EQ(vt::entries(dir.path()), (std::vector<std::string>{"mono.bdf", "taken"}));
}
