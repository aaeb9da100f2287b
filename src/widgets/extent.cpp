// The extent of drawing steps, and the two steps whose pixels the widget
// record alone does not tell: an icon's recipe and a picture's size.
#include "widgets/extent.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "core/file_read.h"
#include "core/state.h"
#include "icons/icons.h"
#include "core/byte_source.h"
#include "raster/bmp_read.h"
#include "raster/canvas.h"
#include "raster/font.h"
#include "text/font.h"
#include "text/walk.h"

namespace velto {
namespace widgets {

namespace {

bool fits(Coord v) { return v >= INT_MIN && v <= INT_MAX; }

}  // namespace

void Extent::add_span(Coord x0, Coord y0, Coord x1, Coord y1) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    if (empty()) {
        left = x0, top = y0, right = x1, bottom = y1;
        return;
    }
    left = std::min(left, x0), top = std::min(top, y0);
    right = std::max(right, x1), bottom = std::max(bottom, y1);
}

void Extent::add_text(std::string_view text, Coord x, Coord y) { add_box(x, y, text_width(text.size()), kGlyphHeight); }

void Extent::add_font_text(const velto_font *f, const char *s, Coord x, Coord y) {
    if (f == nullptr || s == nullptr) return;
    Coord lines = 1;
    for (const char *c = s; *c != 0; ++c)
        if (*c == '\n') ++lines;
    add_box(x, y, velto_font_text_width(f, s, 1), lines * (Coord{f->ascent} + f->descent));
    // Every glyph the draw may place anywhere on an int canvas.
    const ClipBox everywhere{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    text::walk(f, s, x, y, 1, everywhere, [this](const text::Placed &placed, int64_t origin, int64_t baseline) {
        const text::Glyph &g = *placed.glyph;
        add_box(origin + g.bx, baseline - (Coord{g.by} + g.bh), g.bw, g.bh);
    });
}

void Extent::add_font_text_in(const velto_font *f, const char *s, Coord x, Coord y, Coord cx, Coord cy, Coord cw,
                              Coord ch) {
    if (cw < 1 || ch < 1) return;
    Extent text;
    text.add_font_text(f, s, x, y);
    if (text.empty()) return;
    const Coord l = std::max(text.left, cx), t = std::max(text.top, cy);
    const Coord r = std::min(text.right, cx + cw - 1), b = std::min(text.bottom, cy + ch - 1);
    if (l <= r && t <= b) add_span(l, t, r, b);
}

void Extent::add_triangle(Coord x0, Coord y0, Coord x1, Coord y1, Coord x2, Coord y2) {
    add_span(std::min({x0, x1, x2}), std::min({y0, y1, y2}), std::max({x0, x1, x2}), std::max({y0, y1, y2}));
}

void Extent::add_icon(const char *name, Coord x, Coord y, Coord size) {
    // The canvas pen and velto_draw_icon draw nothing for these.
    if (size < 1 || !fits(x) || !fits(y) || !fits(size) || name == nullptr) return;
    add_box(x, y, size, size);
    if (const icons::Icon *icon = icons::find_icon(name)) icon->recipe(*this, icons::Ink{}, x, y, size);
}

void Extent::add_picture(const char *name, Coord x, Coord y) {
    // The lookup of velto_icon_draw_bitmap, which the canvas pen calls only
    // for a corner that fits an int.
    if (!fits(x) || !fits(y) || name == nullptr || !name_stays_inside(name)) return;
    try {
        const std::string path = resolve_resource("Icons", name);
        std::FILE *f = fopen_regular(path.c_str());
        if (f == nullptr) return;
        FileSource src(f);
        BmpLayout bmp;
        const bool accepted = read_bmp_layout(src, bmp) == BmpHeader::Accepted;
        std::fclose(f);
        if (accepted) add_box(x, y, bmp.width, bmp.rows);
    } catch (...) {  // out of memory while building the path
        complete = false;
    }
}

}  // namespace widgets
}  // namespace velto
