// The built-in 5x7 font: its glyphs and its metrics, for code that draws or
// measures text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "veltosdk.h"

namespace velto {

// Glyphs for the bytes 32 to 126: five column bytes each, left to right; in a
// column byte bit 0 is the top row and bit 6 the bottom row.
extern const uint8_t kFont[95][5];

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kCell = 6;  // a glyph and one blank column: the pen's step per byte
static_assert(kGlyphWidth == VELTO_GLYPH_WIDTH && kGlyphHeight == VELTO_GLYPH_HEIGHT && kCell == VELTO_CELL_WIDTH,
              "the public font metrics are the font's");

// The width of a text of n bytes: n cells less the last blank column, 0 for
// none. Exact for any length a string can have.
constexpr int64_t text_width(std::size_t n) {
    if (n == 0) return 0;
    if (n > static_cast<std::size_t>(std::numeric_limits<int64_t>::max() / kCell)) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(n) * kCell - 1;
}

// The top row that centres one line of text in h rows starting at row y,
// rounding toward zero.
constexpr int64_t centred_text_top(int64_t y, int64_t h) { return y + (h - kGlyphHeight) / 2; }

}  // namespace velto
