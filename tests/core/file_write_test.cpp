// The one file writer: every byte arrives in order whatever the sizes of the
// writes, each mode's rule for what is at the path, and what a failure leaves
// behind.
#include "core/file_write.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/error.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The size cases below sit one byte under, exactly at and over this number, 65536. It has to equal
// the size the sink itself uses, or the cases miss the edges they are named after.
constexpr std::size_t kBuffer = 1 << 16;  // the sink's buffer

const int kModes[] = {CORE_FILE_REPLACE, CORE_FILE_FRESH};

// Writes of the given sizes, cut from one pattern that shows a piece dropped,
// doubled or out of order.
struct Writes {
    // The state s runs on from one write to the next, so a byte depends only on its position:
    // sizes {1, 2} and {3} give the same three bytes. The first is 204, the top byte of 7 *
    // 1103515245 + 12345 modulo 2^32. The low bits of such a generator repeat after short periods,
    // the top byte does not.
    explicit Writes(std::vector<std::size_t> sizes_) : sizes(std::move(sizes_)) {
        uint32_t s = 7;
        for (std::size_t n : sizes)
            for (std::size_t i = 0; i < n; ++i)
                bytes.push_back(static_cast<uint8_t>((s = s * 1103515245u + 12345u) >> 24));
    }
    // Each write's result, in order: 0, or -1 once the sink has failed.
    std::vector<int> into(core_byte_sink &sink) const {
        std::vector<int> results;
        std::size_t at = 0;
        for (std::size_t n : sizes) {
            // A write of size 0 is still made and gets a result of its own, so results and sizes
            // line up one to one. The offset moves on after a failure too, so a later write keeps
            // its own slice of the pattern.
            results.push_back(core_byte_sink_write(&sink, bytes.data() + at, n));
            at += n;
        }
        return results;
    }
    std::vector<std::size_t> sizes;
    Bytes bytes;
};

// lstat looks at the path itself, so a symbolic link to a regular file counts as not regular; a
// missing path gives false as well.
bool is_regular(const std::string &path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TEST(FileWrite, EveryByteArrivesInOrderAndReplacesWhatWasThere) {
    struct Case {
        const char *name;
        std::vector<std::size_t> sizes;
    };
    // With a buffer of 65536, {1, 65535, 3} fills it to the last byte and then brings three more,
    // while {65535, 2, 5} brings two bytes when one is free. The 5000 writes of 33 meet the edge
    // unevenly: 1985 of them make 65505, and the next does not fit in the 31 bytes left.
    const Case cases[] = {
        {"nothing", {}},
        {"one small write", {264}},
        {"header, then blocks past the buffer", {54, 262144, 262144, 1000}},
        {"filling the buffer exactly", {1, kBuffer - 1, 3}},
        {"a small write over the buffer's end", {kBuffer - 1, 2, 5}},
        {"a buffer-sized write after buffered bytes", {100, kBuffer, 5}},
        {"many small writes", std::vector<std::size_t>(5000, 33)},
        {"empty writes between", {0, 10, 0, 300000, 0}},
    };
    vt::TempDir dir;
    const std::string path = dir / "out";
    for (const Case &c : cases)
        for (int mode : kModes) {
            vt::write_file(path, Bytes(1 << 20, 0xEE));  // longer than any case: it must not show through
            const Writes w(c.sizes);
            std::vector<int> results;
            EXPECT_EQ(velto::write_file(path.c_str(), mode,
                                        [&](core_byte_sink &sink) {
                                            results = w.into(sink);
                                            return true;
                                        }),
                      0)
                << c.name << ", mode " << mode;
            EXPECT_EQ(results, std::vector<int>(c.sizes.size(), 0)) << c.name << ", mode " << mode;
            EXPECT_TRUE(vt::read_file(path) == w.bytes) << c.name << ", mode " << mode;
        }
}

TEST(FileWrite, NewFilesGetTheModesPermissions) {
    vt::TempDir dir;
    // The mask is cleared so that the requested bits reach the file whole. Under a common mask of
    // 022 a file asked for with 0666 would come out as 0644, and the two modes could not be told
    // apart. The mask belongs to the whole process, hence the restore at the end.
    const mode_t old_mask = umask(0);
    for (const auto &[mode, perms] : {std::pair{CORE_FILE_REPLACE, 0666}, std::pair{CORE_FILE_FRESH, 0644}}) {
        const std::string path = dir / ("new" + std::to_string(mode));
        ASSERT_EQ(velto::write_file(path.c_str(), mode, [](core_byte_sink &) { return true; }), 0);
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, static_cast<mode_t>(perms)) << "mode " << mode;
    }
    umask(old_mask);
}

