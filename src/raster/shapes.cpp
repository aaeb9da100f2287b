// The six shape primitives. Coordinates from the caller are widened to 64
// bits before any sum or product, so no argument value can overflow; inside
// the 32-bit range the pixels are those of the plain integer algorithms.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "raster/canvas_private.h"

namespace velto {

void hspan(velto_canvas *c, int64_t x0, int64_t x1, int64_t y, velto_color color) {
    if (y < 0 || y >= c->height) return;
    const int64_t lo = std::max<int64_t>(x0, 0);
    const int64_t hi = std::min<int64_t>(x1, c->width - 1);
    if (lo > hi) return;
    fill_pixels(row_ptr(c, static_cast<int>(y)) + lo, static_cast<std::size_t>(hi - lo + 1), color);
}

}  // namespace velto

namespace {

__extension__ typedef __int128 int128;  // exact edge values for far-apart corners

using velto::hspan;
using velto::plot;

void vspan(velto_canvas *c, int64_t x, int64_t y0, int64_t y1, velto_color color) {
    if (x < 0 || x >= c->width) return;
    if (y0 > y1) std::swap(y0, y1);
    const int64_t lo = std::max<int64_t>(y0, 0);
    const int64_t hi = std::min<int64_t>(y1, c->height - 1);
    for (int64_t y = lo; y <= hi; ++y) velto::row_ptr(c, static_cast<int>(y))[x] = color;
}

// Division rounding toward minus and plus infinity, for a divisor d > 0.
template <typename T>
T floor_div(T n, T d) {
    T q = n / d;
    if (n % d != 0 && n < 0) --q;
    return q;
}
template <typename T>
T ceil_div(T n, T d) {
    T q = n / d;
    if (n % d != 0 && n > 0) ++q;
    return q;
}

// Bresenham over all eight octants, both end points drawn.
//
// Along the major axis the line steps once per point; after j points the
// minor axis has stepped floor((2j * dminor + dmajor - 1) / (2 * dmajor))
// times (this is exactly what the error term of the step-by-step method
// produces). That closed form finds the first and the last point on the
// canvas, so a line costs what its visible part costs, and the plain loop
// runs from there with its error term set as it would have been.
void line(velto_canvas *c, int64_t x0, int64_t y0, int64_t x1, int64_t y1, velto_color color) {
    if (y0 == y1) return hspan(c, std::min(x0, x1), std::max(x0, x1), y0, color);
    if (x0 == x1) return vspan(c, x0, y0, y1, color);
    const int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1;
    const int64_t dy = y1 > y0 ? y1 - y0 : y0 - y1;
    const int64_t sx = x1 > x0 ? 1 : -1;
    const int64_t sy = y1 > y0 ? 1 : -1;

    const bool x_major = dx >= dy;
    const int64_t dmaj = x_major ? dx : dy, dmin = x_major ? dy : dx;
    const int64_t m0 = x_major ? x0 : y0, n0 = x_major ? y0 : x0;  // start on the major and minor axis
    const int64_t sm = x_major ? sx : sy, sn = x_major ? sy : sx;
    const int64_t mlen = x_major ? c->width : c->height, nlen = x_major ? c->height : c->width;

    // Points j in [0, dmaj] whose major coordinate is on the canvas.
    int64_t jlo = 0, jhi = dmaj;
    if (sm > 0) {
        jlo = std::max(jlo, -m0);
        jhi = std::min(jhi, mlen - 1 - m0);
    } else {
        jlo = std::max(jlo, m0 - (mlen - 1));
        jhi = std::min(jhi, m0);
    }
    // And whose minor step count t(j) keeps the minor coordinate on it.
    const int64_t tlo = sn > 0 ? -n0 : n0 - (nlen - 1);
    const int64_t thi = sn > 0 ? nlen - 1 - n0 : n0;
    if (thi < 0 || jlo > jhi) return;
    // The first j with t(j) >= t, for t >= 1.
    const auto first_with = [&](int64_t t) -> int128 {
        return ceil_div<int128>(int128(2) * t * dmaj - dmaj + 1, int128(2) * dmin);
    };
    if (tlo >= 1) jlo = static_cast<int64_t>(std::max<int128>(jlo, first_with(tlo)));
    if (thi < dmaj) jhi = static_cast<int64_t>(std::min<int128>(jhi, first_with(thi + 1) - 1));
    if (jlo > jhi) return;

    const int64_t t = static_cast<int64_t>((int128(2) * jlo * dmin + dmaj - 1) / (int128(2) * dmaj));
    int64_t x = x_major ? x0 + sx * jlo : x0 + sx * t;
    int64_t y = x_major ? y0 + sy * t : y0 + sy * jlo;
    int64_t err = x_major ? dx - dy - jlo * dy + t * dx : dx - dy + jlo * dx - t * dy;
    for (int64_t j = jlo; j <= jhi; ++j) {
        plot(c, x, y, color);
        const int64_t e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

// Largest h with h * h <= q, for q < 2^124; 0 for q <= 0.
int128 isqrt(int128 q) {
    if (q <= 0) return 0;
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

void circle_points(velto_canvas *c, int64_t cx, int64_t cy, int64_t x, int64_t y, velto_color color) {
    plot(c, cx + x, cy + y, color);
    plot(c, cx - x, cy + y, color);
    plot(c, cx + x, cy - y, color);
    plot(c, cx - x, cy - y, color);
    plot(c, cx + y, cy + x, color);
    plot(c, cx - y, cy + x, color);
    plot(c, cx + y, cy - x, color);
    plot(c, cx - y, cy - x, color);
}

// Runs the octant loop over x = first..last (or until the octant ends).
void circle_run(velto_canvas *c, int64_t cx, int64_t cy, int64_t r, int64_t first, int64_t last, velto_color color) {
    int64_t x = first, y = first == 0 ? r : circle_y(r, first);
    if (first > 0 && y < x) return;  // the octant ended before first
    int64_t d = static_cast<int64_t>(circle_decision(r, x, y));
    do {
        circle_points(c, cx, cy, x, y, color);
        ++x;
        if (d < 0) {
            d += 4 * x + 6;
        } else {
            --y;
            d += 4 * (x - y) + 10;
        }
    } while (y >= x && x <= last);
}

// Edge values at row py as a * px + b, exactly, in type T.
template <typename T>
struct Edge {
    T ax, ay, ex, ey;  // corner a and the edge vector b - a
    T slope() const { return ey; }
    T offset(T py) const { return -ax * ey - (py - ay) * ex; }
};

// Narrows [lo, hi] to the columns with a * px + b >= 0.
template <typename T>
void keep_non_negative(T a, T b, T &lo, T &hi) {
    if (a > 0)
        lo = std::max(lo, ceil_div<T>(-b, a));
    else if (a < 0)
        hi = std::min(hi, floor_div<T>(b, -a));
    else if (b < 0)
        hi = lo - 1;
}

// Each row's inside columns are those where the three edge values are all
// >= 0 or all <= 0: the union of two intervals, computed directly.
template <typename T>
void scan_triangle(velto_canvas *c, const int64_t (&px)[3], const int64_t (&py)[3], int64_t ymin, int64_t ymax,
                   int64_t xmin, int64_t xmax, velto_color color) {
    // The edges 0->2, 2->1 and 1->0.
    const Edge<T> edges[3] = {{T(px[0]), T(py[0]), T(px[2] - px[0]), T(py[2] - py[0])},
                              {T(px[2]), T(py[2]), T(px[1] - px[2]), T(py[1] - py[2])},
                              {T(px[1]), T(py[1]), T(px[0] - px[1]), T(py[0] - py[1])}};
    for (int64_t y = ymin; y <= ymax; ++y) {
        T plo = T(xmin), phi = T(xmax), nlo = T(xmin), nhi = T(xmax);
        for (const Edge<T> &e : edges) {
            const T a = e.slope(), b = e.offset(T(y));
            keep_non_negative(a, b, plo, phi);
            keep_non_negative(T(-a), T(-b), nlo, nhi);
        }
        T lo = T(xmax) + 1, hi = T(xmin) - 1;
        if (plo <= phi) lo = plo, hi = phi;
        if (nlo <= nhi) lo = std::min(lo, nlo), hi = std::max(hi, nhi);
        if (lo <= hi) hspan(c, static_cast<int64_t>(lo), static_cast<int64_t>(hi), y, color);
    }
}

}  // namespace

extern "C" {

VELTO_API void velto_canvas_line(velto_canvas *canvas, int x0, int y0, int x1, int y1, velto_color color) {
    if (canvas == nullptr) return;
    line(canvas, x0, y0, x1, y1, color);
}

VELTO_API void velto_canvas_rect(velto_canvas *canvas, int x, int y, int w, int h, velto_color color) {
    if (canvas == nullptr || w < 1 || h < 1) return;
    const int64_t right = int64_t{x} + w - 1, bottom = int64_t{y} + h - 1;
    hspan(canvas, x, right, y, color);       // top
    hspan(canvas, x, right, bottom, color);  // bottom
    vspan(canvas, x, y, bottom, color);      // left
    vspan(canvas, right, y, bottom, color);  // right
}

VELTO_API void velto_canvas_fill_rect(velto_canvas *canvas, int x, int y, int w, int h, velto_color color) {
    if (canvas == nullptr) return;
    const int64_t x_lo = std::max(x, 0), x_end = std::min<int64_t>(int64_t{x} + w, canvas->width);
    const int64_t y_lo = std::max(y, 0), y_end = std::min<int64_t>(int64_t{y} + h, canvas->height);
    if (x_lo >= x_end) return;
    for (int64_t row = y_lo; row < y_end; ++row) {
        velto::fill_pixels(velto::row_ptr(canvas, static_cast<int>(row)) + x_lo, static_cast<std::size_t>(x_end - x_lo),
                           color);
    }
}

VELTO_API void velto_canvas_circle(velto_canvas *canvas, int cx, int cy, int r, velto_color color) {
    if (canvas == nullptr || r < 0) return;
    // A point of the octant loop with offset x shows only where x (as a
    // horizontal or a vertical offset from the centre) is within the canvas:
    // four ranges of x, each no longer than the canvas. Only those are run.
    const int64_t w = canvas->width, h = canvas->height;
    if (r <= 2 * (w + h)) return circle_run(canvas, cx, cy, r, 0, r, color);  // short enough to run whole
    std::pair<int64_t, int64_t> ranges[4] = {
        {-int64_t{cx}, w - 1 - cx}, {cx - (w - 1), cx}, {-int64_t{cy}, h - 1 - cy}, {cy - (h - 1), cy}};
    for (auto &[lo, hi] : ranges) lo = std::max<int64_t>(lo, 0);
    std::sort(ranges, ranges + 4);
    int64_t done = -1;  // every x up to here has been run
    for (auto [lo, hi] : ranges) {
        lo = std::max(lo, done + 1);
        if (lo > hi || lo > r) continue;
        circle_run(canvas, cx, cy, r, lo, hi, color);
        done = hi;
    }
}

VELTO_API void velto_canvas_fill_circle(velto_canvas *canvas, int cx, int cy, int r, velto_color color) {
    if (canvas == nullptr || r < 0) return;
    // Only the rows on the canvas can show; the others are skipped anyway.
    const int64_t dy_lo = std::max<int64_t>(-int64_t{r}, -int64_t{cy});
    const int64_t dy_hi = std::min<int64_t>(r, int64_t{canvas->height} - 1 - cy);
    for (int64_t dy = dy_lo; dy <= dy_hi; ++dy) {
        const int64_t h = static_cast<int64_t>(isqrt(int128(r + dy) * (r - dy)));
        hspan(canvas, cx - h, cx + h, cy + dy, color);
    }
}

VELTO_API void velto_canvas_fill_triangle(velto_canvas *canvas, int x0, int y0, int x1, int y1, int x2, int y2,
                                          velto_color color) {
    if (canvas == nullptr) return;
    const int64_t px[3] = {x0, x1, x2}, py[3] = {y0, y1, y2};
    const int64_t ymin = std::max<int64_t>(std::min({y0, y1, y2}), 0);
    const int64_t ymax = std::min<int64_t>(std::max({y0, y1, y2}), canvas->height - 1);
    // Columns outside the corners' range are never inside, except for a
    // triangle flat on one row, which this range limits to its corners.
    const int64_t xmin = std::max<int64_t>(std::min({x0, x1, x2}), 0);
    const int64_t xmax = std::min<int64_t>(std::max({x0, x1, x2}), canvas->width - 1);
    if (ymin > ymax || xmin > xmax) return;
    // Edge offsets fit 64 bits when every corner lies within +-2^29.
    constexpr int64_t kSmall = int64_t{1} << 29;
    const bool small = std::all_of(px, px + 3, [](int64_t v) { return v >= -kSmall && v <= kSmall; }) &&
                       std::all_of(py, py + 3, [](int64_t v) { return v >= -kSmall && v <= kSmall; });
    if (small)
        scan_triangle<int64_t>(canvas, px, py, ymin, ymax, xmin, xmax, color);
    else
        scan_triangle<int128>(canvas, px, py, ymin, ymax, xmin, xmax, color);
}

}  // extern "C"
