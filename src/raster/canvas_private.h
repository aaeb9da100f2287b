// The canvas record and the raster subsystem's internal helpers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "veltosdk.h"

struct velto_canvas {
    int width;            // at least 1
    int height;           // at least 1
    velto_color *pixels;  // width * height, row-major, top row first
};

namespace velto {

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