TEST(FileWrite, AFailingProducerLeavesNoFile) {
    struct Case {
        const char *name;
        std::size_t written;  // before the failure: buffered only, or passed to the file
        bool (*fail)();
    };
    // 100 bytes fit in the buffer, so none of them need have reached the file when the failure
    // comes; 300000 do not fit, so part has been passed on by then. Throwing an int covers an
    // exception that is not derived from std::exception.
    const Case cases[] = {
        {"reports failure", 100, [] { return false; }},
        {"reports failure after a large write", 300000, [] { return false; }},
        {"throws", 100, []() -> bool { throw std::runtime_error("out of memory"); }},
        {"throws after a large write", 300000, []() -> bool { throw 1; }},
    };
    vt::TempDir dir;
    const std::string path = dir / "out";
    for (const Case &c : cases)
        for (int mode : kModes) {
            vt::write_file(path, Bytes(10, 1));
            const Writes w({c.written});
            EXPECT_EQ(velto::write_file(path.c_str(), mode,
                                        [&](core_byte_sink &sink) {
                                            w.into(sink);
                                            return c.fail();
                                        }),
                      -1)
                << c.name << ", mode " << mode;
            // A replacement leaves the file from before as it was; a fresh
            // file took its place first, and goes.
            if (mode == CORE_FILE_REPLACE)
                EXPECT_EQ(vt::read_file(path), Bytes(10, 1)) << c.name;
            else
                EXPECT_FALSE(vt::exists(path)) << c.name;
            // Counting the folder's entries finds a leftover under whatever name it has: one
            // entry, the old file, is expected after a failed replacement and none after a failed
            // fresh write.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), mode == CORE_FILE_REPLACE ? 1 : 0)
                << c.name << ": no temporary file is left";
        }
}

TEST(FileWrite, AFailedWriteFailsTheRestAndLeavesNoFile) {
    // File size limit 1000: a write past it fails (with the signal ignored).
    struct Case {
        const char *name;
        std::vector<std::size_t> sizes;
        std::vector<int> results;
    };
    // Two writes of 600 wait in the buffer and report 0; their 1200 bytes meet the limit of 1000
    // only when the file is finished. A write of 65536 goes out at once and gets -1, and from then
    // on even a single byte is refused. In the last case the large write first pushes out the 1200
    // waiting bytes.
    const Case cases[] = {
        {"buffered, failing at the end", {600, 600}, {0, 0}},
        {"a large write fails at once", {kBuffer, 1, kBuffer}, {-1, -1, -1}},
        {"buffered bytes pushed out by a large write", {600, 600, kBuffer, 1}, {0, 0, -1, -1}},
    };
    for (const Case &c : cases)
        for (int mode : kModes) {
            vt::TempDir dir;
            const std::string path = dir / "out";
            std::fflush(nullptr);
            // The limit is set in a child because a lowered hard limit cannot be raised again
            // without privilege, and the tests that follow write larger files in this process.
            const pid_t pid = fork();
            if (pid == 0) {
                // By default this signal ends the process. When it is ignored, the write returns
                // with EFBIG, whose text is "File too large".
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit lim = {1000, 1000};
                setrlimit(RLIMIT_FSIZE, &lim);
                const Writes w(c.sizes);
                std::vector<int> results;
                const int rc = velto::write_file(path.c_str(), mode, [&](core_byte_sink &sink) {
                    results = w.into(sink);
                    return true;
                });
                const bool reason = velto_last_error() == "cannot write '" + path + "': File too large";
                // A failed expectation in the child would not reach the parent's test results, so
                // all three findings are folded into the exit status. _exit skips destructors and
                // exit handlers, which leaves the folder to the parent.
                _exit(rc == -1 && results == c.results && reason ? 0 : 1);
            }
            int status = 0;
            waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << ", mode " << mode;
            EXPECT_FALSE(vt::exists(path)) << c.name << ", mode " << mode;
        }
}

