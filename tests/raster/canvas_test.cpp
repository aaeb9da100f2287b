/*
 * Checks the basic behaviour of a canvas through its C calls: creation and its refusals, size,
 * single pixel reads and writes, clearing, and a null canvas. Each test that draws makes its own
 * canvas, so the order of the tests does not matter. Writes are checked by reading pixels back and
 * through vt::map, whose text here has one character per pixel, row after row.
 */
#include <gtest/gtest.h>

#include "raster/canvas.h"
#include "support/test_support.h"

namespace {

constexpr velto_color kBlack = {0, 0, 0, 255};
constexpr velto_color kNone = {0, 0, 0, 0};

TEST(Canvas, CreateRejectsSizesBelowOne) {
    for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-3, 5}, {5, -3}, {INT32_MIN, 1}})
        EXPECT_EQ(velto_canvas_create(w, h), nullptr) << w << " x " << h;
}

TEST(Canvas, CreateRefusesWhatCannotBeAllocated) {
    // 2^31 - 1 squared pixels is far beyond memory: a null result, no crash.
    EXPECT_EQ(velto_canvas_create(INT32_MAX, INT32_MAX), nullptr);
}

TEST(Canvas, NewCanvasIsOpaqueBlackAndReadsAreClipped) {
    vt::Canvas c = vt::make_canvas(4, 3);
    ASSERT_TRUE(c);
    EXPECT_EQ(velto_canvas_width(c.get()), 4);
    EXPECT_EQ(velto_canvas_height(c.get()), 3);
    EXPECT_EQ(velto_canvas_pixel_get(c.get(), 3, 2), kBlack);
    // Columns run 0 to 3 and rows 0 to 2, so 4 and 3 are the first coordinates outside.
    for (auto [x, y] : {std::pair{4, 0}, {0, 3}, {-1, 0}, {0, -1}, {INT32_MIN, INT32_MAX}})
        EXPECT_EQ(velto_canvas_pixel_get(c.get(), x, y), kNone) << x << ", " << y;
    EXPECT_EQ(vt::map(c.get()), "............");
}

TEST(Canvas, PixelWritesAllFourBytesAndClips) {
    vt::Canvas c = vt::make_canvas(4, 3);
    velto_canvas_pixel(c.get(), 4, 0, vt::kInk);
    velto_canvas_pixel(c.get(), -1, 2, vt::kInk);
    velto_canvas_pixel(c.get(), 0, 3, vt::kInk);
    EXPECT_EQ(vt::map(c.get()), "............");
    velto_canvas_pixel(c.get(), 3, 2, vt::kInk);
    // Row 2, column 3 of a canvas 4 wide is element 2 * 4 + 3 = 11.
    EXPECT_EQ(c->pixels[11], vt::kInk);  // the last element
    EXPECT_EQ(vt::map(c.get()), "...........#");
    const velto_color clear = {10, 20, 30, 0};
    velto_canvas_pixel(c.get(), 1, 1, clear);
    EXPECT_EQ(velto_canvas_pixel_get(c.get(), 1, 1), clear);  // stored, not blended
}

TEST(Canvas, ClearSetsEveryPixel) {
    vt::Canvas c = vt::make_canvas(5, 7);
    const velto_color col = {1, 2, 3, 4};
    velto_canvas_clear(c.get(), col);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x) ASSERT_EQ(velto_canvas_pixel_get(c.get(), x, y), col);
}

TEST(Canvas, NullCanvasIsNeutral) {
    EXPECT_EQ(velto_canvas_width(nullptr), 0);
    EXPECT_EQ(velto_canvas_height(nullptr), 0);
    EXPECT_EQ(velto_canvas_pixel_get(nullptr, 0, 0), kNone);
    // These calls return nothing to compare; the check is that they come back at all.
    velto_canvas_destroy(nullptr);
    velto_canvas_clear(nullptr, vt::kInk);
    velto_canvas_pixel(nullptr, 0, 0, vt::kInk);
}

}  // namespace
