// Plain, step-by-step versions of the primitives, following the drawing
// rules literally (every point visited, every column tested). The fast
// paths of the library must produce exactly the same pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "veltosdk.h"

namespace ref {

// Corner differences of int inputs reach 2^32 - 1, so a product of two comes close to 2^64 and
// overflows int64_t.
__extension__ typedef __int128 int128;

// The bounds are tested in 64 bits before narrowing; otherwise x = 2^32 would become column 0.
inline void plot(velto_canvas *c, int64_t x, int64_t y, velto_color col) {
    if (x < 0 || y < 0 || x >= velto_canvas_width(c) || y >= velto_canvas_height(c)) return;
    velto_canvas_pixel(c, static_cast<int>(x), static_cast<int>(y), col);
}

// Walks from the first point to the last, both included, off-canvas points too, so the cost grows
// with the full length and not the visible part.
inline void line(velto_canvas *c, int64_t x0, int64_t y0, int64_t x1, int64_t y1, velto_color col) {
    const int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1, sx = x1 > x0 ? 1 : -1;
    const int64_t dy = y1 > y0 ? y1 - y0 : y0 - y1, sy = y1 > y0 ? 1 : -1;
    int64_t err = dx - dy, x = x0, y = y0;
    for (;;) {
        plot(c, x, y, col);
        if (x == x1 && y == y1) return;
        // Both tests must see the same e2, although the first changes err. For (0, 0) to (2, 1),
        // e2 = 2 moves only x, then e2 = 0 moves x and y together.
        const int64_t e2 = 2 * err;
        if (e2 > -dy) err -= dy, x += sx;
        if (e2 < dx) err += dx, y += sy;
    }
}

inline void rect(velto_canvas *c, int64_t x, int64_t y, int64_t w, int64_t h, velto_color col) {
    if (w < 1 || h < 1) return;
    line(c, x, y, x + w - 1, y, col);
    line(c, x, y + h - 1, x + w - 1, y + h - 1, col);
    line(c, x, y, x, y + h - 1, col);
    line(c, x + w - 1, y, x + w - 1, y + h - 1, col);
}

inline void fill_rect(velto_canvas *c, int64_t x, int64_t y, int64_t w, int64_t h, velto_color col) {
    for (int64_t py = y; py < y + h; ++py)
        for (int64_t px = x; px < x + w; ++px) plot(c, px, py, col);
}

// One octant is walked from (0, r) and mirrored eight ways. Both updates of d use the already
// advanced x. For r = 2, d goes from -1 to 9, giving offsets (0, 2) and (1, 2): 12 distinct
// pixels.
inline void circle(velto_canvas *c, int64_t cx, int64_t cy, int64_t r, velto_color col) {
    if (r < 0) return;
    int64_t x = 0, y = r, d = 3 - 2 * r;
    do {
        plot(c, cx + x, cy + y, col), plot(c, cx - x, cy + y, col), plot(c, cx + x, cy - y, col);
        plot(c, cx - x, cy - y, col), plot(c, cx + y, cy + x, col), plot(c, cx - y, cy + x, col);
        plot(c, cx + y, cy - x, col), plot(c, cx - y, cy - x, col);
        ++x;
        if (d < 0) {
            d += 4 * x + 6;
        } else {
            --y;
            d += 4 * (x - y) + 10;
        }
    } while (y >= x);
}

// For radii whose (r + dy) * (r - dy) fits 32 bits, as the rule is written.
inline void fill_circle(velto_canvas *c, int cx, int cy, int r, velto_color col) {
    if (r < 0) return;
    for (int dy = -r; dy <= r; ++dy) {
        const int64_t row = int64_t{cy} + dy;
        if (row < 0 || row >= velto_canvas_height(c)) continue;
        const int q = (r + dy) * (r - dy);
        if (q < 0) continue;
        // The cast truncates: for r = 3 and dy = 1, sqrt(8) gives 2, a row of five pixels.
        const int h = static_cast<int>(std::sqrt(static_cast<double>(q)));
        line(c, int64_t{cx} - h, row, int64_t{cx} + h, row, col);
    }
}

// Every column of every row tested; a triangle flat on one row covers only
// the columns between its corners.
inline void fill_triangle(velto_canvas *c, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                          velto_color col) {
    const int64_t w = velto_canvas_width(c), h = velto_canvas_height(c);
    const int64_t ymin = std::max<int64_t>(std::min({y0, y1, y2}), 0);
    const int64_t ymax = std::min<int64_t>(std::max({y0, y1, y2}), h - 1);
    // With all corners on one row every edge value there is 0, so each column would pass the sign
    // test; the corner range has to limit it.
    const bool flat = y0 == y1 && y1 == y2;
    for (int64_t py = ymin; py <= ymax; ++py) {
        int64_t lo = -1, hi = -1;
        for (int64_t px = 0; px < w; ++px) {
            if (flat && (px < std::min({x0, x1, x2}) || px > std::max({x0, x1, x2}))) continue;
            const int128 ea = int128(px - x0) * (y2 - y0) - int128(py - y0) * (x2 - x0);
            const int128 eb = int128(px - x2) * (y1 - y2) - int128(py - y2) * (x1 - x2);
            const int128 ec = int128(px - x1) * (y0 - y1) - int128(py - y1) * (x0 - x1);
            // Either sign is accepted, so corner order does not matter, and zero keeps the edges.
            // For (1, 1), (1, 6), (7, 1) on row 2, eb is -4 at column 5 but 1 at column 6, so the
            // row ends at 5.
            if ((ea >= 0 && eb >= 0 && ec >= 0) || (ea <= 0 && eb <= 0 && ec <= 0)) {
                if (lo < 0) lo = px;
                hi = px;
            }
        }
        if (lo >= 0) line(c, lo, py, hi, py, col);
    }
}

}  // namespace ref