// Writes to /dev/full fail with ENOSPC. Renaming a new file over it, or removing it after the
// failure, would take the device away from the whole system, so its type is checked afterwards.
TEST(FileWrite, ADeviceThatCannotTakeTheBytesStays) {
    if (!vt::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (std::size_t n : {std::size_t{10}, kBuffer}) {  // failing at the end, and at once
        const Writes w({n});
        errno = 0;
        // With 10 bytes the write returns 0 from the buffer, the producer says true, and the
        // failure comes at the end. With 65536 the write returns -1, so the producer itself says
        // false. Both ways have to end in the same errno and the same text.
        EXPECT_EQ(velto::write_file("/dev/full", CORE_FILE_REPLACE,
                                    [&](core_byte_sink &sink) { return w.into(sink) == std::vector<int>{0}; }),
                  -1)
            << n << " bytes";
        EXPECT_EQ(errno, ENOSPC) << n << " bytes";
        EXPECT_STREQ(velto_last_error(), "cannot write '/dev/full': No space left on device") << n << " bytes";
        struct stat st {};
        ASSERT_EQ(stat("/dev/full", &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
}

TEST(FileWrite, AFailedWriteIsTheReasonWhateverTheProducerSaid) {
    // The write fails at once; the producer, told so, gives up with a reason
    // of its own, which the file's reason replaces.
    if (!vt::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const Writes w({kBuffer});
    EXPECT_EQ(velto::write_file("/dev/full", CORE_FILE_REPLACE,
                                [&](core_byte_sink &sink) {
                                    w.into(sink);
                                    // This text is set after the write has failed, so the device's
                                    // reason has to be put back once the producer has returned.
                                    core_set_error("the encoder's own reason");
                                    return false;
                                }),
              -1);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_STREQ(velto_last_error(), "cannot write '/dev/full': No space left on device");
}

TEST(FileWrite, TheReasonNamesTheStepThatFailedAndThePath) {
    vt::TempDir dir;
    const std::string out = dir / "out", folder = dir / "folder", taken = dir / "taken";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    struct Case {
        const char *name;
        int mode;
        const char *path;
        std::function<bool(core_byte_sink &)> produce;
        std::string reason;  // the whole text
        int error;
    };
    auto whole = [](core_byte_sink &sink) { return core_byte_sink_write(&sink, "data", 4) == 0; };
    const std::string missing = dir / "missing/out";
    const Case cases[] = {
        {"into a missing folder", CORE_FILE_REPLACE, missing.c_str(), whole,
         "cannot create '" + missing + "': No such file or directory", ENOENT},
        {"into a missing folder, fresh", CORE_FILE_FRESH, missing.c_str(), whole,
         "cannot create '" + missing + "': No such file or directory", ENOENT},
        // What is not a regular file or a link is written in place.
        {"over a folder", CORE_FILE_REPLACE, folder.c_str(), whole, "cannot open '" + folder + "': Is a directory",
         EISDIR},
        {"a producer that fails with a reason of its own", CORE_FILE_REPLACE, out.c_str(),
         [](core_byte_sink &) {
             // errno is set after the reason, and both have to survive the removal of the
             // unfinished file.
             core_set_error("cannot save 'x': the encoder gave up");
             errno = EPROTO;
             return false;
         },
         "cannot save 'x': the encoder gave up", EPROTO},
        {"a producer that fails without one", CORE_FILE_REPLACE, out.c_str(),
         [](core_byte_sink &) {
             errno = EDOM;
             return false;
         },
         "cannot write '" + out + "': Numerical argument out of domain", EDOM},
        {"a producer that runs out of memory", CORE_FILE_REPLACE, out.c_str(),
         [](core_byte_sink &) -> bool { throw std::bad_alloc(); }, "cannot write '" + out + "': Cannot allocate memory",
         ENOMEM},
        // A folder put at the path while the new file is written stops the rename.
        {"a rename over a folder", CORE_FILE_REPLACE, taken.c_str(),
         [&](core_byte_sink &sink) { return mkdir(taken.c_str(), 0755) == 0 && whole(sink); },
         "cannot replace '" + taken + "': Is a directory", EISDIR},
        {"no path", CORE_FILE_REPLACE, nullptr, whole, "cannot write (null): Invalid argument", EINVAL},
    };
    for (const Case &c : cases) {
        // A producer that fails without a reason must not have this old text taken for its own;
        // its case expects one built from the path and errno instead.
        core_set_error("(the reason from before)");
        errno = 0;
        EXPECT_EQ(velto::write_file(c.path, c.mode, c.produce), -1) << c.name;
        EXPECT_EQ(errno, c.error) << c.name << ": " << std::strerror(errno);
        EXPECT_EQ(velto_last_error(), c.reason) << c.name;
    }
    EXPECT_FALSE(vt::exists(out));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "the two folders only";
}

TEST(FileWrite, ANewFileThatCannotBeCreatedIsNamedByItsTemplate) {
    vt::TempDir dir;
    struct Case {
        std::string path_template;
        int error;
    };
    const Case cases[] = {
        {dir / "missing/tone_XXXXXX.wav", ENOENT},
        {dir / "tone_XXXXX.wav", EINVAL},  // five "X" only
    };
    for (const Case &c : cases) {
        // The call may write the chosen name into its argument, so it gets a writable copy, and
        // the NUL that the vector lacks is added by hand.
        std::vector<char> name(c.path_template.begin(), c.path_template.end());
        name.push_back('\0');
        bool called = false;
        errno = 0;
        // The 4 is the length of ".wav", the part after the X's that is not to be filled in.
        EXPECT_EQ(velto::write_new_file(name.data(), 4,
                                        [&](core_byte_sink &) {
                                            called = true;
                                            return true;
                                        }),
                  -1)
            << c.path_template;
        EXPECT_EQ(errno, c.error) << c.path_template;
        EXPECT_FALSE(called);
        EXPECT_EQ(std::string(name.data()), c.path_template) << "the template is left as it was given";
        EXPECT_EQ(velto_last_error(), "cannot create '" + c.path_template + "': " + std::strerror(c.error));
    }
}

TEST(FileWrite, ASuccessLeavesTheReasonAsItWas) {
    vt::TempDir dir;
    core_set_error("an older reason");
    for (int mode : kModes)
        EXPECT_EQ(velto::write_file((dir / "out").c_str(), mode, [](core_byte_sink &) { return true; }), 0);
    EXPECT_STREQ(velto_last_error(), "an older reason");
}

TEST(FileWrite, FreshReplacesAPlantedLinkWithoutWritingThroughIt) {
    vt::TempDir dir;
    const std::string target = dir / "target", path = dir / "out";
    vt::write_file(target, Bytes(5000, 7));
    ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
    const Writes w({100});
    ASSERT_EQ(velto::write_file(path.c_str(), CORE_FILE_FRESH,
                                [&](core_byte_sink &sink) { return w.into(sink) == std::vector<int>{0}; }),
              0);
    // is_regular does not follow links, so this fails if the link is still in place, even though
    // reading through it would give the right bytes.
    EXPECT_TRUE(is_regular(path));
    EXPECT_TRUE(vt::read_file(path) == w.bytes);
    EXPECT_TRUE(vt::read_file(target) == Bytes(5000, 7));
}

TEST(FileWrite, AFileThatCannotBeOpenedIsNeverProduced) {
    vt::TempDir dir;
    for (int mode : kModes) {
        // The return of -1 alone would not tell whether the producer ran before the failure was
        // noticed, hence the flag.
        bool called = false;
        EXPECT_EQ(velto::write_file((dir / "missing/out").c_str(), mode,
                                    [&](core_byte_sink &) {
                                        called = true;
                                        return true;
                                    }),
                  -1)
            << "mode " << mode;
        EXPECT_FALSE(called) << "mode " << mode;
    }
}

}  // namespace
