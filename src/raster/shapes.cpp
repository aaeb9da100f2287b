// The six shape primitives. Coordinates from the caller are widened to 64
// bits before any sum or product, so no argument value can overflow; inside
// the 32-bit range the pixels are those of the plain integer algorithms.
//
// Their plain rules are velto::reference::rect, fill_rect, circle,
// fill_circle and fill_triangle (raster/reference/shapes.cpp), which decide
// each pixel on its own from the same definitions; VELTO_PLAIN=1 makes each
// entry point take them instead.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "raster/canvas.h"
#include "raster/reference/reference.h"

namespace {

__extension__ typedef __int128 int128;  // exact edge values for far-apart corners

using velto::hspan;
using velto::plot;
using velto::vspan;

// Division rounding toward minus infinity, for a divisor d > 0.
template <typename T>
T floor_div(T n, T d) {
    T q = n / d;
    if (n % d != 0 && n < 0) --q;
    return q;
}

// Largest h with h * h <= q, for q < 2^124; 0 for q <= 0.
int128 isqrt(int128 q) {
    if (q <= 0) return 0;
    if (q < (int128(1) << 52)) {  // a double holds q exactly: no long double needed
        const int64_t v = static_cast<int64_t>(q);
        int64_t h = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
        while (h * h > v) --h;
        while ((h + 1) * (h + 1) <= v) ++h;
        return h;
    }
    int128 h = static_cast<int128>(std::sqrt(static_cast<long double>(q)));
    while (h > 0 && h * h > q) --h;
    while ((h + 1) * (h + 1) <= q) ++h;
    return h;
}

// The circle outline's decision value at the point (x, y) of its first
// octant. The step-by-step method keeps it up to date; this closed form
// lets it start anywhere along the octant.
int128 circle_decision(int64_t r, int64_t x, int64_t y) {
    return int128(2) * x * x + int128(8) * x + int128(2) * y * y - int128(6) * y + 3 + int128(4) * r -
           int128(2) * r * r;
}

// The octant's y after the point with this x, from x >= 1 on: the largest y
// whose decision value at x - 1 is negative, at most r. Past the end of the
// octant this gives a y below x, which tells the caller so.
int64_t circle_y(int64_t r, int64_t x) {
    // 2y^2 - 6y < k  <=>  (2y - 3)^2 < 2k + 9, for y >= 2.
    const int128 k = -circle_decision(r, x - 1, 0);
    const int128 s = isqrt(2 * k + 8);
    return static_cast<int64_t>(std::min<int128>(r, (s + 3) / 2));
}

// The last x at which the octant's decision value for this y is negative, so
// that the step after it keeps y: the largest x with 2x^2 + 8x < k(y). -1 when
// there is none.
int64_t circle_last_keep(int64_t r, int64_t y) {
    // 2(x + 2)^2 < t with t = k + 8, k = 2r^2 - 4r - 3 - 2y^2 + 6y.
    const int128 t = int128(2) * r * r - int128(4) * r - 3 - int128(2) * y * y + int128(6) * y + 8;
    if (t < 9) return -1;  // not even x = 0 (2 * 2^2 < t needs t > 8)
    return static_cast<int64_t>(isqrt((t - 1) / 2)) - 2;
}

// Walks the octant over x = first..last (or until it ends) and hands each
// run of consecutive x with the same y to emit(x_first, x_last, y). Near the
// top of a large circle a run is long: once one has gone on for a while, its
// end is computed and the walk jumps there.
template <typename Emit>
void octant_runs(int64_t r, int64_t first, int64_t last, Emit emit) {
    int64_t x = first, y = first == 0 ? r : circle_y(r, first);
    if (first > 0 && y < x) return;  // the octant ended before first
    int64_t d = static_cast<int64_t>(circle_decision(r, x, y));
    int64_t run = x;
    for (;;) {
        if (x - run >= 16 && d < 0) {
            // Every point up to circle_last_keep + 1 keeps this y; jump to
            // the last of them that the walk would reach.
            const int64_t end = std::min({circle_last_keep(r, y) + 1, last, y});
            if (end > x) {
                x = end;
                d = static_cast<int64_t>(circle_decision(r, x, y));
            }
        }
        const int64_t nx = x + 1;
        int64_t ny = y;
        if (d < 0) {
            d += 4 * nx + 6;
        } else {
            --ny;
            d += 4 * (nx - ny) + 10;
        }
        const bool more = ny >= nx && nx <= last;
        if (!more || ny != y) {
            emit(run, x, y);
            run = nx;
        }
        if (!more) return;
        x = nx;
        y = ny;
    }
}

// The outline over the octant offsets x in [first, last]. Each octant point
// (x, y) stands for eight pixels: (cx +- x, cy +- y) lie on rows, and runs of
// them are horizontal spans; (cx +- y, cy +- x) lie on columns, and runs of
// them are vertical spans. rows chooses the first kind, else the second.
void circle_run(velto_canvas *c, int64_t cx, int64_t cy, int64_t r, int64_t first, int64_t last, bool rows,
                velto_color color) {
    octant_runs(r, first, last, [&](int64_t x0, int64_t x1, int64_t y) {
        if (rows) {
            hspan(c, cx + x0, cx + x1, cy + y, color);
            hspan(c, cx - x1, cx - x0, cy + y, color);
            hspan(c, cx + x0, cx + x1, cy - y, color);
            hspan(c, cx - x1, cx - x0, cy - y, color);
        } else {
            vspan(c, cx + y, cy + x0, cy + x1, color);
            vspan(c, cx - y, cy + x0, cy + x1, color);
            vspan(c, cx + y, cy - x1, cy - x0, color);
            vspan(c, cx - y, cy - x1, cy - x0, color);
        }
    });
}

// Hands every point (x, y) of the first octant, from (0, r) on, to put: the
// plain step-by-step loop.
template <typename Put>
void octant_points(int64_t r, Put put) {
    int64_t x = 0, y = r, d = 3 - 2 * r;
    do {
        put(x, y);
        ++x;
        if (d < 0) {
            d += 4 * x + 6;
        } else {
            --y;
            d += 4 * (x - y) + 10;
        }
    } while (y >= x);
}

// The whole octant loop, eight points plotted per step: for circles no larger
// than the canvas, where most steps put a pixel on it.
void circle_plot(velto_canvas *c, int64_t cx, int64_t cy, int64_t r, velto_color color) {
    const velto::ClipBox &b = c->clip;
    if (cx - r >= b.left && cx + r < b.right && cy - r >= b.top && cy + r < b.bottom) {
        // The whole circle is inside the clip box: every point lands, and
        // each is an offset from the centre's pixel.
        velto_color *const centre = velto::row_ptr(c, cy) + cx;
        const std::ptrdiff_t stride = c->stride;
        return octant_points(r, [&](int64_t x, int64_t y) {
            const std::ptrdiff_t xs = x * stride, ys = y * stride;
            centre[ys + x] = color;
            centre[ys - x] = color;
            centre[-ys + x] = color;
            centre[-ys - x] = color;
            centre[xs + y] = color;
            centre[xs - y] = color;
            centre[-xs + y] = color;
            centre[-xs - y] = color;
        });
    }
    octant_points(r, [&](int64_t x, int64_t y) {
        plot(c, cx + x, cy + y, color);
        plot(c, cx - x, cy + y, color);
        plot(c, cx + x, cy - y, color);
        plot(c, cx - x, cy - y, color);
        plot(c, cx + y, cy + x, color);
        plot(c, cx - y, cy + x, color);
        plot(c, cx + y, cy - x, color);
        plot(c, cx - y, cy - x, color);
    });
}

// One edge's value along a row is a * px + b(py), exactly, in type T. Where
// it is >= 0 and where it is <= 0 are each one side of the column
// m(py) / |a|, with m = -b for a > 0 and m = b for a < 0; m changes by a
// fixed step from row to row. The edge keeps the quotient and remainder of
// that division and steps them, so no row divides.
template <typename T>
struct EdgeWalk {
    T a;         // the slope: the value grows by a per column
    T b;         // the value at column 0 of the current row (used when a = 0)
    T b_step;    // added to b from one row to the next
    T q, rem;    // m = q * |a| + rem, 0 <= rem < |a|
    T q_step, rem_step;

