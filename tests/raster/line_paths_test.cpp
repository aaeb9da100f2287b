// One-pixel lines through each of their paths against the plain rule: lines
// wholly on the canvas (no division) in every octant and slope, row runs of
// every length at every alignment, lines cut by the canvas's edge in 64 and
// in 128 bits, and all of them on views and wrapped canvases whose rows are
// longer than their width.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "raster/reference.h"
#include "support/test_support.h"

namespace {

__extension__ typedef __int128 int128;

struct Rng {
    std::mt19937_64 gen;
    explicit Rng(uint64_t seed) : gen(seed) {}
    int64_t in(int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(gen); }
};

struct Line {
    int64_t x0, y0, x1, y1;
};

std::string str(const Line &l) {
    return "line " + std::to_string(l.x0) + " " + std::to_string(l.y0) + " " + std::to_string(l.x1) + " " +
           std::to_string(l.y1);
}

velto_color ink(std::size_t i) {
    return velto_color{static_cast<uint8_t>(40 + i * 37), static_cast<uint8_t>(90 + i * 11), 200, 255};
}

// The rule for a line of any length, point by point but only where the major
// coordinate is on the canvas: the j-th point from the start has its minor
// coordinate moved floor((2j * dmin + dmaj - 1) / (2 * dmaj)) steps. (For
// lines short enough to walk, ref::line gives the same points.)
void rule_line(velto_canvas *c, const Line &l, velto_color col) {
    const int64_t dx = l.x1 > l.x0 ? l.x1 - l.x0 : l.x0 - l.x1, sx = l.x1 > l.x0 ? 1 : -1;
    const int64_t dy = l.y1 > l.y0 ? l.y1 - l.y0 : l.y0 - l.y1, sy = l.y1 > l.y0 ? 1 : -1;
    if (dx == 0 && dy == 0) return ref::plot(c, l.x0, l.y0, col);
    const bool x_major = dx >= dy;
    const int64_t dmaj = x_major ? dx : dy, dmin = x_major ? dy : dx;
    const int64_t size = x_major ? velto_canvas_width(c) : velto_canvas_height(c);
    for (int64_t m = 0; m < size; ++m) {
        const int64_t j = x_major ? (m - l.x0) * sx : (m - l.y0) * sy;
        if (j < 0 || j > dmaj) continue;
        const auto t = static_cast<int64_t>((int128(2) * j * dmin + dmaj - 1) / (int128(2) * dmaj));
        if (x_major)
            ref::plot(c, m, l.y0 + sy * t, col);
        else
            ref::plot(c, l.x0 + sx * t, m, col);
    }
}

// Where the lines are drawn: a w x h canvas over a buffer whose rows are
// stride pixels long, with a guard row above and below, or (view_w > 0) a
// view_w x view_h view at (view_x, view_y) of it.
struct Target {
    int w, h, stride;
    int view_x = 0, view_y = 0, view_w = 0, view_h = 0;
};

bool same(const std::vector<velto_color> &a, const std::vector<velto_color> &b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(velto_color)) == 0;
}

