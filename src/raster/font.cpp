// The built-in 5x7 font and text drawing. The plain rules of the two text
// calls, glyph bit by glyph bit from kFont, are velto::reference::text and
// text_scaled (raster/reference/text.cpp); VELTO_PLAIN=1 makes the calls
// take them.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "raster/canvas.h"
#include "raster/font.h"
#include "raster/reference/reference.h"

namespace velto {

// Glyphs for the bytes 32 to 126: five column bytes each, left to right; in a
// column byte bit 0 is the top row and bit 6 the bottom row.
constexpr uint8_t kFont[95][5] = {
    {0x00, 0x00, 0x00, 0x00, 0x00},  // ' '
    {0x00, 0x00, 0x5F, 0x00, 0x00},  // '!'
    {0x00, 0x07, 0x00, 0x07, 0x00},  // '"'
    {0x14, 0x7F, 0x14, 0x7F, 0x14},  // '#'
    {0x24, 0x2A, 0x7F, 0x2A, 0x12},  // '$'
    {0x23, 0x13, 0x08, 0x64, 0x62},  // '%'
    {0x36, 0x49, 0x55, 0x22, 0x50},  // '&'
    {0x00, 0x05, 0x03, 0x00, 0x00},  // '\''
    {0x00, 0x1C, 0x22, 0x41, 0x00},  // '('
    {0x00, 0x41, 0x22, 0x1C, 0x00},  // ')'
    {0x14, 0x08, 0x3E, 0x08, 0x14},  // '*'
    {0x08, 0x08, 0x3E, 0x08, 0x08},  // '+'
    {0x00, 0x50, 0x30, 0x00, 0x00},  // ','
    {0x08, 0x08, 0x08, 0x08, 0x08},  // '-'
    {0x00, 0x60, 0x60, 0x00, 0x00},  // '.'
    {0x20, 0x10, 0x08, 0x04, 0x02},  // '/'
    {0x3E, 0x51, 0x49, 0x45, 0x3E},  // '0'
    {0x00, 0x42, 0x7F, 0x40, 0x00},  // '1'
    {0x42, 0x61, 0x51, 0x49, 0x46},  // '2'
    {0x21, 0x41, 0x45, 0x4B, 0x31},  // '3'
    {0x18, 0x14, 0x12, 0x7F, 0x10},  // '4'
    {0x27, 0x45, 0x45, 0x45, 0x39},  // '5'
    {0x3C, 0x4A, 0x49, 0x49, 0x30},  // '6'
    {0x01, 0x71, 0x09, 0x05, 0x03},  // '7'
    {0x36, 0x49, 0x49, 0x49, 0x36},  // '8'
    {0x06, 0x49, 0x49, 0x29, 0x1E},  // '9'
    {0x00, 0x36, 0x36, 0x00, 0x00},  // ':'
    {0x00, 0x56, 0x36, 0x00, 0x00},  // ';'
    {0x08, 0x14, 0x22, 0x41, 0x00},  // '<'
    {0x14, 0x14, 0x14, 0x14, 0x14},  // '='
    {0x00, 0x41, 0x22, 0x14, 0x08},  // '>'
    {0x02, 0x01, 0x51, 0x09, 0x06},  // '?'
    {0x32, 0x49, 0x79, 0x41, 0x3E},  // '@'
    {0x7E, 0x11, 0x11, 0x11, 0x7E},  // 'A'
    {0x7F, 0x49, 0x49, 0x49, 0x36},  // 'B'
    {0x3E, 0x41, 0x41, 0x41, 0x22},  // 'C'
    {0x7F, 0x41, 0x41, 0x22, 0x1C},  // 'D'
    {0x7F, 0x49, 0x49, 0x49, 0x41},  // 'E'
    {0x7F, 0x09, 0x09, 0x09, 0x01},  // 'F'
    {0x3E, 0x41, 0x49, 0x49, 0x7A},  // 'G'
    {0x7F, 0x08, 0x08, 0x08, 0x7F},  // 'H'
    {0x00, 0x41, 0x7F, 0x41, 0x00},  // 'I'
    {0x20, 0x40, 0x41, 0x3F, 0x01},  // 'J'
    {0x7F, 0x08, 0x14, 0x22, 0x41},  // 'K'
    {0x7F, 0x40, 0x40, 0x40, 0x40},  // 'L'
    {0x7F, 0x02, 0x0C, 0x02, 0x7F},  // 'M'
    {0x7F, 0x04, 0x08, 0x10, 0x7F},  // 'N'
    {0x3E, 0x41, 0x41, 0x41, 0x3E},  // 'O'
    {0x7F, 0x09, 0x09, 0x09, 0x06},  // 'P'
    {0x3E, 0x41, 0x51, 0x21, 0x5E},  // 'Q'
    {0x7F, 0x09, 0x19, 0x29, 0x46},  // 'R'
    {0x46, 0x49, 0x49, 0x49, 0x31},  // 'S'
    {0x01, 0x01, 0x7F, 0x01, 0x01},  // 'T'
    {0x3F, 0x40, 0x40, 0x40, 0x3F},  // 'U'
    {0x1F, 0x20, 0x40, 0x20, 0x1F},  // 'V'
    {0x3F, 0x40, 0x38, 0x40, 0x3F},  // 'W'
    {0x63, 0x14, 0x08, 0x14, 0x63},  // 'X'
    {0x07, 0x08, 0x70, 0x08, 0x07},  // 'Y'
    {0x61, 0x51, 0x49, 0x45, 0x43},  // 'Z'
    {0x00, 0x7F, 0x41, 0x41, 0x00},  // '['
    {0x02, 0x04, 0x08, 0x10, 0x20},  // '\\'
    {0x00, 0x41, 0x41, 0x7F, 0x00},  // ']'
    {0x04, 0x02, 0x01, 0x02, 0x04},  // '^'
    {0x40, 0x40, 0x40, 0x40, 0x40},  // '_'
    {0x00, 0x01, 0x02, 0x04, 0x00},  // '`'
    {0x20, 0x54, 0x54, 0x54, 0x78},  // 'a'
    {0x7F, 0x48, 0x44, 0x44, 0x38},  // 'b'
    {0x38, 0x44, 0x44, 0x44, 0x20},  // 'c'
    {0x38, 0x44, 0x44, 0x48, 0x7F},  // 'd'
    {0x38, 0x54, 0x54, 0x54, 0x18},  // 'e'
    {0x08, 0x7E, 0x09, 0x01, 0x02},  // 'f'
    {0x0C, 0x52, 0x52, 0x52, 0x3E},  // 'g'
    {0x7F, 0x08, 0x04, 0x04, 0x78},  // 'h'
    {0x00, 0x44, 0x7D, 0x40, 0x00},  // 'i'
    {0x20, 0x40, 0x44, 0x3D, 0x00},  // 'j'
    {0x7F, 0x10, 0x28, 0x44, 0x00},  // 'k'
    {0x00, 0x41, 0x7F, 0x40, 0x00},  // 'l'
    {0x7C, 0x04, 0x18, 0x04, 0x78},  // 'm'
    {0x7C, 0x08, 0x04, 0x04, 0x78},  // 'n'
    {0x38, 0x44, 0x44, 0x44, 0x38},  // 'o'
    {0x7C, 0x14, 0x14, 0x14, 0x08},  // 'p'
    {0x08, 0x14, 0x14, 0x18, 0x7C},  // 'q'
    {0x7C, 0x08, 0x04, 0x04, 0x08},  // 'r'
    {0x48, 0x54, 0x54, 0x54, 0x20},  // 's'
    {0x04, 0x3F, 0x44, 0x40, 0x20},  // 't'
    {0x3C, 0x40, 0x40, 0x20, 0x7C},  // 'u'
    {0x1C, 0x20, 0x40, 0x20, 0x1C},  // 'v'
    {0x3C, 0x40, 0x30, 0x40, 0x3C},  // 'w'
    {0x44, 0x28, 0x10, 0x28, 0x44},  // 'x'
    {0x0C, 0x50, 0x50, 0x50, 0x3C},  // 'y'
    {0x44, 0x64, 0x54, 0x4C, 0x44},  // 'z'
    {0x00, 0x08, 0x36, 0x41, 0x00},  // '{'
    {0x00, 0x00, 0x7F, 0x00, 0x00},  // '|'
    {0x00, 0x41, 0x36, 0x08, 0x00},  // '}'
    {0x08, 0x08, 0x2A, 0x1C, 0x08},  // '~'
};

}  // namespace velto