    EdgeWalk(T ax, T ay, T ex, T ey, T py) : a(ey), b(-ax * ey - (py - ay) * ex), b_step(-ex), q(0), rem(0) {
        if (a == 0) {
            q_step = rem_step = 0;
            return;
        }
        const T d = a > 0 ? a : -a;
        const T m = a > 0 ? -b : b, m_step = a > 0 ? ex : -ex;
        q = floor_div<T>(m, d), rem = m - q * d;
        q_step = floor_div<T>(m_step, d), rem_step = m_step - q_step * d;
    }
    // Narrows the columns where the value is >= 0 (p) and where it is <= 0 (n).
    void narrow(T &plo, T &phi, T &nlo, T &nhi) const {
        const T fl = q, ce = q + (rem != 0 ? 1 : 0);  // floor and ceiling of m / |a|
        if (a > 0) {
            plo = std::max(plo, ce);
            nhi = std::min(nhi, fl);
        } else if (a < 0) {
            phi = std::min(phi, fl);
            nlo = std::max(nlo, ce);
        } else {
            if (b < 0) phi = plo - 1;
            if (b > 0) nhi = nlo - 1;
        }
    }
    void next_row() {
        b += b_step;
        q += q_step;
        rem += rem_step;
        if (rem >= (a > 0 ? a : -a) && a != 0) {
            rem -= a > 0 ? a : -a;
            ++q;
        }
    }
};

// Each row's inside columns are those where the three edge values are all
// >= 0 or all <= 0: the union of two intervals, computed directly.
template <typename T>
void scan_triangle(velto_canvas *c, const int64_t (&px)[3], const int64_t (&py)[3], int64_t ymin, int64_t ymax,
                   int64_t xmin, int64_t xmax, velto_color color) {
    // The edges 0->2, 2->1 and 1->0, starting at row ymin.
    EdgeWalk<T> edges[3] = {{T(px[0]), T(py[0]), T(px[2] - px[0]), T(py[2] - py[0]), T(ymin)},
                            {T(px[2]), T(py[2]), T(px[1] - px[2]), T(py[1] - py[2]), T(ymin)},
                            {T(px[1]), T(py[1]), T(px[0] - px[1]), T(py[0] - py[1]), T(ymin)}};
    for (int64_t y = ymin;; ++y) {
        T plo = T(xmin), phi = T(xmax), nlo = T(xmin), nhi = T(xmax);
        for (const EdgeWalk<T> &e : edges) e.narrow(plo, phi, nlo, nhi);
        T lo = T(xmax) + 1, hi = T(xmin) - 1;
        if (plo <= phi) lo = plo, hi = phi;
        if (nlo <= nhi) lo = std::min(lo, nlo), hi = std::max(hi, nhi);
        if (lo <= hi) hspan(c, static_cast<int64_t>(lo), static_cast<int64_t>(hi), y, color);
        if (y == ymax) break;
        for (EdgeWalk<T> &e : edges) e.next_row();
    }
}

// One edge of a triangle whose corners lie within +-2^29, walked from its top
// corner (x0, y0) down: at row y0 + t it crosses x0 + t * dx / dy (dy > 0).
// The edge keeps x = x0 + floor((t * dx + bias) / dy) and the remainder r of
// that division, 0 <= r < dy; bias 0 gives the floor of the crossing and
// bias dy - 1 its ceiling. A row adds the quotient and remainder of dx / dy,
// so the one division is made when the edge is set up (and a second one
// only when its first row is more than one below its top corner).
struct EdgeStep {
    int64_t x, r, x_step, r_step, dy;

