// The plain rules (velto::reference) against the drawing rules as they are
// written, step by step, wherever the steps are few enough to walk: the
// Bresenham line and the four lines of an outline, the circle's octant walk,
// the disc's rows with their 32-bit products and double square roots, the
// squares stamped along a thick line, and scaled text as the blocks of the
// unscaled glyphs. The plain rules reach every argument value at the cost of
// the visible part; these walks show that they are the rules.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "raster/canvas.h"
#include "raster/reference/reference.h"
#include "support/differential.h"
#include "support/random.h"
#include "support/test_support.h"

namespace {

namespace ref = velto::reference;
using vt::kInk;

// The line as the rule is written: err = dx - dy, plot, stop at the end,
// e2 = 2 err, x steps when e2 > -dy, y steps when e2 < dx.
void walked_line(velto_canvas *c, int64_t x0, int64_t y0, int64_t x1, int64_t y1, velto_color col) {
    const int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1, sx = x1 > x0 ? 1 : -1;
    const int64_t dy = y1 > y0 ? y1 - y0 : y0 - y1, sy = y1 > y0 ? 1 : -1;
    int64_t err = dx - dy, x = x0, y = y0;
    for (;;) {
        velto::plot(c, x, y, col);
        if (x == x1 && y == y1) return;
        const int64_t e2 = 2 * err;
        if (e2 > -dy) err -= dy, x += sx;
        if (e2 < dx) err += dx, y += sy;
    }
}

vt::TwinCall against_walk(int x0, int y0, int x1, int y1) {
    return vt::on_target(
        vt::call_text("reference::line", {x0, y0, x1, y1}),
        [=](velto_canvas *c) { ref::line(c, x0, y0, x1, y1, kInk); },
        [=](velto_canvas *c) { walked_line(c, x0, y0, x1, y1, kInk); });
}

TEST(PlainRules, TheLineIsTheBresenhamWalk) {
    // Every line between two points of the 16 x 14 grid around a 9 x 7
    // canvas (ends on it, beside it and off it).
    vt::Twins small(vt::padded_layout(9, 7));
    for (int y0 = -4; y0 < 10; ++y0)
        for (int x0 = -4; x0 < 12; ++x0)
            for (int y1 = -4; y1 < 10; ++y1)
                for (int x1 = -4; x1 < 12; ++x1) ASSERT_TRUE(small.same(against_walk(x0, y0, x1, y1)));
    // Lines through a point of the canvas, reaching up to 2^22 pixels off
    // it on both sides, in every direction.
    vt::Random g(1);
    vt::Twins twins(vt::padded_layout(37, 23));
    for (int i = 0; i < 3000; ++i) {
        const int64_t reach = int64_t{1} << g.in(1, 22);
        const int64_t dx = g.in(-reach, reach), dy = g.in(-reach, reach);
        const int64_t x = g.in(0, 36), y = g.in(0, 22), before = g.in(0, 1000), after = g.in(0, 1000);
        twins.fill(g);
        ASSERT_TRUE(
            twins.same(against_walk(static_cast<int>(x - dx * before / 1000), static_cast<int>(y - dy * before / 1000),
                                    static_cast<int>(x + dx * after / 1000), static_cast<int>(y + dy * after / 1000))));
    }
}

TEST(PlainRules, TheOutlineIsItsFourSidesAsLines) {
    vt::Twins twins(vt::padded_layout(13, 9));
    for (int w = -1; w <= 16; ++w)
        for (int h = -1; h <= 12; ++h)
            for (int y = -4; y <= 4; y += 2)
                for (int x = -5; x <= 5; x += 5) {
                    const vt::TwinCall call = vt::on_target(
                        vt::call_text("reference::rect", {x, y, w, h}),
                        [=](velto_canvas *c) { ref::rect(c, x, y, w, h, kInk); },
                        [=](velto_canvas *c) {
                            if (w < 1 || h < 1) return;
                            const int right = x + w - 1, bottom = y + h - 1;
                            walked_line(c, x, y, right, y, kInk);
                            walked_line(c, x, bottom, right, bottom, kInk);
                            walked_line(c, x, y, x, bottom, kInk);
                            walked_line(c, right, y, right, bottom, kInk);
                        });
                    ASSERT_TRUE(twins.same(call));
                }
}

// The circle as the rule is written: x = 0, y = r, d = 3 - 2r; plot the eight
// points, x += 1, then d += 4x + 6 if d < 0, else y -= 1 and d += 4(x - y) +
// 10; on while y >= x.
void walked_circle(velto_canvas *c, int64_t cx, int64_t cy, int64_t r, velto_color col) {
    if (r < 0) return;
    int64_t x = 0, y = r, d = 3 - 2 * r;
    do {
        for (int64_t sx : {-1, 1})
            for (int64_t sy : {-1, 1}) {
                velto::plot(c, cx + sx * x, cy + sy * y, col);
                velto::plot(c, cx + sx * y, cy + sy * x, col);
            }
        ++x;
        if (d < 0) {
            d += 4 * x + 6;
        } else {
            --y;
            d += 4 * (x - y) + 10;
        }
    } while (y >= x);
}

vt::TwinCall circle_against_walk(int cx, int cy, int r) {
    return vt::on_target(
        vt::call_text("reference::circle", {cx, cy, r}), [=](velto_canvas *c) { ref::circle(c, cx, cy, r, kInk); },
        [=](velto_canvas *c) { walked_circle(c, cx, cy, r, kInk); });
}

TEST(PlainRules, TheCircleIsTheOctantWalk) {
    vt::Random g(3);
    // Whole circles, and for every radius up to 3000 the canvas over the end
    // of the octant (the diagonal), where the last points are walked.
    vt::Twins whole(vt::padded_layout(131, 131));
    for (int r = -1; r <= 65; ++r) {
        whole.fill(g);
        ASSERT_TRUE(whole.same(circle_against_walk(65, 65, r)));
    }
    vt::Twins corner(vt::padded_layout(16, 16));
    for (int r = 0; r <= 3000; ++r) {
        const int d = static_cast<int>(std::lround(r / std::sqrt(2.0)));
        for (auto [sx, sy] : {std::pair{1, 1}, std::pair{-1, 1}, std::pair{1, -1}, std::pair{-1, -1}}) {
            corner.fill(g);
            ASSERT_TRUE(corner.same(circle_against_walk(8 - sx * d, 8 - sy * d, r)));
        }
    }
    // Large radii with the canvas anywhere on the ring.
    vt::Twins ring(vt::padded_layout(48, 31));
    for (int i = 0; i < 400; ++i) {
        const int r = i % 4 == 0 ? g.coord(100000, 400000) : g.coord(0, 5000);
        const double a = static_cast<double>(g.in(0, 6283)) / 1000.0;
        const int cx = static_cast<int>(24 - r * std::cos(a)) + g.coord(-3, 3);
        const int cy = static_cast<int>(15 - r * std::sin(a)) + g.coord(-3, 3);
        ring.fill(g);
        ASSERT_TRUE(ring.same(circle_against_walk(cx, cy, r)));
    }
}

// The disc as the rule is written: for dy from -r to r, the rows on the
// canvas, q = (r + dy) * (r - dy) in int, h = floor(sqrt(q)) in double, the
// span cx - h .. cx + h. Radii whose products fit an int.
void disc_by_rows(velto_canvas *c, int cx, int cy, int r, velto_color col) {
    for (int dy = -r; dy <= r; ++dy) {
        const int64_t row = int64_t{cy} + dy;
        if (row < 0 || row >= velto_canvas_height(c)) continue;
        const int q = (r + dy) * (r - dy);
        if (q < 0) continue;
        const int h = static_cast<int>(std::sqrt(static_cast<double>(q)));
        walked_line(c, int64_t{cx} - h, row, int64_t{cx} + h, row, col);
    }
}

TEST(PlainRules, TheDiscIsItsRows) {
    vt::Random g(4);
    vt::Twins twins(vt::padded_layout(40, 30));
    for (int i = 0; i < 3000; ++i) {
        const int r = i % 10 == 0 ? g.coord(0, 46340) : g.coord(-2, 300);
        const int cx = g.coord(-80, 120), cy = g.coord(-80, 100);
        twins.fill(g);
        ASSERT_TRUE(twins.same(vt::on_target(
            vt::call_text("reference::fill_circle", {cx, cy, r}),
            [=](velto_canvas *c) { ref::fill_circle(c, cx, cy, r, kInk); },
            [=](velto_canvas *c) { disc_by_rows(c, cx, cy, r, kInk); })));
    }
}

// The thick line as the rule is written: the walk, and at each of its points
// the t x t square with top-left (px - (t - 1) / 2, py - (t - 1) / 2).
void stamped_line(velto_canvas *c, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t t, velto_color col) {
    if (t < 1) return;
    const int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1, sx = x1 > x0 ? 1 : -1;
    const int64_t dy = y1 > y0 ? y1 - y0 : y0 - y1, sy = y1 > y0 ? 1 : -1;
    int64_t err = dx - dy, x = x0, y = y0;
    for (;;) {
        const int64_t left = x - (t - 1) / 2, top = y - (t - 1) / 2;
        ref::each_pixel(c, left, top, left + t - 1, top + t - 1,
                        [&](int64_t px, int64_t py) { velto::plot(c, px, py, col); });
        if (x == x1 && y == y1) return;
        const int64_t e2 = 2 * err;
        if (e2 > -dy) err -= dy, x += sx;
        if (e2 < dx) err += dx, y += sy;
    }
}

TEST(PlainRules, TheThickLineIsItsSquares) {
    // Every line between two points of a grid around a 12 x 9 canvas, in
    // thicknesses from none to wider than the canvas.
    vt::Twins twins(vt::padded_layout(12, 9));
    const int ts[] = {-1, 0, 1, 2, 3, 4, 5, 8, 13, 40, INT_MAX};
    for (int y0 = -6; y0 <= 14; y0 += 4)
        for (int x0 = -6; x0 <= 17; x0 += 3)
            for (int y1 = -6; y1 <= 14; y1 += 4)
                for (int x1 = -6; x1 <= 17; x1 += 3)
                    for (int t : ts)
                        ASSERT_TRUE(twins.same(vt::on_target(
                            vt::call_text("reference::thick_line", {x0, y0, x1, y1, t}),
                            [=](velto_canvas *c) { ref::thick_line(c, x0, y0, x1, y1, t, kInk); },
                            [=](velto_canvas *c) { stamped_line(c, x0, y0, x1, y1, t, kInk); })));
}

// Scaled text as the unscaled text drawn on a canvas of its own, each of its
// pixels then made a scale x scale block.
void blocks_of_text(velto_canvas *c, const std::string &text, int64_t x, int64_t y, int64_t scale, velto_color col) {
    if (scale < 1) return;
    const int64_t cells = std::count_if(text.begin(), text.end(), [](char ch) { return ch != '\n'; });
    vt::Canvas glyphs =
        vt::make_canvas(static_cast<int>(std::max<int64_t>(1, cells * VELTO_CELL_WIDTH)), VELTO_GLYPH_HEIGHT);
    ref::text(glyphs.get(), text.c_str(), 0, 0, kInk);
    for (int gy = 0; gy < velto_canvas_height(glyphs.get()); ++gy)
        for (int gx = 0; gx < velto_canvas_width(glyphs.get()); ++gx)
            if (velto_canvas_pixel_get(glyphs.get(), gx, gy) == kInk)
                ref::each_pixel(c, x + gx * scale, y + gy * scale, x + (gx + 1) * scale - 1, y + (gy + 1) * scale - 1,
                                [&](int64_t px, int64_t py) { velto::plot(c, px, py, col); });
}

TEST(PlainRules, ScaledTextIsTheBlocksOfTheUnscaledGlyphs) {
    vt::Random g(6);
    vt::Twins twins(vt::padded_layout(41, 29));
    for (int i = 0; i < 2000; ++i) {
        const std::string text = g.text(8);
        const int scale = static_cast<int>(g.in(0, 8)), x = g.coord(-100, 40), y = g.coord(-65, 35);
        twins.fill(g);
        ASSERT_TRUE(twins.same(vt::on_target(
            "reference::text_scaled(c, " + vt::quoted(text) + ", " + std::to_string(x) + ", " + std::to_string(y) +
                ", " + std::to_string(scale) + ")",
            [=](velto_canvas *c) { ref::text_scaled(c, text.c_str(), x, y, scale, kInk); },
            [=](velto_canvas *c) { blocks_of_text(c, text, x, y, scale, kInk); })));
    }
}

}  // namespace
