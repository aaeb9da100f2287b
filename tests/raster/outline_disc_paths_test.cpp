// Rectangle and circle outlines and filled discs against their plain rules,
// on a plain canvas, on wrapped memory whose rows are longer than the canvas
// and on a view into a larger canvas. Every byte of the memory behind the
// canvas is compared, so a write beside a row or outside a view shows too.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "support/differential.h"
#include "support/random.h"
#include "support/test_support.h"

namespace {

using vt::kInk;

// The canvas of each layout, its memory filled afresh before every call.
class Canvases {
public:
    Canvases(int w, int h, uint64_t seed) : g_(seed) {
        for (const vt::Layout &l : vt::every_layout(w, h)) twins_.emplace_back(new vt::Twins(l));
    }
    ::testing::AssertionResult same(const vt::TwinCall &call) {
        for (auto &t : twins_) {
            t->fill(g_);
            const ::testing::AssertionResult r = t->same(call);
            if (!r) return r;
        }
        return ::testing::AssertionSuccess();
    }

private:
    vt::Random g_;
    std::vector<std::unique_ptr<vt::Twins>> twins_;
};

TEST(OutlineDiscPaths, ThinOutlinesAtEveryPlaceAroundTheCanvas) {
    // Sides of 1 to 3 (rows or columns coinciding, or only the corners),
    // at every position from wholly off one edge to wholly off the other.
    Canvases t(9, 7, 1);
    for (int w = 1; w <= 3; ++w)
        for (int h = 1; h <= 3; ++h)
            for (int y = -4; y <= 8; ++y)
                for (int x = -4; x <= 10; ++x) ASSERT_TRUE(t.same(vt::call::rect(x, y, w, h, kInk)));
}

TEST(OutlineDiscPaths, OutlinesAtTheIntLimits) {
    struct Case {
        int x, y, w, h;
    };
    const Case cases[] = {
        {0, 0, 0, 5},                                  // nothing: no width
        {0, 0, 5, -1},                                 // nothing: negative height
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN},          // nothing
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},          // right and bottom at -2: off
        {INT_MIN + 5, 2, INT_MAX, 4},                  // right edge at column 3, left far off
        {INT_MIN + 5, INT_MIN + 4, INT_MAX, INT_MAX},  // bottom-right corner inside
        {3, 2, INT_MAX, INT_MAX},                      // top-left corner inside, the rest far off
        {-1, -1, INT_MAX, INT_MAX},                    // only the columns and rows past the edges
        {INT_MAX, 0, INT_MAX, 5},                      // far right
        {0, INT_MAX, 5, INT_MAX},                      // far below
        {INT_MAX, INT_MAX, 1, 1},                      // one pixel far away
        {INT_MIN, 3, INT_MAX, 1},                      // one row ending at -2
        {INT_MIN + 2, 3, INT_MAX, 1},                  // one row ending at 0
        {2, INT_MIN + 3, 1, INT_MAX},                  // one column ending at row 1
        {-2, -3, 30, 1},                               // one row across the canvas
        {4, -3, 1, 40},                                // one column down the canvas
        {-1, -1, 11, 9},                               // all four sides just off
        {0, 0, 9, 7},                                  // the canvas's own border
        {-1, 0, 10, 7},                                // left side off, the rest on the border
        {0, -1, 9, 9},                                 // top and bottom off
    };
    Canvases t(9, 7, 2);
    for (const Case &c : cases) EXPECT_TRUE(t.same(vt::call::rect(c.x, c.y, c.w, c.h, kInk)));
}

TEST(OutlineDiscPaths, RandomOutlines) {
    vt::Random rng(0x0071);
    const auto in = [&](int64_t lo, int64_t hi) { return rng.in(lo, hi); };
    const int W = 23, H = 17;
    Canvases t(W, H, 3);
    for (int i = 0; i < 9000; ++i) {
        // A corner near the canvas, sides small, canvas-sized or huge;
        // now and then a corner at the far ends of the int range.
        const auto side = [&](int n) -> int64_t {
            switch (in(0, 3)) {
                case 0:
                    return in(1, 3);
                case 1:
                    return in(1, n + 12);
                case 2:
                    return in(INT_MAX - 50, INT_MAX);
                default:
                    return in(-3, n + 40);
            }
        };
        int64_t x = in(-30, W + 6), y = in(-30, H + 6);
        const int64_t w = side(W), h = side(H);
        if (in(0, 7) == 0) x = in(0, 1) ? in(INT_MIN, INT_MIN + 60) : in(INT_MAX - 60, INT_MAX);
        if (in(0, 7) == 0) y = in(0, 1) ? in(INT_MIN, INT_MIN + 60) : in(INT_MAX - 60, INT_MAX);
        // A corner far left or above with a huge side reaches the canvas.
        if (w > INT_MAX - 100 && in(0, 1)) x = static_cast<int64_t>(INT_MIN) + in(-20, W + 20) + (INT_MAX - w) + 1;
        if (h > INT_MAX - 100 && in(0, 1)) y = static_cast<int64_t>(INT_MIN) + in(-20, H + 20) + (INT_MAX - h) + 1;
        x = std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, x));
        y = std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, y));
        ASSERT_TRUE(t.same(
            vt::call::rect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h), kInk)));
    }
}

