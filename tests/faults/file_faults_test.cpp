// Saving into places where a write cannot complete, and loading from
// resource folders that are missing, unreadable, oddly named or hold entries
// that are not regular files: every failed save returns -1 with errno the
// cause and leaves the folder as it was, the old file byte for byte; every
// read takes regular files only and returns at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;
using vt::in_child;

// What a save returned, and errno and the reason right after it.
struct Result {
    int rc;
    int error;
    std::string reason;
};

Result result_of(int rc) {
    const int error = errno;
    return {rc, error, velto_last_error()};
}

// Whether the reason of a failed save names its cause, errno's text.
bool reason_tells_cause(const Result &r) { return r.reason.find(std::strerror(r.error)) != std::string::npos; }

// A result as a child's exit status: the errno of a failure whose reason
// tells it, else kSaved or kNoReason.
constexpr int kSaved = 200, kNoReason = 202;
int exit_code(const Result &r) {
    if (r.rc == -1 && !reason_tells_cause(r)) return kNoReason;
    return r.rc == 0 ? kSaved : r.rc == -1 ? r.error : 201;
}

std::string describe(int status) {
    if (status == kSaved) return "saved";
    if (status == kNoReason) return "failed, but the reason does not tell errno's cause";
    if (status == -1) return "child killed (hung or crashed)";
    return std::string("status ") + std::to_string(status) + " (" + std::strerror(status) + ")";
}

// The four writers, each given a folder and a file name in it.
struct Writer {
    const char *name;
    std::string magic;  // how the file it writes begins
    std::function<Result(const std::string &dir, const std::string &file)> save;
};

// The theme is written to <root>/UI/<file>: a root of its own whose "UI" is
// a link to dir.
Result save_theme(const velto_theme &t, const std::string &dir, const std::string &file) {
    vt::RootGuard guard;
    vt::TempDir root;
    symlink(dir.c_str(), (root / "UI").c_str());
    velto_set_resource_path(root.path().c_str());
    const int rc = velto_theme_save(&t, file.c_str());
    return result_of(rc);
}

bool png_supported() {
    vt::TempDir dir;
    vt::Canvas c = vt::make_canvas(1, 1);
    return velto_canvas_save_png(c.get(), (dir / "probe.png").c_str()) == 0;
}

// The writers of this build (PNG only where it is supported).
std::vector<Writer> writers(const velto_canvas *c) {
    using Saver = int (*)(const velto_canvas *, const char *);
    auto image = [c](Saver save) {
        return
            [c, save](const std::string &d, const std::string &f) { return result_of(save(c, (d + "/" + f).c_str())); };
    };
    std::vector<Writer> all = {{"bmp24", "BM", image(velto_canvas_save_bmp)},
                               {"bmp32", "BM", image(velto_canvas_save_bmp_rgba)}};
    static const bool png = png_supported();
    if (png) all.push_back({"png", "\x89PNG", image(velto_canvas_save_png)});
    all.push_back({"theme", "{\n", [](const std::string &d, const std::string &f) {
                       velto_theme t;
                       velto_theme_default(&t);
                       return save_theme(t, d, f);
                   }});
    return all;
}

// A canvas whose files do not compress to nothing, so that PNG output is big.
vt::Canvas noisy(int w, int h, uint32_t seed = 12345) {
    vt::Canvas c = vt::make_canvas(w, h);
    uint32_t s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            velto_canvas_pixel(c.get(), x, y, {uint8_t(s >> 24), uint8_t(s >> 16), uint8_t(s >> 8), 255});
        }
    return c;
}

const Bytes kOld = [] {
    const std::string text = "the file from before the save\n";
    return Bytes(text.begin(), text.end());
}();

// Every entry under dir (not following links) with the bytes of the regular
// files and the target of the links, so that two snapshots differ when
// anything was added, removed or changed.
std::map<std::string, std::string> tree(const std::string &dir) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string rel = it->path().lexically_relative(dir).string();
        const fs::file_status st = it->symlink_status();
        if (fs::is_symlink(st)) {
            out[rel] = "link to " + fs::read_symlink(it->path()).string();
        } else if (fs::is_regular_file(st)) {
            const Bytes b = vt::read_file(it->path().string());
            out[rel] = "file: " + std::string(b.begin(), b.end());
        } else {
            out[rel] = fs::is_directory(st) ? "folder" : "other";
        }
    }
    return out;
}

