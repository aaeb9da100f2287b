// The canvas record and the two rules every pixel write follows: it lands
// inside the canvas's clip box, and row y starts stride pixels after row
// y - 1.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "veltosdk.h"

namespace velto {

// A box of pixels: columns left..right - 1 and rows top..bottom - 1.
struct ClipBox {
    int left, top, right, bottom;

    bool contains(int64_t x, int64_t y) const { return x >= left && x < right && y >= top && y < bottom; }

    // Narrows the inclusive ranges x0..x1 and y0..y1 to the box; false when
    // nothing of them is inside. The one place where a shape's visible part
    // is worked out.
    bool clip(int64_t &x0, int64_t &y0, int64_t &x1, int64_t &y1) const {
        x0 = std::max<int64_t>(x0, left);
        y0 = std::max<int64_t>(y0, top);
        x1 = std::min<int64_t>(x1, int64_t{right} - 1);
        y1 = std::min<int64_t>(y1, int64_t{bottom} - 1);
        return x0 <= x1 && y0 <= y1;
    }
};

}  // namespace velto

// Three kinds share the record: a plain canvas owns its pixels (stride =
// width); a wrapped canvas draws on the caller's memory; a view draws on a
// rectangle of another canvas, its pixels pointing at the rectangle's
// top-left pixel and its stride the other canvas's. Only a plain canvas's
// pixels are freed with it.
struct velto_canvas {
    int width;            // at least 1
    int height;           // at least 1
    int stride;           // pixels from the start of one row to the next, at least width
    velto_color *pixels;  // row-major, top row first
    velto::ClipBox clip;  // where drawing may write: the whole canvas
    bool owns_pixels;     // destroy frees pixels
};

namespace velto {

// A pixel's four bytes as one word, in memory order: two pixels are the same
// colour exactly when their words are equal.
inline uint32_t pixel_word(velto_color c) {
    uint32_t w;
    std::memcpy(&w, &c, sizeof w);
    return w;
}

// Writes n copies of a colour into p[0..n) and nowhere else. Most runs are
// short (a row of a small shape, a glyph's stroke), so no run ends in a
// one-pixel loop: up to 16 pixels take at most four 16-byte stores that may
// overlap (the last one ends exactly at p + n), fewer than four take three
// one-pixel stores that may overlap, and a longer run stores 16 pixels a
// step and ends with one more 16-pixel block that ends at p + n.
inline void fill_pixels(velto_color *p, std::size_t n, velto_color color) {
    typedef uint32_t Quad __attribute__((vector_size(16)));
    const uint32_t v = pixel_word(color);
    const Quad quad = {v, v, v, v};
    const auto put4 = [&quad](velto_color *at) { std::memcpy(at, &quad, sizeof quad); };
    if (n < 4) {
        if (n == 0) return;
        p[0] = color;  // the first, middle and last pixel cover one to three
        p[n / 2] = color;
        p[n - 1] = color;
        return;
    }
    if (n <= 16) {
        // Stores at 0, k, n - 4 - k and n - 4 with k = ceil((n - 4) / 3):
        // no step between them is over four pixels (n - 4 <= 12), and each
        // ends at or before p + n. Arithmetic, not a branch, picks k.
        const std::size_t last = n - 4, k = (last + 2) / 3;
        put4(p);
        put4(p + k);
        put4(p + (last - k));
        put4(p + last);
        return;
    }
    const auto put16 = [&put4](velto_color *at) {
        put4(at);
        put4(at + 4);
        put4(at + 8);
        put4(at + 12);
    };
    for (std::size_t i = 0; i + 16 < n; i += 16) put16(p + i);
    put16(p + n - 16);
}

// Writes n copies of a colour like fill_pixels, faster for long runs: from
// kLargeRun pixels on, where the processor reports fast string stores, one
// repeated string store (x86-64) writes them; elsewhere fill_pixels does.
constexpr std::size_t kLargeRun = 4096;
void fill_large(velto_color *p, std::size_t n, velto_color color);

// The first pixel of row y (0 <= y < height).
inline velto_color *row_ptr(velto_canvas *c, int64_t y) {
    return c->pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(c->stride);
}
inline const velto_color *row_ptr(const velto_canvas *c, int64_t y) {
    return c->pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(c->stride);
}

// A new plain canvas whose pixels are not yet set: the step of
// velto_canvas_create that velto_canvas_copy shares. NULL if a size is
// below 1, the byte count does not fit, or memory runs out.
velto_canvas *allocate_canvas(int width, int height);

// A plain canvas of width x height (both at least 1) over pixels, memory from
// malloc of at least width x height pixels that it frees when destroyed. NULL
// when memory runs out; pixels is then freed.
velto_canvas *adopt_pixels(velto_color *pixels, int width, int height);

// Sets one pixel, clipped.
inline void plot(velto_canvas *c, int64_t x, int64_t y, velto_color color) {
    if (c->clip.contains(x, y)) row_ptr(c, y)[x] = color;
}

// Sets columns x0..x1 of row y (inclusive; nothing when x0 > x1), clipped.
inline void hspan(velto_canvas *c, int64_t x0, int64_t x1, int64_t y, velto_color color) {
    int64_t y1 = y;
    if (!c->clip.clip(x0, y, x1, y1)) return;
    fill_pixels(row_ptr(c, y) + x0, static_cast<std::size_t>(x1 - x0 + 1), color);
}

// Sets rows y0..y1 of column x (inclusive, in either order), clipped.
void vspan(velto_canvas *c, int64_t x, int64_t y0, int64_t y1, velto_color color);

// Fills columns x0..x1 of rows y0..y1 (inclusive), clipped.
void fill_box(velto_canvas *c, int64_t x0, int64_t y0, int64_t x1, int64_t y1, velto_color color);

}  // namespace velto
