// Themes from anywhere: velto_theme_parse against velto_theme_load over the
// same texts, velto_theme_format against the saved file, the files at any
// path, and the reasons of their failures.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/error.h"
#include "scanner_cases.h"
#include "support/test_support.h"

namespace {

// The bound is inclusive: the tests expect a text of 65536 bytes to be accepted and one of 65537
// to be refused.
constexpr std::size_t kLimit = 64 * 1024;  // the largest theme file or text that is read

// Compares raw bytes, so alpha counts too: two themes that differ in opacity alone are unequal.
bool same_theme(const velto_theme &a, const velto_theme &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Nine colours from a seed, alphas other than 255 included.
velto_theme seeded_theme(uint32_t seed) {
    // Filled as raw bytes, one step of a linear congruential generator each. The unsigned product
    // wraps modulo 2^32, which is well defined, so a seed gives the same theme on each run. The
    // top eight bits are taken because the low bits of such a generator repeat after short
    // periods. Seed 7 steps to 3429651764, so the first byte is 204.
    velto_theme t;
    auto *bytes = reinterpret_cast<unsigned char *>(&t);
    for (std::size_t i = 0; i < sizeof t; ++i)
        bytes[i] = static_cast<unsigned char>((seed = seed * 1103515245u + 12345u) >> 24);
    return t;
}

std::string text_of(const std::vector<uint8_t> &b) { return std::string(b.begin(), b.end()); }

// A text stitched from the pieces a theme file is made of, in a seeded
// random order: keys, quotes, colons, colour values, spaces and junk.
std::string random_text(uint32_t seed) {
    // Fragments such as the opening half of "button" and the closing half of "_text" can land side
    // by side and spell a key, or leave a quote open. No piece holds a NUL, so the C string given
    // to the parser is as long as the file.
    static const char *const kPieces[] = {
        "\"background\"",
        "\"surface\"",
        "\"text\"",
        "\"accent\"",
        "\"border\"",
        "\"button\"",
        "\"button_hover\"",
        "\"button_text\"",
        "\"error\"",
        ":",
        "\"",
        "\"#1a2b3c\"",
        "\"#abc\"",
        "\"\"",
        "#",
        "fe",
        "09",
        " ",
        "\n",
        ",",
        "{",
        "}",
        "'",
        "x",
        "\"button",
        "_text\"",
    };
    const std::size_t kinds = sizeof kPieces / sizeof kPieces[0];
    std::string out;
    // The shift keeps the top five bits: seed 1 steps to 1103527590, which gives 8 pieces. Seeds
    // whose count is 0 yield the empty text.
    const int n = static_cast<int>((seed = seed * 1103515245u + 12345u) >> 27);  // 0 to 31 pieces
    for (int i = 0; i < n; ++i) out += kPieces[((seed = seed * 1103515245u + 12345u) >> 16) % kinds];
    return out;
}

class ThemeText : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against some
        // other root.
        ASSERT_EQ(velto_set_resource_path(dir_.path().c_str()), 0);
        // Theme names are looked up in the UI folder under the root: a file written as
        // UI/case.json is loaded as "case.json".
        std::filesystem::create_directory(dir_ / "UI");
        velto_theme_default(&dark_);
    }

    // What load, load_file and parse make of text over start: each result
    // and theme, which must all agree.
    struct Outcome {
        int rc;
        velto_theme theme;
    };
    // Checks agreement, not correctness: three equally wrong results would pass. Tests that need a
    // definite result or theme check it themselves.
    void expect_parse_is_load(const std::string &text, const velto_theme &start, const std::string &what) const {
        vt::write_file(dir_ / "UI/case.json", std::vector<uint8_t>(text.begin(), text.end()));
        // Each call gets its own copy of start, so a field that one of them changes and the others
        // leave alone shows up as a difference.
        Outcome load{0, start}, file{0, start}, parse{0, start};
        load.rc = velto_theme_load(&load.theme, "case.json");
        // The same file as the line above, reached by its full path instead of by its resource
        // name.
        file.rc = velto_theme_load_file(&file.theme, (dir_ / "UI/case.json").c_str());
        parse.rc = velto_theme_parse(&parse.theme, text.c_str());
        EXPECT_EQ(parse.rc, load.rc) << what;
        EXPECT_EQ(file.rc, load.rc) << what;
        EXPECT_TRUE(same_theme(parse.theme, load.theme)) << what;
        EXPECT_TRUE(same_theme(file.theme, load.theme)) << what;
    }