std::vector<std::string> names(const std::string &dir) {
    std::vector<std::string> out;
    for (const auto &kv : tree(dir)) out.push_back(kv.first);
    return out;
}

std::string what(const Writer &w, bool with_old) { return std::string(w.name) + (with_old ? ", over a file" : ", new"); }

// Writes until the file system holding path has no room left.
void fill_up(const std::string &path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::vector<char> block(4096, 1);
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, block.data(), 1) > 0) {
    }
    close(fd);
}

TEST(FileFaults, FileSizeLimitMidWriteLeavesNoFile) {
    vt::Canvas big = noisy(300, 200);  // every file, the 264-byte theme too, passes the limit
    for (const Writer &w : writers(big.get()))
        for (const bool with_old : {false, true}) {
            vt::TempDir dir;
            if (with_old) vt::write_file(dir / "out.file", kOld);
            const auto before = tree(dir.path());
            const int status = in_child([&] {
                std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
                const rlimit lim = {100, 100};
                setrlimit(RLIMIT_FSIZE, &lim);
                return exit_code(w.save(dir.path(), "out.file"));
            });
            EXPECT_EQ(status, EFBIG) << what(w, with_old) << ": " << describe(status);
            EXPECT_EQ(tree(dir.path()), before) << what(w, with_old) << ": the folder as it was";
        }
}

TEST(FileFaults, FullFileSystemLeavesNoFile) {
    vt::TempDir dir;
    const std::string mnt = dir / "small";
    mkdir(mnt.c_str(), 0700);
    if (mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root): " << std::strerror(errno);
    vt::Canvas big = noisy(300, 200);
    const std::string folder = mnt + "/case";
    for (const Writer &w : writers(big.get()))
        for (const bool with_old : {false, true}) {
            ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
            if (with_old) vt::write_file(folder + "/out.file", kOld);
            fill_up(mnt + "/filler");  // outside the folder, every page taken
            const auto before = tree(folder);
            const Result r = w.save(folder, "out.file");
            EXPECT_EQ(r.rc, -1) << what(w, with_old);
            EXPECT_EQ(r.error, ENOSPC) << what(w, with_old) << ": " << std::strerror(r.error);
            EXPECT_TRUE(reason_tells_cause(r)) << what(w, with_old) << ": " << r.reason;
            EXPECT_EQ(tree(folder), before) << what(w, with_old) << ": the folder as it was";
            unlink((mnt + "/filler").c_str());
            std::filesystem::remove_all(folder);
        }
    umount(mnt.c_str());
}

TEST(FileFaults, ReadOnlyFolderRefusesAndCreatesNothing) {
    vt::Canvas c = vt::make_canvas(8, 8);
    for (const Writer &w : writers(c.get()))
        for (const bool with_old : {false, true}) {
            vt::TempDir dir;
            const std::string ro = dir / "ro";
            mkdir(ro.c_str(), 0755);
            if (with_old) vt::write_file(ro + "/out.file", kOld);
            chmod(ro.c_str(), 0555);
            chmod(dir.path().c_str(), 0755);
            const auto before = tree(ro);
            const int status = in_child([&] {
                // Root writes anywhere: drop to an ordinary user for this check.
                if (geteuid() == 0 && setuid(65534) != 0) return 250;
                return exit_code(w.save(ro, "out.file"));
            });
            EXPECT_EQ(status, EACCES) << what(w, with_old) << ": " << describe(status);
            EXPECT_EQ(tree(ro), before) << what(w, with_old) << ": the folder as it was";
            chmod(ro.c_str(), 0755);
        }
}

