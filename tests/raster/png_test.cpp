/*
 * Checks that a canvas saved as PNG reads back with the same size and pixels, and that failed
 * saves return -1. One test round-trips a pattern through a temporary folder; the other passes
 * null arguments and paths that cannot be written as files.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "support/golden.h"
#include "support/test_support.h"

namespace {

TEST(Png, DecodesToEveryPixelWithItsAlpha) {
    VT_SKIP_WITHOUT_PNG();
    vt::TempDir dir;
    for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {61, 17}}) {
        vt::Canvas c = vt::make_canvas(w, h);
        // The casts wrap modulo 256: at x = 60 the first channel is 300, stored as 44. Alpha
        // varies along both axes and starts at 0.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                velto_canvas_pixel(c.get(), x, y,
                                   {static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 11),
                                    static_cast<uint8_t>(x ^ y), static_cast<uint8_t>((x * 31 + y * 7) % 256)});
        const std::string path = dir / "p.png";
        ASSERT_EQ(velto_canvas_save_png(c.get(), path.c_str()), 0);
        std::string error;
        const vt::Canvas back = vt::read_png(path, &error);
        ASSERT_TRUE(back) << error;
        ASSERT_EQ(velto_canvas_width(back.get()), w);
        ASSERT_EQ(velto_canvas_height(back.get()), h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(velto_canvas_pixel_get(back.get(), x, y), velto_canvas_pixel_get(c.get(), x, y))
                    << x << ", " << y;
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
        // Writes to /dev/full fail for lack of space, so the save can fail after a successful
        // open. The second stat checks that handling the failure did not remove or replace the
        // device.
        EXPECT_EQ(velto_canvas_save_png(c.get(), "/dev/full"), -1);
        ASSERT_EQ(stat("/dev/full", &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
}

}  // namespace
