// The plain rules of clearing and of the shape primitives: each pixel a
// shape may set is decided on its own from the shape's definition and
// written through velto::plot. Coordinates are widened to 64 bits (128 for
// products) before any sum, so every int argument is exact.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "raster/canvas.h"
#include "raster/reference/reference.h"

namespace velto::reference {
namespace {

__extension__ typedef __int128 int128;

// The points of the line from (x0, y0) to (x1, y1) as the step-by-step
// Bresenham walk visits them (err = dx - dy; x steps when 2 err > -dy, y
// when 2 err < dx, both tests on the value before the step). The walk moves
// one step along the major axis (x when dx >= dy) from each point to the
// next; after j such steps it has moved t(j) = floor((2j * minor + major - 1)
// / (2 * major)) steps along the other axis, the largest t with (2t - 1) *
// major < 2j * minor. For an x-major line the error term after k major and
// t minor steps is (dx - dy) - k * dy + t * dx, so the test 2 err < dx on
// the way to point k + 1 is (2(t + 1) - 1) * dx < 2(k + 1) * dy: the walk
// steps y exactly when t + 1 meets the bound. A steep line is the same walk
// with the axes and the sign of the error term swapped.
struct LinePoints {
    int64_t x0, y0, sx, sy;
    int64_t major, minor;
    bool x_major;

    LinePoints(int x0_, int y0_, int x1, int y1) : x0(x0_), y0(y0_) {
        const int64_t dx = std::abs(int64_t{x1} - x0), dy = std::abs(int64_t{y1} - y0);
        sx = x1 > x0 ? 1 : -1;
        sy = y1 > y0 ? 1 : -1;
        x_major = dx >= dy;
        major = x_major ? dx : dy;
        minor = x_major ? dy : dx;
    }
    int64_t minor_steps(int64_t j) const {
        if (major == 0) return 0;  // one point
        return static_cast<int64_t>((int128(2) * j * minor + major - 1) / (int128(2) * major));
    }
    // The start and the direction along the major and the minor axis.
    int64_t major0() const { return x_major ? x0 : y0; }
    int64_t minor0() const { return x_major ? y0 : x0; }
    int64_t major_dir() const { return x_major ? sx : sy; }
    int64_t minor_dir() const { return x_major ? sy : sx; }
    // The minor coordinate of the point j.
    int64_t minor_at(int64_t j) const { return minor0() + minor_dir() * minor_steps(j); }

    // The points j whose major coordinate lies in lo..hi: false when none.
    bool points_between(int64_t lo, int64_t hi, int64_t &j_lo, int64_t &j_hi) const {
        const int64_t a = (lo - major0()) * major_dir(), b = (hi - major0()) * major_dir();
        j_lo = std::max<int64_t>(std::min(a, b), 0);
        j_hi = std::min(std::max(a, b), major);
        return j_lo <= j_hi;
    }

    // Whether a point of the line lies in the inclusive box bx0..bx1,
    // by0..by1.
    // The points whose major coordinate is in the box's range are one run;
    // from one point to the next the minor coordinate moves by at most one,
    // so the run's minor coordinates are every value between those of its
    // first and its last point.
    bool meets(int64_t bx0, int64_t by0, int64_t bx1, int64_t by1) const {
        int64_t j_lo, j_hi;
        if (!points_between(x_major ? bx0 : by0, x_major ? bx1 : by1, j_lo, j_hi)) return false;
        const int64_t m0 = minor_at(j_lo), m1 = minor_at(j_hi);
        const int64_t lo = x_major ? by0 : bx0, hi = x_major ? by1 : bx1;
        return std::max(m0, m1) >= lo && std::min(m0, m1) <= hi;
    }
};

// The first octant of the outline of radius r >= 0 as the step-by-step
// rule walks it: from (0, r), x grows by one a step, y drops by one after a
// point whose decision value is >= 0, and the walk goes on while y >= x.
// The decision value at (x, y) is
//   D(x, y) = 2x^2 + 8x + 2y^2 - 6y + 3 + 4r - 2r^2,
// 3 - 2r at the start; a step that keeps y adds D(x + 1, y) - D(x, y) =
// 4(x + 1) + 6, one that drops it adds 4((x + 1) - (y - 1)) + 10, as the
// rule does.
//
// The points are found without walking from the start: let Y*(x) be the
// largest y in 1..r with D(x - 1, y) < 0. D(x, .) never falls as y grows
// from 1, and D(., y) grows with x. If the point at x is (x, m) with
// m = Y*(x) and m - x >= 4, the next point is (x + 1, Y*(x + 1)): keeping m
// means D(x, m) < 0, while D(x, m + 1) > D(x - 1, m + 1) >= 0; dropping to
// m - 1 means D(x, m) >= 0, while D(x, m - 1) = D(x - 1, m) + 4(x - m) + 14
// <= -1 - 16 + 14 < 0. The point at x = 1 is (1, r) = (1, Y*(1)) when r >= 2.
// Y*(x) - x falls as x grows, so the x >= 1 with Y*(x) - x >= 4 are 1..s for
// one s, and every point at x <= s + 1 is (x, Y*(x)). From s + 1 on, where
// y - x <= 3 and each step lowers it by one or two, at most four points
// remain; they are walked step by step from the point at s (or from (0, r)
// when s = 0, where the octant has at most five points).
class Octant {
public:
    explicit Octant(int64_t r) : r_(r) {
        // s: the last x >= 1 with Y*(x) - x >= 4, or 0.
        int64_t lo = 0, hi = r;
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo + 1) / 2;
            if (largest_negative(mid) - mid >= 4)
                lo = mid;
            else
                hi = mid - 1;
        }
        start_ = lo;
        int64_t x = lo, y = lo == 0 ? r : largest_negative(lo);
        int128 d = decision(x, y);
        for (;;) {
            tail_[count_++] = y;
            ++x;
            if (d < 0) {
                d += 4 * int128(x) + 6;
            } else {
                --y;
                d += 4 * (int128(x) - y) + 10;
            }
            if (y < x || count_ == kTail) break;
        }
    }