namespace {

// The same glyphs turned into seven row masks each (bit c = column c), so a
// row of a glyph is written without looking at the other rows.
struct GlyphRows {
    uint8_t rows[95][7];
};

constexpr GlyphRows make_glyph_rows() {
    GlyphRows g{};
    for (int i = 0; i < 95; ++i)
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                if (velto::kFont[i][c] & (1u << r)) g.rows[i][r] = static_cast<uint8_t>(g.rows[i][r] | (1u << c));
    return g;
}

constexpr GlyphRows kGlyphRows = make_glyph_rows();

}  // namespace

extern "C" {

VELTO_API int velto_text_width(const char *text) {
    if (text == nullptr) return 0;
    return static_cast<int>(std::min<int64_t>(velto::text_width(std::strlen(text)), INT_MAX));
}

VELTO_API void velto_text_draw(velto_canvas *canvas, const char *text, int x, int y, velto_color color) {
    if (canvas == nullptr || text == nullptr) return;
    if (velto::plain_rules()) return velto::reference::text(canvas, text, x, y, color);
    // Glyph row r lands on canvas row y + r and glyph column c of the cell at
    // pen on column pen + c; the clip box limits both.
    int64_t left = canvas->clip.left, right = int64_t{canvas->clip.right} - 1;
    int64_t top = y, bottom = int64_t{y} + velto::kGlyphHeight - 1;
    if (!canvas->clip.clip(left, top, right, bottom)) return;
    const int r_lo = static_cast<int>(top - y), r_hi = static_cast<int>(bottom - y) + 1;
    const int64_t clip_right = right + 1;  // the first column past the box
    int64_t pen = x;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p != 0; ++p) {
        const unsigned b = *p;
        if (b == '\n') continue;  // no second line: the pen stays
        if (pen >= clip_right) break;  // nothing further can show
        if (b >= 32 && b <= 126 && pen >= left && pen + velto::kGlyphWidth <= clip_right) {
            // The whole cell is inside the box: each row is five selects with
            // no test of position, and no branch on the glyph's bits.
            const uint8_t *rows = kGlyphRows.rows[b - 32];
            for (int r = r_lo; r < r_hi; ++r) {
                velto_color *cell = velto::row_ptr(canvas, int64_t{y} + r) + pen;
                const unsigned bits = rows[r];
                for (int c = 0; c < velto::kGlyphWidth; ++c) cell[c] = (bits >> c & 1u) ? color : cell[c];
            }
        } else if (b >= 32 && b <= 126 && pen + velto::kGlyphWidth > left) {
            const uint8_t *rows = kGlyphRows.rows[b - 32];
            for (int r = r_lo; r < r_hi; ++r) {
                velto_color *row = velto::row_ptr(canvas, int64_t{y} + r);
                for (unsigned bits = rows[r], c = 0; bits != 0; bits >>= 1, ++c) {
                    const int64_t px = pen + c;
                    if ((bits & 1u) && px >= left && px < clip_right) row[px] = color;
                }
            }
        }
        pen += velto::kCell;
    }
}

