// The store limit of a shape workload: exactly the row spans the workload's
// shapes cover, in drawing order and in their colours, written with
// std::fill_n and nothing else. What a shape call costs beyond that limit is
// its own arithmetic, its clipping and how it hands out its spans.
//
// The spans are found once, outside any timing, by drawing each shape alone
// with this library on a scratch canvas of zeros and reading back the runs
// of each row inside the shape's clipped bounding box. Every filled shape
// here (rectangles, discs, triangles) covers one run per row, so the spans
// are the shape's pixels; written in order they give this library's picture.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "velto_runs.h"

namespace bench {

struct Span {
    uint32_t offset;  // the first pixel, y * width + x
    uint32_t count;
    uint32_t color;   // packed r, g, b, a
};

inline uint32_t packed_color(uint8_t index) {
    const Rgba c = palette()[index];
    uint32_t v;
    std::memcpy(&v, &c, sizeof v);
    return v;
}

// Draws one shape (with draw(canvas, colour)) alone on the scratch canvas,
// which is all zeros, reads its runs inside the box x0..x1, y0..y1
// (inclusive, cut to the canvas) and puts the zeros back.
template <typename Draw>
void record_spans(velto_canvas *scratch, int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint8_t color, Draw draw,
                  std::vector<Span> &out) {
    x0 = std::max<int64_t>(x0, 0), y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, kWidth - 1), y1 = std::min<int64_t>(y1, kHeight - 1);
    if (x0 > x1 || y0 > y1) return;
    const velto_color ink{255, 255, 255, 255};
    draw(scratch, ink);
    uint32_t *px = reinterpret_cast<uint32_t *>(velto_canvas_pixels(scratch));
    for (int64_t y = y0; y <= y1; ++y) {
        uint32_t *row = px + y * kWidth;
        for (int64_t x = x0; x <= x1;) {
            if (row[x] == 0) {
                ++x;
                continue;
            }
            int64_t end = x;
            while (end <= x1 && row[end] != 0) row[end++] = 0;
            out.push_back({static_cast<uint32_t>(y * kWidth + x), static_cast<uint32_t>(end - x), packed_color(color)});
            x = end;
        }
    }
}

inline velto_canvas *scratch_canvas() {
    static velto_canvas *c = [] {
        velto_canvas *s = make_canvas(kWidth, kHeight);
        velto_canvas_clear(s, velto_color{0, 0, 0, 0});
        return s;
    }();
    return c;
}

inline const std::vector<Span> &rect_spans() {
    static const std::vector<Span> v = [] {
        std::vector<Span> out;
        for (const Rect &r : fill_rects())
            record_spans(scratch_canvas(), r.x, r.y, int64_t{r.x} + r.w - 1, int64_t{r.y} + r.h - 1, r.color,
                         [&](velto_canvas *c, velto_color ink) { velto_canvas_fill_rect(c, r.x, r.y, r.w, r.h, ink); },
                         out);
        return out;
    }();
    return v;
}

inline const std::vector<Span> &disc_spans() {
    static const std::vector<Span> v = [] {
        std::vector<Span> out;
        for (const Circle &d : discs())
            record_spans(scratch_canvas(), int64_t{d.cx} - d.r, int64_t{d.cy} - d.r, int64_t{d.cx} + d.r,
                         int64_t{d.cy} + d.r, d.color,
                         [&](velto_canvas *c, velto_color ink) { velto_canvas_fill_circle(c, d.cx, d.cy, d.r, ink); },
                         out);
        return out;
    }();
    return v;
}

inline std::vector<Span> triangle_spans(const std::vector<Triangle> &tris) {
    std::vector<Span> out;
    for (const Triangle &t : tris)
        record_spans(scratch_canvas(), std::min({t.x0, t.x1, t.x2}), std::min({t.y0, t.y1, t.y2}),
                     std::max({t.x0, t.x1, t.x2}), std::max({t.y0, t.y1, t.y2}), t.color,
                     [&](velto_canvas *c, velto_color ink) {
                         velto_canvas_fill_triangle(c, t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, ink);
                     },
                     out);
    return out;
}
inline const std::vector<Span> &small_triangle_spans() {
    static const std::vector<Span> v = triangle_spans(small_triangles());
    return v;
}
inline const std::vector<Span> &large_triangle_spans() {
    static const std::vector<Span> v = triangle_spans(large_triangles());
    return v;
}

// Writes the spans onto the screen canvas: the limit's whole work.
inline void write_spans(const std::vector<Span> &spans) {
    uint32_t *px = reinterpret_cast<uint32_t *>(velto_canvas_pixels(screen()));
    for (const Span &s : spans) std::fill_n(px + s.offset, s.count, s.color);
}

}  // namespace bench
