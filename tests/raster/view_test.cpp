// Canvases over the caller's memory and views onto other canvases: where
// their pixels are, what they refuse, and that nothing writes past them.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// Stands for memory nobody has drawn on. It matches neither vt::kInk nor vt::kPaper, so an
// untouched pixel differs from anything the tests paint, and vt::map shows it as a question mark.
constexpr velto_color kGuard = {1, 2, 3, 4};

// Looks for text anywhere in the last error, so a case can pin a whole sentence or just a part
// such as "below 1". Ask right after the refused call, since the next refusal brings its own
// message.
bool reason_has(const char *text) { return std::string(velto_last_error()).find(text) != std::string::npos; }

TEST(CanvasMemory, PixelsAndStrideOfAPlainCanvas) {
    vt::Canvas c = vt::make_canvas(7, 3);
    EXPECT_EQ(velto_canvas_stride(c.get()), 7);
    // (6, 2) is the last pixel of a 7 x 3 canvas. With a stride of 7 it sits at index 2 * 7 + 6 =
    // 20 of 21, so a wrong stride or start would miss it.
    velto_canvas_pixel(c.get(), 6, 2, vt::kInk);
    EXPECT_EQ(velto_canvas_pixels(c.get())[2 * 7 + 6], vt::kInk);
    EXPECT_EQ(velto_canvas_pixels(nullptr), nullptr);
    EXPECT_TRUE(reason_has("velto_canvas_pixels: canvas is NULL"));
    EXPECT_EQ(velto_canvas_stride(nullptr), 0);
    EXPECT_TRUE(reason_has("velto_canvas_stride: canvas is NULL"));
}