// Draws the lines, each in its own colour, with the library and with the
// given reference on two equal targets; every pixel of the two buffers must
// be equal, the padding after each row and the guard rows included.
template <typename Slow>
void expect_same(const Target &t, const std::vector<Line> &lines, Slow slow) {
    const velto_color paper = {1, 2, 3, 4};
    const std::size_t size = static_cast<std::size_t>(t.stride) * static_cast<std::size_t>(t.h + 2);
    std::vector<velto_color> fast_px(size, paper), slow_px(size, paper);
    velto_canvas *fast = velto_canvas_wrap(fast_px.data() + t.stride, t.w, t.h, t.stride);
    velto_canvas *slow_c = velto_canvas_wrap(slow_px.data() + t.stride, t.w, t.h, t.stride);
    ASSERT_NE(fast, nullptr);
    ASSERT_NE(slow_c, nullptr);
    velto_canvas *fast_on = fast, *slow_on = slow_c;
    if (t.view_w > 0) {
        fast_on = velto_canvas_view(fast, t.view_x, t.view_y, t.view_w, t.view_h);
        slow_on = velto_canvas_view(slow_c, t.view_x, t.view_y, t.view_w, t.view_h);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line &l = lines[i];
        velto_canvas_line(fast_on, static_cast<int>(l.x0), static_cast<int>(l.y0), static_cast<int>(l.x1),
                          static_cast<int>(l.y1), ink(i));
        slow(slow_on, l, ink(i));
    }
    for (std::size_t k = 0; k < size; ++k) {
        if (std::memcmp(&fast_px[k], &slow_px[k], sizeof(velto_color)) == 0) continue;
        // Name the first line that sets the wrong pixel, redrawing one by one.
        std::string culprit = "?";
        std::fill(fast_px.begin(), fast_px.end(), paper);
        std::fill(slow_px.begin(), slow_px.end(), paper);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line &l = lines[i];
            velto_canvas_line(fast_on, static_cast<int>(l.x0), static_cast<int>(l.y0), static_cast<int>(l.x1),
                              static_cast<int>(l.y1), ink(i));
            slow(slow_on, l, ink(i));
            if (!same(fast_px, slow_px)) {
                culprit = str(l);
                break;
            }
        }
        const long row = static_cast<long>(k / t.stride) - 1, col = static_cast<long>(k % t.stride);
        ADD_FAILURE() << culprit << ": first difference at buffer row " << row << ", column " << col << " (canvas "
                      << t.w << "x" << t.h << " stride " << t.stride << ", view " << t.view_w << "x" << t.view_h
                      << " at " << t.view_x << "," << t.view_y << ")";
        break;
    }
    if (fast_on != fast) velto_canvas_destroy(fast_on), velto_canvas_destroy(slow_on);
    velto_canvas_destroy(fast);
    velto_canvas_destroy(slow_c);
}

void walked(velto_canvas *c, const Line &l, velto_color col) { ref::line(c, l.x0, l.y0, l.x1, l.y1, col); }

// The line from (x, y) with extents dmaj and dmin, turned into octant o.
Line in_octant(int64_t x, int64_t y, int64_t dmaj, int64_t dmin, int o) {
    int64_t dx = o & 4 ? dmin : dmaj, dy = o & 4 ? dmaj : dmin;
    if (o & 1) dx = -dx;
    if (o & 2) dy = -dy;
    return {x, y, x + dx, y + dy};
}

// Slopes dmin / dmaj around each change of store pattern (runs of 1-2, 2-4,
// 4-8, 8-16 pixels and longer), 1/2 exactly and either side of it, and run
// lengths 1 to 40, in all eight octants (steep ones walk column runs of
// the same lengths) from every alignment to a 16-byte boundary.
TEST(LinePaths, EverySlopeAndRunLengthInEveryOctantOnTheCanvas) {
    std::vector<std::pair<int64_t, int64_t>> extents;  // dmaj, dmin
    for (int64_t dmaj : {60, 61, 64, 97, 130}) {
        for (int64_t q = 1; q <= 40; ++q)
            for (int64_t d : {-1, 0, 1}) {
                const int64_t dmin = dmaj / q + d;
                if (dmin >= 1 && dmin <= dmaj) extents.push_back({dmaj, dmin});
            }
        extents.push_back({dmaj, dmaj / 2});
        extents.push_back({dmaj, (dmaj + 1) / 2});
        extents.push_back({dmaj, dmaj - 1});
    }
    for (int64_t dmin = 1; dmin <= 4; ++dmin)  // runs of exactly q and q + 1 pixels, q = 1..40
        for (int64_t q = 1; q <= 40; ++q)
            for (int64_t r : {int64_t{0}, int64_t{1}, dmin - 1}) extents.push_back({q * dmin + r, dmin});
    const Target t{170, 170, 176};
    Rng rng(11);
    std::vector<Line> batch;
    for (auto [dmaj, dmin] : extents)
        for (int o = 0; o < 8; ++o)
            for (int64_t align = 0; align < 4; ++align) {
                // A start that keeps the whole line on the canvas.
                const Line l = in_octant(0, 0, dmaj, dmin, o);
                const int64_t lo_x = std::max<int64_t>(0, -l.x1), hi_x = std::min<int64_t>(t.w - 1, t.w - 1 - l.x1);
                const int64_t lo_y = std::max<int64_t>(0, -l.y1), hi_y = std::min<int64_t>(t.h - 1, t.h - 1 - l.y1);
                if (lo_x > hi_x || lo_y > hi_y) continue;
                int64_t x = rng.in(lo_x, hi_x);
                x = std::min(hi_x, std::max(lo_x, x - x % 4 + align));
                batch.push_back(in_octant(x, rng.in(lo_y, hi_y), dmaj, dmin, o));
                if (batch.size() == 8) expect_same(t, batch, walked), batch.clear();
            }
    if (!batch.empty()) expect_same(t, batch, walked);
}

