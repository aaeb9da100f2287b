// The canvas pen: every step must set exactly the pixels of the public call
// with the same arguments, also where the pen cuts away what lies off the
// canvas or drops a call that cannot touch it. Then the shapes made of a
// pen's steps, pixel by pixel.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "raster/pen.h"
#include "support/test_support.h"

namespace {

using velto::CanvasPen;
using velto::Coord;
using vt::kInk;

constexpr int kW = 20, kH = 15;
constexpr Coord kFar = Coord{1} << 40;

// The pen's pixels and the primitive's pixels, each on a new canvas.
bool same(const std::function<void(CanvasPen &)> &through_pen, const std::function<void(velto_canvas *)> &direct) {
    vt::Canvas a = vt::make_canvas(kW, kH), b = vt::make_canvas(kW, kH);
    CanvasPen pen(a.get());
    through_pen(pen);
    direct(b.get());
    return vt::same_pixels(a.get(), b.get());
}

// A small deterministic sequence for sampled arguments.
struct Lcg {
    uint32_t s = 12345;
    int next(int lo, int hi) {
        s = s * 1103515245u + 12345u;
        return lo + static_cast<int>((s >> 8) % static_cast<uint32_t>(hi - lo + 1));
    }
};

TEST(CanvasPen, RectanglesMatchThePrimitivesAroundTheCanvas) {
    for (int x = -4; x <= kW + 2; ++x)
        for (int y = -4; y <= kH + 2; y += 3)
            for (int w : {-1, 0, 1, 2, 5, 40})
                for (int h : {-2, 0, 1, 3, 30}) {
                    SCOPED_TRACE(testing::Message() << x << ", " << y << ", " << w << ", " << h);
                    ASSERT_TRUE(same([&](CanvasPen &p) { p.rect(x, y, w, h, kInk); },
                                     [&](velto_canvas *c) { velto_canvas_rect(c, x, y, w, h, kInk); }));
                    ASSERT_TRUE(same([&](CanvasPen &p) { p.fill_rect(x, y, w, h, kInk); },
                                     [&](velto_canvas *c) { velto_canvas_fill_rect(c, x, y, w, h, kInk); }));
                }
}

TEST(CanvasPen, LinesAndTrianglesMatchThePrimitives) {
    Lcg r;
    for (int i = 0; i < 4000; ++i) {
        const int x0 = r.next(-12, 32), y0 = r.next(-12, 27), x1 = r.next(-12, 32), y1 = r.next(-12, 27);
        const int x2 = r.next(-12, 32), y2 = r.next(-12, 27);
        SCOPED_TRACE(testing::Message() << x0 << ", " << y0 << ", " << x1 << ", " << y1 << ", " << x2 << ", " << y2);
        ASSERT_TRUE(same([&](CanvasPen &p) { p.line(x0, y0, x1, y1, kInk); },
                         [&](velto_canvas *c) { velto_canvas_line(c, x0, y0, x1, y1, kInk); }));
        ASSERT_TRUE(same([&](CanvasPen &p) { p.line(x0, y0, x1, y0, kInk); },
                         [&](velto_canvas *c) { velto_canvas_line(c, x0, y0, x1, y0, kInk); }));
        ASSERT_TRUE(same([&](CanvasPen &p) { p.line(x0, y0, x0, y1, kInk); },
                         [&](velto_canvas *c) { velto_canvas_line(c, x0, y0, x0, y1, kInk); }));
        ASSERT_TRUE(same([&](CanvasPen &p) { p.fill_triangle(x0, y0, x1, y1, x2, y2, kInk); },
                         [&](velto_canvas *c) { velto_canvas_fill_triangle(c, x0, y0, x1, y1, x2, y2, kInk); }));
    }
}

// Near the ring's edge cases: a canvas just inside or just outside a
// circle, or crossed by it.
TEST(CanvasPen, CirclesMatchThePrimitivesWhereverTheCanvasLies) {
    for (int r : {-1, 0, 1, 2, 3, 4, 7, 12, 25, 40, 61}) {
        for (int cx = -70; cx <= 90; cx += 3)
            for (int cy = -70; cy <= 85; cy += 4) {
                SCOPED_TRACE(testing::Message() << cx << ", " << cy << ", " << r);
                ASSERT_TRUE(same([&](CanvasPen &p) { p.circle(cx, cy, r, kInk); },
                                 [&](velto_canvas *c) { velto_canvas_circle(c, cx, cy, r, kInk); }));
                ASSERT_TRUE(same([&](CanvasPen &p) { p.fill_circle(cx, cy, r, kInk); },
                                 [&](velto_canvas *c) { velto_canvas_fill_circle(c, cx, cy, r, kInk); }));
            }
    }
}

TEST(CanvasPen, TextMatchesThePrimitiveAlsoWhenCellsStartLeftOfTheCanvas) {
    for (const char *text : {"", "AB", "A\nB\nCDEFGH", "\n\n\nxyz", "\x01\xff W"})
        for (int x = -50; x <= kW + 1; ++x)
            for (int y = -9; y <= kH + 1; ++y) {
                SCOPED_TRACE(testing::Message() << text << " at " << x << ", " << y);
                ASSERT_TRUE(same([&](CanvasPen &p) { p.text(text, x, y, kInk); },
                                 [&](velto_canvas *c) { velto_text_draw(c, text, x, y, kInk); }));
            }
}

TEST(CanvasPen, StepsFarOffTheCanvasGiveTheirVisiblePart) {
    struct Case {
        const char *name;
        std::function<void(CanvasPen &)> far;
        std::function<void(velto_canvas *)> near;
    } cases[] = {
        {"rect across the width", [](CanvasPen &p) { p.rect(-kFar, 2, 2 * kFar, 3, kInk); },
         [](velto_canvas *c) { velto_canvas_rect(c, -1, 2, kW + 2, 3, kInk); }},
        {"rect across the height", [](CanvasPen &p) { p.rect(3, -kFar, 4, 2 * kFar, kInk); },
         [](velto_canvas *c) { velto_canvas_rect(c, 3, -1, 4, kH + 2, kInk); }},
        {"rect with its right side far away", [](CanvasPen &p) { p.rect(5, 5, kFar, 4, kInk); },
         [](velto_canvas *c) { velto_canvas_rect(c, 5, 5, kW, 4, kInk); }},
        {"fill_rect over everything", [](CanvasPen &p) { p.fill_rect(-kFar, -kFar, 2 * kFar, 2 * kFar, kInk); },
         [](velto_canvas *c) { velto_canvas_fill_rect(c, 0, 0, kW, kH, kInk); }},
        {"level line", [](CanvasPen &p) { p.line(kFar, 3, -kFar, 3, kInk); },
         [](velto_canvas *c) { velto_canvas_line(c, 0, 3, kW - 1, 3, kInk); }},
        {"upright line", [](CanvasPen &p) { p.line(4, kFar, 4, -kFar, kInk); },
         [](velto_canvas *c) { velto_canvas_line(c, 4, 0, 4, kH - 1, kInk); }},
        {"text starting far to the left", [](CanvasPen &p) { p.text("ABC", -kFar, 3, kInk); }, [](velto_canvas *) {}},
        {"canvas inside a huge ring", [](CanvasPen &p) { p.circle(10, 7, Coord{1} << 30, kInk); },
         [](velto_canvas *) {}},
        {"huge disc over the canvas", [](CanvasPen &p) { p.fill_circle(10, 7, Coord{1} << 30, kInk); },
         [](velto_canvas *c) { velto_canvas_fill_rect(c, 0, 0, kW, kH, kInk); }},
        {"circle far away", [](CanvasPen &p) { p.circle(kFar, kFar, 5, kInk); }, [](velto_canvas *) {}},
        {"triangle far away", [](CanvasPen &p) { p.fill_triangle(kFar, 0, kFar + 5, 5, kFar, 5, kInk); },
         [](velto_canvas *) {}},
        {"slanted line far away", [](CanvasPen &p) { p.line(-kFar, 0, -kFar + 5, 5, kInk); }, [](velto_canvas *) {}},
        {"icon far away", [](CanvasPen &p) { p.icon("heart", kFar, 0, 16, kInk); }, [](velto_canvas *) {}},
        {"icon of size 0", [](CanvasPen &p) { p.icon("heart", 0, 0, 0, kInk); }, [](velto_canvas *) {}},
        // 2^32 wrapped to 32 bits would be 0, on the canvas.
        {"rect at 2^32", [](CanvasPen &p) { p.fill_rect(Coord{1} << 32, 0, 4, 4, kInk); }, [](velto_canvas *) {}},
        {"rounded rect at -2^32",
         [](CanvasPen &p) { velto::fill_rounded_rect(p, 0, -(Coord{1} << 32), 5, 5, 2, kInk); },
         [](velto_canvas *) {}},
        {"text at 2^32", [](CanvasPen &p) { p.text("?", Coord{1} << 32, 0, kInk); }, [](velto_canvas *) {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(same(c.far, c.near));
    }
}

// ---- shapes made of a pen's steps ----

// Paints through a canvas pen on a new w x h canvas and returns its map.
std::string with_pen(int w, int h, const std::function<void(velto::Pen &)> &paint) {
    return vt::draw(w, h, [&](velto_canvas *c) {
        CanvasPen pen(c);
        paint(pen);
    });
}

TEST(FillRoundedRect, EmptyBoxDrawsNothing) {
    const std::string empty(100, '.');
    for (const auto &box : {std::pair{0, 5}, std::pair{-3, 5}, std::pair{5, 0}})
        EXPECT_EQ(with_pen(10, 10, [&](velto::Pen &p) { fill_rounded_rect(p, 1, 1, box.first, box.second, 2, kInk); }),
                  empty);
}

TEST(FillRoundedRect, RadiusZeroFillsTheWholeBox) {
    EXPECT_EQ(with_pen(12, 10, [](velto::Pen &p) { fill_rounded_rect(p, 1, 1, 10, 8, 0, kInk); }),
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

TEST(FillRoundedRect, RadiusIsLimitedByHalfTheSides) {
    // The corners are the 13-pixel diamonds of radius 2, half the height; a
    // negative radius counts as larger than both halves.
    const std::string radius_two =
        ".######."
        "########"
        "########"
        ".######.";
    for (const Coord radius : {10, -1, 2})
        EXPECT_EQ(with_pen(8, 4, [&](velto::Pen &p) { fill_rounded_rect(p, 0, 0, 8, 4, radius, kInk); }), radius_two)
            << "radius " << radius;
}

TEST(FillRoundedRect, IsTheTwoBandsAndFourCornerDiscs) {
    // rr = 3 = half the height: the second band has height 0, the discs carry the ends.
    vt::Canvas got = vt::make_canvas(12, 9), want = vt::make_canvas(12, 9);
    CanvasPen pen(got.get());
    fill_rounded_rect(pen, 0, 0, 10, 6, 3, kInk);
    velto_canvas_fill_rect(want.get(), 3, 0, 4, 6, kInk);
    velto_canvas_fill_circle(want.get(), 3, 3, 3, kInk);
    velto_canvas_fill_circle(want.get(), 6, 3, 3, kInk);
    velto_canvas_fill_circle(want.get(), 3, 2, 3, kInk);
    velto_canvas_fill_circle(want.get(), 6, 2, 3, kInk);
    EXPECT_TRUE(vt::same_pixels(got.get(), want.get()));
}

TEST(ThickLine, SecondLineIsOneRowLowerWhateverTheDirection) {
    EXPECT_EQ(with_pen(6, 3, [](velto::Pen &p) { thick_line(p, 0, 0, 4, 0, kInk); }),
              "#####."
              "#####."
              "......");
    // A vertical segment stays one column wide and grows by one pixel at its lower end.
    EXPECT_EQ(with_pen(4, 6, [](velto::Pen &p) { thick_line(p, 2, 0, 2, 3, kInk); }),
              "..#."
              "..#."
              "..#."
              "..#."
              "..#."
              "....");
    EXPECT_EQ(with_pen(4, 5, [](velto::Pen &p) { thick_line(p, 3, 3, 0, 0, kInk); }),
              "#..."
              "##.."
              ".##."
              "..##"
              "...#");
}

TEST(FillStarNotches, AreTheFiveTrianglesAroundTheCentre) {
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
        CanvasPen pen(got.get());
        fill_star_notches(pen, k.at.cx, k.at.cy, k.at.r, kInk);
        for (const auto &t : k.corners)
            velto_canvas_fill_triangle(want.get(), t[0], t[1], t[2], t[3], t[4], t[5], kInk);
        EXPECT_TRUE(vt::same_pixels(got.get(), want.get())) << "r = " << k.at.r;
        if (k.painted != 0) EXPECT_EQ(vt::touched(got.get()).size(), k.painted) << "r = " << k.at.r;
        EXPECT_EQ(velto_canvas_pixel_get(got.get(), k.at.cx, k.at.cy), vt::kPaper);  // the star itself stays unpainted
    }
}

TEST(FillStarNotches, DegenerateRadiiFillOnlyTheCollapsedCorners) {
    // Every corner is the centre: the flat triangle covers that one pixel.
    EXPECT_EQ(with_pen(5, 5, [](velto::Pen &p) { fill_star_notches(p, 2, 2, 0, kInk); }),
              "....."
              "....."
              "..#.."
              "....."
              ".....");
    // r = -1 moves the first outer point and the last next point one row down.
    EXPECT_EQ(with_pen(5, 5, [](velto::Pen &p) { fill_star_notches(p, 2, 2, -1, kInk); }),
              "....."
              "....."
              "..#.."
              "..#.."
              ".....");
}

}  // namespace