    vt::RootGuard root_;
    vt::TempDir dir_;
    velto_theme dark_;
};

TEST_F(ThemeText, ParseGivesWhatLoadGivesForTheScannerCases) {
    for (const theme_cases::Case &c : theme_cases::scanner_cases()) {
        expect_parse_is_load(c.file, dark_, c.name);
        // The second start has colours and alphas unlike the dark palette's, so a call that reset
        // absent keys to the defaults would be noticed; over the dark palette it would not. The
        // changes listed in the case are not looked at here.
        expect_parse_is_load(c.file, seeded_theme(7), c.name);
    }
}

TEST_F(ThemeText, ParseGivesWhatLoadGivesAtTheSizeBound) {
    const std::string key = "\"surface\": \"#0a0b0c\"";
    struct Case {
        const char *what;
        std::string text;
        int rc;
    };
    // The key text is 20 bytes long, so the two size cases pad it with 65516 and 65517 spaces. The
    // key comes first in both, which means the refusal at 65537 bytes depends on the length and
    // not on what was found.
    const Case cases[] = {
        {"empty", "", 0},
        {"a key past the first read block", std::string(10000, ' ') + key, 0},
        {"exactly 64 KiB", key + std::string(kLimit - key.size(), ' '), 0},
        {"64 KiB and a byte", key + std::string(kLimit + 1 - key.size(), ' '), -1},
        {"the dark palette's file", "", 0},  // filled in below
    };
    for (const Case &k : cases) {
        std::string text = k.text;
        if (std::string(k.what) == "the dark palette's file") {
            ASSERT_EQ(velto_theme_save(&dark_, "dark.json"), 0);
            text = text_of(vt::read_file(dir_ / "UI/dark.json"));
        }
        expect_parse_is_load(text, seeded_theme(3), k.what);
        // A fresh theme and a fixed expected result, since the comparison above would also hold if
        // all three calls were wrong alike.
        velto_theme t = dark_;
        EXPECT_EQ(velto_theme_parse(&t, text.c_str()), k.rc) << k.what;
    }
}

TEST_F(ThemeText, ParseGivesWhatLoadGivesForSeededRandomTexts) {
    // The seed in the message is enough to rebuild a failing text with random_text.
    for (uint32_t seed = 1; seed <= 400; ++seed)
        expect_parse_is_load(random_text(seed), dark_, "seed " + std::to_string(seed));
}

TEST_F(ThemeText, ParseReadsUpToTheNulOnly) {
    // The left operand has to be a std::string: adding '\0' to a bare literal would be pointer
    // arithmetic and append nothing.
    const std::string with_nul = std::string("\"error\": \"#010203\"") + '\0' + "\"accent\": \"#102030\"";
    velto_theme t = dark_, want = dark_;
    want.error = {1, 2, 3, 255};
    EXPECT_EQ(velto_theme_parse(&t, with_nul.c_str()), 0);
    EXPECT_TRUE(same_theme(t, want));
}

TEST_F(ThemeText, FormatGivesTheBytesSaveWrites) {
    std::vector<velto_theme> themes = {dark_};
    // The reference from emplace_back is used at once; the push_back calls that follow may
    // reallocate the vector and would leave it dangling.
    velto_theme_light(&themes.emplace_back());
    for (uint32_t seed = 1; seed <= 50; ++seed) themes.push_back(seeded_theme(seed));
    for (std::size_t i = 0; i < themes.size(); ++i) {
        SCOPED_TRACE("theme " + std::to_string(i));
        char buf[300];
        // The filler makes stray writes visible: the text takes bytes 0 to 263, the NUL byte 264,
        // and the remaining 35 must still be 'Z'.
        std::memset(buf, 'Z', sizeof buf);
        ASSERT_EQ(velto_theme_format(&themes[i], buf, sizeof buf), 0);
        // The length is the same for all 52 themes, so it does not depend on the colour values.
        EXPECT_EQ(std::strlen(buf), 264u);
        EXPECT_EQ(std::string(buf + 265, sizeof buf - 265), std::string(sizeof buf - 265, 'Z'))
            << "nothing past the NUL";
        ASSERT_EQ(velto_theme_save(&themes[i], "t.json"), 0);
        // Building the string from buf stops at the NUL, so equality also shows that the file
        // holds no terminator.
        EXPECT_EQ(std::string(buf), text_of(vt::read_file(dir_ / "UI/t.json")));
        const std::string elsewhere = dir_ / "elsewhere.theme";
        ASSERT_EQ(velto_theme_save_file(&themes[i], elsewhere.c_str()), 0);
        EXPECT_EQ(std::string(buf), text_of(vt::read_file(elsewhere)));
    }
}

