#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

#include "support/test_support.h"

namespace {

uint32_t le32(const std::vector<uint8_t> &b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}

using Saver = int (*)(const velto_canvas *, const char *);

struct Variant {
    const char *name;
    Saver save;
    int bpp;
};
const Variant kVariants[] = {{"24-bit", velto_canvas_save_bmp, 24}, {"32-bit", velto_canvas_save_bmp_rgba, 32}};

TEST(BmpWrite, HeaderFieldsAndSizes) {
    struct Case { int w, h, bpp; uint32_t file_size; };
    const Case cases[] = {{1, 1, 24, 58}, {1, 1, 32, 58}, {3, 2, 24, 78}, {3, 2, 32, 78}, {4, 1, 24, 66}, {5, 3, 32, 114}};
    vt::TempDir dir;
    for (const Case &k : cases) {
        vt::Canvas c = vt::make_canvas(k.w, k.h);
        const std::string path = dir / "out.bmp";
        ASSERT_EQ((k.bpp == 24 ? velto_canvas_save_bmp : velto_canvas_save_bmp_rgba)(c.get(), path.c_str()), 0);
        const std::vector<uint8_t> b = vt::read_file(path);
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h) + " " + std::to_string(k.bpp));
        ASSERT_EQ(b.size(), k.file_size);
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
    if (stat("/dev/full", &before) != 0) GTEST_SKIP() << "no /dev/full";
    vt::Canvas c = vt::make_canvas(64, 64);
    for (const Variant &v : kVariants) {
        EXPECT_EQ(v.save(c.get(), "/dev/full"), -1) << v.name;
        struct stat after {};
        ASSERT_EQ(stat("/dev/full", &after), 0);
        EXPECT_TRUE(S_ISCHR(after.st_mode));
    }
}

}  // namespace
