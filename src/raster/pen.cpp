// The canvas pen and the shapes made of a pen's steps.
//
// A recipe's arguments are exact 64-bit values. Before the canvas pen
// narrows them to the int arguments of the public calls, it cuts away what
// lies outside the canvas's clip box, in ways that leave every pixel inside
// it as the call with the exact arguments would set it: a box or a span is
// cut to the clip box (plus one pixel where an outline's side must stay
// outside), text skips the cells left of it, and a shape whose bounding box
// misses the clip box is dropped. What then still leaves the int range is a
// slanted line, circle or triangle reaching more than 2^31 pixels away from
// a canvas it touches; its coordinates are held at the int limits.
#include "raster/pen.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "raster/canvas.h"
#include "raster/font.h"

namespace velto {
namespace {

int narrow(Coord v) { return static_cast<int>(v); }  // only after fits_int(v) or a clamp into the clip box

int saturate(Coord v) { return static_cast<int>(std::clamp<Coord>(v, INT_MIN, INT_MAX)); }

// Whether the inclusive box x0..x1, y0..y1 meets the clip box.
bool meets(const ClipBox &b, Coord x0, Coord y0, Coord x1, Coord y1) {
    return b.clip(x0, y0, x1, y1);
}

}  // namespace

Coord truncate(double v) {
    constexpr double kLimit = 4611686018427387904.0;  // 2^62
    if (std::isnan(v)) return 0;
    if (v >= kLimit) return static_cast<Coord>(kLimit);
    if (v <= -kLimit) return -static_cast<Coord>(kLimit);
    return static_cast<Coord>(v);
}

void CanvasPen::fill_rect(Coord x, Coord y, Coord w, Coord h, velto_color c) {
    Coord x0 = x, y0 = y, x1 = x + w - 1, y1 = y + h - 1;
    if (!canvas_->clip.clip(x0, y0, x1, y1)) return;
    velto_canvas_fill_rect(canvas_, narrow(x0), narrow(y0), narrow(x1 - x0 + 1), narrow(y1 - y0 + 1), c);
}

void CanvasPen::rect(Coord x, Coord y, Coord w, Coord h, velto_color c) {
    if (w < 1 || h < 1) return;
    const ClipBox &b = canvas_->clip;
    const Coord right = x + w - 1, bottom = y + h - 1;
    if (!meets(b, x, y, right, bottom)) return;
    // A side further off the clip box is moved to just outside it, where it
    // still sets no pixel.
    const Coord l = std::max<Coord>(x, Coord{b.left} - 1), t = std::max<Coord>(y, Coord{b.top} - 1);
    const Coord r = std::min<Coord>(right, b.right), bt = std::min<Coord>(bottom, b.bottom);
    if (fits_int(r - l + 1) && fits_int(bt - t + 1)) {
        velto_canvas_rect(canvas_, narrow(l), narrow(t), narrow(r - l + 1), narrow(bt - t + 1), c);
        return;
    }
    // Only on a canvas about 2^31 pixels wide or high: the outline's four
    // sides, in the order the outline draws them.
    line(l, t, r, t, c);
    line(l, bt, r, bt, c);
    line(l, t, l, bt, c);
    line(r, t, r, bt, c);
}

void CanvasPen::line(Coord x0, Coord y0, Coord x1, Coord y1, velto_color c) {
    const ClipBox &b = canvas_->clip;
    if (!meets(b, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1))) return;
    if (x0 == x1 || y0 == y1) {
        // A level or upright line is the span between its ends, so its ends
        // may be moved to just outside the clip box.
        auto cut = [](Coord v, int lo, int hi) { return narrow(std::clamp<Coord>(v, Coord{lo} - 1, hi)); };
        velto_canvas_line(canvas_, cut(x0, b.left, b.right), cut(y0, b.top, b.bottom), cut(x1, b.left, b.right),
                          cut(y1, b.top, b.bottom), c);
        return;
    }
    // A slanted line keeps its ends: its steps depend on both of them.
    velto_canvas_line(canvas_, saturate(x0), saturate(y0), saturate(x1), saturate(y1), c);
}

void CanvasPen::circle(Coord cx, Coord cy, Coord r, velto_color c) {
    if (r < 0 || !meets(canvas_->clip, cx - r, cy - r, cx + r, cy + r)) return;
    velto_canvas_circle(canvas_, saturate(cx), saturate(cy), saturate(r), c);
}

