// The plain rules of the drawing calls, and the switch that makes every
// drawing call take them.
//
// Each public drawing call with a fast path (clearing, the shapes, the thick
// line, text at scale 1 and scaled, blits and comparisons, packing into
// display formats) has its plain rule here, with the same arguments. A plain
// rule follows the drawing rule as it is defined: every pixel it may set is
// decided on its own, from the definition (the points of a line, the octant
// of a circle, the three edge values of a triangle, the glyph bits of the
// font, a format's formula), and written through velto::plot, the clipped
// single-pixel write (a packed pixel to its own place in the bytes). A
// rule's loops run only over the part of the clip box its shape can reach,
// so a plain call costs what its visible part costs, whatever its
// coordinates. The fast paths must give
// exactly these pixels (and results); the differential tests compare the
// two on seeded random inputs through tests/support/differential.h.
//
// VELTO_PLAIN=1 in the environment when the first drawing call is made
// sends every drawing call to its plain rule, so that a picture suspected
// of a fast path's fault can be drawn the plain way in one run; any other
// value, or none, keeps the fast paths. The environment is read once per
// process; the entry points test the cached answer with one load and one
// branch.
//
// The canvas passed to a rule is never NULL: the entry points deal with
// NULL before they choose a rule.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "raster/canvas.h"
#include "veltosdk.h"

namespace velto {

// -1 until the first drawing call has read VELTO_PLAIN, then 1 when it is
// "1" and 0 otherwise.
extern std::atomic<signed char> g_plain_rules;

// The part of plain_rules after the first load: reads the switch at the
// first call and counts the calls that take their plain rule. Marked cold,
// so that the compiler lays the fast paths out as if the branch to it were
// not there.
__attribute__((cold)) bool plain_rule_taken();

// Whether this drawing call takes its plain rule. Called once by each
// entry point with a fast path; with the fast paths on it costs a load and
// a branch.
inline bool plain_rules() {
    return __builtin_expect(g_plain_rules.load(std::memory_order_relaxed) != 0, 0) && plain_rule_taken();
}

// How many drawing calls have taken their plain rule in this process.
uint64_t plain_rule_calls();

}  // namespace velto

namespace velto::reference {

// The rules are marked cold: the call to one is the unlikely way out of an
// entry point, and the compiler lays out the fast path as if it were not
// there.
__attribute__((cold)) void clear(velto_canvas *c, velto_color color);
__attribute__((cold)) void line(velto_canvas *c, int x0, int y0, int x1, int y1, velto_color color);
__attribute__((cold)) void rect(velto_canvas *c, int x, int y, int w, int h, velto_color color);
__attribute__((cold)) void fill_rect(velto_canvas *c, int x, int y, int w, int h, velto_color color);
__attribute__((cold)) void circle(velto_canvas *c, int cx, int cy, int r, velto_color color);
__attribute__((cold)) void fill_circle(velto_canvas *c, int cx, int cy, int r, velto_color color);
__attribute__((cold)) void fill_triangle(velto_canvas *c, int x0, int y0, int x1, int y1, int x2, int y2,
                                         velto_color color);
__attribute__((cold)) void thick_line(velto_canvas *c, int x0, int y0, int x1, int y1, int thickness,
                                      velto_color color);
__attribute__((cold)) void text(velto_canvas *c, const char *text, int x, int y, velto_color color);
__attribute__((cold)) void text_scaled(velto_canvas *c, const char *text, int x, int y, int scale, velto_color color);

// velto_canvas_blit (keyed: velto_canvas_blit_keyed); name is the call's,
// for the reason of a failure to allocate the temporary the rule copies
// through.
__attribute__((cold)) void blit(const char *name, velto_canvas *dst, int dx, int dy, const velto_canvas *src, int sx,
                                int sy, int w, int h, bool keyed);

// velto_canvas_compare for a and b of the same size.
__attribute__((cold)) long long compare(const velto_canvas *a, const velto_canvas *b, velto_canvas *diff);

// velto_canvas_pack of the w x h area at (x, y), which lies on c and suits
// the format (a MONO1_PAGES area is whole pages), into dst with rows (page
// rows) stride bytes apart, stride at least the bytes of one.
__attribute__((cold)) void pack(const velto_canvas *c, int x, int y, int w, int h, int format, uint8_t *dst,
                                std::size_t stride);

// Calls visit(x, y) for each pixel of the inclusive box x0..x1, y0..y1 that
// lies in the clip box, row by row from the top, each row from the left.
template <typename Visit>
void each_pixel(const velto_canvas *c, int64_t x0, int64_t y0, int64_t x1, int64_t y1, Visit visit) {
    if (!c->clip.clip(x0, y0, x1, y1)) return;
    for (int64_t y = y0; y <= y1; ++y)
        for (int64_t x = x0; x <= x1; ++x) visit(x, y);
}

}  // namespace velto::reference
