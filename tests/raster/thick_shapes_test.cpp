// The thick line against its plain rule (a square stamped at every point of
// the one-pixel line) and the public rounded box against the icons' own
// helper, on seeded random inputs, every pixel compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "raster/pen.h"
#include "raster/reference/reference.h"
#include "support/differential.h"
#include "support/random.h"
#include "support/recording_pen.h"
#include "support/test_support.h"

namespace {

using velto::Coord;

constexpr velto_color kBlue = {10, 20, 250, 128};

// Equal canvases of random colours, so that a pixel drawn in the wrong
// place or left out shows.
void random_equal(vt::Random &r, std::initializer_list<velto_canvas *> canvases) {
    const velto_canvas *first = *canvases.begin();
    for (int y = 0; y < velto_canvas_height(first); ++y)
        for (int x = 0; x < velto_canvas_width(first); ++x) {
            const velto_color c = r.color();
            for (velto_canvas *canvas : canvases) velto_canvas_pixel(canvas, x, y, c);
        }
}

// The same union for lines 2^32 pixels long: the one-pixel line moved by
// every offset of the square, each drawn by velto_canvas_line, which walks
// only its visible part (the points of a moved line are the points moved).
// The moved ends must fit an int.
void moved_lines(velto_canvas *c, int x0, int y0, int x1, int y1, int t, velto_color col) {
    const int a = (t - 1) / 2;
    for (int ox = -a; ox < t - a; ++ox)
        for (int oy = -a; oy < t - a; ++oy) velto_canvas_line(c, x0 + ox, y0 + oy, x1 + ox, y1 + oy, col);
}

std::string args(std::initializer_list<int64_t> v) {
    std::string s;
    for (int64_t x : v) s += std::to_string(x) + " ";
    return s;
}

TEST(ThickLine, MatchesTheSquaresStampedAlongTheLine) {
    // Ends around and beyond a 30 x 20 canvas, one line in five a point, a
    // row or a column; thicknesses 1 to 9 and some far wider than the
    // canvas; on a canvas of its own, padded rows and a view.
    vt::Random r(8086);
    const int wide[] = {10, 16, 33, 64, 1001, INT_MAX - 1, INT_MAX};
    for (const vt::Layout &layout : vt::every_layout(30, 20)) {
        vt::Twins twins(layout);
        for (int i = 0; i < 3000; ++i) {
            int x0 = r.coord(-15, 45), y0 = r.coord(-15, 35), x1 = r.coord(-15, 45), y1 = r.coord(-15, 35);
            const int64_t kind = r.in(0, 9);
            if (kind == 0) x1 = x0, y1 = y0;
            if (kind == 1) y1 = y0;
            if (kind == 2) x1 = x0;
            const int t = i % 10 == 9 ? wide[r.in(0, 6)] : static_cast<int>(1 + i % 9);
            twins.fill(r);
            ASSERT_TRUE(twins.same(vt::call::thick_line(x0, y0, x1, y1, t, kBlue)));
        }
    }
}

TEST(ThickLine, ThicknessOneIsTheLineAndBelowOneIsNothing) {
    vt::Random r(99);
    vt::Twins twins(vt::padded_layout(25, 17));
    const int far[] = {INT_MIN, INT_MIN + 1, -1000000, 0, 12, 1000000, INT_MAX - 1, INT_MAX};
    for (int i = 0; i < 2000; ++i) {
        const bool extreme = i % 4 == 0;
        const auto pick = [&](int lo, int hi) { return extreme ? far[r.in(0, 7)] : r.coord(lo, hi); };
        const int x0 = pick(-10, 35), y0 = pick(-10, 27), x1 = pick(-10, 35), y1 = pick(-10, 27);
        twins.fill(r);
        ASSERT_TRUE(twins.same(vt::on_target(
            vt::call_text("velto_canvas_thick_line", {x0, y0, x1, y1, 1}),
            [=](velto_canvas *c) { velto_canvas_thick_line(c, x0, y0, x1, y1, 1, kBlue); },
            [=](velto_canvas *c) { velto::reference::line(c, x0, y0, x1, y1, kBlue); })));
        for (int t : {0, -1, INT_MIN})
            ASSERT_TRUE(twins.same(vt::on_target(
                vt::call_text("velto_canvas_thick_line", {x0, y0, x1, y1, t}),
                [=](velto_canvas *c) { velto_canvas_thick_line(c, x0, y0, x1, y1, t, kBlue); },
                [](velto_canvas *) {})));
    }
    velto_canvas_thick_line(nullptr, 0, 0, 5, 5, 3, kBlue);
}

TEST(ThickLine, LinesBetweenTheIntLimitsCostTheirVisiblePart) {
    // Each case against the plain rule, and beside a smaller line with the
    // same pixels on the canvas: a diagonal from corner to corner of the int
    // range is the points (k, k) or (k, -1 - k), a row or column is its
    // span; a slanted line is its moved copies through velto_canvas_line.
    struct Case {
        int x0, y0, x1, y1, t;
        int sx0, sy0, sx1, sy1;  // the smaller line: stamped if sx0 != kMoved
    };
    constexpr int kMoved = INT_MIN;
    const int lo = INT_MIN + 8, hi = INT_MAX - 8;  // room for the moves
    const Case cases[] = {
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 5, -50, -50, 80, 80},
        {INT_MAX, INT_MAX, INT_MIN, INT_MIN, 4, 80, 80, -50, -50},
        {INT_MIN, INT_MAX, INT_MAX, INT_MIN, 7, -80, 79, 80, -81},
        {INT_MIN, 6, INT_MAX, 6, 9, -50, 6, 80, 6},
        {13, INT_MAX, 13, INT_MIN, 8, 13, 80, 13, -50},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, -2000, -2000, 2000, 2000},
        {lo, -3, hi, 19, 6, kMoved, 0, 0, 0},
        {hi, 19, lo, -3, 5, kMoved, 0, 0, 0},
        {4, lo, 21, hi, 9, kMoved, 0, 0, 0},
        {lo, lo + 12, hi, hi - 40, 3, kMoved, 0, 0, 0},
        {-7, lo, 40, hi, 2, kMoved, 0, 0, 0},
    };
    vt::Random r(1);
    vt::Twins twins(vt::view_layout(30, 20));
    for (const Case &k : cases) {
        twins.fill(r);
        EXPECT_TRUE(twins.same(vt::call::thick_line(k.x0, k.y0, k.x1, k.y1, k.t, kBlue)));
        twins.fill(r);
        EXPECT_TRUE(twins.same(vt::on_target(
            vt::call_text("velto_canvas_thick_line", {k.x0, k.y0, k.x1, k.y1, k.t}) + " beside a smaller line",
            [&](velto_canvas *c) { velto_canvas_thick_line(c, k.x0, k.y0, k.x1, k.y1, k.t, kBlue); },
            [&](velto_canvas *c) {
                if (k.sx0 == kMoved)
                    moved_lines(c, k.x0, k.y0, k.x1, k.y1, k.t, kBlue);
                else
                    velto::reference::thick_line(c, k.sx0, k.sy0, k.sx1, k.sy1, k.t, kBlue);
            })));
    }
}

