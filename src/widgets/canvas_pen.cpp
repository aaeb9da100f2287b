// The canvas pen: the widget recipes' drawing steps, forwarded to the public
// primitives. Recipe arguments are exact 64-bit values; before they are
// narrowed to int, whatever lies far off the canvas is cut away or the call
// is dropped, in ways that leave every pixel as the primitive would set it.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "widgets/widget_private.h"

namespace velto {
namespace widgets {
namespace {

bool fits(Coord v) { return v >= INT_MIN && v <= INT_MAX; }

int narrow(Coord v) { return static_cast<int>(v); }  // only after fits(v) or a clamp into the canvas

}  // namespace

void CanvasPen::fill_rect(Coord x, Coord y, Coord w, Coord h, velto_color c) {
    const Coord cw = velto_canvas_width(canvas_), ch = velto_canvas_height(canvas_);
    // The part of the box on the canvas; nothing else is ever set.
    const Coord x0 = std::max<Coord>(x, 0), x1 = std::min<Coord>(x + w, cw);
    const Coord y0 = std::max<Coord>(y, 0), y1 = std::min<Coord>(y + h, ch);
    if (x0 >= x1 || y0 >= y1) return;
    velto_canvas_fill_rect(canvas_, narrow(x0), narrow(y0), narrow(x1 - x0), narrow(y1 - y0), c);
}

void CanvasPen::rect(Coord x, Coord y, Coord w, Coord h, velto_color c) {
    if (w < 1 || h < 1) return;
    const Coord cw = velto_canvas_width(canvas_), ch = velto_canvas_height(canvas_);
    const Coord right = x + w - 1, bottom = y + h - 1;
    if (right < 0 || bottom < 0 || x >= cw || y >= ch) return;
    // A side further off the canvas is moved to just outside it, where it
    // still sets no pixel.
    const Coord l = std::max<Coord>(x, -1), t = std::max<Coord>(y, -1);
    const Coord r = std::min<Coord>(right, cw), b = std::min<Coord>(bottom, ch);
    if (fits(r - l + 1) && fits(b - t + 1)) {
        velto_canvas_rect(canvas_, narrow(l), narrow(t), narrow(r - l + 1), narrow(b - t + 1), c);
        return;
    }
    // Only on a canvas about 2^31 pixels wide or high: the outline's four
    // sides, in the primitive's order.
    line(l, t, r, t, c);
    line(l, b, r, b, c);
    line(l, t, l, b, c);
    line(r, t, r, b, c);
}

void CanvasPen::line(Coord x0, Coord y0, Coord x1, Coord y1, velto_color c) {
    const Coord cw = velto_canvas_width(canvas_), ch = velto_canvas_height(canvas_);
    if (std::max(x0, x1) < 0 || std::max(y0, y1) < 0 || std::min(x0, x1) >= cw || std::min(y0, y1) >= ch) return;
    if (x0 == x1 || y0 == y1) {
        // A level or upright line is the span between its ends, so its ends
        // may be moved to just outside the canvas.
        auto cut = [](Coord v, Coord n) { return narrow(std::clamp<Coord>(v, -1, n)); };
        velto_canvas_line(canvas_, cut(x0, cw), cut(y0, ch), cut(x1, cw), cut(y1, ch), c);
        return;
    }
    // A slanted line keeps its ends: its steps depend on both of them. No
    // recipe makes a slanted line long enough to leave the int range while
    // touching the canvas.
    if (fits(x0) && fits(y0) && fits(x1) && fits(y1))
        velto_canvas_line(canvas_, narrow(x0), narrow(y0), narrow(x1), narrow(y1), c);
}

void CanvasPen::circle(Coord cx, Coord cy, Coord r, velto_color c) {
    if (r < 0) return;
    const Coord cw = velto_canvas_width(canvas_), ch = velto_canvas_height(canvas_);
    if (cx + r < 0 || cy + r < 0 || cx - r >= cw || cy - r >= ch) return;
    // The recipes' radii are at most half an int, so a centre beyond the int
    // range touches only canvases about 2^30 pixels wide or high.
    if (fits(cx) && fits(cy) && fits(r)) velto_canvas_circle(canvas_, narrow(cx), narrow(cy), narrow(r), c);
}

void CanvasPen::fill_circle(Coord cx, Coord cy, Coord r, velto_color c) {
    if (r < 0) return;
    const Coord cw = velto_canvas_width(canvas_), ch = velto_canvas_height(canvas_);
    if (cx + r < 0 || cy + r < 0 || cx - r >= cw || cy - r >= ch) return;
    if (fits(cx) && fits(cy) && fits(r)) velto_canvas_fill_circle(canvas_, narrow(cx), narrow(cy), narrow(r), c);
}

void CanvasPen::fill_triangle(Coord x0, Coord y0, Coord x1, Coord y1, Coord x2, Coord y2, velto_color c) {
    const Coord cw = velto_canvas_width(canvas_), ch = velto_canvas_height(canvas_);
    if (std::max({x0, x1, x2}) < 0 || std::max({y0, y1, y2}) < 0 || std::min({x0, x1, x2}) >= cw ||
        std::min({y0, y1, y2}) >= ch)
        return;
    // The recipes' triangles are a few pixels across, so corners beyond the
    // int range come only with canvases about 2^31 pixels wide.
    if (fits(x0) && fits(y0) && fits(x1) && fits(y1) && fits(x2) && fits(y2))
        velto_canvas_fill_triangle(canvas_, narrow(x0), narrow(y0), narrow(x1), narrow(y1), narrow(x2), narrow(y2), c);
}

void CanvasPen::text(const char *text, Coord x, Coord y, velto_color c) {
    const Coord cw = velto_canvas_width(canvas_), ch = velto_canvas_height(canvas_);
    if (y <= -7 || y >= ch || x >= cw) return;
    // Cells wholly left of the canvas are passed over: a newline byte does
    // not move the pen, every other byte moves it one 6-pixel cell.
    while (*text != 0 && x + 5 <= 0) {
        if (*text != '\n') x += 6;
        ++text;
    }
    if (*text == 0) return;
    velto_text_draw(canvas_, text, narrow(x), narrow(y), c);
}

void CanvasPen::icon(const char *name, Coord x, Coord y, Coord size, velto_color c) {
    // A size below 1 draws nothing; a box beyond the int range is off every
    // canvas narrower than about 2^31 pixels.
    if (size < 1 || !fits(x) || !fits(y) || !fits(size)) return;
    velto_draw_icon(canvas_, name, narrow(x), narrow(y), narrow(size), c);
}

void CanvasPen::bitmap(const char *name, Coord x, Coord y) {
    if (fits(x) && fits(y)) velto_icon_draw_bitmap(canvas_, name, narrow(x), narrow(y));
}

}  // namespace widgets
}  // namespace velto
