// The steps of a one-pixel line in closed form, as velto_canvas_line draws
// it and as the thick line stamps it.
//
// The points of the line from (x0, y0) to (x1, y1) are numbered j = 0 ..
// major from the start: along the major axis (x when dx >= dy) each point is
// one step further; along the other axis the line has stepped
//
//     t(j) = floor((2j * minor + major - 1) / (2 * major))
//
// times after j points, exactly what the step-by-step error term of
// Bresenham's walk produces, whose error after j points is the remainder
//
//     e(j) = (2j * minor + major - 1) mod (2 * major).
//
// T is the type the products are worked out in: it must hold
// 2 * major * major exactly (int64_t for major below 2^30, int128 for any
// line of int end points).
#pragma once

#include <cstdint>

namespace velto {

__extension__ typedef __int128 int128;

template <typename T>
struct LineSteps {
    int64_t major, minor;  // the lengths along the two axes, major >= minor > 0

    // t(j): the minor steps after j points.
    int64_t minor_steps(int64_t j) const { return static_cast<int64_t>(numerator(j) / (T(2) * major)); }

    // t(j), with e(j) in remainder.
    int64_t minor_steps(int64_t j, int64_t &remainder) const {
        const T n = numerator(j), d = T(2) * major;
        const T t = n / d;
        remainder = static_cast<int64_t>(n - t * d);
        return static_cast<int64_t>(t);
    }

    // The first point with at least n minor steps, for 1 <= n <= minor.
    int64_t first_with(int64_t n) const {
        const T num = T(2) * n * major - major + 1, den = T(2) * minor;
        return static_cast<int64_t>((num + den - 1) / den);
    }

private:
    T numerator(int64_t j) const { return T(2) * j * minor + major - 1; }
};

}  // namespace velto