TEST(ThickLine, HugeThicknessesReachExactlyAsFarAsTheirSquares) {
    // With t = INT_MAX a square reaches 2^30 - 1 pixels left and up of its
    // point and 2^30 right and down.
    const int64_t up = (int64_t{INT_MAX} - 1) / 2, down = int64_t{INT_MAX} - 1 - up;
    struct Case {
        int64_t x0, y0, x1, y1;
        int x, y, w, h;  // the box that must be filled, nothing else
    };
    const Case cases[] = {
        {3 - down, 5 - down, 3 - down, 5 - down, 0, 0, 4, 6},        // one point, the square's far corner inside
        {20 + up, 12 + up, 20 + up, 12 + up, 20, 12, 10, 8},         // and its near corner
        {INT_MIN, INT_MIN + 3, INT_MAX, INT_MAX - 5, 0, 0, 30, 20},  // everything
        {INT_MIN, INT_MIN, INT_MIN + 1000, INT_MIN + 10, 0, 0, 0, 0},
        {INT_MAX - 10, INT_MAX, INT_MAX, INT_MAX - 300, 0, 0, 0, 0},
        {-1 - down, 7, -1 - down, 7, 0, 0, 0, 0},  // one column short of the canvas
    };
    vt::Twins twins(vt::padded_layout(30, 20));
    for (const Case &k : cases) {
        const int x0 = static_cast<int>(k.x0), y0 = static_cast<int>(k.y0);
        const int x1 = static_cast<int>(k.x1), y1 = static_cast<int>(k.y1);
        vt::Canvas got = vt::make_canvas(30, 20), want = vt::make_canvas(30, 20);
        velto_canvas_thick_line(got.get(), x0, y0, x1, y1, INT_MAX, vt::kInk);
        velto_canvas_fill_rect(want.get(), k.x, k.y, k.w, k.h, vt::kInk);
        EXPECT_TRUE(vt::same_map(vt::map(got.get()), vt::map(want.get()), 30)) << args({k.x0, k.y0, k.x1, k.y1});
        EXPECT_TRUE(twins.same(vt::call::thick_line(x0, y0, x1, y1, INT_MAX, vt::kInk)));
    }
}

