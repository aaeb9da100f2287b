// One producer into memory and into a file: the same bytes either way, and
// failures that free what was gathered.
#include "core/byte_sink.h"
#include "core/file_write.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Chunks of sizes around the first buffer's and growth's boundaries, each
// byte telling its chunk and place.
std::vector<Bytes> chunks() {
    std::vector<Bytes> out;
    for (std::size_t n : {0, 1, 7, 4088, 1, 4096, 0, 8193, 70000, 3}) {
        Bytes b(n);
        for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 31 + out.size());
        out.push_back(b);
    }
    return out;
}

Bytes joined(const std::vector<Bytes> &parts) {
    Bytes all;
    for (const Bytes &b : parts) all.insert(all.end(), b.begin(), b.end());
    return all;
}

bool write_all(core_byte_sink &sink, const std::vector<Bytes> &parts) {
    for (const Bytes &b : parts)
        if (core_byte_sink_write(&sink, b.data(), b.size()) != 0) return false;
    return true;
}

TEST(ByteSink, MemoryHoldsEveryByteInOrderWhateverTheFirstGuess) {
    const std::vector<Bytes> parts = chunks();
    for (std::size_t expected :
         {std::size_t{0}, std::size_t{1}, std::size_t{100}, joined(parts).size(), std::size_t{1} << 20}) {
        SCOPED_TRACE("expected " + std::to_string(expected));
        unsigned char *data = nullptr;
        std::size_t size = 0;
        int out_of_memory = 5;
        ASSERT_EQ(
            velto::write_memory(
                expected, [&](core_byte_sink &sink) { return write_all(sink, parts); }, &data, &size, &out_of_memory),
            0);
        EXPECT_EQ(out_of_memory, 0);
        EXPECT_TRUE(Bytes(data, data + size) == joined(parts));
        velto_free(data);
    }
}

TEST(ByteSink, FileGetsTheBytesMemoryGets) {
    const std::vector<Bytes> parts = chunks();
    vt::TempDir dir;
    const std::string path = dir / "out";
    ASSERT_EQ(velto::write_file(path.c_str(), CORE_FILE_REPLACE,
                                [&](core_byte_sink &sink) { return write_all(sink, parts); }),
              0);
    EXPECT_TRUE(vt::read_file(path) == joined(parts));
}

TEST(ByteSink, AFailedProducerLeavesNoBuffer) {
    struct Case {
        const char *name;
        bool throws;
    };
    for (const Case k : {Case{"returns false", false}, Case{"throws", true}}) {
        SCOPED_TRACE(k.name);
        unsigned char junk = 0, *data = &junk;  // must come back NULL
        std::size_t size = 9;
        int out_of_memory = 5;
        const int rc = velto::write_memory(
            0,
            [&](core_byte_sink &sink) {
                core_byte_sink_write(&sink, "abc", 3);
                if (k.throws) throw std::runtime_error("no");
                return false;
            },
            &data, &size, &out_of_memory);
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(out_of_memory, 0);
    }
}

TEST(ByteSink, ABufferThatCannotGrowFailsEveryLaterWriteAndSaysOutOfMemory) {
    // A write no object could hold fails before anything is allocated for
    // it; the sink stays failed even for a write that would fit.
    unsigned char *data = nullptr;
    std::size_t size = 9;
    int out_of_memory = 0, later = 0;
    errno = 0;
    const int rc = velto::write_memory(
        0,
        [&](core_byte_sink &sink) {
            core_byte_sink_write(&sink, "abc", 3);
            static const char one = 'x';
            if (core_byte_sink_write(&sink, &one, std::size_t{PTRDIFF_MAX} - 1) == 0) return true;
            later = core_byte_sink_write(&sink, &one, 1);
            return true;  // the failed sink fails the run even so
        },
        &data, &size, &out_of_memory);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(later, -1);
    EXPECT_EQ(out_of_memory, 1);
    EXPECT_EQ(errno, ENOMEM);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
}

}  // namespace
