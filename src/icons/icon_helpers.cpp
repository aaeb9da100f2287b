// The three shape helpers of the icons and the pen that paints on a canvas.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "icons/icon_pen.h"

namespace velto {
namespace icons {

// Paints icon shapes on a canvas by breaking them down into the canvas's own rectangles, lines,
// circles and triangles. Coordinates arrive through the pen in 64 bits and are clamped to int, not
// wrapped, just before each canvas or helper call. The helpers take int, widen again for their own
// sums and clamp the results the same way. The ring works through the pen interface instead, so it
// runs on a pen that has no canvas too.
int saturate(Coord v) { return static_cast<int>(std::clamp<Coord>(v, INT_MIN, INT_MAX)); }

namespace {

// A double to an integer, truncated toward zero.
Coord trunc_to_coord(double v) { return static_cast<Coord>(v); }

}  // namespace

void fill_rounded_rect(velto_canvas *canvas, int x, int y, int w, int h, int radius, velto_color color) {
    // Past this check both halves are zero or more, so their casts to unsigned below keep their
    // value.
    if (w < 1 || h < 1) return;
    // Compared as unsigned, so a negative radius counts as larger than both halves.
    const uint32_t r32 =
        std::min({static_cast<uint32_t>(radius), static_cast<uint32_t>(w / 2), static_cast<uint32_t>(h / 2)});
    // Widened before any sum: x + w in int could overflow for a box near INT_MAX.
    const Coord rr = r32, X = x, Y = y, W = w, H = h;
    velto_canvas_fill_rect(canvas, saturate(X + rr), y, saturate(W - 2 * rr), h, color);  // full-height band
    velto_canvas_fill_rect(canvas, x, saturate(Y + rr), w, saturate(H - 2 * rr), color);  // full-width band
    const int r = saturate(rr);
    velto_canvas_fill_circle(canvas, saturate(X + rr), saturate(Y + rr), r, color);
    // The extra 1 makes the circle end on the box's last column: with w = 20 and a radius of 3 the
    // centre is x + 16 and the edge x + 19.
    velto_canvas_fill_circle(canvas, saturate(X + W - rr - 1), saturate(Y + rr), r, color);
    velto_canvas_fill_circle(canvas, saturate(X + rr), saturate(Y + H - rr - 1), r, color);
    velto_canvas_fill_circle(canvas, saturate(X + W - rr - 1), saturate(Y + H - rr - 1), r, color);
}

void thick_line(velto_canvas *canvas, int x0, int y0, int x1, int y1, velto_color color) {
    // The second line is one row lower whatever the direction of the line.
    velto_canvas_line(canvas, x0, y0, x1, y1, color);
    // Widened first, since y0 + 1 would overflow at INT_MAX; there both lines share that row.
    velto_canvas_line(canvas, x0, saturate(Coord{y0} + 1), x1, saturate(Coord{y1} + 1), color);
}

void fill_star(velto_canvas *canvas, int cx, int cy, int r, velto_color color) {
    // Five triangles, each an outer point, the inner point after it and the
    // next outer point: together the pentagon minus the star inside it.
    const double R = r;
    const double Ri = R * 0.42;
    const Coord CX = cx, CY = cy;
    for (int i = 0; i <= 8; i += 2) {
        // Starts a quarter turn before zero, which is straight up as rows grow downwards; each
        // step of 2 in i adds 72 degrees.
        const double a = (static_cast<double>(i) * 3.14159265358979) / 5.0 + (-1.570796326794895);
        const double a_in = a + 0.628318530717958;
        const double a_next = a + 1.256637061435916;
        // Only the offset is truncated, so the shape is the same around any centre. For r = 10 and
        // i = 0 the triangle is (cx, cy - 10), (cx + 2, cy - 3), (cx + 9, cy - 3).
        const Coord px = CX + trunc_to_coord(std::cos(a) * R), py = CY + trunc_to_coord(std::sin(a) * R);
        const Coord qx = CX + trunc_to_coord(Ri * std::cos(a_in)), qy = CY + trunc_to_coord(Ri * std::sin(a_in));
        const Coord nx = CX + trunc_to_coord(std::cos(a_next) * R), ny = CY + trunc_to_coord(std::sin(a_next) * R);
        velto_canvas_fill_triangle(canvas, saturate(px), saturate(py), saturate(qx), saturate(qy), saturate(nx),
                                   saturate(ny), color);
    }
}

void ring(Pen &p, Coord cx, Coord cy, Coord r, int t, velto_color c) {
    // Goes from the outermost radius inwards; r = 2 with t = 5 draws radii 2, 1 and 0, and t below
    // 1 draws nothing.
    for (int k = 0; k < t; ++k)
        if (r - k >= 0) p.circle(cx, cy, r - k, c);
}

// Each value is clamped on its own: a left edge beyond the int range moves to the limit while the
// width stays as given.
void CanvasPen::fill_rect(Coord left, Coord top, Coord w, Coord h, velto_color c) {
    velto_canvas_fill_rect(canvas_, saturate(left), saturate(top), saturate(w), saturate(h), c);
}

void CanvasPen::line(Coord x0, Coord y0, Coord x1, Coord y1, velto_color c) {
    velto_canvas_line(canvas_, saturate(x0), saturate(y0), saturate(x1), saturate(y1), c);
}

void CanvasPen::circle(Coord cx, Coord cy, Coord r, velto_color c) {
    velto_canvas_circle(canvas_, saturate(cx), saturate(cy), saturate(r), c);
}

void CanvasPen::fill_circle(Coord cx, Coord cy, Coord r, velto_color c) {
    velto_canvas_fill_circle(canvas_, saturate(cx), saturate(cy), saturate(r), c);
}

void CanvasPen::fill_triangle(Coord x0, Coord y0, Coord x1, Coord y1, Coord x2, Coord y2, velto_color c) {
    velto_canvas_fill_triangle(canvas_, saturate(x0), saturate(y0), saturate(x1), saturate(y1), saturate(x2),
                               saturate(y2), c);
}

void CanvasPen::text(const char *text, Coord left, Coord top, velto_color c) {
    velto_text_draw(canvas_, text, saturate(left), saturate(top), c);
}

void CanvasPen::fill_rounded_rect(Coord left, Coord top, Coord w, Coord h, Coord radius, velto_color c) {
    // The qualifier is needed: inside the class the bare name finds this member, not the helper
    // that takes a canvas.
    icons::fill_rounded_rect(canvas_, saturate(left), saturate(top), saturate(w), saturate(h), saturate(radius), c);
}

void CanvasPen::thick_line(Coord x0, Coord y0, Coord x1, Coord y1, velto_color c) {
    icons::thick_line(canvas_, saturate(x0), saturate(y0), saturate(x1), saturate(y1), c);
}

void CanvasPen::fill_star(Coord cx, Coord cy, Coord r, velto_color c) {
    icons::fill_star(canvas_, saturate(cx), saturate(cy), saturate(r), c);
}

}  // namespace icons
}  // namespace velto