    // The y of the octant's point with this x >= 0, or -1 when the octant
    // ends before x.
    int64_t y_at(int64_t x) const {
        if (x < start_) return x == 0 ? r_ : largest_negative(x);
        return x - start_ < count_ ? tail_[x - start_] : -1;
    }

private:
    static constexpr int kTail = 8;  // room for the points walked at the end

    int128 decision(int128 x, int128 y) const {
        return 2 * x * x + 8 * x + 2 * y * y - 6 * y + 3 + 4 * int128(r_) - 2 * int128(r_) * r_;
    }
    // Y*(x) for x >= 1: the largest y in 1..r with D(x - 1, y) < 0, 0 if none.
    int64_t largest_negative(int64_t x) const {
        if (r_ < 1 || decision(x - 1, 1) >= 0) return 0;
        int64_t lo = 1, hi = r_;
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo + 1) / 2;
            if (decision(x - 1, mid) < 0)
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo;
    }

    int64_t r_;
    int64_t start_ = 0;  // the points from x = start_ on are the walked ones
    int64_t tail_[kTail] = {};
    int count_ = 0;
};

}  // namespace

void clear(velto_canvas *c, velto_color color) {
    const ClipBox &b = c->clip;
    each_pixel(c, b.left, b.top, int64_t{b.right} - 1, int64_t{b.bottom} - 1,
               [&](int64_t x, int64_t y) { plot(c, x, y, color); });
}

void fill_rect(velto_canvas *c, int x, int y, int w, int h, velto_color color) {
    each_pixel(c, x, y, int64_t{x} + w - 1, int64_t{y} + h - 1,
               [&](int64_t px, int64_t py) { plot(c, px, py, color); });
}

// The four sides drawn as lines are exactly the pixels of the box on its
// first or last row or column.
void rect(velto_canvas *c, int x, int y, int w, int h, velto_color color) {
    if (w < 1 || h < 1) return;
    const int64_t right = int64_t{x} + w - 1, bottom = int64_t{y} + h - 1;
    each_pixel(c, x, y, right, bottom, [&](int64_t px, int64_t py) {
        if (px == x || px == right || py == y || py == bottom) plot(c, px, py, color);
    });
}

// Every point whose major coordinate is a column (or row) of the clip box;
// the others cannot show.
void line(velto_canvas *c, int x0, int y0, int x1, int y1, velto_color color) {
    const LinePoints l(x0, y0, x1, y1);
    int64_t bx0 = std::min(x0, x1), by0 = std::min(y0, y1), bx1 = std::max(x0, x1), by1 = std::max(y0, y1);
    if (!c->clip.clip(bx0, by0, bx1, by1)) return;
    int64_t j_lo, j_hi;
    if (!l.points_between(l.x_major ? bx0 : by0, l.x_major ? bx1 : by1, j_lo, j_hi)) return;
    for (int64_t j = j_lo; j <= j_hi; ++j) {
        const int64_t m = l.major0() + l.major_dir() * j, n = l.minor_at(j);
        if (l.x_major)
            plot(c, m, n, color);
        else
            plot(c, n, m, color);
    }
}

