// The filled triangle's walks (corners ordered by row, the general walk for
// corners on one line, the exact 128-bit one for far corners) against the
// plain rule in every order of the corners, on plain canvases, padded rows
// and views, and the short-run fill that writes every span.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <vector>

#include "raster/canvas.h"
#include "raster/reference/reference.h"
#include "support/differential.h"
#include "support/random.h"
#include "support/test_support.h"

namespace {

using Corners = std::array<int, 6>;  // x0 y0 x1 y1 x2 y2

// The six orders of the same three corners.
std::vector<Corners> orders(const Corners &p) {
    std::array<int, 3> idx = {0, 1, 2};
    std::vector<Corners> out;
    do {
        Corners q;
        for (int k = 0; k < 3; ++k) q[2 * k] = p[2 * idx[k]], q[2 * k + 1] = p[2 * idx[k] + 1];
        out.push_back(q);
    } while (std::next_permutation(idx.begin(), idx.end()));
    return out;
}

// Every order of the corners gives the plain rule's pixels for the first
// order.
::testing::AssertionResult same_in_every_order(vt::Twins &twins, vt::Random &g, const Corners &p) {
    for (const Corners &q : orders(p)) {
        twins.fill(g);
        const ::testing::AssertionResult r = twins.same(vt::on_target(
            vt::call_text("velto_canvas_fill_triangle", {q[0], q[1], q[2], q[3], q[4], q[5]}),
            [&](velto_canvas *c) { velto_canvas_fill_triangle(c, q[0], q[1], q[2], q[3], q[4], q[5], vt::kInk); },
            [&](velto_canvas *c) {
                velto::reference::fill_triangle(c, p[0], p[1], p[2], p[3], p[4], p[5], vt::kInk);
            }));
        if (!r) return r;
    }
    return ::testing::AssertionSuccess();
}

TEST(TrianglePaths, FillPixelsWritesExactlyItsRun) {
    const velto_color guard = {1, 2, 3, 4}, ink = {200, 100, 50, 255};
    for (std::size_t start = 0; start < 4; ++start)
        for (std::size_t n = 0; n <= 70; ++n) {
            std::vector<velto_color> buf(start + n + 40, guard);
            velto::fill_pixels(buf.data() + 20 + start, n, ink);
            for (std::size_t i = 0; i < buf.size(); ++i) {
                const bool inside = i >= 20 + start && i < 20 + start + n;
                ASSERT_TRUE(vt::operator_eq(buf[i], inside ? ink : guard))
                    << "n " << n << " start " << start << ": pixel " << i;
            }
        }
}

// Each case on a 24 x 18 canvas, in all six corner orders.
TEST(TrianglePaths, ShapesInEveryCornerOrder) {
    const Corners cases[] = {
        {5, 5, 5, 5, 5, 5},         // one point
        {5, 5, 6, 5, 5, 6},         // three pixels
        {5, 5, 6, 6, 5, 7},         // a sliver two columns wide
        {3, 3, 4, 4, 3, 4},         // tiny, flat bottom
        {2, 2, 20, 2, 9, 15},       // flat top
        {9, 1, 2, 14, 21, 14},      // flat bottom
        {1, 1, 22, 3, 4, 16},       // general, both parts
        {0, 0, 23, 8, 1, 17},       // long thin
        {2, 3, 11, 3, 20, 3},       // corners on one row
        {7, 1, 7, 9, 7, 16},        // on one column
        {1, 1, 7, 4, 19, 10},       // on one slanted line
        {3, 2, 3, 2, 15, 11},       // two corners the same
        {10, 4, 10, 4, 10, 4},      // all the same, elsewhere
        {0, 0, 1, 17, 2, 0},        // a tall sliver, one pixel wide below its top row
        {-9, 3, 10, -4, 12, 15},    // over the left and top sides
        {15, 2, 40, 9, 14, 16},     // over the right side
        {3, 10, 20, 12, 9, 40},     // over the bottom
        {-30, -20, 60, 8, -5, 50},  // over every side
        {-20, -5, 60, -1, 5, -9},   // wholly above
        {30, 1, 50, 9, 26, 17},     // wholly right
    };
    vt::Random g(0x7121);
    for (const vt::Layout &layout : vt::every_layout(24, 18)) {
        vt::Twins twins(layout);
        for (const Corners &p : cases) EXPECT_TRUE(same_in_every_order(twins, g, p));
    }
}

// Random small and clipped triangles, and degenerate ones, in every order.
TEST(TrianglePaths, RandomTrianglesInEveryOrder) {
    vt::Random g(0x7121A);
    vt::Twins twins(vt::plain_layout(31, 21));
    for (int i = 0; i < 1500; ++i) {
        Corners p;
        const int reach = i % 3 == 0 ? 3 : i % 3 == 1 ? 12 : 40;  // tiny boxes, small, clipped
        const int cx = g.coord(-10, 40), cy = g.coord(-10, 30);
        for (int k = 0; k < 3; ++k) p[2 * k] = cx + g.coord(-reach, reach), p[2 * k + 1] = cy + g.coord(-reach, reach);
        if (i % 10 == 7) p[3] = p[1];  // flat top or bottom
        if (i % 10 == 8) {             // on one line
            const int dx = g.coord(-6, 6), dy = g.coord(-6, 6), a = g.coord(-3, 3), b = g.coord(-3, 3);
            p[2] = p[0] + a * dx, p[3] = p[1] + a * dy, p[4] = p[0] + b * dx, p[5] = p[1] + b * dy;
        }
        ASSERT_TRUE(same_in_every_order(twins, g, p));
    }
}

// Rows followed by padding, and a view of a larger canvas: the padding and
// the pixels around the view keep theirs, and the canvas gets the rule's.
TEST(TrianglePaths, ViewsAndStridesWriteNoPixelPastARow) {
    constexpr int w = 19, h = 13;
    vt::Random g(0x7121B);
    vt::Twins padded(vt::padded_layout(w, h, 8)), view(vt::view_layout(w, h));
    for (int i = 0; i < 600; ++i) {
        Corners p;
        const int reach = i % 2 ? 8 : 30;
        const int cx = g.coord(-8, w + 8), cy = g.coord(-8, h + 8);
        for (int k = 0; k < 3; ++k) p[2 * k] = cx + g.coord(-reach, reach), p[2 * k + 1] = cy + g.coord(-reach, reach);
        for (vt::Twins *t : {&padded, &view}) {
            t->fill(g);
            ASSERT_TRUE(t->same(vt::call::fill_triangle(p[0], p[1], p[2], p[3], p[4], p[5], vt::kInk)));
        }
    }
}

// Corners on both sides of the +-2^29 bound between the 64-bit and the
// 128-bit walk, and at the ends of the int range.
TEST(TrianglePaths, FarCornersOnBothWalks) {
    constexpr int kBound = 1 << 29;
    vt::Random g(0x7121C);
    const int far[] = {kBound - 1,  kBound,  kBound + 1, -kBound - 1, -kBound,
                       -kBound + 1, INT_MAX, INT_MIN,    INT_MAX - 3, INT_MIN + 3};
    vt::Twins twins(vt::plain_layout(25, 17));
    for (int i = 0; i < 800; ++i) {
        Corners p;
        for (int &v : p) v = g.coord(-6, 30);
        // One or two coordinates far away; the others near the canvas.
        const int count = 1 + i % 2;
        for (int k = 0; k < count; ++k) p[static_cast<std::size_t>(g.in(0, 5))] = far[g.in(0, 9)];
        if (i % 5 == 4) p[1] = p[3];  // a flat edge reaching far
        ASSERT_TRUE(same_in_every_order(twins, g, p));
    }
}

}  // namespace