TEST(CanvasMemory, WrapRefusesWhatCannotBeACanvas) {
    // Only the address matters here: the four pixels are neither set nor read, because no canvas
    // made over them is drawn on.
    velto_color one[4];
    // One refused call. The reason is the part of the message that must appear, and it also labels
    // the case in a failure report.
    struct Case {
        velto_color *pixels;
        int w, h, stride;
        const char *reason;
    };
    const Case cases[] = {
        {nullptr, 2, 2, 2, "velto_canvas_wrap: pixels is NULL"},
        {one, 0, 2, 2, "velto_canvas_wrap: size 0 x 2 is below 1"},
        {one, 2, -1, 2, "velto_canvas_wrap: size 2 x -1 is below 1"},
        {one, INT_MIN, 1, 0, "below 1"},
        {one, 3, 1, 2, "velto_canvas_wrap: stride 2 is below the width 3"},
        {one, 2, 1, INT_MIN, "stride"},
        // (2^31 - 2) * (2^31 - 1) + 2^31 - 1 pixels of 4 bytes: more than 2^63.
        {one, INT_MAX, INT_MAX, INT_MAX, "velto_canvas_wrap: 2147483647 rows of stride 2147483647 do not fit"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(velto_canvas_wrap(c.pixels, c.w, c.h, c.stride), nullptr);
        EXPECT_TRUE(reason_has(c.reason)) << velto_last_error();
    }
    // The largest rows a 64-bit address space could hold are accepted: the
    // record only, nothing is read or written.
    velto_canvas *wide = velto_canvas_wrap(one, INT_MAX, 1 << 20, INT_MAX);
    // 2^20 rows of almost 2^31 pixels at 4 bytes each come to about 2^53 bytes, far more than the
    // four pixels behind the pointer. This canvas may be asked for its stride and destroyed, but
    // never drawn on.
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(velto_canvas_stride(wide), INT_MAX);
    velto_canvas_destroy(wide);
}

TEST(CanvasMemory, WrappedMemoryIsDrawnOnAndKeptAfterDestroy) {
    // A stride of 12 over a width of 9 leaves three columns at the end of each row that belong to
    // the memory but not to the canvas. They hold the guard colour.
    constexpr int kW = 9, kH = 5, kStride = 12;
    std::vector<velto_color> memory(kStride * kH, kGuard);
    velto_canvas *c = velto_canvas_wrap(memory.data(), kW, kH, kStride);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(velto_canvas_pixels(c), memory.data());
    EXPECT_EQ(velto_canvas_width(c), kW);
    EXPECT_EQ(velto_canvas_stride(c), kStride);
    velto_canvas_clear(c, vt::kPaper);
    // The circle spans rows -1 to 5 on a canvas with rows 0 to 4, so it is cut at the top and the
    // bottom. In the middle row it covers columns 4 - 3 = 1 to 4 + 3 = 7.
    velto_canvas_fill_circle(c, 4, 2, 3, vt::kInk);
    velto_canvas_pixel(c, 8, 4, vt::kInk);
    EXPECT_TRUE(vt::same_map(vt::map(c),
                             "..#####.."
                             "..#####.."
                             ".#######."
                             "..#####.."
                             "..#####.#",
                             kW));
    velto_canvas_destroy(c);  // frees the record only: the memory stays the caller's
    // Index 4 * 12 + 8 = 56 is the canvas's last pixel, read through the vector after the canvas
    // is gone.
    EXPECT_EQ(memory[4 * kStride + 8], vt::kInk);
    // Columns 9 to 11 of each row must still hold the guard: neither the clear nor the circle may
    // run on into the gap between rows.
    for (int y = 0; y < kH; ++y)
        for (int x = kW; x < kStride; ++x) EXPECT_EQ(memory[y * kStride + x], kGuard) << x << ", " << y;
}

// The view's rectangle in the parent's columns and rows, as the plain
// intersection of the asked rectangle with the parent; w = 0 for none.
struct Rect {
    // 64 bits wide, so sums of coordinates near INT_MAX fit.
    int64_t x, y, w, h;
};

// Works out the expected view independently of the library. Only the parent's w and h are read.
// For the parent 20 x 12, asking for (-3, -2) with size 6 x 5 gives x0 = 0, y0 = 0, x1 = 3, y1 =
// 3, so a 3 x 3 rectangle at the origin.
Rect cut(Rect parent_size, int x, int y, int w, int h) {
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    // x is widened before the addition: INT_MAX + INT_MAX would overflow an int. The ends are
    // exclusive, one past the last column and row.
    const int64_t x1 = std::min<int64_t>(int64_t{x} + w, parent_size.w),
                  y1 = std::min<int64_t>(int64_t{y} + h, parent_size.h);
    // Because the ends are exclusive, a rectangle that only touches an edge is empty: x = 20 on a
    // parent 20 wide gives x0 = x1 = 20.
    if (w < 1 || h < 1 || x0 >= x1 || y0 >= y1) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST(CanvasView, TheRectangleIsCutToTheParentAndStartsWhereItMeetsIt) {
    constexpr int kW = 20, kH = 12;
    struct Case {
        int x, y, w, h;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, kW, kH},         {3, 4, 5, 6},       {0, 0, 1, 1},          {kW - 1, kH - 1, 1, 1},
        {15, 8, 10, 10},        {-3, -2, 6, 5},     {-100, 5, 200, 1},     {5, -100, 1, 200},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},       {INT_MIN, 0, -1, 3},   {-5, -5, INT_MAX, INT_MAX},
        {kW - 1, 0, INT_MAX, 1},                    {INT_MAX, 0, INT_MAX, 1}, {0, INT_MAX, 1, INT_MAX},
        {kW, 0, 1, 1},          {0, kH, 1, 1},      {-1, 0, 1, 5},         {0, -1, 5, 1},
        {3, 3, 0, 4},           {3, 3, 4, 0},       {3, 3, -1, 4},         {3, 3, INT_MIN, INT_MIN},
    };
    // clang-format on
    vt::Canvas parent = vt::make_canvas(kW, kH);
    velto_color *base = velto_canvas_pixels(parent.get());
    // The extreme cases differ in outcome: INT_MIN + INT_MAX = -1 ends left of the parent and
    // gives no view, while -5 + INT_MAX ends far past it and is cut to the full 20 x 12.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.w) + " x " +
                     std::to_string(c.h));
        const Rect want = cut({0, 0, kW, kH}, c.x, c.y, c.w, c.h);
        vt::Canvas v(velto_canvas_view(parent.get(), c.x, c.y, c.w, c.h));
        // No overlap must give a null view and a message. The loop then moves on, as there is no
        // canvas to question.
        if (want.w == 0) {
            EXPECT_EQ(v, nullptr);
            EXPECT_TRUE(reason_has("velto_canvas_view: the rectangle")) << velto_last_error();
            continue;
        }
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(velto_canvas_width(v.get()), want.w);
        EXPECT_EQ(velto_canvas_height(v.get()), want.h);
        // The view shares the parent's memory, so the next row is still kW pixels on, however
        // narrow the view is.
        EXPECT_EQ(velto_canvas_stride(v.get()), kW);
        // For (15, 8) with size 10 x 10 the view is 5 x 4 and starts at base + 8 * 20 + 15 = base
        // + 175.
        EXPECT_EQ(velto_canvas_pixels(v.get()), base + want.y * kW + want.x);
    }
    EXPECT_EQ(velto_canvas_view(nullptr, 0, 0, 1, 1), nullptr);
    EXPECT_TRUE(reason_has("velto_canvas_view: canvas is NULL"));
}

