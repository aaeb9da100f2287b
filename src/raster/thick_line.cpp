// velto_canvas_thick_line: a t x t square stamped at every point of the
// one-pixel line, drawn as one span per row.
//
// The square of the point (px, py) covers columns px - a .. px + b and rows
// py - a .. py + b, with a = (t - 1) / 2 and b = t - 1 - a. The points whose
// squares reach row Y are those with Y - b <= py <= Y + a: along the line py
// never turns back, so they are one run of consecutive points, and their
// columns never turn back either and change by at most 1 from one point to
// the next. The union of their squares on row Y is therefore the one span
// from the leftmost of the run's two end points less a to the rightmost plus
// b. Each row of the clip box is worked out on its own with the closed form
// of the line's steps (line_steps.h, in 128 bits: exact for lines 2^32
// pixels long), so a line costs its visible rows, whatever its length and
// thickness.
#include <algorithm>
#include <cstdint>

#include "raster/canvas.h"
#include "raster/line_steps.h"
#include "raster/reference/reference.h"

namespace {

using velto::int128;

void thick_line(velto_canvas *c, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t t, velto_color color) {
    const int64_t a = (t - 1) / 2, b = t - 1 - a;
    if (x0 == x1 || y0 == y1) {  // a point, a row or a column: one box
        velto::fill_box(c, std::min(x0, x1) - a, std::min(y0, y1) - a, std::max(x0, x1) + b, std::max(y0, y1) + b,
                        color);
        return;
    }
    const int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1, sx = x1 > x0 ? 1 : -1;
    const int64_t dy = y1 > y0 ? y1 - y0 : y0 - y1, sy = y1 > y0 ? 1 : -1;
    const bool x_major = dx >= dy;
    const velto::LineSteps<int128> steps = {x_major ? dx : dy, x_major ? dy : dx};
    // Rows of the clip box that some square reaches.
    const int64_t row_lo = std::max<int64_t>(std::min(y0, y1) - a, c->clip.top);
    const int64_t row_hi = std::min<int64_t>(std::max(y0, y1) + b, int64_t{c->clip.bottom} - 1);
    for (int64_t row = row_lo; row <= row_hi; ++row) {
        // The steps taken down (or up) the rows, u = (py - y0) * sy, of the
        // points that reach this row.
        const int64_t u_lo = std::max<int64_t>(0, sy > 0 ? row - b - y0 : y0 - row - a);
        const int64_t u_hi = std::min<int64_t>(dy, sy > 0 ? row + a - y0 : y0 - row + b);
        if (u_lo > u_hi) continue;
        // The first and last such point, and the steps across the columns,
        // v = (px - x0) * sx, at each.
        int64_t j_first, j_last, v_first, v_last;
        if (x_major) {
            j_first = u_lo == 0 ? 0 : steps.first_with(u_lo);
            j_last = u_hi == dy ? steps.major : steps.first_with(u_hi + 1) - 1;
            v_first = j_first, v_last = j_last;
        } else {
            j_first = u_lo, j_last = u_hi;
            v_first = steps.minor_steps(j_first), v_last = steps.minor_steps(j_last);
        }
        const int64_t left = sx > 0 ? x0 + v_first : x0 - v_last;
        const int64_t right = sx > 0 ? x0 + v_last : x0 - v_first;
        velto::hspan(c, left - a, right + b, row, color);
    }
}

}  // namespace

extern "C" {

VELTO_API void velto_canvas_thick_line(velto_canvas *canvas, int x0, int y0, int x1, int y1, int thickness,
                                       velto_color color) {
    if (canvas == nullptr || thickness < 1) return;
    if (velto::plain_rules()) return velto::reference::thick_line(canvas, x0, y0, x1, y1, thickness, color);
    if (thickness == 1) return velto_canvas_line(canvas, x0, y0, x1, y1, color);
    thick_line(canvas, x0, y0, x1, y1, thickness, color);
}

}  // extern "C"
