// Theme files: the writer's exact layout, the tolerant key scanner, and the
// failures of both.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scanner_cases.h"
#include "support/test_support.h"

namespace {

// Nine different colours with alphas other than 255.
velto_theme distinct() {
    velto_theme t;
    velto_color *f = &t.background;
    // The loop relies on the nine colours lying in a row from background on. Field 3 becomes {13,
    // 109, 247, 60}; the alphas run from 0 to 160, so one that survived a save and load would
    // show.
    for (int i = 0; i < 9; ++i)
        f[i] = velto_color{static_cast<unsigned char>(10 + i), static_cast<unsigned char>(100 + 3 * i),
                           static_cast<unsigned char>(250 - i), static_cast<unsigned char>(i * 20)};
    return t;
}

// Compares alpha too, and tells only that the themes differ, not in which field.
bool same_theme(const velto_theme &a, const velto_theme &b) {
    const velto_color *fa = &a.background, *fb = &b.background;
    for (int i = 0; i < 9; ++i)
        if (fa[i] != fb[i]) return false;
    return true;
}

// Gives each test its own resource root with an empty UI folder, where the library looks for theme
// files, and the dark palette as a baseline. SetUp must run before dark_ is read. Tests place
// files with put, call the library by bare name and look at the result through path or contents.
class ThemeFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(velto_set_resource_path(dir_.path().c_str()), 0);
        std::filesystem::create_directory(ui());
        velto_theme_default(&dark_);
    }

    std::string ui() const { return dir_ / "UI"; }
    std::string path(const std::string &name) const { return ui() + "/" + name; }
    void put(const std::string &name, const std::string &text) const {
        vt::write_file(path(name), std::vector<uint8_t>(text.begin(), text.end()));
    }
    std::string contents(const std::string &name) const {
        const std::vector<uint8_t> b = vt::read_file(path(name));
        return std::string(b.begin(), b.end());
    }
    // The dark palette with the file name loaded over it.
    velto_theme load_over_dark(const std::string &name, int want_result = 0) const {
        // Works on a copy, so dark_ stays the baseline that callers compare with, also after a
        // failed load.
        velto_theme t = dark_;
        EXPECT_EQ(velto_theme_load(&t, name.c_str()), want_result);
        return t;
    }

    // Declared before dir_, so it saves the old root before SetUp changes it and restores it after
    // the folder is gone.
    vt::RootGuard root_;
    vt::TempDir dir_;
    velto_theme dark_;
};

TEST_F(ThemeFile, DarkPaletteIsWrittenByteForByte) {
    ASSERT_EQ(velto_theme_save(&dark_, "dark.json"), 0);
    const std::string want =
        "{\n"
        "  \"background\":   \"#1e1e2e\",\n"
        "  \"surface\":      \"#28283a\",\n"
        "  \"text\":         \"#cdd6f4\",\n"
        "  \"accent\":       \"#89b4fa\",\n"
        "  \"border\":       \"#45475a\",\n"
        "  \"button\":       \"#313244\",\n"
        "  \"button_hover\": \"#45475a\",\n"
        "  \"button_text\":  \"#cdd6f4\",\n"
        "  \"error\":        \"#f38ba8\"\n"
        "}\n";
    // Checks the literal itself, as other tests reuse the number. Each of the nine colour lines
    // has 29 bytes with its comma and line end; 9 * 29, less the last comma, plus 4 for the brace
    // lines is 264. Colours have a fixed width, so other palettes give the same size.
    EXPECT_EQ(want.size(), 264u);
    EXPECT_EQ(contents("dark.json"), want);
}

TEST_F(ThemeFile, SaveThenLoadGivesBackEveryColourOpaque) {
    const velto_theme saved = distinct();
    ASSERT_EQ(velto_theme_save(&saved, "mine.json"), 0);
    EXPECT_EQ(vt::read_file(path("mine.json")).size(), 264u);
    velto_theme loaded = dark_;
    ASSERT_EQ(velto_theme_load(&loaded, "mine.json"), 0);
    const velto_color *s = &saved.background, *l = &loaded.background;
    // The file holds six digits per colour and no alpha, so each colour comes back with 255
    // whatever was saved.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(l[i], (velto_color{s[i].r, s[i].g, s[i].b, 255})) << "field " << i;
}

