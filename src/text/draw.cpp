// velto_font_draw: at scale 1 a glyph row of at most 64 bits is read as one
// word and cut to the clip box's columns by a mask, and each set bit, found
// with a count of leading zeros, is one pixel store; otherwise (larger
// scales, wider glyphs) each run of set bits in a glyph row is one box of
// scale-high blocks, written by fill_box through the clip box. Its plain
// rule is velto::reference::font_draw (text/reference/draw.cpp).
#include <algorithm>
#include <cstdint>

#include "raster/canvas.h"
#include "raster/reference/reference.h"
#include "text/font.h"
#include "text/walk.h"

namespace {

using velto::text::Glyph;

// Row j of a glyph (rb <= 8 bytes) as a word, its leftmost pixel the top bit.
uint64_t row_word(const uint8_t *rows, int rb, int j) {
    const uint8_t *row = rows + j * rb;
    uint64_t w = 0;
    for (int k = 0; k < rb; ++k) w |= uint64_t{row[k]} << (56 - 8 * k);
    return w;
}

// The bits at positions lo..hi-1 (0 <= lo < hi <= 64) of a word, counted
// from its top bit.
uint64_t bit_range(int lo, int hi) {
    const uint64_t from = ~uint64_t{0} >> lo;
    return hi >= 64 ? from : from & ~(~uint64_t{0} >> hi);
}

// A glyph of at most 64 columns at scale 1 whose top-left pixel is (left,
// top) and which reaches the clip box. Only the bits of columns and rows
// inside the box are visited, so every index written is inside it.
void glyph_at_scale_one(velto_canvas *canvas, const Glyph &g, const uint8_t *rows, int64_t left, int64_t top,
                        velto_color color) {
    const velto::ClipBox &clip = canvas->clip;
    const int rb = velto::text::row_bytes(g.bw);
    const int i0 = static_cast<int>(std::max<int64_t>(0, clip.left - left));
    const int i1 = static_cast<int>(std::min<int64_t>(g.bw, clip.right - left));
    const int j0 = static_cast<int>(std::max<int64_t>(0, clip.top - top));
    const int j1 = static_cast<int>(std::min<int64_t>(g.bh, clip.bottom - top));
    if (i0 >= i1) return;
    const uint64_t visible = bit_range(i0, i1);
    for (int j = j0; j < j1; ++j) {
        uint64_t w = row_word(rows, rb, j) & visible;
        if (w == 0) continue;
        velto_color *row = velto::row_ptr(canvas, top + j);
        while (w != 0) {  // glyph strokes are short: one store a set bit beats finding runs
            const int i = __builtin_clzll(w);
            row[left + i] = color;
            w &= ~(uint64_t{1} << (63 - i));
        }
    }
}

}  // namespace

extern "C" VELTO_API int velto_font_draw(velto_canvas *canvas, const velto_font *font, const char *utf8, int x,
                                         int y, int scale, velto_color color) {
    if (canvas == nullptr || font == nullptr || utf8 == nullptr) return -1;
    if (velto::plain_rules()) return velto::reference::font_draw(canvas, font, utf8, x, y, scale, color);
    const int width = velto_font_text_width(font, utf8, scale);
    if (scale < 1) return width;
    const int64_t s = scale;
    const velto::ClipBox &clip = canvas->clip;
    velto::text::walk(font, utf8, x, y, s, clip, [&](const velto::text::Placed &placed, int64_t origin, int64_t baseline) {
        const Glyph &g = *placed.glyph;
        const int64_t left = origin + s * g.bx, top = baseline - s * (int64_t{g.by} + g.bh);
        if (left >= clip.right || top >= clip.bottom || left + s * g.bw <= clip.left || top + s * g.bh <= clip.top)
            return;
        const uint8_t *rows = velto::text::glyph_rows(placed);
        if (s == 1 && g.bw <= 64) return glyph_at_scale_one(canvas, g, rows, left, top, color);
        const int rb = velto::text::row_bytes(g.bw);
        for (int j = 0; j < g.bh; ++j) {
            const int64_t row_top = top + s * j;
            if (row_top + s <= clip.top || row_top >= clip.bottom) continue;
            for (int i = 0; i < g.bw;) {
                if (!velto::text::glyph_bit(rows, rb, i, j)) {
                    ++i;
                    continue;
                }
                const int first = i;
                while (i < g.bw && velto::text::glyph_bit(rows, rb, i, j)) ++i;
                velto::fill_box(canvas, left + s * first, row_top, left + s * i - 1, row_top + s - 1, color);
            }
        }
    });
    return width;
}
