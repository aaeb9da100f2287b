// One-pixel lines through each of their paths against the plain rule: lines
// wholly on the canvas (no division) in every octant and slope, row runs of
// every length at every alignment, lines cut by the canvas's edge in 64 and
// in 128 bits, and all of them on views and wrapped canvases whose rows are
// longer than their width.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "support/differential.h"
#include "support/random.h"
#include "support/test_support.h"

namespace {

struct Line {
    int64_t x0, y0, x1, y1;
};

velto_color ink(std::size_t i) {
    return velto_color{static_cast<uint8_t>(40 + i * 37), static_cast<uint8_t>(90 + i * 11), 200, 255};
}

// Draws the lines, each in its own colour, with the library and with the
// plain rule on twin canvases; every pixel of the memory must be equal, the
// padding after each row and the guard rows included.
::testing::AssertionResult same(vt::Twins &twins, const std::vector<Line> &lines) {
    std::vector<vt::TwinCall> calls;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line &l = lines[i];
        calls.push_back(vt::call::line(static_cast<int>(l.x0), static_cast<int>(l.y0), static_cast<int>(l.x1),
                                       static_cast<int>(l.y1), ink(i)));
    }
    return twins.same(calls);
}

// The padded canvas with a view of it drawn on.
vt::Layout with_view(vt::Layout layout, int x, int y, int w, int h) {
    layout.view("its view at " + std::to_string(x) + ", " + std::to_string(y), 0, x, y, w, h);
    return layout;
}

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
    const int tw = 170, th = 170;
    vt::Twins twins(vt::padded_layout(tw, th, 6));
    vt::Random rng(11);
    std::vector<Line> batch;
    for (auto [dmaj, dmin] : extents)
        for (int o = 0; o < 8; ++o)
            for (int64_t align = 0; align < 4; ++align) {
                // A start that keeps the whole line on the canvas.
                const Line l = in_octant(0, 0, dmaj, dmin, o);
                const int64_t lo_x = std::max<int64_t>(0, -l.x1), hi_x = std::min<int64_t>(tw - 1, tw - 1 - l.x1);
                const int64_t lo_y = std::max<int64_t>(0, -l.y1), hi_y = std::min<int64_t>(th - 1, th - 1 - l.y1);
                if (lo_x > hi_x || lo_y > hi_y) continue;
                int64_t x = rng.in(lo_x, hi_x);
                x = std::min(hi_x, std::max(lo_x, x - x % 4 + align));
                batch.push_back(in_octant(x, rng.in(lo_y, hi_y), dmaj, dmin, o));
                if (batch.size() == 8) {
                    ASSERT_TRUE(same(twins, batch));
                    batch.clear();
                }
            }
    if (!batch.empty()) EXPECT_TRUE(same(twins, batch));
}

// Lines cut by the canvas's edges: ends near it and far around it (cut in
// 64 bits), ends beyond 2^30 and at the int limits (cut in 128 bits).
TEST(LinePaths, CutByTheEdgeInBothWidths) {
    vt::Random rng(12);
    const int tw = 61, th = 47;
    vt::Twins twins(vt::plain_layout(tw, th));
    for (int round = 0; round < 300; ++round) {
        std::vector<Line> near, far;
        for (int i = 0; i < 8; ++i) {
            const int64_t span = i % 2 ? 100 : 30000;
            near.push_back({rng.in(-span, tw + span), rng.in(-span, th + span), rng.in(-span, tw + span),
                            rng.in(-span, th + span)});
        }
        twins.fill(rng);
        ASSERT_TRUE(same(twins, near));
        for (int i = 0; i < 8; ++i) {
            // One end anywhere in the int range, the other through or near
            // the canvas; or both far apart at the limits.
            const auto any = [&] { return rng.in(INT_MIN, INT_MAX); };
            const auto limit = [&] { return rng.in(0, 1) ? INT_MAX - rng.in(0, 2) : INT_MIN + rng.in(0, 2); };
            const auto by = [&](int64_t size) { return rng.in(-2, size + 1); };
            switch (i % 4) {
                case 0:
                    far.push_back({any(), any(), by(tw), by(th)});
                    break;
                case 1:
                    far.push_back({limit(), limit(), limit(), limit()});
                    break;
                case 2:
                    far.push_back({limit(), by(th), by(tw), limit()});
                    break;
                default: {
                    // Ends beyond 2^30 on opposite sides, aimed through the canvas.
                    const int64_t big = (int64_t{1} << 30) + rng.in(0, 1 << 29);
                    const int64_t x = by(tw), y = by(th), k = rng.in(1, 3);
                    far.push_back(rng.in(0, 1) ? Line{x - big, y - big / k, x + big, y + big / k}
                                               : Line{x + big / k, y - big, x - big / k, y + big});
                }
            }
        }
        twins.fill(rng);
        ASSERT_TRUE(same(twins, far));
    }
}

// Views and wrapped canvases with rows longer than their width: runs that
// end at the right edge and steep lines down the last column must stop
// there, whichever way the line goes.
TEST(LinePaths, ViewsAndWrappedCanvasesKeepTheRestOfTheirRows) {
    vt::Random rng(13);
    const vt::Layout layouts[] = {
        vt::padded_layout(41, 37, 4),
        vt::padded_layout(64, 40, 3),
        vt::padded_layout(150, 100, 3),
        with_view(vt::padded_layout(90, 70, 6), 13, 9, 50, 40),
        with_view(vt::plain_layout(90, 70), -5, 20, 60, 60),
    };
    for (const vt::Layout &layout : layouts) {
        vt::Twins twins(layout);
        // The size drawn on: the view's rectangle cut to the canvas.
        const int64_t w = layout.parts().back().w, h = layout.parts().back().h;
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
            twins.fill(rng);
            ASSERT_TRUE(same(twins, lines));
        }
    }
}

}  // namespace