TEST(ThickLine, ThreeWideFromCornerToCorner) {
    EXPECT_EQ(vt::draw(8, 6, [](velto_canvas *c) { velto_canvas_thick_line(c, 1, 1, 6, 3, 3, vt::kInk); }),
              "####...."
              "######.."
              "########"
              "..######"
              "....####"
              "........");
}

// ---- the rounded box ------------------------------------------------------

TEST(FillRoundedRectPublic, IsTheIconsHelperPixelForPixel) {
    // Boxes across every edge of a 32 x 24 canvas, empty and negative sizes,
    // negative, zero, small and oversized radii: the public call, the helper
    // through a canvas pen and the helper's recorded steps replayed through
    // the public calls all agree.
    vt::Random r(2718);
    vt::Canvas pub = vt::make_canvas(32, 24), pen = vt::make_canvas(32, 24), replay = vt::make_canvas(32, 24);
    for (int i = 0; i < 5000; ++i) {
        const int x = r.coord(-30, 40), y = r.coord(-25, 30), w = r.coord(-3, 50), h = r.coord(-3, 40);
        const int radius = i % 7 == 0 ? r.coord(-100, -1) : r.coord(-2, 30);
        random_equal(r, {pub.get(), pen.get(), replay.get()});
        velto_canvas_fill_rounded_rect(pub.get(), x, y, w, h, radius, kBlue);
        velto::CanvasPen canvas_pen(pen.get());
        velto::fill_rounded_rect(canvas_pen, x, y, w, h, radius, kBlue);
        vt::RecordingPen recorder([](velto_color) { return std::string("c"); });
        velto::fill_rounded_rect(recorder, x, y, w, h, radius, kBlue);
        vt::replay(recorder.calls, replay.get());
        ASSERT_TRUE(vt::same_pixels(pub.get(), pen.get())) << args({x, y, w, h, radius});
        ASSERT_TRUE(vt::same_pixels(pub.get(), replay.get())) << args({x, y, w, h, radius});
    }
}

TEST(FillRoundedRectPublic, BoxesAtTheIntLimitsGiveTheHelpersVisiblePart) {
    // Sums such as x + w pass the int range here; the helper's steps are
    // exact 64-bit values the canvas pen cuts to the canvas.
    struct Case {
        int x, y, w, h, radius;
    };
    const Case cases[] = {
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, -1},
        {-5, -5, INT_MAX, INT_MAX, 8},
        {INT_MAX, 0, INT_MAX, 9, 2},
        {INT_MIN, 3, INT_MAX, 9, INT_MAX},
        {10, INT_MIN, 6, INT_MAX, 3},
        {3, 2, 9, 7, INT_MIN},
        {-INT_MAX / 2, -INT_MAX / 2, INT_MAX, INT_MAX, INT_MAX},
        {INT_MAX - 4, INT_MAX - 4, 3, 3, 1},
    };
    for (const Case &k : cases) {
        vt::Canvas pub = vt::make_canvas(32, 24), pen = vt::make_canvas(32, 24);
        velto_canvas_fill_rounded_rect(pub.get(), k.x, k.y, k.w, k.h, k.radius, kBlue);
        velto::CanvasPen canvas_pen(pen.get());
        velto::fill_rounded_rect(canvas_pen, k.x, k.y, k.w, k.h, k.radius, kBlue);
        EXPECT_TRUE(vt::same_pixels(pub.get(), pen.get())) << args({k.x, k.y, k.w, k.h, k.radius});
    }
    velto_canvas_fill_rounded_rect(nullptr, 0, 0, 5, 5, 1, kBlue);
}

TEST(FillRoundedRectPublic, SevenByFiveWithRadiusTwo) {
    EXPECT_EQ(vt::draw(9, 7, [](velto_canvas *c) { velto_canvas_fill_rounded_rect(c, 1, 1, 7, 5, 2, vt::kInk); }),
              "........."
              "...###..."
              "..#####.."
              ".#######."
              "..#####.."
              "...###..."
              ".........");
}

}  // namespace