// Lines cut by the canvas's edges: ends near it and far around it (cut in
// 64 bits), ends beyond 2^30 and at the int limits (cut in 128 bits).
TEST(LinePaths, CutByTheEdgeInBothWidths) {
    Rng rng(12);
    const Target t{61, 47, 61};
    for (int round = 0; round < 300; ++round) {
        std::vector<Line> near, far;
        for (int i = 0; i < 8; ++i) {
            const int64_t span = i % 2 ? 100 : 30000;
            near.push_back({rng.in(-span, t.w + span), rng.in(-span, t.h + span), rng.in(-span, t.w + span),
                            rng.in(-span, t.h + span)});
        }
        expect_same(t, near, walked);
        for (int i = 0; i < 8; ++i) {
            // One end anywhere in the int range, the other through or near
            // the canvas; or both far apart at the limits.
            const auto any = [&] { return rng.in(INT_MIN, INT_MAX); };
            const auto limit = [&] { return rng.in(0, 1) ? INT_MAX - rng.in(0, 2) : INT_MIN + rng.in(0, 2); };
            const auto by = [&](int64_t size) { return rng.in(-2, size + 1); };
            switch (i % 4) {
                case 0:
                    far.push_back({any(), any(), by(t.w), by(t.h)});
                    break;
                case 1:
                    far.push_back({limit(), limit(), limit(), limit()});
                    break;
                case 2:
                    far.push_back({limit(), by(t.h), by(t.w), limit()});
                    break;
                default: {
                    // Ends beyond 2^30 on opposite sides, aimed through the canvas.
                    const int64_t big = (int64_t{1} << 30) + rng.in(0, 1 << 29);
                    const int64_t x = by(t.w), y = by(t.h), k = rng.in(1, 3);
                    far.push_back(rng.in(0, 1) ? Line{x - big, y - big / k, x + big, y + big / k}
                                               : Line{x + big / k, y - big, x - big / k, y + big});
                }
            }
        }
        expect_same(t, far, rule_line);
    }
}

// Views and wrapped canvases with rows longer than their width: runs that
// end at the right edge and steep lines down the last column must stop
// there, whichever way the line goes.
TEST(LinePaths, ViewsAndWrappedCanvasesKeepTheRestOfTheirRows) {
    Rng rng(13);
    const Target targets[] = {
        {41, 37, 45}, {64, 40, 67}, {150, 100, 153}, {90, 70, 96, 13, 9, 50, 40}, {90, 70, 90, -5, 20, 60, 60},
    };
    for (const Target &t : targets) {
        // The size drawn on: the view's rectangle cut to the canvas.
        const int64_t w = t.view_w > 0 ? std::min(t.view_w + std::min(t.view_x, 0), t.w - std::max(t.view_x, 0)) : t.w;
        const int64_t h = t.view_h > 0 ? std::min(t.view_h + std::min(t.view_y, 0), t.h - std::max(t.view_y, 0)) : t.h;
        for (int round = 0; round < 150; ++round) {
            std::vector<Line> lines;
            for (int i = 0; i < 8; ++i) {
                switch (i % 4) {
                    case 0:  // wholly on it, often to the last column or row
                        lines.push_back({rng.in(0, w - 1), rng.in(0, h - 1), rng.in(0, 1) ? w - 1 : rng.in(0, w - 1),
                                         rng.in(0, 1) ? h - 1 : rng.in(0, h - 1)});
                        break;
                    case 1:  // flat, across the edges
                        lines.push_back({rng.in(-30, w + 30), rng.in(0, h - 1), rng.in(-30, w + 30), rng.in(0, h - 1)});
                        break;
                    case 2:  // steep, across the edges
                        lines.push_back({rng.in(0, w - 1), rng.in(-30, h + 30), rng.in(0, w - 1), rng.in(-30, h + 30)});
                        break;
                    default:
                        lines.push_back({rng.in(-200, w + 200), rng.in(-200, h + 200), rng.in(-200, w + 200),
                                         rng.in(-200, h + 200)});
                }
            }
            expect_same(t, lines, walked);
        }
    }
}

}  // namespace
