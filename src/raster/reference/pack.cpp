// The plain rule of velto_canvas_pack: each pixel of the area converted on
// its own, straight from its format's formula, and stored at the place the
// format gives it. A byte that holds bits of several pixels is set to 0 by
// the first pixel that reaches it, so that the bits no pixel sets (past the
// last pixel of a MONO1 row) are 0.
#include <cstddef>
#include <cstdint>

#include "raster/canvas.h"
#include "raster/reference/reference.h"

namespace velto::reference {
namespace {

unsigned gray(velto_color p) { return (77u * p.r + 150u * p.g + 29u * p.b + 128u) >> 8; }

unsigned rgb565(velto_color p) { return (p.r >> 3u) << 11u | (p.g >> 2u) << 5u | (p.b >> 3u); }
unsigned bgr565(velto_color p) { return (p.b >> 3u) << 11u | (p.g >> 2u) << 5u | (p.r >> 3u); }

// Pixel p, column i of its row, into the row's bytes at out.
void put(int format, velto_color p, std::size_t i, uint8_t *out) {
    switch (format) {
        case VELTO_FORMAT_RGB565:
            out[2 * i] = static_cast<uint8_t>(rgb565(p) & 0xFFu);
            out[2 * i + 1] = static_cast<uint8_t>(rgb565(p) >> 8);
            return;
        case VELTO_FORMAT_RGB565_BE:
            out[2 * i] = static_cast<uint8_t>(rgb565(p) >> 8);
            out[2 * i + 1] = static_cast<uint8_t>(rgb565(p) & 0xFFu);
            return;
        case VELTO_FORMAT_BGR565:
            out[2 * i] = static_cast<uint8_t>(bgr565(p) & 0xFFu);
            out[2 * i + 1] = static_cast<uint8_t>(bgr565(p) >> 8);
            return;
        case VELTO_FORMAT_RGB888:
            out[3 * i] = p.r;
            out[3 * i + 1] = p.g;
            out[3 * i + 2] = p.b;
            return;
        case VELTO_FORMAT_BGR888:
            out[3 * i] = p.b;
            out[3 * i + 1] = p.g;
            out[3 * i + 2] = p.r;
            return;
        case VELTO_FORMAT_XRGB8888:
            out[4 * i] = p.b;
            out[4 * i + 1] = p.g;
            out[4 * i + 2] = p.r;
            out[4 * i + 3] = 255;
            return;
        case VELTO_FORMAT_ARGB8888:
            out[4 * i] = p.b;
            out[4 * i + 1] = p.g;
            out[4 * i + 2] = p.r;
            out[4 * i + 3] = p.a;
            return;
        case VELTO_FORMAT_RGB332:
            out[i] = static_cast<uint8_t>((p.r >> 5u) << 5u | (p.g >> 5u) << 2u | (p.b >> 6u));
            return;
        case VELTO_FORMAT_GRAY8:
            out[i] = static_cast<uint8_t>(gray(p));
            return;
        case VELTO_FORMAT_MONO1: {
            uint8_t &byte = out[i / 8];
            if (i % 8 == 0) byte = 0;
            if (gray(p) >= 128) byte = static_cast<uint8_t>(byte | 0x80u >> (i % 8));
            return;
        }
    }
}

}  // namespace

void pack(const velto_canvas *c, int x, int y, int w, int h, int format, uint8_t *dst, std::size_t stride) {
    for (int row = 0; row < h; ++row) {
        const velto_color *src = row_ptr(c, int64_t{y} + row) + x;
        for (int col = 0; col < w; ++col) {
            const velto_color p = src[col];
            if (format == VELTO_FORMAT_MONO1_PAGES) {
                // Page row / 8, bit row % 8, the lowest bit on top.
                uint8_t &byte = dst[static_cast<std::size_t>(row / 8) * stride + static_cast<std::size_t>(col)];
                if (row % 8 == 0) byte = 0;
                if (gray(p) >= 128) byte = static_cast<uint8_t>(byte | 1u << (row % 8));
            } else {
                put(format, p, static_cast<std::size_t>(col), dst + static_cast<std::size_t>(row) * stride);
            }
        }
    }
}

}  // namespace velto::reference