    EdgeStep(int64_t x0, int64_t dx, int64_t dy_, int64_t t, bool ceiling) : dy(dy_) {
        // |dx| <= 2^30 and 0 < dy <= 2^30: the quotient of the step fits
        // 32 bits, where division is cheaper.
        const int32_t n32 = static_cast<int32_t>(dx), d32 = static_cast<int32_t>(dy);
        const int32_t q = n32 / d32, m = n32 % d32, below = m < 0 ? 1 : 0;  // truncated: one less when m < 0
        x_step = q - below, r_step = m + (d32 & -below);
        const int64_t bias = (dy - 1) & -static_cast<int64_t>(ceiling);
        if (t <= 1) {  // the top row, or the row after it (a lower edge below a walked upper part)
            x = x0, r = bias;
            if (t == 1) next_row();
        } else {  // t * dx fits: both are at most 2^30 in size
            const int64_t num = t * dx + bias;
            const int64_t qt = floor_div<int64_t>(num, dy);
            x = x0 + qt, r = num - qt * dy;
        }
    }
    // Without a branch: whether the remainder carries follows no pattern.
    void next_row() {
        r += r_step;
        const int64_t carry = static_cast<int64_t>(r >= dy);
        x += x_step + carry;
        r -= dy & -carry;
    }
};

// Rows y..y_last of the part of a triangle between a left and a right edge,
// clipped to columns cl..cr; y and the edges end one row past y_last.
inline void walk_rows(velto_canvas *c, int64_t &y, int64_t y_last, EdgeStep &left, EdgeStep &right, int64_t cl,
                      int64_t cr, velto_color color) {
    velto_color *row = velto::row_ptr(c, y);
    const std::ptrdiff_t stride = c->stride;
    for (; y <= y_last; ++y, row += stride) {
        const int64_t lo = std::max(left.x, cl), hi = std::min(right.x, cr);
        if (lo <= hi) velto::fill_pixels(row + lo, static_cast<std::size_t>(hi - lo + 1), color);
        left.next_row();
        right.next_row();
    }
}

// A triangle of nonzero area with corners within +-2^29, clipped to rows
// ymin..ymax. Its inside pixels are those of the closed triangle: the three
// edge values sum to twice its signed area at every point, so they cannot
// all be of the sign opposite to the area's, and "all >= 0 or all <= 0" is
// "all on the area's side or on the edge". With the corners ordered by row
// (top t, middle m, bottom b), a row between t and m meets the closed
// triangle in the columns between the lines t-b and t-m: both lines pass
// through t, the wedge between them opens towards m and b, and at rows up to
// m's the wedge's cut lies inside the triangle, so the edge m-b cannot
// narrow it. Likewise rows between m and b meet it between t-b and m-b. A
// flat top (t and m on one row) is walked wholly as the lower part, a flat
// bottom as the upper, so no edge walked is horizontal; the long edge t-b
// never is, since the area is not zero.
void walk_triangle(velto_canvas *c, const int64_t (&px)[3], const int64_t (&py)[3], int64_t ymin, int64_t ymax,
                   velto_color color) {
    int it = 0, im = 1, ib = 2;
    if (py[im] < py[it]) std::swap(im, it);
    if (py[ib] < py[im]) std::swap(ib, im);
    if (py[im] < py[it]) std::swap(im, it);
    const int64_t xt = px[it], yt = py[it], xm = px[im], ym = py[im], xb = px[ib], yb = py[ib];
    // The middle corner lies left of the long edge when
    // (xm - xt) * (yb - yt) < (xb - xt) * (ym - yt).
    const int64_t side = (xm - xt) * (yb - yt) - (xb - xt) * (ym - yt);
    const bool middle_left = side < 0;
    const int64_t cl = c->clip.left, cr = int64_t{c->clip.right} - 1;
    int64_t y = ymin;
    EdgeStep along(xt, xb - xt, yb - yt, y - yt, !middle_left);
    if (yt < ym && y <= ym) {
        EdgeStep upper(xt, xm - xt, ym - yt, y - yt, middle_left);
        const int64_t last = std::min(ym, ymax);
        if (middle_left)
            walk_rows(c, y, last, upper, along, cl, cr, color);
        else
            walk_rows(c, y, last, along, upper, cl, cr, color);
    }
    if (y <= ymax && ym < yb) {
        EdgeStep lower(xm, xb - xm, yb - ym, y - ym, middle_left);
        if (middle_left)
            walk_rows(c, y, ymax, lower, along, cl, cr, color);
        else
            walk_rows(c, y, ymax, along, lower, cl, cr, color);
    }
}

// The fast paths of the public calls below, each kept out of line behind
// its entry point: the entry's test of VELTO_PLAIN then leaves their code as
// it would be without the test.
__attribute__((noinline)) void rect_outline(velto_canvas *canvas, int x, int y, int w, int h, velto_color color) {
    const int64_t right = int64_t{x} + w - 1, bottom = int64_t{y} + h - 1;
    // The outline's box cut to the clip box once: an edge shows exactly when
    // the cut left it where it was.
    int64_t x0 = x, y0 = y, x1 = right, y1 = bottom;
    if (!canvas->clip.clip(x0, y0, x1, y1)) return;
    const bool top_shows = y0 == y, bottom_shows = y1 == bottom && h > 1;  // one row when h = 1
    const bool left_shows = x0 == x, right_shows = x1 == right && w > 1;   // one column when w = 1
    const std::size_t n = static_cast<std::size_t>(x1 - x0 + 1);
    if (top_shows) velto::fill_pixels(velto::row_ptr(canvas, y0) + x0, n, color);
    if (bottom_shows) velto::fill_pixels(velto::row_ptr(canvas, y1) + x0, n, color);
    // The side columns on the rows between, both in one pass; the corners
    // belong to the rows above.
    const int64_t r0 = top_shows ? y0 + 1 : y0, r1 = bottom_shows ? y1 - 1 : y1;
    if (r0 > r1 || !(left_shows || right_shows)) return;
    velto_color *const p = velto::row_ptr(canvas, r0) + (left_shows ? x0 : x1);
    const std::ptrdiff_t stride = canvas->stride, last = static_cast<std::ptrdiff_t>(r1 - r0) * stride;
    if (left_shows && right_shows) {
        const std::ptrdiff_t across = static_cast<std::ptrdiff_t>(x1 - x0);
        for (std::ptrdiff_t i = 0; i <= last; i += stride) p[i] = color, p[i + across] = color;
    } else {
        for (std::ptrdiff_t i = 0; i <= last; i += stride) p[i] = color;
    }
}

__attribute__((noinline)) void circle_outline(velto_canvas *canvas, int cx, int cy, int r, velto_color color) {
    const velto::ClipBox &b = canvas->clip;
    const int64_t left = b.left, right = int64_t{b.right} - 1, top = b.top, bottom = int64_t{b.bottom} - 1;
    if (r <= 2 * ((right - left + 1) + (bottom - top + 1)))
        return circle_plot(canvas, cx, cy, r, color);  // short enough to run whole
    // A pixel (cx +- x, ...) shows only while cx +- x is a column of the clip
    // box, a pixel (..., cy +- x) only while cy +- x is a row: two ranges of x
    // for each kind, none longer than the box. Only those are walked.
    const auto walk = [&](int64_t a_lo, int64_t a_hi, int64_t b_lo, int64_t b_hi, bool rows) {
        a_lo = std::max<int64_t>(a_lo, 0), b_lo = std::max<int64_t>(b_lo, 0);
        if (a_lo > b_lo) std::swap(a_lo, b_lo), std::swap(a_hi, b_hi);
        if (b_lo <= a_hi + 1) a_hi = std::max(a_hi, b_hi), b_lo = b_hi + 1;  // overlapping: one walk
        for (auto [lo, hi] : {std::pair{a_lo, a_hi}, std::pair{b_lo, b_hi}})
            if (lo <= std::min<int64_t>(hi, r)) circle_run(canvas, cx, cy, r, lo, hi, rows, color);
    };
    walk(left - cx, right - cx, cx - right, cx - left, true);
    walk(top - cy, bottom - cy, cy - bottom, cy - top, false);
}

__attribute__((noinline)) void disc(velto_canvas *canvas, int cx, int cy, int r, velto_color color) {
    const velto::ClipBox &b = canvas->clip;
    const int64_t left = b.left, right = int64_t{b.right} - 1;
    if (int64_t{cx} + r < left || int64_t{cx} - r > right) return;
    // Only the rows of the clip box can show; the others are skipped anyway.
    const int64_t dy_lo = std::max<int64_t>(-int64_t{r}, int64_t{b.top} - cy);
    const int64_t dy_hi = std::min<int64_t>(r, int64_t{b.bottom} - 1 - cy);
    if (dy_lo > dy_hi) return;
    // Row cy + dy spans columns cx - h .. cx + h, h the largest with
    // h * h <= q = r * r - dy * dy (below 2^62). The rows cy - a and cy + a
    // share their h, so the walk goes over a = |dy| of the visible rows,
    // outwards from the middle.
    const int64_t a_lo = dy_lo > 0 ? dy_lo : dy_hi < 0 ? -dy_hi : 0;
    const int64_t a_hi = std::max(-dy_lo, dy_hi);
    int64_t q = int64_t{r} * r - a_lo * a_lo;
    int64_t h = a_lo == 0 ? r : static_cast<int64_t>(isqrt(q));
    // Pixel writes may alias the record, so its fields are read once here.
    velto_color *const pixels = canvas->pixels;
    const std::size_t stride = static_cast<std::size_t>(canvas->stride);
    for (int64_t a = a_lo;;) {
        const int64_t x0 = std::max(cx - h, left), x1 = std::min(cx + h, right);
        if (x0 <= x1) {
            const std::size_t n = static_cast<std::size_t>(x1 - x0 + 1);
            if (-a >= dy_lo && -a <= dy_hi)
                velto::fill_pixels(pixels + static_cast<std::size_t>(cy - a) * stride + x0, n, color);
            if (a != 0 && a >= dy_lo && a <= dy_hi)
                velto::fill_pixels(pixels + static_cast<std::size_t>(cy + a) * stride + x0, n, color);
        }
        if (a == a_hi) break;
        ++a;
        q -= 2 * a - 1;
        // From one row to the next h shrinks by about a / h: by a step or two
        // over most of the disc, where stepping beats a square root. Near the
        // top and bottom it can drop by many (a disc far larger than the
        // canvas shows only such rows); there it is computed. With a <= 4h
        // the drop is at most 5 once h >= 12 (q falls by 2a - 1 <= 8h - 1),
        // and at most h below that.
        if (a > 4 * h) {
            h = static_cast<int64_t>(isqrt(q));
            continue;
        }
        while (h * h > q) --h;
    }
}

__attribute__((noinline)) void triangle(velto_canvas *canvas, int x0, int y0, int x1, int y1, int x2, int y2,
                                        velto_color color) {
    const int64_t px[3] = {x0, x1, x2}, py[3] = {y0, y1, y2};
    // Columns outside the corners' range are never inside, except for a
    // triangle flat on one row, which this range limits to its corners.
    // Pairwise minima and maxima compile to selects; the list forms branch.
    int64_t xmin = std::min(std::min(x0, x1), x2), ymin = std::min(std::min(y0, y1), y2);
    int64_t xmax = std::max(std::max(x0, x1), x2), ymax = std::max(std::max(y0, y1), y2);
    if (!canvas->clip.clip(xmin, ymin, xmax, ymax)) return;
    // Edge offsets fit 64 bits when every corner lies within +-2^29.
    constexpr int64_t kSmall = int64_t{1} << 29;
    const bool small = std::all_of(px, px + 3, [](int64_t v) { return v >= -kSmall && v <= kSmall; }) &&
                       std::all_of(py, py + 3, [](int64_t v) { return v >= -kSmall && v <= kSmall; });
    if (small) {
        // Twice the signed area; zero for corners on one line, whose inside
        // pixels are those on the line between them, which the general
        // walk finds.
        const int64_t area2 = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
        if (area2 != 0)
            walk_triangle(canvas, px, py, ymin, ymax, color);
        else
            scan_triangle<int64_t>(canvas, px, py, ymin, ymax, xmin, xmax, color);
    } else {
        scan_triangle<int128>(canvas, px, py, ymin, ymax, xmin, xmax, color);
    }
}

}  // namespace