TEST(CanvasView, AViewOfAViewIsCutToTheInnerView) {
    // The stride differs from the parent's width on purpose: a view that stepped by 30 instead of
    // 33 would land on the wrong pixels.
    constexpr int kW = 30, kH = 20, kStride = 33;
    std::vector<velto_color> memory(kStride * kH, kGuard);
    vt::Canvas parent(velto_canvas_wrap(memory.data(), kW, kH, kStride));
    vt::Canvas outer(velto_canvas_view(parent.get(), 4, 3, 12, 10));
    ASSERT_NE(outer, nullptr);
    struct Case {
        int x, y, w, h;
    };
    // Cut to the outer 12 x 10, these become 3 x 4 at (0, 0), 2 x 2 at (10, 8), 10 x 8 at (1, 1)
    // and 12 x 1 at (0, 2). None is empty, so each must give a view.
    for (const Case c : {Case{-2, -1, 5, 5}, Case{10, 8, 100, 100}, Case{1, 1, 10, 8}, Case{-3, 2, INT_MAX, 1}}) {
        const Rect in_outer = cut({0, 0, 12, 10}, c.x, c.y, c.w, c.h);
        vt::Canvas inner(velto_canvas_view(outer.get(), c.x, c.y, c.w, c.h));
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(velto_canvas_width(inner.get()), in_outer.w);
        EXPECT_EQ(velto_canvas_height(inner.get()), in_outer.h);
        EXPECT_EQ(velto_canvas_stride(inner.get()), kStride);
        // Both offsets add up. For the inner view at (10, 8) the start is (3 + 8) * 33 + 4 + 10 =
        // 377 pixels into the memory.
        EXPECT_EQ(velto_canvas_pixels(inner.get()), memory.data() + (3 + in_outer.y) * kStride + 4 + in_outer.x);
        // Clearing the inner view sets exactly its rectangle of the memory.
        std::fill(memory.begin(), memory.end(), kGuard);
        velto_canvas_clear(inner.get(), vt::kInk);
        // Runs over the whole stride, so columns 30 to 32, outside even the parent, are checked
        // too.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kStride; ++x) {
                const bool inside = x >= 4 + in_outer.x && x < 4 + in_outer.x + in_outer.w && y >= 3 + in_outer.y &&
                                    y < 3 + in_outer.y + in_outer.h;
                ASSERT_EQ(memory[y * kStride + x], inside ? vt::kInk : kGuard) << x << ", " << y;
            }
    }
    // Past the inner view's edges nothing is left, whatever the parent has there.
    EXPECT_EQ(velto_canvas_view(outer.get(), 12, 0, 5, 5), nullptr);
    // Columns -5 to -1 end just before the outer view, yet four of them are real columns of the
    // parent, 0 to 3.
    EXPECT_EQ(velto_canvas_view(outer.get(), -5, 0, 5, 5), nullptr);
}