TEST_F(ThemeText, FormatNeedsRoomForTheTextAndItsNul) {
    struct Case {
        std::size_t size;
        int rc;
    };
    // 264 is the edge: the text alone would fit, but not its NUL.
    const Case cases[] = {{0, -1}, {1, -1}, {264, -1}, {265, 0}, {100000, 0}};
    for (const Case &k : cases) {
        // The extra byte also gives size 0 a real, non-null buffer, so that case fails for its
        // size and not for a NULL argument.
        std::vector<char> buf(k.size + 1, 'Z');  // one byte past the given size, to see it is never written
        // A marker, so that a message left by an earlier round cannot pass for a new one.
        core_set_error("(before)");
        EXPECT_EQ(velto_theme_format(&dark_, buf.data(), k.size), k.rc) << k.size;
        if (k.rc == 0) {
            EXPECT_EQ(std::strlen(buf.data()), 264u) << k.size;
            EXPECT_EQ(buf[k.size], 'Z') << k.size;
        } else {
            EXPECT_EQ(std::string(buf.begin(), buf.end()), std::string(k.size + 1, 'Z')) << k.size << ": untouched";
            EXPECT_EQ(velto_last_error(), "velto_theme_format: a buffer of " + std::to_string(k.size) +
                                              " bytes cannot hold the 265 of the text and its NUL");
        }
    }
}

TEST_F(ThemeText, FilesAtAnyPathRoundTrip) {
    // Outside the resource root, with names a resource name may not have; the
    // root points nowhere meanwhile.
    vt::TempDir away;
    // Needed by the path with "sub/.." as well: the system resolves "sub" before it steps back out
    // of it.
    ASSERT_EQ(mkdir((away / "sub").c_str(), 0755), 0);
    ASSERT_EQ(velto_set_resource_path((dir_ / "nowhere").c_str()), 0);
    const velto_theme saved = seeded_theme(99);
    velto_theme opaque = saved;
    // The file does not keep alpha and loading sets it to 255, so the expected theme is the saved
    // one made opaque. The walk relies on the colours lying in a row from background to error.
    for (velto_color *f = &opaque.background; f <= &opaque.error; ++f) f->a = 255;
    for (const std::string &path : {away / "plain", away / "sub/../up one.theme", away / "sub/no-extension"}) {
        SCOPED_TRACE(path);
        ASSERT_EQ(velto_theme_save_file(&saved, path.c_str()), 0);
        EXPECT_EQ(vt::read_file(path).size(), 264u);
        velto_theme loaded = dark_;
        ASSERT_EQ(velto_theme_load_file(&loaded, path.c_str()), 0);
        EXPECT_TRUE(same_theme(loaded, opaque));
    }
    EXPECT_FALSE(vt::exists(dir_ / "nowhere")) << "the resource root is not used";
}