VELTO_API int velto_text_width_scaled(const char *text, int scale) {
    if (text == nullptr || scale < 1) return 0;
    const int64_t width = velto::text_width(std::strlen(text));
    return width > INT_MAX / scale ? INT_MAX : static_cast<int>(width * scale);
}

VELTO_API void velto_text_draw_scaled(velto_canvas *canvas, const char *text, int x, int y, int scale,
                                      velto_color color) {
    if (canvas == nullptr || text == nullptr || scale < 1) return;
    if (velto::plain_rules()) return velto::reference::text_scaled(canvas, text, x, y, scale, color);
    if (scale == 1) return velto_text_draw(canvas, text, x, y, color);
    // Glyph pixel (c, r) of the cell at pen is the block of columns
    // pen + c * s .. pen + c * s + s - 1 and rows y + r * s .. y + r * s + s - 1.
    // Only the glyph rows that meet the clip box are visited, and a run of
    // set pixels in a glyph row is one box, which fill_box cuts to the clip
    // box: the work is a few boxes per visible cell whatever the scale.
    const int64_t s = scale;
    const velto::ClipBox &b = canvas->clip;
    if (int64_t{b.bottom} - 1 < y) return;
    const int64_t r_lo = b.top > y ? (int64_t{b.top} - y) / s : 0;
    const int64_t r_hi = std::min<int64_t>(velto::kGlyphHeight - 1, (int64_t{b.bottom} - 1 - y) / s);
    if (r_lo > r_hi) return;
    const int64_t glyph_width = velto::kGlyphWidth * s, cell = velto::kCell * s;
    int64_t pen = x;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p != 0; ++p) {
        const unsigned ch = *p;
        if (ch == '\n') continue;  // no second line: the pen stays
        if (pen >= b.right) break;  // nothing further can show
        if (ch >= 32 && ch <= 126 && pen + glyph_width > b.left) {
            const uint8_t *rows = kGlyphRows.rows[ch - 32];
            for (int64_t r = r_lo; r <= r_hi; ++r) {
                const int64_t top = int64_t{y} + r * s;
                for (unsigned bits = rows[r], c = 0; bits != 0;) {
                    if ((bits & 1u) == 0) {
                        bits >>= 1, ++c;
                        continue;
                    }
                    const unsigned first = c;
                    while (bits & 1u) bits >>= 1, ++c;
                    velto::fill_box(canvas, pen + first * s, top, pen + c * s - 1, top + s - 1, color);
                }
            }
        }
        pen += cell;
    }
}

}  // extern "C"
