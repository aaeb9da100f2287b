// The canvas pen: every step must set exactly the pixels of the primitive
// called with the same arguments, also where the pen cuts away what lies
// off the canvas or drops a call that cannot touch it.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>

#include "widgets/recording_pen.h"

namespace {

using velto::widgets::CanvasPen;
using velto::widgets::Coord;
using vt::kInk;

// Draws each step twice, through a CanvasPen on one fresh canvas and by a direct call on another,
// and compares all pixels. The canvas is small, so sweeps and sampled arguments put shapes inside
// it, across each edge and wholly beyond it at little cost. The last test uses coordinates too
// large for the direct calls and compares with a nearby shape that has the same visible part.
constexpr int kW = 20, kH = 15;
// Far beyond a 32-bit int, while twice this value, used below as a width, still fits a 64-bit
// Coord.
constexpr Coord kFar = Coord{1} << 40;

// The pen's pixels and the primitive's pixels, each on a new canvas.
bool same(const std::function<void(CanvasPen &)> &through_pen, const std::function<void(velto_canvas *)> &direct) {
    // Both canvases are new on every call, so pixels left by an earlier step cannot hide one that
    // is missing now.
    vt::Canvas a = vt::make_canvas(kW, kH), b = vt::make_canvas(kW, kH);
    CanvasPen pen(a.get());
    through_pen(pen);
    direct(b.get());
    return vt::same_pixels(a.get(), b.get());
}

// A small deterministic sequence for sampled arguments.
struct Lcg {
    // The fixed start makes every run sample the same arguments, so a failure comes back on the
    // next run.
    uint32_t s = 12345;
    int next(int lo, int hi) {
        s = s * 1103515245u + 12345u;
        // Both ends can occur: next(-12, 32) takes the remainder by 45 and adds it to -12. The
        // shift drops the low bits, which repeat after short periods. hi must not be below lo, or
        // the divisor could be 0.
        return lo + static_cast<int>((s >> 8) % static_cast<uint32_t>(hi - lo + 1));
    }
};

TEST(WidgetPen, RectanglesMatchThePrimitivesAroundTheCanvas) {
    // The sizes cover negative and zero extents, outlines of one or two pixels with no interior,
    // and rectangles that reach past both sides: 40 wide from -4 ends at 35 on a canvas 20 wide.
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

TEST(WidgetPen, LinesAndTrianglesMatchThePrimitives) {
    Lcg r;
    for (int i = 0; i < 4000; ++i) {
        // Declarators are evaluated from left to right, so the order of the draws is fixed; as
        // arguments of one call their order would be unspecified.
        const int x0 = r.next(-12, 32), y0 = r.next(-12, 27), x1 = r.next(-12, 32), y1 = r.next(-12, 27);
        const int x2 = r.next(-12, 32), y2 = r.next(-12, 27);
        SCOPED_TRACE(testing::Message() << x0 << ", " << y0 << ", " << x1 << ", " << y1 << ", " << x2 << ", " << y2);
        ASSERT_TRUE(same([&](CanvasPen &p) { p.line(x0, y0, x1, y1, kInk); },
                         [&](velto_canvas *c) { velto_canvas_line(c, x0, y0, x1, y1, kInk); }));
        // Two sampled ends share a row only about once in 40 draws, so level lines get a call of
        // their own, and upright ones below likewise.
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
TEST(WidgetPen, CirclesMatchThePrimitivesWhereverTheCanvasLies) {
    // Radius 61 around x = -70 ends at -9, still off the canvas, so even the largest circle is
    // tried from outside to across. The canvas diagonal is 25, so from 25 up a circle around a
    // point on the canvas can enclose it all: around (11, 6) the farthest pixel is under 14 away,
    // the ring shows nothing and the disc fills everything.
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

TEST(WidgetPen, TextMatchesThePrimitiveAlsoWhenCellsStartLeftOfTheCanvas) {
    // Lines of unequal length let the short ones lie off the left edge while the long one still
    // shows. Leading newlines put the letters below y, so they can be visible when y is above the
    // canvas. The last text has bytes outside printable ASCII.
    for (const char *text : {"", "AB", "A\nB\nCDEFGH", "\n\n\nxyz", "\x01\xff W"})
        for (int x = -50; x <= kW + 1; ++x)
            for (int y = -9; y <= kH + 1; ++y) {
                SCOPED_TRACE(testing::Message() << text << " at " << x << ", " << y);
                ASSERT_TRUE(same([&](CanvasPen &p) { p.text(text, x, y, kInk); },
                                 [&](velto_canvas *c) { velto_text_draw(c, text, x, y, kInk); }));
            }
}

TEST(WidgetPen, StepsFarOffTheCanvasGiveTheirVisiblePart) {
    // far goes to the pen and near is a call in ordinary range that shows the same pixels; an
    // empty near means nothing may be drawn. In the first case near runs from -1 with width 22, so
    // its upright sides fall on columns -1 and 20, just off the canvas, as the far ones are.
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
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Uses EXPECT where the sweeps use ASSERT, so one failing case does not keep the rest of
        // the table from running.
        EXPECT_TRUE(same(c.far, c.near));
    }
}

}  // namespace
