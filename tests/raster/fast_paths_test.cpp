// Each primitive against its plain step-by-step reference on many seeded
// random inputs, every pixel compared.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "raster/reference.h"
#include "support/test_support.h"

namespace {

// Seeded random input: each test has its own seed and generator, so its cases do not depend on
// which other tests ran.
struct Rng {
    std::mt19937_64 gen;
    explicit Rng(uint64_t seed) : gen(seed) {}
    // Works in 64 bits so that bounds and their sums, such as w + span or the whole int range,
    // cannot overflow. Both ends are included and lo must not exceed hi.
    int64_t in(int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(gen); }
    // The cast keeps the value only if both bounds fit in an int.
    int coord(int64_t lo, int64_t hi) { return static_cast<int>(in(lo, hi)); }
};

// Draws with the library and with the reference on equal canvases and
// reports the first differing pixel.
template <typename Fast, typename Slow>
void expect_same(int w, int h, Fast fast, Slow slow, const std::string &what) {
    // Two new canvases per call, so nothing drawn by an earlier case can hide a difference.
    vt::Canvas a = vt::make_canvas(w, h), b = vt::make_canvas(w, h);
    fast(a.get());
    slow(b.get());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (velto_canvas_pixel_get(a.get(), x, y) != velto_canvas_pixel_get(b.get(), x, y)) {
                // A non-fatal failure: the return leaves only this helper, so the caller goes on
                // with its next case and one run can report several failing inputs.
                ADD_FAILURE() << what << ": first difference at (" << x << ", " << y << ")";
                return;
            }
}

// Lists the numbers for the failure message, each followed by a space, so that a failing case can
// be drawn again by hand.
std::string args(std::initializer_list<int64_t> v) {
    std::string s;
    for (int64_t x : v) s += std::to_string(x) + " ";
    return s;
}

TEST(FastPaths, LinesInEveryOctantAndAcrossTheEdges) {
    Rng rng(1);
    const int w = 37, h = 23;
    for (int i = 0; i < 6000; ++i) {
        // Near the canvas, far around it, and long lines that cross it.
        const int64_t span = i % 3 == 0 ? 60 : i % 3 == 1 ? 600 : 40000;
        // With span 600, x runs from -600 to 637 and y from -600 to 623, so many lines start and
        // end outside and have to be cut at the edges.
        const int x0 = rng.coord(-span, w + span), y0 = rng.coord(-span, h + span);
        const int x1 = rng.coord(-span, w + span), y1 = rng.coord(-span, h + span);
        expect_same(
            w, h, [&](velto_canvas *c) { velto_canvas_line(c, x0, y0, x1, y1, vt::kInk); },
            [&](velto_canvas *c) { ref::line(c, x0, y0, x1, y1, vt::kInk); }, "line " + args({x0, y0, x1, y1}));
    }
}

TEST(FastPaths, LinesNearTheIntLimits) {
    Rng rng(2);
    for (int i = 0; i < 400; ++i) {
        // Short lines at the far ends of the int range, and lines from there
        // through the canvas whose length the reference can still walk.
        const int64_t base = i % 2 ? INT_MAX : INT_MIN;
        // Steps inwards from the limit, so the cast stays in range: an offset of 50 gives INT_MAX
        // - 50 for odd i and INT_MIN + 50 for even i. Both ends of the line use the same base,
        // which keeps it short.
        int x0 = static_cast<int>(base - (base > 0 ? rng.in(0, 50) : -rng.in(0, 50)));
        int y0 = rng.coord(-3, 12);
        int x1 = static_cast<int>(base - (base > 0 ? rng.in(0, 50) : -rng.in(0, 50)));
        int y1 = rng.coord(-3, 12);
        // Half of the cases, i % 4 being 2 or 3, drop the far x values for a steep line beside or
        // through the canvas. Only y1 keeps its value from -3 to 12, so the line ends near the
        // canvas after coming from up to 3000000 rows away.
        if (i % 4 >= 2) x0 = rng.coord(-10, 20), y0 = rng.coord(-3000000, 3000000), x1 = rng.coord(-10, 20);
        expect_same(
            16, 9, [&](velto_canvas *c) { velto_canvas_line(c, x0, y0, x1, y1, vt::kInk); },
            [&](velto_canvas *c) { ref::line(c, x0, y0, x1, y1, vt::kInk); }, "line " + args({x0, y0, x1, y1}));
    }
}

TEST(FastPaths, RectanglesOutlinedAndFilled) {
    Rng rng(3);
    for (int i = 0; i < 3000; ++i) {
        // Widths and heights go down to -5, so empty and negative sizes are compared with the
        // reference as well.
        const int x = rng.coord(-40, 60), y = rng.coord(-40, 50), w = rng.coord(-5, 80), h = rng.coord(-5, 70);
        expect_same(
            41, 29, [&](velto_canvas *c) { velto_canvas_rect(c, x, y, w, h, vt::kInk); },
            [&](velto_canvas *c) { ref::rect(c, x, y, w, h, vt::kInk); }, "rect " + args({x, y, w, h}));
        expect_same(
            41, 29, [&](velto_canvas *c) { velto_canvas_fill_rect(c, x, y, w, h, vt::kInk); },
            [&](velto_canvas *c) { ref::fill_rect(c, x, y, w, h, vt::kInk); }, "fill_rect " + args({x, y, w, h}));
    }
}

TEST(FastPaths, CirclesSmallLargeAndOffTheCanvas) {
    Rng rng(4);
    const int w = 48, h = 31;
    for (int i = 0; i < 3000; ++i) {
        // Every tenth radius is huge, odd i gives small ones up to 40, and the remaining even i
        // give up to 3000.
        const int r = i % 10 == 0 ? rng.coord(100000, 400000) : i % 2 ? rng.coord(0, 40) : rng.coord(0, 3000);
        // Centres near the canvas or so that the ring passes through it.
        int cx = rng.coord(-60, w + 60), cy = rng.coord(-60, h + 60);
        // Two times in three the centre is moved to a distance of about r from the middle of the
        // canvas, since a large ring around a random centre would seldom touch it. The angle runs
        // from 0 to 6.283, almost a full turn. With r = 1000 and angle 0 the centre is near (-976,
        // 15), and the ring crosses the canvas near x = 24.
        if (rng.in(0, 2) > 0) {
            const double a = static_cast<double>(rng.in(0, 6283)) / 1000.0;
            cx = static_cast<int>(w / 2 - r * std::cos(a)) + rng.coord(-3, 3);
            cy = static_cast<int>(h / 2 - r * std::sin(a)) + rng.coord(-3, 3);
        }
        expect_same(
            w, h, [&](velto_canvas *c) { velto_canvas_circle(c, cx, cy, r, vt::kInk); },
            [&](velto_canvas *c) { ref::circle(c, cx, cy, r, vt::kInk); }, "circle " + args({cx, cy, r}));
    }
}

TEST(FastPaths, DiscsRowByRow) {
    Rng rng(5);
    for (int i = 0; i < 3000; ++i) {
        // Radii start at -2, so negative and zero discs are compared too. The largest, 46340, has
        // a square of 2147395600, which still fits in a 32-bit int.
        const int r = i % 10 == 0 ? rng.coord(0, 46340) : rng.coord(-2, 300);
        const int cx = rng.coord(-80, 120), cy = rng.coord(-80, 100);
        expect_same(
            40, 30, [&](velto_canvas *c) { velto_canvas_fill_circle(c, cx, cy, r, vt::kInk); },
            [&](velto_canvas *c) { ref::fill_circle(c, cx, cy, r, vt::kInk); }, "disc " + args({cx, cy, r}));
    }
}

TEST(FastPaths, TrianglesInBothWindingsAndAtTheLimits) {
    Rng rng(6);
    const int w = 45, h = 33;
    for (int i = 0; i < 6000; ++i) {
        // Four kinds of case take turns by i % 4: near the canvas, up to 2000 away, anywhere in
        // the int range, and degenerate, which starts from the near range.
        int64_t lo = -20, hi = 60;
        if (i % 4 == 1) lo = -2000, hi = 2000;
        if (i % 4 == 2) lo = INT_MIN, hi = INT_MAX;
        int p[6];
        for (int &v : p) v = rng.coord(lo, hi);
        if (i % 4 == 3) {  // degenerate: corners on one row, one column or one slanted line
            // One shared y puts the three corners on a row; the x values stay as drawn above.
            p[1] = p[3] = p[5] = rng.coord(-5, 40);
            if (i % 8 == 7) {
                const int dx = rng.coord(-9, 9), dy = rng.coord(-9, 9);
                p[0] = rng.coord(-10, 50), p[1] = rng.coord(-10, 40);
                // The corners lie at 0, 1 and 3 times the same offset, so they are always on one
                // line: (10, 5) with offset (2, -3) gives (12, 2) and (16, -4). A dx of 0 makes a
                // column, and two zeros a single point.
                p[2] = p[0] + dx, p[3] = p[1] + dy, p[4] = p[0] + 3 * dx, p[5] = p[1] + 3 * dy;
            }
        }
        // Both comparisons give the reference the corners in their first order. Only the library
        // call has its second and third corners swapped in the later one, so the filled pixels
        // must not depend on the winding.
        expect_same(
            w, h, [&](velto_canvas *c) { velto_canvas_fill_triangle(c, p[0], p[1], p[2], p[3], p[4], p[5], vt::kInk); },
            [&](velto_canvas *c) { ref::fill_triangle(c, p[0], p[1], p[2], p[3], p[4], p[5], vt::kInk); },
            "triangle " + args({p[0], p[1], p[2], p[3], p[4], p[5]}));
        // The same corners in the other winding.
        expect_same(
            w, h, [&](velto_canvas *c) { velto_canvas_fill_triangle(c, p[0], p[1], p[4], p[5], p[2], p[3], vt::kInk); },
            [&](velto_canvas *c) { ref::fill_triangle(c, p[0], p[1], p[2], p[3], p[4], p[5], vt::kInk); },
            "reversed triangle " + args({p[0], p[1], p[2], p[3], p[4], p[5]}));
    }
}

}  // namespace