TEST(CanvasView, PixelReadsAndWritesStopAtTheView) {
    vt::Canvas parent = vt::make_canvas(6, 4);
    velto_canvas_clear(parent.get(), kGuard);
    vt::Canvas v(velto_canvas_view(parent.get(), 2, 1, 3, 2));
    ASSERT_NE(v, nullptr);
    // The first four points lie one step outside the 3 x 2 view but inside the 6 x 4 parent: (-1,
    // 0) would be the parent's (1, 1). A write that got through would show in the map below. Reads
    // there give transparent black, not the parent's guard colour.
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {INT_MIN, INT_MAX}}) {
        velto_canvas_pixel(v.get(), x, y, vt::kInk);
        EXPECT_EQ(velto_canvas_pixel_get(v.get(), x, y), (velto_color{0, 0, 0, 0})) << x << ", " << y;
    }
    velto_canvas_pixel(v.get(), 0, 0, vt::kInk);
    velto_canvas_pixel(v.get(), 2, 1, vt::kInk);
    EXPECT_EQ(velto_canvas_pixel_get(v.get(), 2, 1), vt::kInk);
    // The view's (0, 0) and (2, 1) are the parent's (2, 1) and (4, 2).
    EXPECT_EQ(vt::map(parent.get()),
              "??????"
              "??#???"
              "????#?"
              "??????");
}

TEST(CanvasView, AnIconsCutOutsComeFromTheViewNotThePartOfTheParentBeyondIt) {
    // velto_draw_icon takes its cut-out colour from the pixel at the box's
    // top-left corner; on a view a corner outside the view is off the canvas,
    // so the cut-outs are opaque black even where the parent has a colour.
    constexpr velto_color kRed = {255, 0, 0, 255}, kBlue = {0, 0, 255, 255};
    for (const char *name : {"settings", "file", "trash"}) {
        SCOPED_TRACE(name);
        vt::Canvas parent = vt::make_canvas(40, 40), plain = vt::make_canvas(40, 40);
        velto_canvas_clear(parent.get(), kRed);
        velto_canvas_clear(plain.get(), kRed);
        vt::Canvas v(velto_canvas_view(parent.get(), 10, 10, 30, 30));
        // (-2, -2) on a view that starts at (10, 10) is (8, 8) on the parent, the place where the
        // other canvas gets the same icon with its cut-out colour given outright.
        ASSERT_EQ(velto_draw_icon(v.get(), name, -2, -2, 24, kBlue), 0);
        ASSERT_EQ(velto_draw_icon_ex(plain.get(), name, 8, 8, 24, kBlue, kBlue, vt::kPaper), 0);
        int black = 0;
        // Starts at 10 because the icon on the plain canvas also covers rows and columns 8 and 9,
        // which the view cuts off on the parent.
        for (int y = 10; y < 40; ++y)
            for (int x = 10; x < 40; ++x) {
                ASSERT_EQ(velto_canvas_pixel_get(parent.get(), x, y), velto_canvas_pixel_get(plain.get(), x, y))
                    << x << ", " << y;
                // Counts the cut-out pixels. Without this, an icon that showed no cut-out in the
                // compared area would pass without testing the colour.
                black += velto_canvas_pixel_get(parent.get(), x, y) == vt::kPaper;
            }
        EXPECT_GT(black, 0) << "the icon shows no cut-out";
    }
}

}  // namespace
