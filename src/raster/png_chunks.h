// The quick PNG decoder's walk over the chunks of a file held in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "raster/png_fast.h"
#include "raster/png_rows.h"

namespace velto {

// A big-endian 32-bit number of a PNG file.
inline uint32_t png_get32(const uint8_t *p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// What IHDR and tRNS say about the pixels.
struct PngHeader {
    uint32_t width, height;
    int channels;
    raster_png_format format;  // 8-bit samples, no palette
};

// The zlib stream whole: the IDAT data, copied together when it is split.
struct PngStream {
    const uint8_t *data = nullptr;
    std::size_t size = 0;
    uint8_t *owned = nullptr;
    ~PngStream() { std::free(owned); }
};

// Walks the chunks after the signature: true when the file is one the quick
// decoder reads, with h and the zlib stream filled in; false for anything
// else, which is left to the general decoder.
bool read_png_chunks(const uint8_t *data, std::size_t size, const PngLimits &limits, PngHeader &h, PngStream &z);

}  // namespace velto
