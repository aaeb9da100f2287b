/*
 * Pins down the exact pixels of the line, rectangle, circle and triangle calls on small canvases.
 * Most checks pass a drawing callback to draw and compare the result with a picture: the adjacent
 * literals join into one string, row after row from the top, '#' for ink and '.' for an untouched
 * pixel. Where a picture would be unwieldy, a test makes its own canvas and reads single pixels or
 * counts the touched ones. Coordinates near the int limits check that clipping survives sums and
 * differences that do not fit 32 bits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "support/test_support.h"

namespace {

using vt::draw;
using vt::kInk;

// Both end points belong to a line, so one with equal ends is a single pixel.
TEST(Line, PixelsOfSampleLines) {
    EXPECT_EQ(draw(5, 5, [](velto_canvas *c) { velto_canvas_line(c, 3, 3, 3, 3, kInk); }),
              "....."
              "....."
              "....."
              "...#."
              ".....");
    // Clipped: only the part on the canvas shows.
    EXPECT_EQ(draw(8, 6, [](velto_canvas *c) { velto_canvas_line(c, -10, 5, 10, 5, kInk); }),
              "........"
              "........"
              "........"
              "........"
              "........"
              "########");
    // The pixels depend on the direction of a line.
    EXPECT_EQ(draw(3, 2, [](velto_canvas *c) { velto_canvas_line(c, 0, 0, 2, 1, kInk); }),
              "##."
              "..#");
    // The middle column lies exactly halfway between the rows. The tie stays on the row the line
    // started from, so (1, 0) is set going right and (1, 1) going left; swapping the end points to
    // simplify the drawing would break one of the two pictures.
    EXPECT_EQ(draw(3, 2, [](velto_canvas *c) { velto_canvas_line(c, 2, 1, 0, 0, kInk); }),
              "#.."
              ".##");
    // A steep line steps in y every pixel and in x every other one.
    EXPECT_EQ(draw(3, 5, [](velto_canvas *c) { velto_canvas_line(c, 0, 0, 2, 4, kInk); }),
              "#.."
              "#.."
              ".#."
              ".#."
              "..#");
}

// The ends are 2^32 - 1 apart, which an int cannot hold, and walking each point would take about
// four billion steps to set a handful of pixels.
TEST(Line, ExtremeAxisParallelLinesAreClippedWithoutOverflow) {
    EXPECT_EQ(draw(4, 3, [](velto_canvas *c) { velto_canvas_line(c, INT_MIN, 1, INT_MAX, 1, kInk); }),
              "...."
              "####"
              "....");
    // Runs from the larger y to the smaller, so the clipping has to work for descending
    // coordinates as well.
    EXPECT_EQ(draw(4, 3, [](velto_canvas *c) { velto_canvas_line(c, 2, INT_MAX, 2, INT_MIN, kInk); }),
              "..#."
              "..#."
              "..#.");
}

TEST(Rect, OutlineIsTheBorderOfTheBox) {
    // The size counts pixels: x = 2 with width 4 covers columns 2 to 5, and y = 2 with height 3
    // covers rows 2 to 4. The inside stays untouched.
    EXPECT_EQ(draw(7, 6, [](velto_canvas *c) { velto_canvas_rect(c, 2, 2, 4, 3, kInk); }),
              "......."
              "......."
              "..####."
              "..#..#."
              "..####."
              ".......");
    // At width 1 the left and right sides fall on the same column.
    EXPECT_EQ(draw(3, 3, [](velto_canvas *c) { velto_canvas_rect(c, 1, 0, 1, 3, kInk); }),
              ".#."
              ".#."
              ".#.");
    EXPECT_EQ(draw(3, 3, [](velto_canvas *c) { velto_canvas_rect(c, 1, 1, 1, 1, kInk); }),
              "..."
              ".#."
              "...");
}

TEST(Rect, EmptyOrFarAwayBoxesDrawNothing) {
    const std::string empty(16, '.');
    struct Case { int x, y, w, h; };
    // An empty size comes first, as zero, negative and INT_MIN, where w - 1 would overflow. Then
    // come a corner at INT_MAX whose far end passes the int range, a box that ends far left of the
    // canvas, and one that starts at column 4, just past the last column.
    for (const Case &k : {Case{0, 0, 0, 3}, Case{0, 0, 3, -1}, Case{0, 0, INT_MIN, 2}, Case{INT_MAX, INT_MAX, INT_MAX, INT_MAX},
                          Case{INT_MIN, INT_MIN, 5, 5}, Case{4, 0, 2, 2}}) {
        EXPECT_EQ(draw(4, 4, [&](velto_canvas *c) { velto_canvas_rect(c, k.x, k.y, k.w, k.h, kInk); }), empty)
            << "outline " << k.x << "," << k.y << " " << k.w << "x" << k.h;
        EXPECT_EQ(draw(4, 4, [&](velto_canvas *c) { velto_canvas_fill_rect(c, k.x, k.y, k.w, k.h, kInk); }), empty)
            << "fill " << k.x << "," << k.y << " " << k.w << "x" << k.h;
    }
}

TEST(FillRect, CoversTheClippedBox) {
    // The far end is exclusive: -2 + 4 = 2, so only columns and rows 0 and 1 remain.
    EXPECT_EQ(draw(4, 4, [](velto_canvas *c) { velto_canvas_fill_rect(c, -2, -2, 4, 4, kInk); }),
              "##.."
              "##.."
              "...."
              "....");
    EXPECT_EQ(draw(4, 3, [](velto_canvas *c) { velto_canvas_fill_rect(c, 1, 1, 2, 1, kInk); }),
              "...."
              ".##."
              "....");
    // Ends past INT_MAX: the box still covers everything from its corner on.
    EXPECT_EQ(draw(4, 3, [](velto_canvas *c) { velto_canvas_fill_rect(c, 2, 1, INT_MAX, INT_MAX, kInk); }),
              "...."
              "..##"
              "..##");
    // INT_MIN + 1 + INT_MAX is exactly 0, the exclusive end. The rows do reach the canvas, so the
    // columns alone keep it empty, and an end that is one too large would fill column 0.
    EXPECT_EQ(draw(3, 2, [](velto_canvas *c) { velto_canvas_fill_rect(c, INT_MIN + 1, -5, INT_MAX, INT_MAX, kInk); }),
              "..."
              "...");  // the box ends at column -1
    // A box across the whole canvas and beyond, given in the widest terms.
    EXPECT_EQ(draw(3, 2, [](velto_canvas *c) { velto_canvas_fill_rect(c, -100, -100, INT_MAX, INT_MAX, kInk); }),
              "###"
              "###");
}

TEST(Circle, OutlinePixels) {
    // A negative radius draws nothing, while radius 0 still sets the centre.
    EXPECT_EQ(draw(3, 3, [](velto_canvas *c) { velto_canvas_circle(c, 1, 1, -1, kInk); }), ".........");
    EXPECT_EQ(draw(3, 3, [](velto_canvas *c) { velto_canvas_circle(c, 1, 1, 0, kInk); }),
              "..."
              ".#."
              "...");
    EXPECT_EQ(draw(3, 3, [](velto_canvas *c) { velto_canvas_circle(c, 1, 1, 1, kInk); }),
              ".#."
              "#.#"
              ".#.");
    EXPECT_EQ(draw(5, 5, [](velto_canvas *c) { velto_canvas_circle(c, 2, 2, 2, kInk); }),
              ".###."
              "#...#"
              "#...#"
              "#...#"
              ".###.");
    // Indexed by radius. Mirrored points that coincide count once: for r = 2, four axis points and
    // eight others make 12. Centre 6 on a 13 x 13 canvas leaves room for r = 5, so no pixel is
    // clipped.
    const size_t counts[] = {1, 4, 12, 16, 20, 24};
    for (int r = 0; r <= 5; ++r) {
        vt::Canvas c = vt::make_canvas(13, 13);
        velto_canvas_circle(c.get(), 6, 6, r, kInk);
        EXPECT_EQ(vt::touched(c.get()).size(), counts[r]) << "r = " << r;
    }
}

// Each row reaches floor(sqrt(r * r - dy * dy)) columns to either side of the centre. For r = 2
// that is 2, 1 and 0 for dy = 0, 1 and 2, so the top row is one pixel, whereas the outline of the
// same radius has three there. The disc is therefore not the filled outline.
TEST(FillCircle, DiscIsBuiltFromRowHalfWidths) {
    EXPECT_EQ(draw(3, 3, [](velto_canvas *c) { velto_canvas_fill_circle(c, 1, 1, 1, kInk); }),
              ".#."
              "###"
              ".#.");
    EXPECT_EQ(draw(11, 11, [](velto_canvas *c) { velto_canvas_fill_circle(c, 5, 5, 2, kInk); }),
              "..........."
              "..........."
              "..........."
              ".....#....."
              "....###...."
              "...#####..."
              "....###...."
              ".....#....."
              "..........."
              "..........."
              "...........");
    EXPECT_EQ(draw(7, 7, [](velto_canvas *c) { velto_canvas_fill_circle(c, 3, 3, 3, kInk); }),
              "...#..."
              ".#####."
              ".#####."
              "#######"
              ".#####."
              ".#####."
              "...#...");
    // Sums of the row widths, indexed by radius: for r = 3 they are 1 + 5 + 5 + 7 + 5 + 5 + 1 =
    // 29.
    const size_t counts[] = {1, 5, 13, 29};
    for (int r = 0; r <= 3; ++r) {
        vt::Canvas c = vt::make_canvas(9, 9);
        velto_canvas_fill_circle(c.get(), 4, 4, r, kInk);
        EXPECT_EQ(vt::touched(c.get()).size(), counts[r]) << "r = " << r;
    }
    EXPECT_EQ(draw(2, 2, [](velto_canvas *c) { velto_canvas_fill_circle(c, 0, 0, -1, kInk); }), "....");
}

TEST(FillCircle, HugeRadiusCoversTheCanvasWithoutOverflow) {
    // (r + dy) * (r - dy) leaves 32 bits here; every visible row is full.
    EXPECT_EQ(draw(4, 3, [](velto_canvas *c) { velto_canvas_fill_circle(c, 1, 1, INT_MAX, kInk); }),
              "####"
              "####"
              "####");
    // The rightmost column and the lowest row of this disc are both INT_MIN + INT_MAX = -1, so it
    // stops one pixel short of the canvas.
    EXPECT_EQ(draw(4, 3, [](velto_canvas *c) { velto_canvas_fill_circle(c, INT_MIN, INT_MIN, INT_MAX, kInk); }),
              "...."
              "...."
              "....");
}

TEST(Circle, HugeRadiusNearItsRightmostPoint) {
    // The canvas sees the ring's far right end: x offsets up to r are within
    // the canvas's reach, beyond where the octant ends.
    vt::Canvas c = vt::make_canvas(20, 11);
    // The centre is at 10 - INT_MAX, so the ring's rightmost column is exactly 10. Over the five
    // rows above and below the centre the curve bends by far less than a pixel, so it shows as a
    // straight vertical bar.
    velto_canvas_circle(c.get(), -(INT_MAX - 10), 5, INT_MAX, kInk);
    EXPECT_EQ(velto_canvas_pixel_get(c.get(), 10, 5), kInk);
    EXPECT_EQ(velto_canvas_pixel_get(c.get(), 11, 5), vt::kPaper);
    EXPECT_EQ(vt::touched(c.get()).size(), 11u);  // one pixel per row, column 10
}

TEST(FillTriangle, RowsOfOneTriangleInEveryCornerOrder) {
    // The slanted edge meets row 2 at x = 5.8 and row 3 at 4.6; only columns at or left of it are
    // set, so these rows end at 5 and 4.
    const std::string expect =
        "........"
        ".#######"
        ".#####.."
        ".####..."
        ".###...."
        ".##....."
        ".#......"
        "........";
    // Must start in ascending order: next_permutation returns false after the last ordering, so
    // from any other start the loop would skip some. The count of 6 below checks this.
    std::pair<int, int> p[3] = {{1, 1}, {1, 6}, {7, 1}};
    int orders = 0;
    do {
        EXPECT_EQ(draw(8, 8, [&](velto_canvas *c) {
                      velto_canvas_fill_triangle(c, p[0].first, p[0].second, p[1].first, p[1].second, p[2].first,
                                                 p[2].second, kInk);
                  }),
                  expect);
        ++orders;
    } while (std::next_permutation(p, p + 3));
    EXPECT_EQ(orders, 6);
}

TEST(FillTriangle, ClampsRowsAndHandlesDegenerateCorners) {
    // All corners above the canvas.
    EXPECT_EQ(draw(4, 4, [](velto_canvas *c) { velto_canvas_fill_triangle(c, 0, -5, 3, -1, 1, -9, kInk); }),
              std::string(16, '.'));
    // A corner far below: filled down to the last row only.
    {
        vt::Canvas c = vt::make_canvas(10, 50);
        velto_canvas_fill_triangle(c.get(), 0, 0, 9, 0, 5, 1000, kInk);
        // On row 49 the edges are at about x = 0.2 and 8.8, so column 5 is well inside; finding it
        // set shows that filling reached the last row.
        EXPECT_EQ(velto_canvas_pixel_get(c.get(), 5, 49), kInk);
        EXPECT_EQ(vt::touched(c.get()).back().second, 49);
    }
    // Flat on one row: only the columns from the leftmost to the rightmost corner.
    EXPECT_EQ(draw(8, 3, [](velto_canvas *c) { velto_canvas_fill_triangle(c, 5, 1, 2, 1, 3, 1, kInk); }),
              "........"
              "..####.."
              "........");
    // The corners run from -9 to INT_MAX, so the flat row has to be clipped on both sides.
    EXPECT_EQ(draw(4, 2, [](velto_canvas *c) { velto_canvas_fill_triangle(c, -9, 0, INT_MAX, 0, 0, 0, kInk); }),
              "####"
              "....");
    // Collinear on a slant: only the pixels exactly on the line.
    EXPECT_EQ(draw(5, 5, [](velto_canvas *c) { velto_canvas_fill_triangle(c, 0, 0, 4, 2, 2, 1, kInk); }),
              "#...."
              "..#.."
              "....#"
              "....."
              ".....");
    // One point.
    EXPECT_EQ(draw(3, 3, [](velto_canvas *c) { velto_canvas_fill_triangle(c, 1, 1, 1, 1, 1, 1, kInk); }),
              "..."
              ".#."
              "...");
}

TEST(FillTriangle, CornersAtTheIntLimitsAreExact) {
    // Edge values of these corners need more than 64 bits. The canvas lies
    // well inside the triangle, so every pixel is set.
    EXPECT_EQ(draw(4, 3, [](velto_canvas *c) {
                  velto_canvas_fill_triangle(c, INT_MIN, INT_MIN, INT_MAX, INT_MIN, 0, INT_MAX, kInk);
              }),
              "####"
              "####"
              "####");
    // And a thin sliver whose edge passes between pixels: x <= y / 2 + 1.
    EXPECT_EQ(draw(4, 4, [](velto_canvas *c) {
                  // The left edge is at x = y / 2 plus a tiny excess. On row 2 that is
                  // 1.000000001, which shuts out column 1, while the right edge at exactly 2 lets
                  // column 2 in. Rounding the edge to single precision would lose the difference.
                  velto_canvas_fill_triangle(c, 0, 0, 1, 0, 1 + 1000000000, 2000000000, kInk);
              }),
              "##.."
              ".#.."
              "..#."
              "..#.");
}

TEST(Shapes, TransparentColourIsStoredNotBlended) {
    // Alpha is 0 but the other channels are not, so the comparison at the end holds only if all
    // four are stored as given. Blending by alpha would leave the background visible instead.
    const velto_color clear = {9, 8, 7, 0};
    vt::Canvas c = vt::make_canvas(6, 6);
    velto_canvas_line(c.get(), 0, 0, 5, 5, clear);
    velto_canvas_rect(c.get(), 0, 0, 6, 6, clear);
    velto_canvas_fill_rect(c.get(), 2, 2, 1, 1, clear);
    velto_canvas_circle(c.get(), 3, 3, 1, clear);
    velto_canvas_fill_circle(c.get(), 3, 3, 1, clear);
    velto_canvas_fill_triangle(c.get(), 1, 4, 4, 4, 1, 1, clear);
    // (0, 0) and (5, 5) lie on the line and the outline, (2, 2) on the line, the 1 x 1 box and the
    // triangle, (3, 4) on both circles and the triangle, and (1, 3) on the triangle's left edge.
    for (auto [x, y] : {std::pair{0, 0}, {5, 5}, {2, 2}, {3, 4}, {1, 3}}) EXPECT_EQ(velto_canvas_pixel_get(c.get(), x, y), clear);
}

// There is nothing to compare: the test passes if each call returns without touching the null
// canvas. The other arguments describe shapes that would draw, so an early exit for empty input
// cannot hide the null case.
TEST(Shapes, NullCanvasIsIgnored) {
    velto_canvas_line(nullptr, 0, 0, 1, 1, kInk);
    velto_canvas_rect(nullptr, 0, 0, 1, 1, kInk);
    velto_canvas_fill_rect(nullptr, 0, 0, 1, 1, kInk);
    velto_canvas_circle(nullptr, 0, 0, 1, kInk);
    velto_canvas_fill_circle(nullptr, 0, 0, 1, kInk);
    velto_canvas_fill_triangle(nullptr, 0, 0, 1, 1, 0, 1, kInk);
}

}  // namespace
