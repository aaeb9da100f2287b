#include <gtest/gtest.h>

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "support/test_support.h"

namespace {

// Decodes a PNG file as 8-bit RGBA with the PNG library's own reader.
std::vector<velto_color> decode(const std::string &path, int &w, int &h) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return {};
    img.format = PNG_FORMAT_RGBA;
    std::vector<velto_color> px(PNG_IMAGE_SIZE(img) / 4);
    if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) return {};
    w = static_cast<int>(img.width);
    h = static_cast<int>(img.height);
    return px;
}

TEST(Png, DecodesToEveryPixelWithItsAlpha) {
    vt::TempDir dir;
    for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {61, 17}}) {
        vt::Canvas c = vt::make_canvas(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                velto_canvas_pixel(c.get(), x, y,
                                   {static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 11),
                                    static_cast<uint8_t>(x ^ y), static_cast<uint8_t>((x * 31 + y * 7) % 256)});
        const std::string path = dir / "p.png";
        ASSERT_EQ(velto_canvas_save_png(c.get(), path.c_str()), 0);
        int dw = 0, dh = 0;
        const std::vector<velto_color> px = decode(path, dw, dh);
        ASSERT_EQ(dw, w);
        ASSERT_EQ(dh, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(px[static_cast<size_t>(y * w + x)], velto_canvas_pixel_get(c.get(), x, y)) << x << ", " << y;
    }
}

TEST(Png, FailuresReturnMinusOneAndLeaveNoFile) {
    vt::TempDir dir;
    vt::Canvas c = vt::make_canvas(300, 300);
    EXPECT_EQ(velto_canvas_save_png(nullptr, (dir / "a.png").c_str()), -1);
    EXPECT_FALSE(vt::exists(dir / "a.png"));
    EXPECT_EQ(velto_canvas_save_png(c.get(), nullptr), -1);
    EXPECT_EQ(velto_canvas_save_png(c.get(), (dir / "no/such/folder.png").c_str()), -1);
    EXPECT_EQ(velto_canvas_save_png(c.get(), dir.path().c_str()), -1);
    struct stat st {};
    if (stat("/dev/full", &st) == 0) {
        EXPECT_EQ(velto_canvas_save_png(c.get(), "/dev/full"), -1);
        ASSERT_EQ(stat("/dev/full", &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
}

}  // namespace
