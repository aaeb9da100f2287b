// The three icon shape helpers and the canvas pen, checked pixel by pixel.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "icons/icon_pen.h"
#include "support/test_support.h"

namespace {

using velto::icons::CanvasPen;
using velto::icons::fill_rounded_rect;
using velto::icons::fill_star;
using velto::icons::thick_line;
using vt::draw;
using vt::kInk;

TEST(FillRoundedRect, EmptyBoxDrawsNothing) {
    const std::string empty(100, '.');
    EXPECT_EQ(draw(10, 10, [](velto_canvas *c) { fill_rounded_rect(c, 1, 1, 0, 5, 2, kInk); }), empty);
    EXPECT_EQ(draw(10, 10, [](velto_canvas *c) { fill_rounded_rect(c, 1, 1, -3, 5, 2, kInk); }), empty);
    EXPECT_EQ(draw(10, 10, [](velto_canvas *c) { fill_rounded_rect(c, 1, 1, 5, 0, 2, kInk); }), empty);
}

TEST(FillRoundedRect, RadiusZeroFillsTheWholeBox) {
    EXPECT_EQ(draw(12, 10, [](velto_canvas *c) { fill_rounded_rect(c, 1, 1, 10, 8, 0, kInk); }),
              "............"
              ".##########."
              ".##########."
              ".##########."
              ".##########."
              ".##########."
              ".##########."
              ".##########."
              ".##########."
              "............");
}

TEST(FillRoundedRect, RadiusIsLimitedByHalfTheSidesComparedUnsigned) {
    // The corners are the 13-pixel diamonds of radius 2, half the height.
    const std::string radius_two =
        ".######."
        "########"
        "########"
        ".######.";
    EXPECT_EQ(draw(8, 4, [](velto_canvas *c) { fill_rounded_rect(c, 0, 0, 8, 4, 10, kInk); }), radius_two);
    // A negative radius counts as larger than both halves.
    EXPECT_EQ(draw(8, 4, [](velto_canvas *c) { fill_rounded_rect(c, 0, 0, 8, 4, -1, kInk); }), radius_two);
    EXPECT_EQ(draw(8, 4, [](velto_canvas *c) { fill_rounded_rect(c, 0, 0, 8, 4, 2, kInk); }), radius_two);
}

TEST(FillRoundedRect, IsTheTwoBandsAndFourCornerDiscs) {
    // rr = 3 = half the height: the second band has height 0, the discs carry the ends.
    vt::Canvas got = vt::make_canvas(12, 9), want = vt::make_canvas(12, 9);
    fill_rounded_rect(got.get(), 0, 0, 10, 6, 3, kInk);
    velto_canvas_fill_rect(want.get(), 3, 0, 4, 6, kInk);
    velto_canvas_fill_circle(want.get(), 3, 3, 3, kInk);
    velto_canvas_fill_circle(want.get(), 6, 3, 3, kInk);
    velto_canvas_fill_circle(want.get(), 3, 2, 3, kInk);
    velto_canvas_fill_circle(want.get(), 6, 2, 3, kInk);
    EXPECT_TRUE(vt::same_pixels(got.get(), want.get()));
}

TEST(ThickLine, SecondLineIsOneRowLowerWhateverTheDirection) {
    EXPECT_EQ(draw(6, 3, [](velto_canvas *c) { thick_line(c, 0, 0, 4, 0, kInk); }),
              "#####."
              "#####."
              "......");
    // A vertical segment stays one column wide and grows by one pixel at its lower end.
    EXPECT_EQ(draw(4, 6, [](velto_canvas *c) { thick_line(c, 2, 0, 2, 3, kInk); }),
              "..#."
              "..#."
              "..#."
              "..#."
              "..#."
              "....");
    EXPECT_EQ(draw(4, 5, [](velto_canvas *c) { thick_line(c, 3, 3, 0, 0, kInk); }),
              "#..."
              "##.."
              ".##."
              "..##"
              "...#");
}

TEST(FillStar, IsTheFiveNotchTrianglesAroundTheCentre) {
    struct Case {
        struct {
            int cx, cy, r;
        } at;
        int corners[5][6];  // outer point, inner point after it, next outer point
        std::size_t painted;
    };
    // Truncation toward zero makes the figure slightly lopsided: at r = 50 the
    // points at -18 and 198 degrees sit at 107 and 13 about the centre 60.
    const Case cases[] = {
        {{50, 50, 10},
         {{50, 40, 52, 47, 59, 47},
          {59, 47, 53, 51, 55, 58},
          {55, 58, 50, 54, 45, 58},
          {45, 58, 47, 51, 41, 47},
          {41, 47, 48, 47, 50, 40}},
         138},
        {{60, 60, 50},
         {{60, 10, 72, 44, 107, 45},
          {107, 45, 79, 66, 89, 100},
          {89, 100, 60, 81, 31, 100},
          {31, 100, 41, 66, 13, 45},
          {13, 45, 48, 44, 60, 10}},
         0},
    };
    for (const Case &k : cases) {
        vt::Canvas got = vt::make_canvas(120, 120), want = vt::make_canvas(120, 120);
        fill_star(got.get(), k.at.cx, k.at.cy, k.at.r, kInk);
        for (const auto &t : k.corners)
            velto_canvas_fill_triangle(want.get(), t[0], t[1], t[2], t[3], t[4], t[5], kInk);
        EXPECT_TRUE(vt::same_pixels(got.get(), want.get())) << "r = " << k.at.r;
        if (k.painted != 0) EXPECT_EQ(vt::touched(got.get()).size(), k.painted) << "r = " << k.at.r;
        EXPECT_EQ(velto_canvas_pixel_get(got.get(), k.at.cx, k.at.cy), vt::kPaper);  // the star itself stays unpainted
    }
}

TEST(FillStar, DegenerateRadiiFillOnlyTheCollapsedCorners) {
    // Every corner is the centre: the flat triangle covers that one pixel.
    EXPECT_EQ(draw(5, 5, [](velto_canvas *c) { fill_star(c, 2, 2, 0, kInk); }),
              "....."
              "....."
              "..#.."
              "....."
              ".....");
    // r = -1 moves the first outer point and the last next point one row down.
    EXPECT_EQ(draw(5, 5, [](velto_canvas *c) { fill_star(c, 2, 2, -1, kInk); }),
              "....."
              "....."
              "..#.."
              "..#.."
              ".....");
}

// Each pen call must reach its primitive with the arguments in the same order.
TEST(CanvasPen, ForwardsEveryCallToItsPrimitive) {
    const velto_color body = {1, 2, 3, 255}, detail = {4, 5, 6, 255}, cutout = {7, 8, 9, 255};
    struct Case {
        const char *what;
        std::function<void(CanvasPen &)> through_pen;
        std::function<void(velto_canvas *)> direct;
    };
    const Case cases[] = {
        {"fill_rect", [&](CanvasPen &p) { p.fill_rect(3, 5, 9, 4, p.color); },
         [&](velto_canvas *c) { velto_canvas_fill_rect(c, 3, 5, 9, 4, body); }},
        {"line", [&](CanvasPen &p) { p.line(1, 2, 17, 9, p.detail); },
         [&](velto_canvas *c) { velto_canvas_line(c, 1, 2, 17, 9, detail); }},
        {"circle", [&](CanvasPen &p) { p.circle(10, 9, 6, p.cutout); },
         [&](velto_canvas *c) { velto_canvas_circle(c, 10, 9, 6, cutout); }},
        {"fill_circle", [&](CanvasPen &p) { p.fill_circle(8, 11, 5, p.color); },
         [&](velto_canvas *c) { velto_canvas_fill_circle(c, 8, 11, 5, body); }},
        {"fill_triangle", [&](CanvasPen &p) { p.fill_triangle(2, 3, 18, 6, 7, 17, p.color); },
         [&](velto_canvas *c) { velto_canvas_fill_triangle(c, 2, 3, 18, 6, 7, 17, body); }},
        {"text", [&](CanvasPen &p) { p.text("?>", 3, 4, p.detail); },
         [&](velto_canvas *c) { velto_text_draw(c, "?>", 3, 4, detail); }},
        {"fill_rounded_rect", [&](CanvasPen &p) { p.fill_rounded_rect(2, 3, 15, 11, 3, p.color); },
         [&](velto_canvas *c) { fill_rounded_rect(c, 2, 3, 15, 11, 3, body); }},
        {"thick_line", [&](CanvasPen &p) { p.thick_line(2, 15, 16, 4, p.cutout); },
         [&](velto_canvas *c) { thick_line(c, 2, 15, 16, 4, cutout); }},
        {"fill_star", [&](CanvasPen &p) { p.fill_star(10, 10, 8, p.color); },
         [&](velto_canvas *c) { fill_star(c, 10, 10, 8, body); }},
    };
    for (const Case &k : cases) {
        vt::Canvas got = vt::make_canvas(20, 20), want = vt::make_canvas(20, 20);
        CanvasPen pen(got.get(), body, detail, cutout);
        k.through_pen(pen);
        k.direct(want.get());
        EXPECT_TRUE(vt::same_pixels(got.get(), want.get())) << k.what;
        EXPECT_FALSE(vt::touched(got.get()).empty()) << k.what;
    }
}

TEST(CanvasPen, CoordinatesBeyondTheIntRangeAreClippedNotWrapped) {
    vt::Canvas c = vt::make_canvas(8, 8);
    CanvasPen pen(c.get(), kInk, kInk, kInk);
    const velto::icons::Coord far = velto::icons::Coord{1} << 32;  // wrapped to 32 bits this would be 0
    pen.fill_rect(far, 0, 4, 4, kInk);
    pen.fill_rect(0, -far, 4, 4, kInk);
    pen.fill_circle(far + 2, 2, 3, kInk);
    pen.line(-far, 3, -far + 5, 3, kInk);
    pen.fill_triangle(far, 0, far + 3, 0, far, 3, kInk);
    pen.fill_rounded_rect(0, far, 5, 5, 2, kInk);
    pen.text("?", far, 0, kInk);
    EXPECT_TRUE(vt::touched(c.get()).empty());
}

}  // namespace
