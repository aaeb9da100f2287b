// Saving into places where a write cannot complete, and loading from
// resource folders that are missing, unreadable or oddly named: every call
// returns -1 and leaves no partial file behind.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <string>

#include "support/test_support.h"

namespace {

// The four writers, each given a path (the theme by a name under "UI").
struct Writer {
    const char *name;
    std::function<int(const std::string &dir, const std::string &file)> save;
};

int save_theme(const std::string &dir, const std::string &file) {
    // The theme is written to <root>/UI/<name>: the folder itself serves as the root's UI.
    symlink(dir.c_str(), (dir + "/UI").c_str());
    velto_set_resource_path(dir.c_str());
    velto_theme t;
    velto_theme_default(&t);
    return velto_theme_save(&t, file.c_str());
}

std::vector<Writer> writers(const velto_canvas *big) {
    return {
        {"bmp24", [big](const std::string &d, const std::string &f) { return velto_canvas_save_bmp(big, (d + "/" + f).c_str()); }},
        {"bmp32", [big](const std::string &d, const std::string &f) { return velto_canvas_save_bmp_rgba(big, (d + "/" + f).c_str()); }},
        {"png", [big](const std::string &d, const std::string &f) { return velto_canvas_save_png(big, (d + "/" + f).c_str()); }},
        {"theme", save_theme},
    };
}

// A canvas whose files do not compress to nothing, so that PNG output is big.
vt::Canvas noisy(int w, int h) {
    vt::Canvas c = vt::make_canvas(w, h);
    uint32_t s = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            velto_canvas_pixel(c.get(), x, y, {uint8_t(s >> 24), uint8_t(s >> 16), uint8_t(s >> 8), 255});
        }
    return c;
}

// Runs fn in a child process and returns its exit status (or -1 if it died).
int in_child(const std::function<int()> &fn) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) _exit(fn());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FileFaults, FileSizeLimitMidWriteLeavesNoFile) {
    vt::Canvas big = noisy(300, 200);  // every file, the 264-byte theme too, passes the limit
    for (const Writer &w : writers(big.get())) {
        vt::TempDir dir;
        vt::RootGuard guard;
        const int rc = in_child([&] {
            std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
            const rlimit lim = {100, 100};
            setrlimit(RLIMIT_FSIZE, &lim);
            const int r = w.save(dir.path(), "out.file");
            return r == -1 && !vt::exists(dir / "out.file") ? 0 : 1;
        });
        EXPECT_EQ(rc, 0) << w.name;
    }
}

