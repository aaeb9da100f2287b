/*
 * Checks the 24-bit and 32-bit BMP savers by reading the files back and comparing them byte by
 * byte with headers and rows written out by hand. The other tests make saving fail, through bad
 * arguments, a full device or a picture too large for the 32-bit size field, and look at the
 * result, errno and what is left on disk. For the size limit the order of steps matters: the
 * refusal must come before a pixel is read or a file opened, which unreadable canvases and a
 * missing folder bring to light.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "raster/canvas.h"
#include "support/mapped_canvas.h"
#include "support/test_support.h"
#include "support/valgrind.h"

namespace {

// Reads four little-endian bytes from at, which must lie at least four before the end. The top
// byte is widened to unsigned first, because as a promoted int a value from 0x80 up would be
// shifted into the sign bit.
uint32_t le32(const std::vector<uint8_t> &b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}

using Saver = int (*)(const velto_canvas *, const char *);

struct Variant {
    const char *name;
    Saver save;
    int bpp;
};
// Lets the failure tests run the same checks on both savers.
const Variant kVariants[] = {{"24-bit", velto_canvas_save_bmp, 24}, {"32-bit", velto_canvas_save_bmp_rgba, 32}};

TEST(BmpWrite, HeaderFieldsAndSizes) {
    struct Case { int w, h, bpp; uint32_t file_size; };
    // The size is 54 + padded row * height. For 3 x 2, a 24-bit row of 9 bytes is padded to 12 and
    // a 32-bit row is 12 as it stands, so both files have 78 bytes.
    const Case cases[] = {{1, 1, 24, 58}, {1, 1, 32, 58}, {3, 2, 24, 78}, {3, 2, 32, 78}, {4, 1, 24, 66}, {5, 3, 32, 114}};
    vt::TempDir dir;
    for (const Case &k : cases) {
        vt::Canvas c = vt::make_canvas(k.w, k.h);
        const std::string path = dir / "out.bmp";
        ASSERT_EQ((k.bpp == 24 ? velto_canvas_save_bmp : velto_canvas_save_bmp_rgba)(c.get(), path.c_str()), 0);
        const std::vector<uint8_t> b = vt::read_file(path);
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h) + " " + std::to_string(k.bpp));
        // Stops the case on a wrong size, since the code below reads the first 54 bytes.
        ASSERT_EQ(b.size(), k.file_size);
        // Bytes not set below are compared as well and must be 0, among them the compression field
        // at offset 30. One byte is enough for each value here, as the largest is 114.
        std::vector<uint8_t> expect(54, 0);
        expect[0] = 'B';
        expect[1] = 'M';
        expect[2] = static_cast<uint8_t>(k.file_size);
        expect[10] = 54;
        expect[14] = 40;
        expect[18] = static_cast<uint8_t>(k.w);
        expect[22] = static_cast<uint8_t>(k.h);
        expect[26] = 1;
        expect[28] = static_cast<uint8_t>(k.bpp);
        EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 54), expect);
        EXPECT_EQ(le32(b, 2), k.file_size);
    }
}

TEST(BmpWrite, PixelBytesRowsBottomUpAndZeroPadding) {
    // 3 x 2: the bottom row comes first; 24-bit rows end in three zero bytes.
    vt::Canvas c = vt::make_canvas(3, 2);
    velto_canvas_pixel(c.get(), 0, 0, {0x11, 0x22, 0x33, 0x44});  // top-left
    velto_canvas_pixel(c.get(), 2, 0, {0xA1, 0xA2, 0xA3, 0x00});  // top-right, transparent
    velto_canvas_pixel(c.get(), 0, 1, {0x01, 0x02, 0x03, 0x04});  // bottom-left
    vt::TempDir dir;
    ASSERT_EQ(velto_canvas_save_bmp(c.get(), (dir / "a.bmp").c_str()), 0);
    ASSERT_EQ(velto_canvas_save_bmp_rgba(c.get(), (dir / "b.bmp").c_str()), 0);
    const auto b24 = vt::read_file(dir / "a.bmp"), b32 = vt::read_file(dir / "b.bmp");
    // Pixels are stored blue, green, red. The transparent pixel keeps its colour in both formats;
    // the 24-bit one just drops the alpha. Pixels not set above have the colour of a new canvas,
    // opaque black.
    const std::vector<uint8_t> rows24 = {3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // bottom row + padding
                                         0x33, 0x22, 0x11, 0, 0, 0, 0xA3, 0xA2, 0xA1, 0, 0, 0};
    const std::vector<uint8_t> rows32 = {3, 2, 1, 4, 0, 0, 0, 255, 0, 0, 0, 255,
                                         0x33, 0x22, 0x11, 0x44, 0, 0, 0, 255, 0xA3, 0xA2, 0xA1, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(b24.begin() + 54, b24.end()), rows24);
    EXPECT_EQ(std::vector<uint8_t>(b32.begin() + 54, b32.end()), rows32);
}

TEST(BmpWrite, ReplacesAnExistingFile) {
    vt::TempDir dir;
    const std::string path = dir / "x.bmp";
    vt::Canvas big = vt::make_canvas(40, 40), small = vt::make_canvas(1, 1);
    ASSERT_EQ(velto_canvas_save_bmp(big.get(), path.c_str()), 0);
    ASSERT_EQ(velto_canvas_save_bmp(small.get(), path.c_str()), 0);
    // The first file had 54 + 120 * 40 = 4854 bytes; a writer that did not truncate it would leave
    // its tail behind.
    EXPECT_EQ(vt::read_file(path).size(), 58u);
}

TEST(BmpWrite, FailuresReturnMinusOneAndLeaveNoFile) {
    vt::TempDir dir;
    vt::Canvas c = vt::make_canvas(8, 8);
    for (const Variant &v : kVariants) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(v.save(nullptr, (dir / "n.bmp").c_str()), -1);
        EXPECT_FALSE(vt::exists(dir / "n.bmp"));
        EXPECT_EQ(v.save(c.get(), nullptr), -1);
        EXPECT_EQ(v.save(c.get(), (dir / "missing/x.bmp").c_str()), -1);
        EXPECT_EQ(v.save(c.get(), dir.path().c_str()), -1);  // a folder
    }
}

TEST(BmpWrite, WriteFailureIsReportedAndDeviceLeftAlone) {
    struct stat before {};
    // This device can be opened for writing, but writes to it fail with ENOSPC.
    if (stat("/dev/full", &before) != 0) GTEST_SKIP() << "no /dev/full";
    vt::Canvas c = vt::make_canvas(64, 64);
    for (const Variant &v : kVariants) {
        EXPECT_EQ(v.save(c.get(), "/dev/full"), -1) << v.name;
        struct stat after {};
        ASSERT_EQ(stat("/dev/full", &after), 0);
        // A saver that cleans up by deleting its output must not do so here: run with enough
        // rights, it would remove the device node.
        EXPECT_TRUE(S_ISCHR(after.st_mode));
    }
}

using vt::MappedCanvas;

TEST(BmpWrite, FileSizeBeyond32BitsIsRefusedBeforeAnythingIsWritten) {
    // The size field holds 54 + padded row size * height. A size past
    // 2^32 - 1 is refused (EFBIG) before a pixel is read or a file made; one
    // that fits goes ahead, here into the full device (ENOSPC at the first
    // block of rows).
    struct Case {
        int bpp, w, h;
        bool refused;
    };
    // The cases lie on both sides of 4294967295. With width 1 the padding decides: 1073741811 rows
    // of 3 bytes would fit, but padded to 4 they give 4294967244 + 54 = 4294967298. Cut to 32
    // bits, the 2^32 + 54 of the first case would look like a harmless 54.
    const Case cases[] = {
        {32, 32768, 32768, true},       // 2^32 + 54
        {32, 33000, 33000, true},
        {32, 32768, 32767, false},      // 2^32 - 131018
        {24, 33000, 33000, false},      // 3267000054: 24 bits fit where 32 do not
        {24, 65536, 21846, true},       // 2^32 + 131126
        {24, 65536, 21845, false},
        {24, 1, 1073741811, true},      // rows of 3 bytes padded to 4: 2^32 + 2
        {24, 1, 1073741810, false},     // 2^32 - 2
        {32, 1, 1073741811, true},
        {32, 1, 1073741810, false},
    };
    // Refused cases write to a folder of their own, so that it can be checked for being empty.
    vt::TempDir dir, out;
    std::string why;
    const std::string full = vt::full_device(dir, &why);
    for (const Case &k : cases) {
        SCOPED_TRACE(std::to_string(k.bpp) + " bits, " + std::to_string(k.w) + " x " + std::to_string(k.h));
        // Without a full device the cases that fit are reported as failures, while the refused
        // ones still run.
        if (!k.refused && full.empty()) {
            ADD_FAILURE() << "cannot check the case that fits: " << why;
            continue;
        }
        // Memory mapped with PROT_NONE faults on the first read, so a refused save that touches a
        // pixel kills the process.
        const MappedCanvas c(k.w, k.h, k.refused ? PROT_NONE : PROT_READ);
        ASSERT_NE(c.get(), nullptr) << "cannot map " << k.w << " x " << k.h << " pixels: " << std::strerror(errno);
        const std::string path = k.refused ? out / "big.bmp" : full;
        // Runs in a child so that such a fault does not end the test program. The child's errno is
        // not visible here and has to come back as the status; 200 stands for a save that
        // succeeded and differs from both expected codes.
        const int status = vt::in_child([&] {
            const int rc = (k.bpp == 24 ? velto_canvas_save_bmp : velto_canvas_save_bmp_rgba)(c.get(), path.c_str());
            return rc == -1 ? errno : 200;
        });
        EXPECT_EQ(status, k.refused ? EFBIG : ENOSPC)
            << (status == -1 ? "killed: a pixel was read" : status == 200 ? "saved" : std::strerror(status));
        if (k.refused) EXPECT_TRUE(std::filesystem::is_empty(out.path())) << "no file made";
    }
}

// Bytes of memory that can be had without taking it from others, from
// /proc/meminfo; 0 when unknown.
uint64_t available_memory() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    uint64_t kib = 0;
    // A line looks like "MemAvailable: 123 kB". The rest of it must be skipped, or "kB" would be
    // read as the next key and the number after it would fail to parse. If the file cannot be
    // opened, the first read fails and the result is 0, which makes the caller skip.
    while (in >> key >> kib)
        if (key == "MemAvailable:") return kib * 1024;
        else in.ignore(1 << 10, '\n');
    return 0;
}

// Repeats the first case of the table above on a canvas allocated by the kit itself instead of a
// mapped one.
TEST(BmpWrite, RealFourGibibyteCanvasIsRefusedAsA32BitFile) {
    // 32768 x 32768 pixels: 4 GiB of canvas, a 32-bit file of 2^32 + 54 bytes.
    if (RUNNING_ON_VALGRIND) GTEST_SKIP() << "filling a 4 GiB canvas under valgrind takes too long";
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a 4 GiB allocation is not wanted under a sanitizer";
#endif
    const uint64_t need = uint64_t{6} << 30;  // the canvas and room to spare for others
    if (available_memory() < need)
        GTEST_SKIP() << "needs " << (need >> 30) << " GiB of available memory, " << (available_memory() >> 20)
                     << " MiB available";
    vt::Canvas c = vt::make_canvas(32768, 32768);
    if (c == nullptr) GTEST_SKIP() << "a 32768 x 32768 canvas could not be allocated";
    // Into a folder that does not exist: refused before any file is opened,
    // the cause is EFBIG; a writer that went ahead would fail with ENOENT
    // instead, and never fill a disk.
    vt::TempDir dir;
    // Cleared so that a value left by an earlier call cannot pass for the cause.
    errno = 0;
    EXPECT_EQ(velto_canvas_save_bmp_rgba(c.get(), (dir / "missing/big.bmp").c_str()), -1);
    EXPECT_EQ(errno, EFBIG) << std::strerror(errno);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no file made";
}

}  // namespace