TEST_F(ThemeFile, NamesWithoutDotAreCompletedAsTheLookupDoes) {
    // Nothing of that name yet: the file gets no extension, and a load of
    // the same name finds it.
    const velto_theme saved = distinct();
    ASSERT_EQ(velto_theme_save(&saved, "plain"), 0);
    EXPECT_TRUE(vt::exists(path("plain")));
    velto_theme loaded = dark_;
    ASSERT_EQ(velto_theme_load(&loaded, "plain"), 0);
    // error is the last field written, so finding it shows that the load got to the end of the
    // file.
    EXPECT_EQ(loaded.error, (velto_color{saved.error.r, saved.error.g, saved.error.b, 255}));

    // An existing name.json is the file written.
    put("night.json", "old");
    ASSERT_EQ(velto_theme_save(&dark_, "night"), 0);
    EXPECT_FALSE(vt::exists(path("night")));
    // The 3 bytes of "old" are gone: the size is that of a whole theme file.
    EXPECT_EQ(contents("night.json").size(), 264u);
}

TEST_F(ThemeFile, ScannerCases) {
    using theme_cases::Case;
    using theme_cases::Change;
    for (const Case &c : theme_cases::scanner_cases()) {
        SCOPED_TRACE(c.name);
        put("case.json", c.file);
        velto_theme want = dark_;
        // The changes go onto a copy of the dark palette, so the comparison also catches a field
        // that should have kept its colour. A case without changes must still load with result 0.
        for (const Change &ch : c.changes) want.*ch.field = ch.color;
        EXPECT_TRUE(same_theme(load_over_dark("case.json"), want));
    }
}

TEST_F(ThemeFile, KeysBeyondTheFirstReadBlockAreFound) {
    // 10000 spaces push the key past a 4096 or 8192 byte block, yet stay below the 64 KiB limit on
    // theme files.
    put("big.json", std::string(10000, ' ') + "\"surface\": \"#0a0b0c\"");
    velto_theme want = dark_;
    want.surface = {10, 11, 12, 255};
    EXPECT_TRUE(same_theme(load_over_dark("big.json"), want));
}

TEST_F(ThemeFile, EmptyMissingAndNull) {
    put("empty.json", "");
    // An empty file is a successful load that changes nothing, while a missing one returns -1 and
    // leaves the theme alone as well.
    EXPECT_TRUE(same_theme(load_over_dark("empty.json"), dark_));
    EXPECT_TRUE(same_theme(load_over_dark("missing.json", -1), dark_));
    EXPECT_TRUE(same_theme(load_over_dark("missing", -1), dark_));

    velto_theme t = dark_;
    EXPECT_EQ(velto_theme_load(nullptr, "empty.json"), -1);
    EXPECT_EQ(velto_theme_load(&t, nullptr), -1);
    EXPECT_EQ(velto_theme_save(nullptr, "x.json"), -1);
    EXPECT_EQ(velto_theme_save(&t, nullptr), -1);
    EXPECT_FALSE(vt::exists(path("x.json")));
}

TEST_F(ThemeFile, SaveFailsWithoutTheFolder) {
    // This remove takes only an empty folder, so no file may be put there first. The save must not
    // make the folder again.
    std::filesystem::remove(ui());
    EXPECT_EQ(velto_theme_save(&dark_, "dark.json"), -1);
    EXPECT_FALSE(vt::exists(path("dark.json")));
}

