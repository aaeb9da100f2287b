// The filled triangle's walks (corners ordered by row, the general walk for
// corners on one line, the exact 128-bit one for far corners) against the
// every-column reference, and the short-run fill that writes every span.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "raster/canvas.h"
#include "raster/reference.h"
#include "support/test_support.h"

namespace {

using Corners = std::array<int, 6>;  // x0 y0 x1 y1 x2 y2

std::string text(const Corners &p) {
    std::string s;
    for (int v : p) s += std::to_string(v) + " ";
    return s;
}

// The first pixel where two equal-sized canvases differ, or "" if none.
std::string first_difference(const velto_canvas *a, const velto_canvas *b) {
    for (int y = 0; y < velto_canvas_height(a); ++y)
        for (int x = 0; x < velto_canvas_width(a); ++x)
            if (!vt::operator_eq(velto_canvas_pixel_get(a, x, y), velto_canvas_pixel_get(b, x, y)))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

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

// Every order of the corners gives the reference's pixels on a w x h canvas.
void expect_reference_in_every_order(int w, int h, const Corners &p) {
    vt::Canvas want = vt::make_canvas(w, h);
    ref::fill_triangle(want.get(), p[0], p[1], p[2], p[3], p[4], p[5], vt::kInk);
    for (const Corners &q : orders(p)) {
        vt::Canvas got = vt::make_canvas(w, h);
        velto_canvas_fill_triangle(got.get(), q[0], q[1], q[2], q[3], q[4], q[5], vt::kInk);
        const std::string d = first_difference(got.get(), want.get());
        if (!d.empty()) {
            ADD_FAILURE() << "triangle " << text(q) << "on " << w << " x " << h << ": first difference at " << d;
            return;
        }
    }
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
    for (const Corners &p : cases) expect_reference_in_every_order(24, 18, p);
}

// Random small and clipped triangles, and degenerate ones, in every order.
TEST(TrianglePaths, RandomTrianglesInEveryOrder) {
    std::mt19937_64 rng(0x7121A);
    const auto in = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int i = 0; i < 1500; ++i) {
        Corners p;
        const int reach = i % 3 == 0 ? 3 : i % 3 == 1 ? 12 : 40;  // tiny boxes, small, clipped
        const int cx = in(-10, 40), cy = in(-10, 30);
        for (int k = 0; k < 3; ++k) p[2 * k] = cx + in(-reach, reach), p[2 * k + 1] = cy + in(-reach, reach);
        if (i % 10 == 7) p[3] = p[1];  // flat top or bottom
        if (i % 10 == 8) {             // on one line
            const int dx = in(-6, 6), dy = in(-6, 6), a = in(-3, 3), b = in(-3, 3);
            p[2] = p[0] + a * dx, p[3] = p[1] + a * dy, p[4] = p[0] + b * dx, p[5] = p[1] + b * dy;
        }
        expect_reference_in_every_order(31, 21, p);
    }
}

// A wrapped canvas whose rows are followed by padding, and a view of a
// larger canvas: the padding and the pixels around the view stay as they
// were, and the view shows the reference's pixels.
TEST(TrianglePaths, ViewsAndStridesWriteNoPixelPastARow) {
    constexpr int w = 19, h = 13, stride = 27;
    const velto_color guard = {9, 8, 7, 6};
    std::mt19937_64 rng(0x7121B);
    const auto in = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int i = 0; i < 600; ++i) {
        Corners p;
        const int reach = i % 2 ? 8 : 30;
        const int cx = in(-8, w + 8), cy = in(-8, h + 8);
        for (int k = 0; k < 3; ++k) p[2 * k] = cx + in(-reach, reach), p[2 * k + 1] = cy + in(-reach, reach);
        vt::Canvas want = vt::make_canvas(w, h);
        ref::fill_triangle(want.get(), p[0], p[1], p[2], p[3], p[4], p[5], vt::kInk);

        std::vector<velto_color> mem(std::size_t{stride} * h + stride, guard);
        vt::Canvas wrapped(velto_canvas_wrap(mem.data(), w, h, stride));
        ASSERT_NE(wrapped, nullptr);
        velto_canvas_clear(wrapped.get(), vt::kPaper);
        velto_canvas_fill_triangle(wrapped.get(), p[0], p[1], p[2], p[3], p[4], p[5], vt::kInk);
        EXPECT_EQ(first_difference(wrapped.get(), want.get()), "") << "wrapped, triangle " << text(p);
        for (std::size_t k = 0; k < mem.size(); ++k)
            if (k % stride >= w || k >= std::size_t{stride} * h)
                ASSERT_TRUE(vt::operator_eq(mem[k], guard)) << "padding " << k << " written, triangle " << text(p);

        vt::Canvas parent = vt::make_canvas(w + 10, h + 8);
        velto_canvas_clear(parent.get(), guard);
        vt::Canvas view(velto_canvas_view(parent.get(), 4, 3, w, h));
        ASSERT_NE(view, nullptr);
        velto_canvas_clear(view.get(), vt::kPaper);
        velto_canvas_fill_triangle(view.get(), p[0], p[1], p[2], p[3], p[4], p[5], vt::kInk);
        EXPECT_EQ(first_difference(view.get(), want.get()), "") << "view, triangle " << text(p);
        for (int y = 0; y < h + 8; ++y)
            for (int x = 0; x < w + 10; ++x)
                if (x < 4 || x >= 4 + w || y < 3 || y >= 3 + h)
                    ASSERT_TRUE(vt::operator_eq(velto_canvas_pixel_get(parent.get(), x, y), guard))
                        << "(" << x << ", " << y << ") outside the view written, triangle " << text(p);
    }
}

// Corners on both sides of the +-2^29 bound between the 64-bit and the
// 128-bit walk, and at the ends of the int range.
TEST(TrianglePaths, FarCornersOnBothWalks) {
    constexpr int kBound = 1 << 29;
    std::mt19937_64 rng(0x7121C);
    const auto in = [&rng](int64_t lo, int64_t hi) {
        return static_cast<int>(std::uniform_int_distribution<int64_t>(lo, hi)(rng));
    };
    const int far[] = {kBound - 1,  kBound,  kBound + 1, -kBound - 1, -kBound,
                       -kBound + 1, INT_MAX, INT_MIN,    INT_MAX - 3, INT_MIN + 3};
    for (int i = 0; i < 800; ++i) {
        Corners p;
        for (int &v : p) v = in(-6, 30);
        // One or two coordinates far away; the others near the canvas.
        const int count = 1 + i % 2;
        for (int k = 0; k < count; ++k) p[static_cast<std::size_t>(in(0, 5))] = far[in(0, 9)];
        if (i % 5 == 4) p[1] = p[3];  // a flat edge reaching far
        expect_reference_in_every_order(25, 17, p);
    }
}

}  // namespace