extern "C" {

VELTO_API void velto_canvas_rect(velto_canvas *canvas, int x, int y, int w, int h, velto_color color) {
    if (canvas == nullptr || w < 1 || h < 1) return;
    if (velto::plain_rules()) return velto::reference::rect(canvas, x, y, w, h, color);
    rect_outline(canvas, x, y, w, h, color);
}

VELTO_API void velto_canvas_fill_rect(velto_canvas *canvas, int x, int y, int w, int h, velto_color color) {
    if (canvas == nullptr) return;
    if (velto::plain_rules()) return velto::reference::fill_rect(canvas, x, y, w, h, color);
    velto::fill_box(canvas, x, y, int64_t{x} + w - 1, int64_t{y} + h - 1, color);
}

VELTO_API void velto_canvas_circle(velto_canvas *canvas, int cx, int cy, int r, velto_color color) {
    if (canvas == nullptr || r < 0) return;
    if (velto::plain_rules()) return velto::reference::circle(canvas, cx, cy, r, color);
    circle_outline(canvas, cx, cy, r, color);
}

VELTO_API void velto_canvas_fill_circle(velto_canvas *canvas, int cx, int cy, int r, velto_color color) {
    if (canvas == nullptr || r < 0) return;
    if (velto::plain_rules()) return velto::reference::fill_circle(canvas, cx, cy, r, color);
    disc(canvas, cx, cy, r, color);
}

VELTO_API void velto_canvas_fill_triangle(velto_canvas *canvas, int x0, int y0, int x1, int y1, int x2, int y2,
                                          velto_color color) {
    if (canvas == nullptr) return;
    if (velto::plain_rules()) return velto::reference::fill_triangle(canvas, x0, y0, x1, y1, x2, y2, color);
    triangle(canvas, x0, y0, x1, y1, x2, y2, color);
}

}  // extern "C"