TEST(FileFaults, FullDeviceIsWrittenInPlaceAndTheFailureReported) {
    vt::TempDir dir;
    std::string why;
    const std::string device = vt::full_device(dir, &why);
    if (device.empty()) GTEST_SKIP() << why;
    const std::string folder = device.substr(0, device.rfind('/'));
    struct stat st {};
    vt::Canvas c = vt::make_canvas(64, 64);
    for (const Writer &w : writers(c.get())) {
        const Result r = w.save(folder, "full");  // the theme through a "UI" that links to the folder
        EXPECT_EQ(r.rc, -1) << w.name;
        EXPECT_EQ(r.error, ENOSPC) << w.name << ": " << std::strerror(r.error);
        const std::string tail = "/full': No space left on device";
        EXPECT_EQ(r.reason.rfind("cannot write '", 0), 0u) << w.name << ": " << r.reason;
        EXPECT_TRUE(r.reason.size() > tail.size() &&
                    r.reason.compare(r.reason.size() - tail.size(), tail.size(), tail) == 0)
            << w.name << ": " << r.reason;
        ASSERT_EQ(stat(device.c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << w.name << ": the device stays";
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            EXPECT_NE(entry.path().filename().string().rfind(".full.", 0), 0u)
                << w.name << ": a temporary file was left: " << entry.path();
    }
}

TEST(FileFaults, NewFileGetsTheUmaskAndAReplacedFileKeepsItsMode) {
    struct Case {
        mode_t umask, old;  // old 0: no file before the save
        mode_t want;
    };
    const Case cases[] = {
        {022, 0, 0644}, {077, 0, 0600}, {0, 0, 0666}, {022, 0640, 0640}, {077, 0640, 0640}, {0, 0604, 0604},
    };
    vt::Canvas c = vt::make_canvas(4, 4);
    for (const Writer &w : writers(c.get()))
        for (const Case &k : cases) {
            vt::TempDir dir;
            const std::string path = dir / "out.file";
            if (k.old != 0) {
                vt::write_file(path, kOld);
                ASSERT_EQ(chmod(path.c_str(), k.old), 0);
            }
            const mode_t saved_mask = umask(k.umask);
            const Result r = w.save(dir.path(), "out.file");
            umask(saved_mask);
            SCOPED_TRACE(std::string(w.name) + ", umask 0" + std::to_string(k.umask) + ", old mode 0" +
                         std::to_string(k.old));
            ASSERT_EQ(r.rc, 0) << std::strerror(r.error);
            struct stat st {};
            ASSERT_EQ(lstat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, k.want) << std::oct << (st.st_mode & 07777);
        }
}

// The first bytes of the file at path.
std::string head(const std::string &path, std::size_t n) {
    const Bytes b = vt::read_file(path);
    return std::string(b.begin(), b.begin() + static_cast<long>(std::min(n, b.size())));
}

TEST(FileFaults, LinkAtTheTargetIsReplacedNotWrittenThrough) {
    struct Case {
        const char *name;
        bool victim_exists;
    };
    const Case cases[] = {{"link to a file", true}, {"link to nothing", false}};
    vt::Canvas c = vt::make_canvas(4, 4);
    for (const Writer &w : writers(c.get()))
        for (const Case &k : cases) {
            SCOPED_TRACE(std::string(w.name) + ", " + k.name);
            vt::TempDir dir, away;
            const std::string path = dir / "out.file", victim = away / "victim";
            if (k.victim_exists) vt::write_file(victim, kOld);
            ASSERT_EQ(symlink(victim.c_str(), path.c_str()), 0);
            const auto away_before = tree(away.path());
            const Result r = w.save(dir.path(), "out.file");
            ASSERT_EQ(r.rc, 0) << std::strerror(r.error);
            struct stat st {};
            ASSERT_EQ(lstat(path.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link is gone, a file in its place";
            EXPECT_EQ(head(path, w.magic.size()), w.magic);
            EXPECT_EQ(tree(away.path()), away_before) << "what the link pointed to is unchanged";
            EXPECT_EQ(names(dir.path()), std::vector<std::string>{"out.file"}) << "no temporary file left";
        }
}

TEST(FileFaults, LinkOfAnotherUserInAStickyFolder) {
    // A shared 1777 folder holds a link, owned by user 65534, to a file of
    // root's. Root may replace another user's entry in a sticky folder and
    // does: the link goes and root's new file takes its place. A third user
    // may not (EPERM from the rename): the save fails, the link and the file
    // it points to stay as they were and no temporary file is left.
    if (geteuid() != 0) GTEST_SKIP() << "needs root: the link is given to another user with lchown";
    struct Case {
        const char *who;
        uid_t uid;
    };
    const Case cases[] = {{"root", 0}, {"a third user", 65533}};
    vt::Canvas c = vt::make_canvas(4, 4);
    for (const Writer &w : writers(c.get()))
        for (const Case &k : cases) {
            SCOPED_TRACE(std::string(w.name) + ", saved by " + k.who);
            vt::TempDir dir, away;
            chmod(dir.path().c_str(), 0755);
            chmod(away.path().c_str(), 0755);
            const std::string shared = dir / "shared", link = shared + "/out.file", victim = away / "victim";
            ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
            ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
            vt::write_file(victim, kOld);
            ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
            ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
            const auto away_before = tree(away.path());
            const int status = in_child([&] {
                if (k.uid != 0 && setuid(k.uid) != 0) return 250;
                return exit_code(w.save(shared, "out.file"));
            });
            struct stat st {};
            ASSERT_EQ(lstat(link.c_str(), &st), 0);
            if (k.uid == 0 && status == kSaved) {
                EXPECT_TRUE(S_ISREG(st.st_mode)) << "a file in the link's place";
                EXPECT_EQ(st.st_uid, 0u);
                EXPECT_EQ(head(link, w.magic.size()), w.magic);
            } else {
                EXPECT_EQ(status, EPERM) << describe(status);
                EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays";
                EXPECT_EQ(st.st_uid, 65534u);
                EXPECT_EQ(std::filesystem::read_symlink(link).string(), victim);
            }
            EXPECT_EQ(tree(away.path()), away_before) << "what the link pointed to is unchanged";
            EXPECT_EQ(names(shared), std::vector<std::string>{"out.file"}) << "no temporary file left";
        }
}

double seconds_now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

TEST(FileFaults, ReaderSeesTheOldOrTheNewFileWhole) {
    // A reader process draws the picture and loads the theme over and over
    // for about two seconds while this one saves them, alternately with two
    // contents: every draw gives one of the two pictures and every load one
    // of the two palettes, whole.
    vt::TempDir dir;
    vt::RootGuard guard;
    ASSERT_EQ(mkdir((dir / "Icons").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "UI").c_str(), 0755), 0);
    ASSERT_EQ(velto_set_resource_path(dir.path().c_str()), 0);
    const int w = 160, h = 120;
    vt::Canvas a = noisy(w, h, 1), b = noisy(w, h, 2);
    velto_theme dark, light;
    velto_theme_default(&dark);
    velto_theme_light(&light);
    const std::string picture = dir / "Icons/race.bmp";
    ASSERT_EQ(velto_canvas_save_bmp(a.get(), picture.c_str()), 0);
    ASSERT_EQ(velto_theme_save(&dark, "race.json"), 0);

    int counts[4] = {};  // pictures a and b, palettes dark and light, as the reader saw them
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::fflush(nullptr);
    // The reader ends with _exit while a and b, the parent's, are still
    // alive; held here they stay reachable for a leak checker in the
    // reader, whatever the optimiser does with the locals.
    static const velto_canvas *volatile held[2];
    held[0] = a.get(), held[1] = b.get();
    const pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        close(fds[0]);
        alarm(30);  // a guard against a read that hangs
        const int bad = [&] {  // in a scope of its own: its canvas is freed before _exit
            vt::Canvas d = vt::make_canvas(w, h);
            for (const double end = seconds_now() + 2; seconds_now() < end;) {
                velto_canvas_clear(d.get(), {1, 2, 3, 4});
                if (velto_icon_draw_bitmap(d.get(), "race.bmp", 0, 0) != 0) return 1;
                if (vt::same_pixels(d.get(), a.get()))
                    ++counts[0];
                else if (vt::same_pixels(d.get(), b.get()))
                    ++counts[1];
                else
                    return 2;
                velto_theme t;
                std::memset(&t, 7, sizeof t);
                if (velto_theme_load(&t, "race.json") != 0) return 3;
                if (std::memcmp(&t, &dark, sizeof t) == 0)
                    ++counts[2];
                else if (std::memcmp(&t, &light, sizeof t) == 0)
                    ++counts[3];
                else
                    return 4;
            }
            return 0;
        }();
        const bool sent = write(fds[1], counts, sizeof counts) == static_cast<ssize_t>(sizeof counts);
        _exit(bad != 0 ? bad : sent ? 0 : 5);
    }
    close(fds[1]);
    int saves = 0, failed = 0, status = 0;
    pid_t r;
    while ((r = waitpid(reader, &status, WNOHANG)) == 0) {
        const bool second = saves % 2 == 1;
        failed += (second ? velto_canvas_save_bmp_rgba(b.get(), picture.c_str())
                          : velto_canvas_save_bmp(a.get(), picture.c_str())) != 0;
        failed += velto_theme_save(second ? &light : &dark, "race.json") != 0;
        ++saves;
    }
    ASSERT_EQ(r, reader);
    const ssize_t got = read(fds[0], counts, sizeof counts);
    close(fds[0]);
    static const char *const kWhy[] = {"", "a draw failed", "a draw gave neither picture whole",
                                       "a load failed", "a load gave neither palette whole", "no counts"};
    ASSERT_TRUE(WIFEXITED(status)) << "the reader was killed (hung or crashed)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << kWhy[std::min(WEXITSTATUS(status), 5)];
    EXPECT_EQ(got, static_cast<ssize_t>(sizeof counts));
    EXPECT_EQ(failed, 0) << "of " << saves << " rounds of saves";
    EXPECT_EQ(names(dir / "Icons"), std::vector<std::string>{"race.bmp"}) << "no temporary file left";
    EXPECT_EQ(names(dir / "UI"), std::vector<std::string>{"race.json"}) << "no temporary file left";
    RecordProperty("rounds_of_saves", saves);
    RecordProperty("reads_old_new", std::to_string(counts[0]) + "/" + std::to_string(counts[1]) + " pictures, " +
                                        std::to_string(counts[2]) + "/" + std::to_string(counts[3]) + " themes");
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
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(velto_last_error(), "cannot load '" + dir.path() + "/nowhere/UI/dark': No such file or directory");
    EXPECT_EQ(velto_theme_save(&t, "dark"), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(velto_last_error(), "cannot create '" + dir.path() + "/nowhere/UI/dark': No such file or directory");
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
        if (velto_icon_draw_bitmap(c.get(), "logo", 0, 0) != -1) return 1;
        if (velto_theme_load(&u, "dark") != -1) return 1;
        if (errno != EACCES) return 3;
        return velto_last_error() == "cannot load '" + root + "/UI/dark': Permission denied" ? 0 : 4;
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

// The calls that read a picture or a theme by name, each checking what it
// did: true when it found the file (the 2 x 2 ink picture drawn at (1, 1),
// the light palette loaded) or, with found false, when it behaved as for a
// missing file (-1, nothing drawn, the theme unchanged).
struct NamedRead {
    const char *name;
    const char *folder;
    bool (*call)(const char *name, bool found);
};

bool untouched(const velto_canvas *c) { return vt::touched(c).empty(); }

const NamedRead kNamedReads[] = {
    {"velto_icon_draw_bitmap", "Icons",
     [](const char *name, bool found) {
         vt::Canvas c = vt::make_canvas(4, 4);
         const int rc = velto_icon_draw_bitmap(c.get(), name, 1, 1);
         return found ? rc == 0 && velto_canvas_pixel_get(c.get(), 2, 2) == vt::kInk : rc == -1 && untouched(c.get());
     }},
    {"velto_widget_image", "Icons",
     [](const char *name, bool found) {
         vt::Canvas c = vt::make_canvas(4, 4);
         velto_theme t;
         velto_theme_default(&t);
         velto_widget *w = velto_widget_image(c.get(), &t, name, 1, 1);
         if (w == nullptr) return false;
         velto_widget_draw(w);
         velto_widget_destroy(w);
         return found ? velto_canvas_pixel_get(c.get(), 2, 2) == vt::kInk : untouched(c.get());
     }},
    {"velto_theme_load", "UI",
     [](const char *name, bool found) {
         velto_theme t, dark, light;
         velto_theme_default(&dark);
         velto_theme_light(&light);
         t = dark;
         const int rc = velto_theme_load(&t, name);
         return found ? rc == 0 && std::memcmp(&t, &light, sizeof t) == 0
                      : rc == -1 && std::memcmp(&t, &dark, sizeof t) == 0;
     }},
};

// A resource root with "Icons" and "UI", file (when not null) in both: the
// 2 x 2 ink picture in "Icons", the light palette in "UI".
void put_real(const vt::TempDir &root, const char *file) {
    mkdir((root / "Icons").c_str(), 0755);
    mkdir((root / "UI").c_str(), 0755);
    velto_set_resource_path(root.path().c_str());
    if (file == nullptr) return;
    vt::Canvas pic = vt::make_canvas(2, 2);
    velto_canvas_clear(pic.get(), vt::kInk);
    ASSERT_EQ(velto_canvas_save_bmp(pic.get(), (root / "Icons/" + file).c_str()), 0);
    velto_theme light;
    velto_theme_light(&light);
    ASSERT_EQ(velto_theme_save(&light, file), 0);
}

TEST(ResourceFaults, EntriesThatAreNotRegularFilesCountAsAbsent) {
    // Each call runs in a child with alarm() as the guard: a FIFO opened for
    // reading without O_NONBLOCK would wait for a writer for ever.
    struct Case {
        const char *special, *real, *call;
        bool found;
    };
    const Case cases[] = {
        {"trap.bmp", nullptr, "trap.bmp", false},  // named with its extension
        {"trap.wav", nullptr, "trap", false},      // the only candidate of the lookup
        {"trap.wav", "trap.bmp", "trap", true},    // the lookup goes on to the next candidate
        {"trap.bmp", "trap.png", "trap", true},
    };
    for (const vt::Special kind : vt::kSpecials)
        for (const Case &k : cases)
            for (const NamedRead &read : kNamedReads) {
                SCOPED_TRACE(std::string(vt::special_name(kind)) + " at " + read.folder + "/" + k.special + ", " +
                             read.name + "(\"" + k.call + "\")");
                vt::TempDir root;
                vt::RootGuard guard;
                put_real(root, k.real);
                ASSERT_TRUE(vt::make_special(kind, root / (std::string(read.folder) + "/" + k.special)));
                const int status = in_child([&] { return read.call(k.call, k.found) ? 0 : 1; }, 5);
                EXPECT_EQ(status, 0) << (status == -1 ? "the call hung or crashed" : "unexpected result");
            }
}

TEST(ResourceFaults, NamesWithADotDotComponentAreRefusedByEveryCall) {
    // dir holds a picture and a theme outside the root, the root one each
    // beside its folders: a name that climbed out would find them.
    vt::TempDir dir;
    vt::RootGuard guard;
    const std::string root = dir / "root";
    ASSERT_EQ(mkdir(root.c_str(), 0755), 0);
    for (const char *sub : {"Icons", "UI", "Icons/flags", "UI/flags"}) mkdir((root + "/" + sub).c_str(), 0755);
    vt::Canvas pic = vt::make_canvas(2, 2);
    velto_canvas_clear(pic.get(), vt::kInk);
    for (const std::string &p : {dir / "outside.bmp", root + "/outside.bmp", root + "/Icons/pic.bmp",
                                 root + "/Icons/flags/it.bmp", root + "/Icons/flags/..it", root + "/Icons/..pic.bmp"})
        ASSERT_EQ(velto_canvas_save_bmp(pic.get(), p.c_str()), 0);
    ASSERT_EQ(velto_set_resource_path(root.c_str()), 0);
    velto_theme light;
    velto_theme_light(&light);
    ASSERT_EQ(velto_theme_save(&light, "pic.bmp"), 0);

    struct Case {
        const char *name;
        bool refused;
    };
    const Case cases[] = {
        {"../outside.bmp", true},
        {"../../outside.bmp", true},
        {"flags/../../../outside.bmp", true},
        {"flags/../pic.bmp", true},  // refused even where it would stay inside
        {"..", true},
        {"flags/..", true},
        {"../", true},
        {"flags/it", false},  // sub-folders work
        {"flags/..it", false},
        {"..pic.bmp", false},  // a name that begins with two dots is no ".." component
    };
    const std::string log = vt::capture_stderr([&] {
        for (const Case &k : cases) {
            SCOPED_TRACE(k.name);
            const auto before = tree(dir.path());
            velto_theme saved = light;
            saved.error = {1, 2, 3, 255};
            EXPECT_EQ(velto_theme_save(&saved, k.name), k.refused ? -1 : 0);
            if (k.refused) EXPECT_EQ(tree(dir.path()), before) << "nothing written anywhere";
            if (!k.refused) ASSERT_EQ(velto_theme_save(&light, k.name), 0);
            for (const NamedRead &read : kNamedReads) EXPECT_TRUE(read.call(k.name, !k.refused)) << read.name;
        }
    });
    EXPECT_EQ(log, "") << "nothing is logged";
}

}  // namespace