// A t x t square, columns px - a .. px + b and rows py - a .. py + b with
// a = (t - 1) / 2 and b = t - 1 - a, at every point (px, py) of the line: a
// pixel (x, y) is set when some point lies in x - b .. x + a, y - b .. y + a.
void thick_line(velto_canvas *c, int x0, int y0, int x1, int y1, int thickness, velto_color color) {
    if (thickness < 1) return;
    const int64_t a = (int64_t{thickness} - 1) / 2, b = int64_t{thickness} - 1 - a;
    const LinePoints l(x0, y0, x1, y1);
    each_pixel(c, int64_t{std::min(x0, x1)} - a, int64_t{std::min(y0, y1)} - a, int64_t{std::max(x0, x1)} + b,
               int64_t{std::max(y0, y1)} + b, [&](int64_t x, int64_t y) {
                   if (l.meets(x - b, y - b, x + a, y + a)) plot(c, x, y, color);
               });
}

// Each octant point (x, y) stands for eight pixels: (cx +- y, cy +- x) on
// the rows at distance x from the centre and (cx +- x, cy +- y) on the
// columns at distance x. So every row of the clip box at distance k holds
// the two pixels of the point with x = k, and every column at distance k
// holds its two others.
void circle(velto_canvas *c, int cx, int cy, int r, velto_color color) {
    if (r < 0) return;
    int64_t x0 = int64_t{cx} - r, y0 = int64_t{cy} - r, x1 = int64_t{cx} + r, y1 = int64_t{cy} + r;
    if (!c->clip.clip(x0, y0, x1, y1)) return;
    const Octant octant(r);
    for (int64_t row = y0; row <= y1; ++row) {
        const int64_t y = octant.y_at(std::abs(row - cy));
        if (y < 0) continue;
        plot(c, cx - y, row, color);
        plot(c, cx + y, row, color);
    }
    for (int64_t column = x0; column <= x1; ++column) {
        const int64_t y = octant.y_at(std::abs(column - cx));
        if (y < 0) continue;
        plot(c, column, cy - y, color);
        plot(c, column, cy + y, color);
    }
}

// Row cy + dy spans the columns cx - h .. cx + h with h = floor(sqrt(r^2 -
// dy^2)), |dy| <= r: exactly the pixels with dx^2 + dy^2 <= r^2.
void fill_circle(velto_canvas *c, int cx, int cy, int r, velto_color color) {
    if (r < 0) return;
    const int128 rr = int128(r) * r;
    each_pixel(c, int64_t{cx} - r, int64_t{cy} - r, int64_t{cx} + r, int64_t{cy} + r, [&](int64_t x, int64_t y) {
        const int128 dx = x - cx, dy = y - cy;
        if (dx * dx + dy * dy <= rr) plot(c, x, y, color);
    });
}

// Every column of the clip box tested in each row of the corners' range:
// inside when the three edge values (exact in 128 bits) are all >= 0 or all
// <= 0, and the row filled from its first inside column to its last. When
// the corners lie on one row every column has three zero values; only the
// columns between the corners count then.
void fill_triangle(velto_canvas *c, int x0, int y0, int x1, int y1, int x2, int y2, velto_color color) {
    const bool flat = y0 == y1 && y1 == y2;
    int64_t left = flat ? std::min({x0, x1, x2}) : c->clip.left;
    int64_t right = flat ? std::max({x0, x1, x2}) : int64_t{c->clip.right} - 1;
    int64_t top = std::min({y0, y1, y2}), bottom = std::max({y0, y1, y2});
    if (!c->clip.clip(left, top, right, bottom)) return;
    for (int64_t py = top; py <= bottom; ++py) {
        int64_t lo = 0, hi = -1;
        for (int64_t px = left; px <= right; ++px) {
            const int128 ea = int128(px - x0) * (int64_t{y2} - y0) - int128(py - y0) * (int64_t{x2} - x0);
            const int128 eb = int128(px - x2) * (int64_t{y1} - y2) - int128(py - y2) * (int64_t{x1} - x2);
            const int128 ec = int128(px - x1) * (int64_t{y0} - y1) - int128(py - y1) * (int64_t{x0} - x1);
            if ((ea >= 0 && eb >= 0 && ec >= 0) || (ea <= 0 && eb <= 0 && ec <= 0)) {
                if (hi < lo) lo = px;
                hi = px;
            }
        }
        for (int64_t px = lo; px <= hi; ++px) plot(c, px, py, color);
    }
}

}  // namespace velto::reference
