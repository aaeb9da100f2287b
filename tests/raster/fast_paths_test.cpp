// Each primitive against its plain rule on many seeded random inputs, every
// pixel of the canvas and of the guard rows around it compared.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "raster/reference/reference.h"
#include "support/differential.h"
#include "support/random.h"
#include "support/test_support.h"

namespace {

using vt::kInk;

TEST(FastPaths, LinesInEveryOctantAndAcrossTheEdges) {
    vt::Random g(1);
    const int w = 37, h = 23;
    vt::Twins twins(vt::plain_layout(w, h));
    for (int i = 0; i < 6000; ++i) {
        // Near the canvas, far around it, and long lines that cross it.
        const int64_t span = i % 3 == 0 ? 60 : i % 3 == 1 ? 600 : 40000;
        const int x0 = g.coord(-span, w + span), y0 = g.coord(-span, h + span);
        const int x1 = g.coord(-span, w + span), y1 = g.coord(-span, h + span);
        twins.fill(g);
        ASSERT_TRUE(twins.same(vt::call::line(x0, y0, x1, y1, kInk)));
    }
}

TEST(FastPaths, LinesNearTheIntLimits) {
    vt::Random g(2);
    vt::Twins twins(vt::plain_layout(16, 9));
    for (int i = 0; i < 400; ++i) {
        // Short lines at the far ends of the int range, lines from there
        // through the canvas, and lines between the limits.
        const int64_t base = i % 2 ? INT_MAX : INT_MIN;
        const auto near_base = [&] { return static_cast<int>(base > 0 ? base - g.in(0, 50) : base + g.in(0, 50)); };
        int x0 = near_base(), y0 = g.coord(-3, 12), x1 = near_base(), y1 = g.coord(-3, 12);
        if (i % 4 == 2) x0 = g.coord(-10, 20), y0 = g.coord(-3000000, 3000000), x1 = g.coord(-10, 20);
        if (i % 4 == 3)
            x0 = g.coord(-10, 20), y0 = g.one_in(2) ? INT_MIN : INT_MAX, x1 = g.coord(-10, 20), y1 = -y0 - 1;
        twins.fill(g);
        ASSERT_TRUE(twins.same(vt::call::line(x0, y0, x1, y1, kInk)));
    }
}

TEST(FastPaths, RectanglesOutlinedAndFilled) {
    vt::Random g(3);
    vt::Twins twins(vt::plain_layout(41, 29));
    for (int i = 0; i < 3000; ++i) {
        const int x = g.coord(-40, 60), y = g.coord(-40, 50), w = g.coord(-5, 80), h = g.coord(-5, 70);
        twins.fill(g);
        ASSERT_TRUE(twins.same(vt::call::rect(x, y, w, h, kInk)));
        ASSERT_TRUE(twins.same(vt::call::fill_rect(x, y, w, h, kInk)));
    }
}

TEST(FastPaths, CirclesSmallLargeAndOffTheCanvas) {
    vt::Random g(4);
    const int w = 48, h = 31;
    vt::Twins twins(vt::plain_layout(w, h));
    for (int i = 0; i < 3000; ++i) {
        const int r = i % 10 == 0 ? g.coord(100000, INT_MAX) : i % 2 ? g.coord(0, 40) : g.coord(0, 3000);
        // Centres near the canvas or so that the ring passes through it.
        int cx = g.coord(-60, w + 60), cy = g.coord(-60, h + 60);
        if (g.in(0, 2) > 0) {
            const double a = static_cast<double>(g.in(0, 6283)) / 1000.0;
            cx = static_cast<int>(w / 2 - r * std::cos(a)) + g.coord(-3, 3);
            cy = static_cast<int>(h / 2 - r * std::sin(a)) + g.coord(-3, 3);
        }
        twins.fill(g);
        ASSERT_TRUE(twins.same(vt::call::circle(cx, cy, r, kInk)));
    }
}

TEST(FastPaths, DiscsRowByRow) {
    vt::Random g(5);
    vt::Twins twins(vt::plain_layout(40, 30));
    for (int i = 0; i < 3000; ++i) {
        const int r = i % 10 == 0 ? g.coord(0, INT_MAX) : g.coord(-2, 300);
        const int cx = g.coord(-80, 120), cy = g.coord(-80, 100);
        twins.fill(g);
        ASSERT_TRUE(twins.same(vt::call::fill_circle(cx, cy, r, kInk)));
    }
}

TEST(FastPaths, TrianglesInBothWindingsAndAtTheLimits) {
    vt::Random g(6);
    vt::Twins twins(vt::plain_layout(45, 33));
    for (int i = 0; i < 6000; ++i) {
        int64_t lo = -20, hi = 60;
        if (i % 4 == 1) lo = -2000, hi = 2000;
        if (i % 4 == 2) lo = INT_MIN, hi = INT_MAX;
        int p[6];
        for (int &v : p) v = g.coord(lo, hi);
        if (i % 4 == 3) {  // degenerate: corners on one row, one column or one slanted line
            p[1] = p[3] = p[5] = g.coord(-5, 40);
            if (i % 8 == 7) {
                const int dx = g.coord(-9, 9), dy = g.coord(-9, 9);
                p[0] = g.coord(-10, 50), p[1] = g.coord(-10, 40);
                p[2] = p[0] + dx, p[3] = p[1] + dy, p[4] = p[0] + 3 * dx, p[5] = p[1] + 3 * dy;
            }
        }
        twins.fill(g);
        ASSERT_TRUE(twins.same(vt::call::fill_triangle(p[0], p[1], p[2], p[3], p[4], p[5], kInk)));
        // The same corners in the other winding give the rule's pixels for the first.
        twins.fill(g);
        ASSERT_TRUE(twins.same(vt::on_target(
            "the other winding of " + vt::call_text("velto_canvas_fill_triangle", {p[0], p[1], p[2], p[3], p[4], p[5]}),
            [&](velto_canvas *c) { velto_canvas_fill_triangle(c, p[0], p[1], p[4], p[5], p[2], p[3], kInk); },
            [&](velto_canvas *c) { velto::reference::fill_triangle(c, p[0], p[1], p[2], p[3], p[4], p[5], kInk); })));
    }
}

}  // namespace
