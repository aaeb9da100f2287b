// The capped reader of whole files: what it reads, and the reason of every
// way it refuses a file.
#include "core/file_read.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/error.h"
#include "support/test_support.h"

namespace {

using velto::FileRead;

TEST(CappedFileRead, ReadsFilesUpToTheCapWhole) {
    vt::TempDir dir;
    struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"short", {'a', 0, 'b'}},
        {"exactly the cap", {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case &k : cases) {
        const std::string path = dir / k.name;
        vt::write_file(path, k.bytes);
        core_set_error("(before)");
        std::string got = "old";
        EXPECT_EQ(velto::read_capped_file(path.c_str(), 8, "load", "8 bytes", got), FileRead::Done) << k.name;
        EXPECT_EQ(got, std::string(k.bytes.begin(), k.bytes.end())) << k.name;
        EXPECT_STREQ(velto_last_error(), "(before)") << "a success leaves the reason";
    }
}

TEST(CappedFileRead, AFileThatGrowsPastItsSizeIsCutAtTheCap) {
    // /proc files tell a size of 0 and hold more: the reader goes on past the
    // size and stops one byte past the cap.
    std::string got;
    ASSERT_EQ(velto::read_capped_file("/proc/self/maps", 1 << 20, "read", "1 MiB", got), FileRead::Done)
        << velto_last_error();
    EXPECT_GT(got.size(), 16u);
    EXPECT_EQ(velto::read_capped_file("/proc/self/maps", 16, "read", "16 bytes", got), FileRead::TooLarge);
    EXPECT_STREQ(velto_last_error(), "cannot read '/proc/self/maps': larger than 16 bytes");
}

TEST(CappedFileRead, EveryRefusalSaysWhy) {
    vt::TempDir dir;
    const std::string big = dir / "big", missing = dir / "missing";
    vt::write_file(big, std::vector<uint8_t>(9, 7));
    struct Case {
        std::string path;
        FileRead result;
        int error;
        std::string reason;
    };
    std::vector<Case> cases = {
        {missing, FileRead::Failed, ENOENT, "cannot load '" + missing + "': No such file or directory"},
        {big, FileRead::TooLarge, EFBIG, "cannot load '" + big + "': larger than 8 bytes"},
    };
    for (const vt::Special kind : vt::kSpecials) {
        const std::string path = dir / ("special" + std::to_string(cases.size()));
        ASSERT_TRUE(vt::make_special(kind, path));
        if (kind == vt::Special::Folder)
            cases.push_back({path, FileRead::Failed, EISDIR, "cannot load '" + path + "': Is a directory"});
        else
            cases.push_back({path, FileRead::Failed, ENOENT, "cannot load '" + path + "': not a regular file"});
    }
    for (const Case &k : cases) {
        // In a child, with alarm() as the guard: a FIFO opened for reading
        // without O_NONBLOCK would wait for a writer for ever.
        const int status = vt::in_child([&] {
            std::string got;
            errno = 0;
            if (velto::read_capped_file(k.path.c_str(), 8, "load", "8 bytes", got) != k.result) return 1;
            if (errno != k.error) return 2;
            return velto_last_error() == k.reason ? 0 : 3;
        });
        static const char *const kWhy[] = {"", "wrong result", "wrong errno", "wrong reason"};
        EXPECT_EQ(status, 0) << k.path << ": " << (status >= 0 && status <= 3 ? kWhy[status] : "hung or crashed");
    }
}

}  // namespace