TEST_F(ThemeText, SaveFileIsAtomicAsSaveIs) {
    // A link at the path is replaced, not written through; a failed save
    // leaves the old file and no temporary one.
    vt::TempDir away;
    const std::string victim = away / "victim", link = dir_ / "link.theme";
    vt::write_file(victim, {'o', 'l', 'd'});
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    ASSERT_EQ(velto_theme_save_file(&dark_, link.c_str()), 0);
    // symlink_status does not follow links. A plain status check would see the victim through the
    // link and pass even if the link were still there.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(link)));
    EXPECT_EQ(text_of(vt::read_file(victim)), "old");

    if (!vt::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    errno = 0;
    // Writes to /dev/full fail with ENOSPC, which stands in for a full disk.
    EXPECT_EQ(velto_theme_save_file(&dark_, "/dev/full"), -1);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_STREQ(velto_last_error(), "cannot write '/dev/full': No space left on device");
}

TEST_F(ThemeText, LoadFileTakesRegularFilesOfAtMost64KiB) {
    const std::string folder = dir_ / "folder", fifo = dir_ / "fifo", big = dir_ / "big";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_TRUE(vt::make_special(vt::Special::Fifo, fifo));
    vt::write_file(big, {'{'});
    // truncate extends the one-byte file with zeros to 65537 bytes, one more than is allowed.
    ASSERT_EQ(truncate(big.c_str(), static_cast<off_t>(kLimit + 1)), 0);
    struct Case {
        std::string path;
        int error;
        std::string reason;
    };
    // For the FIFO, errno and message differ on purpose: ENOENT lets a caller treat it as absent,
    // while the text gives the real reason.
    const Case cases[] = {
        {dir_ / "missing", ENOENT, "cannot load '" + (dir_ / "missing") + "': No such file or directory"},
        {folder, EISDIR, "cannot load '" + folder + "': Is a directory"},
        {fifo, ENOENT, "cannot load '" + fifo + "': not a regular file"},  // counts as absent
        {big, EFBIG, "cannot load '" + big + "': larger than the 65536 bytes a theme file may have"},
    };
    for (const Case &k : cases) {
        // In a child, with alarm() as the guard: a FIFO opened for reading
        // without O_NONBLOCK would wait for a writer for ever.
        const int status = vt::in_child([&] {
            velto_theme t = dark_;
            errno = 0;
            // Failures are returned as numbers because an EXPECT that fails in a child process is
            // not recorded in the parent. Each number is an index into kWhy below.
            if (velto_theme_load_file(&t, k.path.c_str()) != -1) return 1;
            if (errno != k.error) return 2;
            if (velto_last_error() != k.reason) return 3;
            return same_theme(t, dark_) ? 0 : 4;
        });
        static const char *const kWhy[] = {"", "loaded", "wrong errno", "wrong reason", "theme changed"};
        EXPECT_EQ(status, 0) << k.path << ": " << (status >= 0 && status <= 4 ? kWhy[status] : "hung or crashed");
    }
}

TEST_F(ThemeText, FailuresNameTheCallOrThePath) {
    velto_theme t = dark_;
    char buf[300];
    const std::string too_long(kLimit + 1, ' ');
    struct Case {
        // The lambdas capture t, buf and too_long by reference, so these must outlive the table.
        // One t is shared by the calls, which lets a single check at the end cover them.
        std::function<int()> call;
        std::string reason;
        int error;  // 0: not checked
    };
    const Case cases[] = {
        {[&] { return velto_theme_parse(nullptr, "{}"); }, "velto_theme_parse: theme is NULL", 0},
        {[&] { return velto_theme_parse(&t, nullptr); }, "velto_theme_parse: text is NULL", 0},
        {[&] { return velto_theme_parse(&t, too_long.c_str()); },
         "velto_theme_parse: the text is longer than the 65536 bytes a theme file may have", EFBIG},
        {[&] { return velto_theme_format(nullptr, buf, sizeof buf); }, "velto_theme_format: theme is NULL", 0},
        {[&] { return velto_theme_format(&t, nullptr, sizeof buf); }, "velto_theme_format: buf is NULL", 0},
        {[&] { return velto_theme_load_file(nullptr, "x"); }, "velto_theme_load_file: theme is NULL", 0},
        {[&] { return velto_theme_load_file(&t, nullptr); }, "velto_theme_load_file: path is NULL", 0},
        {[&] { return velto_theme_save_file(nullptr, "x"); }, "velto_theme_save_file: theme is NULL", 0},
        {[&] { return velto_theme_save_file(&t, nullptr); }, "velto_theme_save_file: path is NULL", 0},
        {[&] { return velto_theme_save_file(&t, (dir_ / "missing/x").c_str()); },
         "cannot create '" + (dir_ / "missing/x") + "': No such file or directory", ENOENT},
        {[&] { return velto_theme_save(&t, nullptr); }, "velto_theme_save: name is NULL", 0},
        {[&] { return velto_theme_save(nullptr, "x"); }, "velto_theme_save: theme is NULL", 0},
        {[&] { return velto_theme_load(&t, "flags/../../x"); },
         "cannot load theme 'flags/../../x': the name leaves the resource folder", EINVAL},
        {[&] { return velto_theme_save(&t, "\n/../x"); },
         "cannot save theme '\\n/../x': the name leaves the resource folder", EINVAL},
    };
    for (const Case &k : cases) {
        core_set_error("(before)");
        // Cleared before each call, so an errno left by the previous case cannot satisfy the
        // check.
        errno = 0;
        EXPECT_EQ(k.call(), -1) << k.reason;
        if (k.error != 0) EXPECT_EQ(errno, k.error) << k.reason;
        EXPECT_EQ(velto_last_error(), k.reason);
    }
    // None of the failed calls may have changed the theme, not even the parse refused for its
    // length.
    EXPECT_TRUE(same_theme(t, dark_));
}

}  // namespace
