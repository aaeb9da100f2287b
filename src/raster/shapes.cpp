// The six shape primitives. Coordinates from the caller are widened to 64
// bits before any sum or product, so no argument value can overflow; inside
// the 32-bit range the pixels are those of the plain integer algorithms.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "raster/canvas_private.h"

namespace velto {

void hspan(velto_canvas *c, int64_t x0, int64_t x1, int64_t y, velto_color color) {
    if (y < 0 || y >= c->height) return;
    const int64_t lo = std::max<int64_t>(x0, 0);
    const int64_t hi = std::min<int64_t>(x1, c->width - 1);
    if (lo > hi) return;
    std::fill(row_ptr(c, static_cast<int>(y)) + lo, row_ptr(c, static_cast<int>(y)) + hi + 1, color);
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

// Bresenham over all eight octants. Axis-parallel lines are exactly their
// span, so they are written directly.
void line(velto_canvas *c, int64_t x0, int64_t y0, int64_t x1, int64_t y1, velto_color color) {
    if (y0 == y1) return hspan(c, std::min(x0, x1), std::max(x0, x1), y0, color);
    if (x0 == x1) return vspan(c, x0, y0, y1, color);
    const int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1;
    const int64_t dy = y1 > y0 ? y1 - y0 : y0 - y1;
    const int64_t sx = x1 > x0 ? 1 : -1;
    const int64_t sy = y1 > y0 ? 1 : -1;
    int64_t err = dx - dy;
    int64_t x = x0, y = y0;
    for (;;) {
        plot(c, x, y, color);
        if (x == x1 && y == y1) break;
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

// Largest h with h * h <= q, for 0 <= q < 2^62.
int64_t isqrt(int64_t q) {
    int64_t h = static_cast<int64_t>(std::sqrt(static_cast<double>(q)));
    while (h > 0 && h * h > q) --h;
    while ((h + 1) * (h + 1) <= q) ++h;
    return h;
}

// One edge function: (px - ax)(by - ay) - (py - ay)(bx - ax), in type T.
template <typename T>
struct Edge {
    T ax, ay, ex, ey;  // corner a and the edge vector b - a
    T at(T px, T py) const { return (px - ax) * ey - (py - ay) * ex; }
};

template <typename T>
void scan_triangle(velto_canvas *c, const int64_t (&px)[3], const int64_t (&py)[3], int64_t ymin, int64_t ymax,
                   int64_t xmin, int64_t xmax, velto_color color) {
    // The edges 0->2, 2->1 and 1->0.
    const Edge<T> ea{T(px[0]), T(py[0]), T(px[2] - px[0]), T(py[2] - py[0])};
    const Edge<T> eb{T(px[2]), T(py[2]), T(px[1] - px[2]), T(py[1] - py[2])};
    const Edge<T> ec{T(px[1]), T(py[1]), T(px[0] - px[1]), T(py[0] - py[1])};
    for (int64_t y = ymin; y <= ymax; ++y) {
        int64_t lo = -1, hi = -1;
        for (int64_t x = xmin; x <= xmax; ++x) {
            const T a = ea.at(T(x), T(y)), b = eb.at(T(x), T(y)), d = ec.at(T(x), T(y));
            const bool inside = (a >= 0 && b >= 0 && d >= 0) || (a <= 0 && b <= 0 && d <= 0);
            if (!inside) continue;
            if (lo < 0) lo = x;
            hi = x;
        }
        if (lo >= 0) hspan(c, lo, hi, y, color);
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
        velto_color *p = velto::row_ptr(canvas, static_cast<int>(row));
        std::fill(p + x_lo, p + x_end, color);
    }
}

VELTO_API void velto_canvas_circle(velto_canvas *canvas, int cx, int cy, int r, velto_color color) {
    if (canvas == nullptr || r < 0) return;
    int64_t x = 0, y = r, d = 3 - 2 * int64_t{r};
    do {
        plot(canvas, cx + x, cy + y, color);
        plot(canvas, cx - x, cy + y, color);
        plot(canvas, cx + x, cy - y, color);
        plot(canvas, cx - x, cy - y, color);
        plot(canvas, cx + y, cy + x, color);
        plot(canvas, cx - y, cy + x, color);
        plot(canvas, cx + y, cy - x, color);
        plot(canvas, cx - y, cy - x, color);
        ++x;
        if (d < 0) {
            d += 4 * x + 6;
        } else {
            --y;
            d += 4 * (x - y) + 10;
        }
    } while (y >= x);
}

VELTO_API void velto_canvas_fill_circle(velto_canvas *canvas, int cx, int cy, int r, velto_color color) {
    if (canvas == nullptr || r < 0) return;
    // Only the rows on the canvas can show; the others are skipped anyway.
    const int64_t dy_lo = std::max<int64_t>(-int64_t{r}, -int64_t{cy});
    const int64_t dy_hi = std::min<int64_t>(r, int64_t{canvas->height} - 1 - cy);
    for (int64_t dy = dy_lo; dy <= dy_hi; ++dy) {
        const int64_t h = isqrt((r + dy) * (r - dy));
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
    // Edge values fit 64 bits when every corner lies within +-2^29.
    constexpr int64_t kSmall = int64_t{1} << 29;
    const bool small = std::all_of(px, px + 3, [](int64_t v) { return v >= -kSmall && v <= kSmall; }) &&
                       std::all_of(py, py + 3, [](int64_t v) { return v >= -kSmall && v <= kSmall; });
    if (small)
        scan_triangle<int64_t>(canvas, px, py, ymin, ymax, xmin, xmax, color);
    else
        scan_triangle<int128>(canvas, px, py, ymin, ymax, xmin, xmax, color);
}

}  // extern "C"