TEST(FileFaults, FullFileSystemLeavesNoFile) {
    vt::TempDir dir;
    const std::string mnt = dir / "small";
    mkdir(mnt.c_str(), 0700);
    if (mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=16k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
    vt::Canvas big = noisy(300, 200);
    for (const Writer &w : writers(big.get())) {
        vt::RootGuard guard;
        // Fill the file system to the last few bytes for the theme's sake.
        vt::write_file(mnt + "/filler", std::vector<uint8_t>(16 * 1024 - 100, 1));
        EXPECT_EQ(w.save(mnt, "out.file"), -1) << w.name;
        EXPECT_FALSE(vt::exists(mnt + "/out.file")) << w.name;
        unlink((mnt + "/filler").c_str());
        unlink((mnt + "/UI").c_str());
    }
    umount(mnt.c_str());
}

TEST(FileFaults, ReadOnlyFolderRefusesAndCreatesNothing) {
    vt::Canvas c = vt::make_canvas(8, 8);
    for (const Writer &w : writers(c.get())) {
        vt::TempDir dir;
        vt::RootGuard guard;
        const std::string ro = dir / "ro";
        mkdir(ro.c_str(), 0755);
        if (w.name == std::string("theme")) symlink(ro.c_str(), (ro + "/UI").c_str());
        chmod(ro.c_str(), 0555);
        chmod(dir.path().c_str(), 0755);
        const int rc = in_child([&] {
            // Root writes anywhere: drop to an ordinary user for this check.
            if (geteuid() == 0 && setuid(65534) != 0) return 2;
            if (w.name == std::string("theme")) {
                velto_set_resource_path(ro.c_str());
                velto_theme t;
                velto_theme_default(&t);
                return velto_theme_save(&t, "out.file") == -1 ? 0 : 1;
            }
            return w.save(ro, "out.file") == -1 ? 0 : 1;
        });
        EXPECT_EQ(rc, 0) << w.name;
        EXPECT_FALSE(vt::exists(ro + "/out.file")) << w.name;
        chmod(ro.c_str(), 0755);
    }
}

TEST(ResourceFaults, MissingAndUnreadableFoldersFailCleanly) {
    vt::TempDir dir;
    vt::RootGuard guard;
    vt::Canvas c = vt::make_canvas(4, 4);
    velto_theme t;
    velto_theme_default(&t);
    const velto_theme before = t;

    velto_set_resource_path((dir / "nowhere").c_str());
    EXPECT_EQ(velto_icon_draw_bitmap(c.get(), "logo", 0, 0), -1);
    EXPECT_EQ(velto_theme_load(&t, "dark"), -1);
    EXPECT_EQ(velto_theme_save(&t, "dark"), -1);
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);

    // A folder whose files cannot be read by the process.
    const std::string root = dir / "locked";
    mkdir(root.c_str(), 0755);
    mkdir((root + "/Icons").c_str(), 0755);
    mkdir((root + "/UI").c_str(), 0755);
    ASSERT_EQ(velto_canvas_save_bmp(c.get(), (root + "/Icons/logo.bmp").c_str()), 0);
    velto_set_resource_path(root.c_str());
    ASSERT_EQ(velto_theme_save(&t, "dark.json"), 0);
    chmod((root + "/Icons").c_str(), 0);
    chmod((root + "/UI").c_str(), 0);
    chmod(dir.path().c_str(), 0755);
    const int rc = in_child([&] {
        if (geteuid() == 0 && setuid(65534) != 0) return 2;
        velto_theme u;
        velto_theme_light(&u);
        return velto_icon_draw_bitmap(c.get(), "logo", 0, 0) == -1 && velto_theme_load(&u, "dark") == -1 ? 0 : 1;
    });
    EXPECT_EQ(rc, 0);
    chmod((root + "/Icons").c_str(), 0755);
    chmod((root + "/UI").c_str(), 0755);
}

TEST(ResourceFaults, RootWithOddBytesIsUsedAsIs) {
    vt::TempDir dir;
    vt::RootGuard guard;
    const std::string root = dir / "r\xc3\xa9s %s%n\t\x01 \"quoted\"\n";
    ASSERT_EQ(mkdir(root.c_str(), 0755), 0);
    mkdir((root + "/Icons").c_str(), 0755);
    mkdir((root + "/UI").c_str(), 0755);
    ASSERT_EQ(velto_set_resource_path(root.c_str()), 0);
    vt::Canvas c = vt::make_canvas(3, 3);
    velto_canvas_pixel(c.get(), 1, 1, vt::kInk);
    ASSERT_EQ(velto_canvas_save_bmp(c.get(), (root + "/Icons/pic.bmp").c_str()), 0);
    vt::Canvas d = vt::make_canvas(3, 3);
    EXPECT_EQ(velto_icon_draw_bitmap(d.get(), "pic", 0, 0), 0);
    EXPECT_EQ(velto_canvas_pixel_get(d.get(), 1, 1), vt::kInk);
    velto_theme t, u;
    velto_theme_light(&t);
    velto_theme_default(&u);
    EXPECT_EQ(velto_theme_save(&t, "x"), 0);
    EXPECT_EQ(velto_theme_load(&u, "x"), 0);
    EXPECT_EQ(std::memcmp(&t, &u, sizeof t), 0);
}

}  // namespace
