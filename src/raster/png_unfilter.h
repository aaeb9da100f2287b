// PNG rows unfiltered: the five filters of PNG's filter method 0, for 1 to 4
// bytes a pixel (8-bit samples).
#pragma once

#include <cstddef>
#include <cstdint>

namespace velto {

// Undoes filter type (0 to 4) of one row of n bytes, bpp bytes a pixel:
// out[i] from the filtered in[i], the bytes before it in out and the row
// above (prev, zeros above the first row). in and out may be the same bytes.
// false for a type past 4.
bool png_unfilter_row(int bpp, int type, const uint8_t *in, uint8_t *out, const uint8_t *prev, std::size_t n);

}  // namespace velto
