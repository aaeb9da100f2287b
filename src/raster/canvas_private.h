// The canvas record and the raster subsystem's internal helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "veltosdk.h"

struct velto_canvas {
    int width;            // at least 1
    int height;           // at least 1
    velto_color *pixels;  // width * height, row-major, top row first
};

namespace velto {

// Writes n copies of a colour, four pixels per 16-byte store from a vector
// register; a loop over the four-byte record would store one at a time.
inline void fill_pixels(velto_color *p, std::size_t n, velto_color color) {
    typedef uint32_t Quad __attribute__((vector_size(16)));
    uint32_t v;
    std::memcpy(&v, &color, sizeof v);
    const Quad quad = {v, v, v, v};
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        std::memcpy(p + i, &quad, sizeof quad);
        std::memcpy(p + i + 4, &quad, sizeof quad);
        std::memcpy(p + i + 8, &quad, sizeof quad);
        std::memcpy(p + i + 12, &quad, sizeof quad);
    }
    for (; i + 4 <= n; i += 4) std::memcpy(p + i, &quad, sizeof quad);
    for (; i < n; ++i) p[i] = color;
}

inline velto_color *row_ptr(velto_canvas *c, int y) {
    return c->pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(c->width);
}

// The clipping rule of every primitive: signed bounds, upper bounds exclusive.
inline void plot(velto_canvas *c, int64_t x, int64_t y, velto_color color) {
    if (x < 0 || y < 0 || x >= c->width || y >= c->height) return;
    row_ptr(c, static_cast<int>(y))[x] = color;
}

// Sets columns x0..x1 (inclusive; nothing when x0 > x1) of row y, clipped.
void hspan(velto_canvas *c, int64_t x0, int64_t x1, int64_t y, velto_color color);

}  // namespace velto
