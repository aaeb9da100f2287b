// Text in a box: wrapped at spaces to the box's width (a word wider than it
// broken between glyphs), aligned, the last visible line ended by an
// ellipsis when lines are left out; drawn on a view of the box, so nothing
// lands outside it.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "core/error.h"
#include "text/font.h"

namespace velto::text {
namespace {

// A line of the wrapped text: the bytes begin..end of it and its width in
// font pixels.
struct Line {
    std::size_t begin, end;
    int64_t width;
};

// What a codepoint adds to the pen at p.
int64_t advance(const velto_font *font, uint32_t cp, int64_t p) {
    switch (classify(cp)) {
        case Step::Tab: return tab_stop(font, p) - p;
        case Step::Glyph: return resolve(font, cp).glyph->dx;
        default: return 0;
    }
}

// The width of bytes begin..end of text as one line.
int64_t measure(const velto_font *font, const std::string &text, std::size_t begin, std::size_t end) {
    int64_t p = 0;
    for (const unsigned char *s = reinterpret_cast<const unsigned char *>(text.data()) + begin,
                             *stop = reinterpret_cast<const unsigned char *>(text.data()) + end;
         s < stop;) {
        const uint32_t cp = decode_utf8(s);
        p += advance(font, cp, p);
    }
    return p;
}

// The lines of text wrapped to limit font pixels.
std::vector<Line> wrap(const velto_font *font, const std::string &text, int64_t limit) {
    std::vector<Line> lines;
    const unsigned char *base = reinterpret_cast<const unsigned char *>(text.c_str());
    std::size_t begin = 0, space = std::string::npos;
    int64_t p = 0, before_space = 0;
    for (const unsigned char *s = base; *s != 0;) {
        const std::size_t at = static_cast<std::size_t>(s - base);
        const uint32_t cp = decode_utf8(s);
        if (cp == '\n') {
            lines.push_back({begin, at, p});
            begin = static_cast<std::size_t>(s - base), p = 0, space = std::string::npos;
            continue;
        }
        if (cp == ' ') {
            space = at, before_space = p;
            p += advance(font, cp, p);
            continue;  // a space may hang past the edge
        }
        int64_t adv = advance(font, cp, p);
        if (p + adv > limit && p > 0 && space != std::string::npos) {
            lines.push_back({begin, space, before_space});
            begin = space + 1, space = std::string::npos;
            p = measure(font, text, begin, at);
            adv = advance(font, cp, p);
        }
        if (p + adv > limit && p > 0) {  // a word wider than the box
            lines.push_back({begin, at, p});
            begin = at, p = 0, space = std::string::npos;
            adv = advance(font, cp, p);
        }
        p += adv;
    }
    lines.push_back({begin, text.size(), p});
    return lines;
}

int64_t floor_half(int64_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

// A position for velto_font_draw: far outside the view is as good as any.
int to_int(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN / 2, INT_MAX / 2)); }

}  // namespace
}  // namespace velto::text

extern "C" {

VELTO_API int velto_font_measure_box(const velto_font *font, const char *utf8, int w, int scale, int flags,
                                     int *lines, int *height) {
    (void)flags;
    if (font == nullptr || utf8 == nullptr || scale < 1 || w < 1 || lines == nullptr || height == nullptr) return -1;
    try {
        const std::vector<velto::text::Line> wrapped = velto::text::wrap(font, utf8, w / scale);
        const int64_t n = static_cast<int64_t>(wrapped.size());
        const int64_t h = n * scale * (int64_t{font->ascent} + font->descent);
        *lines = static_cast<int>(std::min<int64_t>(n, INT_MAX));
        *height = static_cast<int>(std::min<int64_t>(h, INT_MAX));
        return 0;
    } catch (...) {
        core_set_error("velto_font_measure_box: out of memory");
        return -1;
    }
}

VELTO_API int velto_font_draw_box(velto_canvas *canvas, const velto_font *font, const char *utf8, int x, int y,
                                  int w, int h, int scale, int flags, velto_color color) {
    if (canvas == nullptr || font == nullptr || utf8 == nullptr) return -1;
    if (scale < 1 || w < 1 || h < 1) return 0;
    try {
        const std::string text = utf8;
        std::vector<velto::text::Line> lines = velto::text::wrap(font, text, w / scale);
        const int64_t step = int64_t{scale} * (int64_t{font->ascent} + font->descent);
        const std::size_t fit = static_cast<std::size_t>(std::min<int64_t>(h / step, static_cast<int64_t>(lines.size())));
        std::vector<std::string> shown;
        for (std::size_t i = 0; i < fit; ++i) shown.push_back(text.substr(lines[i].begin, lines[i].end - lines[i].begin));
        if ((flags & VELTO_TEXT_ELLIPSIS) && fit > 0 && fit < lines.size()) {
            const std::string dots = velto::text::resolve(font, 0x2026).glyph->codepoint == 0x2026 ? "\xE2\x80\xA6" : "...";
            std::string &last = shown.back();
            while (!last.empty() && velto::text::measure(font, last + dots, 0, last.size() + dots.size()) > w / scale) {
                last.pop_back();
                while (!last.empty() && (static_cast<unsigned char>(last.back()) & 0xC0) == 0x80) last.pop_back();
                if (!last.empty() && static_cast<unsigned char>(last.back()) >= 0xC0) last.pop_back();
            }
            last += dots;
        }
        velto_canvas *view = velto_canvas_view(canvas, x, y, w, h);
        if (view == nullptr) return static_cast<int>(fit);  // the box is off the canvas
        const int64_t used = static_cast<int64_t>(fit) * step, free_rows = h - used;
        int64_t top = (flags & VELTO_ALIGN_BOTTOM) ? free_rows : (flags & VELTO_ALIGN_MIDDLE) ? velto::text::floor_half(free_rows) : 0;
        // The view starts at the box's corner only when the box lies on the
        // canvas; otherwise it is cut, and positions move by what was cut.
        const int64_t dx = std::max<int64_t>(0, -int64_t{x}), dy = std::max<int64_t>(0, -int64_t{y});
        for (const std::string &line : shown) {
            const int64_t width = velto::text::measure(font, line, 0, line.size()) * scale, free_cols = w - width;
            const int64_t left = (flags & VELTO_ALIGN_RIGHT) ? free_cols
                                 : (flags & VELTO_ALIGN_CENTER) ? velto::text::floor_half(free_cols) : 0;
            velto_font_draw(view, font, line.c_str(), velto::text::to_int(left - dx), velto::text::to_int(top - dy), scale,
                            color);
            top += step;
        }
        velto_canvas_destroy(view);
        return static_cast<int>(fit);
    } catch (...) {
        core_set_error("velto_font_draw_box: out of memory");
        return -1;
    }
}

}  // extern "C"
