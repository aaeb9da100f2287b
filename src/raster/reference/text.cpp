// The plain rules of text: glyph by glyph, bit by bit, from the font table.
#include <cstdint>

#include "raster/canvas.h"
#include "raster/font.h"
#include "raster/reference/reference.h"

namespace velto::reference {
namespace {

// Whether the glyph of byte b has the pixel at column col, row row.
bool glyph_bit(unsigned b, int col, int row) { return (kFont[b - 32][col] >> row & 1u) != 0; }

bool has_glyph(unsigned b) { return b >= 32 && b <= 126; }

}  // namespace

// The pen starts at x; a newline is skipped without moving it, a byte with a
// glyph sets the glyph's pixels at (pen + col, y + row), and every byte but
// the newline moves the pen one cell to the right.
void text(velto_canvas *c, const char *text, int x, int y, velto_color color) {
    int64_t pen = x;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p != 0; ++p) {
        if (*p == '\n') continue;
        if (has_glyph(*p))
            for (int col = 0; col < kGlyphWidth; ++col)
                for (int row = 0; row < kGlyphHeight; ++row)
                    if (glyph_bit(*p, col, row)) plot(c, pen + col, int64_t{y} + row, color);
        pen += kCell;
    }
}

// As text, with each glyph pixel (col, row) the scale x scale block at
// (pen + col * scale, y + row * scale) and cells 6 * scale wide. The pen
// only moves right, so the text ends for the canvas once the pen has passed
// its clip box.
void text_scaled(velto_canvas *c, const char *text, int x, int y, int scale, velto_color color) {
    if (scale < 1) return;
    const int64_t s = scale;
    int64_t pen = x;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p != 0; ++p) {
        if (*p == '\n') continue;
        if (pen >= c->clip.right) return;
        if (has_glyph(*p))
            for (int col = 0; col < kGlyphWidth; ++col)
                for (int row = 0; row < kGlyphHeight; ++row) {
                    if (!glyph_bit(*p, col, row)) continue;
                    const int64_t left = pen + col * s, top = int64_t{y} + row * s;
                    each_pixel(c, left, top, left + s - 1, top + s - 1,
                               [&](int64_t px, int64_t py) { plot(c, px, py, color); });
                }
        pen += kCell * s;
    }
}

}  // namespace velto::reference