void CanvasPen::fill_circle(Coord cx, Coord cy, Coord r, velto_color c) {
    if (r < 0 || !meets(canvas_->clip, cx - r, cy - r, cx + r, cy + r)) return;
    velto_canvas_fill_circle(canvas_, saturate(cx), saturate(cy), saturate(r), c);
}

void CanvasPen::fill_triangle(Coord x0, Coord y0, Coord x1, Coord y1, Coord x2, Coord y2, velto_color c) {
    if (!meets(canvas_->clip, std::min({x0, x1, x2}), std::min({y0, y1, y2}), std::max({x0, x1, x2}),
               std::max({y0, y1, y2})))
        return;
    velto_canvas_fill_triangle(canvas_, saturate(x0), saturate(y0), saturate(x1), saturate(y1), saturate(x2),
                               saturate(y2), c);
}

void CanvasPen::text(const char *text, Coord x, Coord y, velto_color c) {
    const ClipBox &b = canvas_->clip;
    if (y + kGlyphHeight <= b.top || y >= b.bottom || x >= b.right) return;
    // Cells wholly left of the clip box are passed over: a newline byte does
    // not move the pen, every other byte moves it one cell.
    while (*text != 0 && x + kGlyphWidth <= b.left) {
        if (*text != '\n') x += kCell;
        ++text;
    }
    if (*text == 0) return;
    velto_text_draw(canvas_, text, narrow(x), narrow(y), c);
}

void CanvasPen::bitmap(const char *name, Coord x, Coord y) {
    if (fits_int(x) && fits_int(y)) velto_icon_draw_bitmap(canvas_, name, narrow(x), narrow(y));
}

void fill_rounded_rect(Pen &p, Coord x, Coord y, Coord w, Coord h, Coord radius, velto_color c) {
    if (w < 1 || h < 1) return;
    const Coord half = std::min(w / 2, h / 2);
    const Coord rr = radius < 0 ? half : std::min(radius, half);
    p.fill_rect(x + rr, y, w - 2 * rr, h, c);  // full-height band
    p.fill_rect(x, y + rr, w, h - 2 * rr, c);  // full-width band
    p.fill_circle(x + rr, y + rr, rr, c);
    p.fill_circle(x + w - rr - 1, y + rr, rr, c);
    p.fill_circle(x + rr, y + h - rr - 1, rr, c);
    p.fill_circle(x + w - rr - 1, y + h - rr - 1, rr, c);
}

void thick_line(Pen &p, Coord x0, Coord y0, Coord x1, Coord y1, velto_color c) {
    p.line(x0, y0, x1, y1, c);
    p.line(x0, y0 + 1, x1, y1 + 1, c);
}

void fill_star_notches(Pen &p, Coord cx, Coord cy, Coord r, velto_color c) {
    // The other angles are also decimals slightly below pi / 2, pi / 5 and
    // 2 pi / 5, not derived from kRecipePi.
    constexpr double kQuarterTurn = 1.570796326794895;
    constexpr double kToInner = 0.628318530717958, kToNext = 1.256637061435916;
    const double R = static_cast<double>(r);
    const double Ri = R * 0.42;
    for (int i = 0; i <= 8; i += 2) {
        const double a = (static_cast<double>(i) * kRecipePi) / 5.0 + (-kQuarterTurn);
        const double a_in = a + kToInner, a_next = a + kToNext;
        p.fill_triangle(cx + truncate(std::cos(a) * R), cy + truncate(std::sin(a) * R),
                        cx + truncate(Ri * std::cos(a_in)), cy + truncate(Ri * std::sin(a_in)),
                        cx + truncate(std::cos(a_next) * R), cy + truncate(std::sin(a_next) * R), c);
    }
}

void ring(Pen &p, Coord cx, Coord cy, Coord r, int t, velto_color c) {
    for (int k = 0; k < t; ++k)
        if (r - k >= 0) p.circle(cx, cy, r - k, c);
}

}  // namespace velto

extern "C" {

// The icons' rounded box, painted through the canvas pen so that it has
// exactly the pixels an icon gets from the same box.
VELTO_API void velto_canvas_fill_rounded_rect(velto_canvas *canvas, int x, int y, int w, int h, int radius,
                                              velto_color color) {
    if (canvas == nullptr) return;
    velto::CanvasPen pen(canvas);
    velto::fill_rounded_rect(pen, x, y, w, h, radius, color);
}

}  // extern "C"
