// The plain rule of velto_font_draw: every set bit of every glyph, each
// pixel of its block on its own through velto::plot.
#include <cstdint>

#include "raster/canvas.h"
#include "raster/reference/reference.h"
#include "text/font.h"
#include "text/walk.h"

namespace velto::reference {

int font_draw(velto_canvas *c, const velto_font *f, const char *utf8, int x, int y, int scale, velto_color color) {
    const int width = velto_font_text_width(f, utf8, scale);
    if (scale < 1) return width;
    const int64_t s = scale;
    text::walk(f, utf8, x, y, s, c->clip, [&](const text::Placed &placed, int64_t origin, int64_t baseline) {
        const text::Glyph &g = *placed.glyph;
        const uint8_t *rows = text::glyph_rows(placed);
        for (int j = 0; j < g.bh; ++j)
            for (int i = 0; i < g.bw; ++i) {
                if (!text::glyph_bit(rows, text::row_bytes(g.bw), i, j)) continue;
                const int64_t left = origin + s * (g.bx + i);
                const int64_t top = baseline - s * (int64_t{g.by} + g.bh) + s * j;
                each_pixel(c, left, top, left + s - 1, top + s - 1,
                           [&](int64_t px, int64_t py) { plot(c, px, py, color); });
            }
    });
    return width;
}

}  // namespace velto::reference