TEST(OutlineDiscPaths, EverySmallRadiusAtClippedPositions) {
    const int W = 40, H = 30;
    Canvases t(W, H, 4);
    for (int r = 0; r <= 64; ++r) {
        // Off, cut and inside, on each axis: wholly before the canvas,
        // its edge pixel inside, the centre on the first column or row,
        // in the middle, on the last, and so on to wholly past it.
        const int xs[] = {-r - 1, -r, -r / 2, 0, W / 2, W - 1, W - 1 + r / 2, W - 1 + r, W + r};
        const int ys[] = {-r - 1, -r, -r / 2, 0, H / 3, H - 1, H - 1 + r / 2, H - 1 + r, H + r};
        for (int cy : ys)
            for (int cx : xs) ASSERT_TRUE(t.same(vt::call::fill_circle(cx, cy, r, kInk)));
    }
}

TEST(OutlineDiscPaths, RandomDiscsLargeAndAtTheLimits) {
    vt::Random rng(0xd15c);
    const auto in = [&](int64_t lo, int64_t hi) { return rng.in(lo, hi); };
    const int W = 31, H = 21;
    const auto clamp = [](int64_t v) {
        return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, v)));
    };
    Canvases t(W, H, 5);
    for (int i = 0; i < 4500; ++i) {
        int64_t r, cx, cy;
        switch (i % 5) {
            case 0:  // a large disc whose edge passes through the canvas
            case 1: {
                r = i % 5 == 0 ? in(65, 100000) : in(100000, INT_MAX);
                const double a = static_cast<double>(in(0, 6283)) / 1000.0;
                cx = W / 2 - static_cast<int64_t>(static_cast<double>(r) * std::cos(a)) + in(-3, 3);
                cy = H / 2 - static_cast<int64_t>(static_cast<double>(r) * std::sin(a)) + in(-3, 3);
                break;
            }
            case 2:  // an edge just reaching the canvas from above, below, left or right
                r = in(1, INT_MAX);
                cx = in(-5, W + 5), cy = in(-5, H + 5);
                if (in(0, 1))
                    cy = in(0, 1) ? -r + in(-2, 3) : H - 1 + r + in(-3, 2);
                else
                    cx = in(0, 1) ? -r + in(-2, 3) : W - 1 + r + in(-3, 2);
                break;
            case 3:  // centres at the far ends of the int range
                r = in(0, 1) ? in(0, 64) : in(INT_MAX - 64, INT_MAX);
                cx = in(0, 1) ? in(INT_MIN, INT_MIN + 64) : in(INT_MAX - 64, INT_MAX);
                cy = in(0, 2) == 0 ? in(-5, H + 5) : in(0, 1) ? in(INT_MIN, INT_MIN + 64) : in(INT_MAX - 64, INT_MAX);
                if (in(0, 1)) std::swap(cx, cy);
                break;
            default:  // the largest radius around the canvas, and negative radii
                r = in(0, 3) == 0 ? in(INT_MIN, -1) : INT_MAX;
                cx = in(0, 1) ? in(-40, W + 40) : static_cast<int64_t>(INT_MIN) + in(-5, W + 5) + (INT_MAX - r);
                cy = in(0, 1) ? in(-40, H + 40) : static_cast<int64_t>(INT_MAX) - in(-5, H + 5);
                break;
        }
        ASSERT_TRUE(t.same(vt::call::fill_circle(clamp(cx), clamp(cy), clamp(r), kInk)));
        ASSERT_TRUE(t.same(vt::call::circle(clamp(cx), clamp(cy), clamp(r), kInk)));
    }
}

TEST(OutlineDiscPaths, CirclesWhollyInsideAndJustCut) {
    // Circles whose leftmost, rightmost, top or bottom point is on the first
    // or last column or row, or one past it, and circles in the middle.
    const int W = 40, H = 30;
    vt::Random rng(0xc12c);
    const auto in = [&](int64_t lo, int64_t hi) { return rng.in(lo, hi); };
    Canvases t(W, H, 6);
    for (int r = 0; r <= 16; ++r) {
        const int xs[] = {r - 1, r, r + 1, W / 2, W - 2 - r, W - 1 - r, W - r};
        const int ys[] = {r - 1, r, r + 1, H / 2, H - 2 - r, H - 1 - r, H - r};
        for (int cy : ys)
            for (int cx : xs) ASSERT_TRUE(t.same(vt::call::circle(cx, cy, r, kInk)));
    }
    for (int i = 0; i < 1500; ++i) {
        const int r = static_cast<int>(in(0, 20));
        ASSERT_TRUE(t.same(vt::call::circle(static_cast<int>(in(-r - 2, W + r + 1)),
                                            static_cast<int>(in(-r - 2, H + r + 1)), r, kInk)));
    }
}

}  // namespace
