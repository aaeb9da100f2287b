// The layout velto_font_draw and its plain rule share: where each glyph of
// a text goes. Painting is left to the caller.
#pragma once

#include <cstdint>

#include "raster/canvas.h"
#include "text/font.h"

namespace velto::text {

// Calls paint(placed, origin, baseline) for each glyph of utf8 that may
// reach the clip box: origin is the canvas column of the pen
// (x + scale * p) and baseline the canvas row of the line's baseline, so
// bit (i, j) of the glyph is the block at column origin + scale * (bx + i),
// row baseline - scale * (by + bh) + scale * j. A glyph's pixels lie within
// kMaxOffset + kMaxGlyphSide blocks of its pen and baseline, so once the
// pen has passed the clip box's right edge by that much the rest of the
// line is skipped without moving the pen, and once a line's baseline is as
// far below the box the text ends: every product stays far inside 64 bits.
template <typename Paint>
void walk(const velto_font *font, const char *utf8, int64_t x, int64_t y, int64_t scale, const ClipBox &clip,
          Paint paint) {
    constexpr int64_t reach = kMaxOffset + kMaxGlyphSide;
    const int64_t line_step = scale * (int64_t{font->ascent} + font->descent);
    int64_t baseline = y + scale * font->ascent, p = 0;
    const auto line_gone = [&] { return baseline - scale * reach >= clip.bottom; };
    const auto line_unseen = [&] { return baseline + scale * reach < clip.top; };
    const auto pen_past = [&] { return x + scale * (p - reach) >= clip.right; };
    if (line_gone()) return;
    for (const unsigned char *s = reinterpret_cast<const unsigned char *>(utf8); *s != 0;) {
        const uint32_t cp = decode_utf8(s);
        switch (classify(cp)) {
            case Step::Newline:
                p = 0;
                baseline += line_step;
                if (line_gone()) return;
                break;
            case Step::Tab:
                if (!pen_past()) p = tab_stop(font, p);
                break;
            case Step::Skip: break;
            case Step::Glyph:
                if (pen_past() || line_unseen()) break;
                const Placed placed = resolve(font, cp);
                paint(placed, x + scale * p, baseline);
                p += placed.glyph->dx;
                break;
        }
    }
}

// The rows of glyph g's bitmap in its font.
inline const uint8_t *glyph_rows(const Placed &placed) { return placed.font->bits.data() + placed.glyph->offset; }

inline bool glyph_bit(const uint8_t *rows, int rb, int i, int j) {
    return (rows[j * rb + i / 8] >> (7 - i % 8) & 1u) != 0;
}

}  // namespace velto::text
