// One-pixel lines: Bresenham over all eight octants, both end points drawn.
//
// Along the major axis the line steps once per point; after j points the
// minor axis has stepped t(j) times (line_steps.h). The walk keeps the
// remainder e(j), the part of t's numerator below the next minor step: each
// point adds 2 * dmin to it, and the minor axis steps when it reaches
// 2 * dmaj.
//
// A line wholly on the clip box starts at j = 0 with nothing to divide. A
// line that leaves it is cut to the points on the box with the closed form,
// in 64 bits when its extent is below 2^30 and in 128 bits beyond, so it
// costs what its visible part costs.
//
// Lines whose major axis is x are written row by row: the points of one row
// are a run of consecutive pixels, stored a few at a time. Steep lines put
// one pixel on each row and step point by point.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "raster/canvas.h"
#include "raster/line_steps.h"
#include "raster/reference/reference.h"

namespace {

using velto::int128;
using velto::LineSteps;
typedef uint32_t Quad __attribute__((vector_size(16)));

// Stores W pixels of one colour at p (unaligned): W = 1, 2 or 4.
template <int W>
inline void store(velto_color *p, uint32_t one, Quad four) {
    if constexpr (W == 1) {
        std::memcpy(p, &one, sizeof one);
    } else if constexpr (W == 2) {
        const uint64_t two = uint64_t{one} << 32 | one;
        std::memcpy(p, &two, sizeof two);
    } else {
        std::memcpy(p, &four, sizeof four);
    }
}

// The visible part of a line: points jlo..jhi, the first having stepped t
// times along the minor axis with remainder e, the last t_end times.
struct Visible {
    int64_t jlo, jhi, t, t_end, e;
};

// Cuts the points j in [v.jlo, v.jhi] (already those whose major coordinate
// is on the box) to those whose minor step count lies in [tlo, thi].
template <typename T>
bool cut_minor(const LineSteps<T> &steps, int64_t tlo, int64_t thi, Visible &v) {
    if (thi < 0 || tlo > steps.minor) return false;
    if (tlo >= 1) v.jlo = std::max(v.jlo, steps.first_with(tlo));
    if (thi < steps.minor) v.jhi = std::min(v.jhi, steps.first_with(thi + 1) - 1);
    if (v.jlo > v.jhi) return false;
    v.t = steps.minor_steps(v.jlo, v.e);
    v.t_end = steps.minor_steps(v.jhi);
    return true;
}

// Writes n >= 1 pixels from p in direction dir (+1 or -1).
inline void run(velto_color *p, int64_t n, int dir, velto_color color) {
    velto::fill_pixels(dir > 0 ? p : p - (n - 1), static_cast<std::size_t>(n), color);
}

// One step of a walk whose error term g is negative until the step that
// carries it past 0: g += s, and on that carry g takes g2 (= g + s less the
// period, passed in) and the index moves one pixel more in direction D. The
// index always moves by adv. Which steps carry is as good as random, so the
// step is a carry flag feeding a conditional move and an add-with-carry: a
// branch would be mispredicted often, and the compiler turns plain selects
// here into branches.
template <int D>
inline void walk_step(int64_t &g, std::ptrdiff_t &i, int64_t s, int64_t g2, std::ptrdiff_t adv) {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(VELTO_PORTABLE)
    if constexpr (D > 0)
        asm("add %[s], %[g]\n\tcmovc %[g2], %[g]\n\tadc %[adv], %[i]"
            : [g] "+r"(g), [i] "+r"(i)
            : [s] "r"(s), [g2] "r"(g2), [adv] "r"(adv)
            : "cc");
    else
        asm("add %[s], %[g]\n\tcmovc %[g2], %[g]\n\tsbb %[adv], %[i]"
            : [g] "+r"(g), [i] "+r"(i)
            : [s] "r"(s), [g2] "r"(g2), [adv] "r"(-adv)
            : "cc");
#else
    const bool carry = g + s >= 0;
    g = carry ? g2 : g + s;
    i += adv + (carry ? D : 0);
#endif
}

// The n + 1 points of a steep line from p, one per row: e is the first
// one's remainder, a = 2 * dmin and b = 2 * dmaj, and the column moves in
// direction D. Each step's carry waits for the one before; a long line is
// walked as two halves at once, so that two such chains overlap.
template <int D>
void steep_points(velto_color *p, int64_t n, int64_t e, int64_t a, int64_t b, std::ptrdiff_t row_step, uint32_t ink) {
    const int64_t a_b = a - b;
    int64_t g = e - b;
    std::ptrdiff_t i = 0;
    if (n < 32) {
        for (;; --n) {
            std::memcpy(p + i, &ink, sizeof ink);
            if (n == 0) return;
            walk_step<D>(g, i, a, g + a_b, row_step);
        }
    }
    // The second half starts at point k, with e + k * a = t * b + remainder
    // (below 2^64: k < 2^31 and a, e < 2^33).
    const int64_t k = (n + 1) / 2;
    const uint64_t num = static_cast<uint64_t>(e) + static_cast<uint64_t>(k) * static_cast<uint64_t>(a);
    const uint64_t ub = static_cast<uint64_t>(b);
    int64_t g2 = static_cast<int64_t>(num % ub) - b;
    std::ptrdiff_t i2 = k * row_step + D * static_cast<std::ptrdiff_t>(num / ub);
    for (int64_t m = k;;) {
        std::memcpy(p + i, &ink, sizeof ink);
        std::memcpy(p + i2, &ink, sizeof ink);
        if (--m == 0) break;
        walk_step<D>(g, i, a, g + a_b, row_step);
        walk_step<D>(g2, i2, a, g2 + a_b, row_step);
    }
    if (n + 1 == 2 * k) return;
    walk_step<D>(g2, i2, a, g2 + a_b, row_step);  // the second half's extra point
    std::memcpy(p + i2, &ink, sizeof ink);
}

// The rows of an x-major line between its first and its last: rows runs,
// each q or q + 1 pixels long, from p (the run's first pixel in direction
// D); returns the first pixel of the row after them. Each run's length
// follows from the one before: h in [0, a) (a = 2 * dmin) grows by
// s = 2 * dmaj - q * a, and the run is q + 1 long when h reaches a, which
// then comes off (the walk keeps g = h - a, negative until then). A run is
// written with K stores of W pixels from each end, overlapping in its
// middle: runs are between K * W and 2 * K * W pixels long, so no store
// leaves the run.
template <int W, int K, int D>
velto_color *row_runs(velto_color *p, int64_t rows, int64_t h, int64_t s, int64_t a, int64_t q, std::ptrdiff_t row_step,
                      uint32_t ink) {
    const Quad quad = {ink, ink, ink, ink};
    // From the next run's first pixel back to this run's far-end stores.
    const std::ptrdiff_t back = D > 0 ? -row_step - K * W : -row_step + 1;
    const std::ptrdiff_t next_short = D * q + row_step;
    const int64_t s_a = s - a;
    int64_t g = h - a;
    std::ptrdiff_t i = 0;
    for (; rows > 0; --rows) {
        for (int k = 0; k < K; ++k) store<W>(p + i + (D > 0 ? k * W : 1 - (k + 1) * W), ink, quad);
        walk_step<D>(g, i, s, g + s_a, next_short);
        for (int k = 0; k < K; ++k) store<W>(p + i + back + k * W, ink, quad);
    }
    return p + i;
}

// Runs of 16 or more pixels: 16-byte stores from the run's low end, the
// last one ending at its high end.
template <int D>
velto_color *long_row_runs(velto_color *p, int64_t rows, int64_t h, int64_t s, int64_t a, int64_t q,
                           std::ptrdiff_t row_step, uint32_t ink) {
    const Quad quad = {ink, ink, ink, ink};
    for (; rows > 0; --rows) {
        const int64_t over = h + s - a;
        const bool longer = over >= 0;
        h = longer ? over : h + s;
        const int64_t n = q + (longer ? 1 : 0);
        velto_color *lo = D > 0 ? p : p - (n - 1);
        for (int64_t i = 0; i < n - 4; i += 4) std::memcpy(lo + i, &quad, sizeof quad);
        std::memcpy(lo + n - 4, &quad, sizeof quad);
        p += D * n + row_step;
    }
    return p;
}

// The middle rows with the stores that fit runs of q and q + 1 pixels.
template <int D>
velto_color *middle_rows(velto_color *p, int64_t rows, int64_t h, int64_t s, int64_t a, int64_t q,
                         std::ptrdiff_t row_step, uint32_t ink) {
    if (q == 1) return row_runs<1, 1, D>(p, rows, h, s, a, q, row_step, ink);
    if (q < 4) return row_runs<2, 1, D>(p, rows, h, s, a, q, row_step, ink);
    if (q < 8) return row_runs<4, 1, D>(p, rows, h, s, a, q, row_step, ink);
    if (q < 16) return row_runs<4, 2, D>(p, rows, h, s, a, q, row_step, ink);
    return long_row_runs<D>(p, rows, h, s, a, q, row_step, ink);
}

void line(velto_canvas *c, int64_t x0, int64_t y0, int64_t x1, int64_t y1, velto_color color) {
    if (y0 == y1) return velto::hspan(c, std::min(x0, x1), std::max(x0, x1), y0, color);
    if (x0 == x1) return velto::vspan(c, x0, y0, y1, color);
    const int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1;
    const int64_t dy = y1 > y0 ? y1 - y0 : y0 - y1;
    const int sx = x1 > x0 ? 1 : -1;
    const int sy = y1 > y0 ? 1 : -1;
    const bool x_major = dx >= dy;
    const int64_t dmaj = x_major ? dx : dy, dmin = x_major ? dy : dx;

    const velto::ClipBox &b = c->clip;
    Visible v{0, dmaj, 0, dmin, dmaj - 1};
    if (!b.contains(x0, y0) || !b.contains(x1, y1)) {
        const int64_t m0 = x_major ? x0 : y0, n0 = x_major ? y0 : x0;  // start on the major and minor axis
        const int sm = x_major ? sx : sy, sn = x_major ? sy : sx;
        // The clip box's first and last column and row, along each axis.
        const int64_t mlo = x_major ? b.left : b.top, mhi = (x_major ? int64_t{b.right} : int64_t{b.bottom}) - 1;
        const int64_t nlo = x_major ? b.top : b.left, nhi = (x_major ? int64_t{b.bottom} : int64_t{b.right}) - 1;
        // Points whose major coordinate is on the box, and the minor step
        // counts that keep the minor coordinate on it.
        v.jlo = std::max<int64_t>(0, sm > 0 ? mlo - m0 : m0 - mhi);
        v.jhi = std::min(dmaj, sm > 0 ? mhi - m0 : m0 - mlo);
        if (v.jlo > v.jhi) return;
        const int64_t tlo = sn > 0 ? nlo - n0 : n0 - nhi;
        const int64_t thi = sn > 0 ? nhi - n0 : n0 - nlo;
        const bool fits = dmaj < (int64_t{1} << 30);
        if (!(fits ? cut_minor(LineSteps<int64_t>{dmaj, dmin}, tlo, thi, v)
                   : cut_minor(LineSteps<int128>{dmaj, dmin}, tlo, thi, v)))
            return;
    }

    const int64_t x = x_major ? x0 + sx * v.jlo : x0 + sx * v.t;
    const int64_t y = x_major ? y0 + sy * v.t : y0 + sy * v.jlo;
    velto_color *p = velto::row_ptr(c, y) + x;
    const std::ptrdiff_t row_step = sy * static_cast<std::ptrdiff_t>(c->stride);
    const uint32_t ink = velto::pixel_word(color);
    const int64_t a = 2 * dmin, bb = 2 * dmaj;

    if (!x_major) {
        if (sx > 0)
            steep_points<1>(p, v.jhi - v.jlo, v.e, a, bb, row_step, ink);
        else
            steep_points<-1>(p, v.jhi - v.jlo, v.e, a, bb, row_step, ink);
        return;
    }
    // The first row's points from jlo on; the whole visible part when it
    // lies on one row.
    const int64_t u = bb - v.e;
    const int64_t first = std::min(v.jhi - v.jlo + 1, v.jlo == 0 ? (dmaj / dmin) / 2 + 1 : (u + a - 1) / a);
    run(p, first, sx, color);
    if (v.t_end == v.t) return;
    const int64_t q = dmaj / dmin;
    const int64_t h = u - (first - 1) * a - 1;  // in [0, a)
    p += sx * first + row_step;
    p = sx > 0 ? middle_rows<1>(p, v.t_end - v.t - 1, h, bb - q * a, a, q, row_step, ink)
               : middle_rows<-1>(p, v.t_end - v.t - 1, h, bb - q * a, a, q, row_step, ink);
    // The last row: from p up to the last visible point.
    const int64_t x_end = x0 + sx * v.jhi;
    const int64_t x_p = p - velto::row_ptr(c, y0 + sy * v.t_end);
    run(p, (x_end - x_p) * sx + 1, sx, color);
}

}  // namespace

extern "C" {

VELTO_API void velto_canvas_line(velto_canvas *canvas, int x0, int y0, int x1, int y1, velto_color color) {
    if (canvas == nullptr) return;
    if (velto::plain_rules()) return velto::reference::line(canvas, x0, y0, x1, y1, color);
    line(canvas, x0, y0, x1, y1, color);
}

}  // extern "C"
