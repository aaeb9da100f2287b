// velto_font_draw: each run of set bits in a glyph row is one box of
// scale-high blocks, written by fill_box through the clip box. Its plain
// rule is velto::reference::font_draw (text/reference/draw.cpp).
#include <cstdint>

#include "raster/canvas.h"
#include "raster/reference/reference.h"
#include "text/font.h"
#include "text/walk.h"

extern "C" VELTO_API int velto_font_draw(velto_canvas *canvas, const velto_font *font, const char *utf8, int x,
                                         int y, int scale, velto_color color) {
    if (canvas == nullptr || font == nullptr || utf8 == nullptr) return -1;
    if (velto::plain_rules()) return velto::reference::font_draw(canvas, font, utf8, x, y, scale, color);
    const int width = velto_font_text_width(font, utf8, scale);
    if (scale < 1) return width;
    const int64_t s = scale;
    const velto::ClipBox &clip = canvas->clip;
    velto::text::walk(font, utf8, x, y, s, clip, [&](const velto::text::Placed &placed, int64_t origin, int64_t baseline) {
        const velto::text::Glyph &g = *placed.glyph;
        const int64_t left = origin + s * g.bx, top = baseline - s * (int64_t{g.by} + g.bh);
        if (left >= clip.right || top >= clip.bottom || left + s * g.bw <= clip.left || top + s * g.bh <= clip.top)
            return;
        const uint8_t *rows = velto::text::glyph_rows(placed);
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
