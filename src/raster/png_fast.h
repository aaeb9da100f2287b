// The quick PNG decoder for the common files: 8-bit grey, grey and alpha,
// RGB or RGBA pixels without interlace, in a clean file held whole in
// memory. It decides only what the general decoder (png_read.c) would read
// the same way; anything else is left to that decoder.
#pragma once

#include <cstddef>
#include <cstdint>

#include "veltosdk.h"

namespace velto {

// The limits the loader applies to every picture, checked from IHDR before
// anything is allocated.
struct PngLimits {
    int64_t max_side;
    int64_t max_pixels;
};

// The picture in the PNG file data[0..size), or null when the file is not
// one of the kinds this decoder reads or anything about it is unusual: a
// chunk it does not know to be harmless, a damaged CRC or zlib stream, bytes
// past IEND, a size past the limits, memory running out. Null is no verdict:
// the general decoder then reads the file and gives the result. A picture
// that comes back has the pixels the general decoder gives.
velto_canvas *png_fast_decode(const uint8_t *data, std::size_t size, const PngLimits &limits);

}  // namespace velto

namespace velto {

// Whether loads try png_fast_decode first (the default, when it was built).
// Off, every PNG goes through the general decoder alone: for tests that
// compare the two.
void set_png_fast_path(bool on);
// Whether the kit was built with the quick decoder (libdeflate found).
bool png_fast_path_built();

}  // namespace velto