TEST_F(ThemeFile, LinkToADeviceIsReplacedNotWrittenThrough) {
    if (!vt::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // Writing through the link would fail for lack of space, so a result of 0 already points to a
    // new file in the link's place.
    std::filesystem::create_symlink("/dev/full", path("full.json"));
    EXPECT_EQ(velto_theme_save(&dark_, "full.json"), 0);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    // symlink_status looks at the entry itself; following a link here would hide that it was still
    // one.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path("full.json"))));
    EXPECT_EQ(vt::read_file(path("full.json")).size(), 264u);
}

TEST_F(ThemeFile, FileCutShortByAWriteErrorIsRemoved) {
    // A file size limit below 264 bytes makes the write fail part way.
    const std::string p = path("cut.json");
    // The limit is set in a child because lowering the hard limit too cannot be undone without
    // privileges, and it would hit every later file write of the test program.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // By default SIGXFSZ would kill the child at the limit; ignored, it lets the write fail
        // with an error that the save can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit lim = {100, 100};
        setrlimit(RLIMIT_FSIZE, &lim);
        // Exit status 0 means that the save returned -1 as wanted. _exit also keeps the child from
        // removing the parent's temporary folder.
        _exit(velto_theme_save(&dark_, "cut.json") == -1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed save reported success";
    EXPECT_FALSE(vt::exists(p)) << "a cut-off theme file was left behind";
}

TEST_F(ThemeFile, FailedLoadsAndSavesGiveTheCause) {
    struct Case {
        const char *what;
        bool save;
        const char *name;
        int error;
    };
    const Case cases[] = {
        {"load of a missing file", false, "missing.json", ENOENT},
        {"load of the UI folder itself", false, "", EISDIR},
        {"save over the UI folder itself", true, "", EISDIR},
        {"save into a missing folder", true, "nowhere/x.json", ENOENT},
    };
    for (const Case &k : cases) {
        velto_theme t = dark_;
        // Cleared so that a value left by an earlier case cannot pass for this one's cause.
        errno = 0;
        EXPECT_EQ(k.save ? velto_theme_save(&t, k.name) : velto_theme_load(&t, k.name), -1) << k.what;
        EXPECT_EQ(errno, k.error) << k.what << ": " << std::strerror(errno);
        EXPECT_NE(std::string(velto_last_error()).find(std::strerror(k.error)), std::string::npos)
            << k.what << ": " << velto_last_error();
        EXPECT_TRUE(same_theme(t, dark_)) << k.what;
    }
    EXPECT_TRUE(std::filesystem::is_directory(ui()));
    // Neither a partial file nor the folder "nowhere" may remain after the failures.
    EXPECT_TRUE(std::filesystem::is_empty(ui())) << "nothing was made";
}

// The resident memory of this process in bytes, from /proc/self/statm.
long resident_bytes() {
    std::ifstream in("/proc/self/statm");
    long size = 0, pages = 0;
    in >> size >> pages;
    // The second number in statm counts resident pages: 500 pages of 4096 bytes give 2048000.
    return pages * sysconf(_SC_PAGESIZE);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Turns off only the memory check below; result, errno and theme are still checked under the
// sanitizers.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST_F(ThemeFile, FileLargerThan64KiBIsRefusedWithoutBeingRead) {
    // A key at the start, then zeros up to the size (sparse, by ftruncate).
    // The load runs in a child that measures its resident memory around it:
    // a refused file costs no more than the 64 KiB that is read of it.
    struct Case {
        const char *what;
        off_t size;
        // error is compared only when rc is -1.
        int rc, error;
    };
    const Case cases[] = {
        {"exactly 64 KiB", 64 * 1024, 0, 0},
        {"64 KiB and a byte", 64 * 1024 + 1, -1, EFBIG},
        {"1 GiB", off_t{1} << 30, -1, EFBIG},
    };
    velto_theme want = dark_;
    want.surface = {10, 11, 12, 255};
    for (const Case &k : cases) {
        // Rewriting cuts the file back to its 20 bytes of text, so each case grows it afresh and
        // the added part is all zeros.
        put("big.json", "\"surface\": \"#0a0b0c\"");
        ASSERT_EQ(truncate(path("big.json").c_str(), k.size), 0);
        const int status = vt::in_child([&] {
            velto_theme t = dark_;
            const long before = resident_bytes();
            errno = 0;
            const int rc = velto_theme_load(&t, "big.json");
            // Saved at once, because resident_bytes opens and reads a file and may change errno.
            const int error = errno;
            const long grown = resident_bytes() - before;
            if (rc != k.rc) return 1;
            if (rc == -1 && error != k.error) return 2;
            if (!same_theme(t, rc == 0 ? want : dark_)) return 3;
            // The sanitizers' own allocators and shadow memory make resident
            // memory no measure of what the load allocated.
            return grown < (1 << 20) || kSanitized ? 0 : 4;
        });
        // Indexed by the child's exit status, so the order must match the return codes 1 to 4
        // above.
        static const char *const kWhy[] = {"", "wrong result", "wrong errno", "wrong theme", "memory grew by 1 MiB or more"};
        EXPECT_EQ(status, 0) << k.what << ": " << (status >= 0 && status <= 4 ? kWhy[status] : "child killed");
    }
}

}  // namespace
