// The plain rules of blits and comparisons: every pixel read first, into a
// temporary, and then every pixel written through velto::plot, so that
// canvases sharing memory in any way give what the definition says.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "core/error.h"
#include "raster/canvas.h"
#include "raster/reference/reference.h"

namespace velto::reference {
namespace {

bool same_color(velto_color a, velto_color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

// The pixels of the w x h rectangle at (sx, sy) that lie on src, each
// moved by (dx - sx, dy - sy); keyed leaves out those whose alpha is 0.
void blit(const char *name, velto_canvas *dst, int dx, int dy, const velto_canvas *src, int sx, int sy, int w, int h,
          bool keyed) {
    if (w < 1 || h < 1) return;
    const int64_t x0 = std::max(sx, 0), y0 = std::max(sy, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{sx} + w, src->width) - 1;
    const int64_t y1 = std::min<int64_t>(int64_t{sy} + h, src->height) - 1;
    if (x0 > x1 || y0 > y1) return;
    const std::size_t n = static_cast<std::size_t>(x1 - x0 + 1), count = static_cast<std::size_t>(y1 - y0 + 1);
    std::unique_ptr<velto_color[]> copy(new (std::nothrow) velto_color[n * count]);
    if (!copy) {
        core_set_error("%s: out of memory for a temporary of %zu x %zu pixels", name, n, count);
        return;
    }
    std::size_t k = 0;
    for (int64_t y = y0; y <= y1; ++y)
        for (int64_t x = x0; x <= x1; ++x) copy[k++] = row_ptr(src, y)[x];
    const int64_t shift_x = int64_t{dx} - sx, shift_y = int64_t{dy} - sy;
    k = 0;
    for (int64_t y = y0; y <= y1; ++y)
        for (int64_t x = x0; x <= x1; ++x) {
            const velto_color p = copy[k++];
            if (!(keyed && p.a == 0)) plot(dst, x + shift_x, y + shift_y, p);
        }
}

// The count of pixels whose four bytes are not all equal; a diff of the same
// size gets the picture, red where they differ and a's r, g, b divided by 4
// with alpha 255 elsewhere, written once a and b have been read.
long long compare(const velto_canvas *a, const velto_canvas *b, velto_canvas *diff) {
    const bool paint = diff != nullptr && diff->width == a->width && diff->height == a->height;
    const std::size_t size = static_cast<std::size_t>(a->width) * static_cast<std::size_t>(a->height);
    std::unique_ptr<velto_color[]> picture;
    if (paint) {
        picture.reset(new (std::nothrow) velto_color[size]);
        if (!picture) {
            core_set_error("velto_canvas_compare: out of memory for a %d x %d difference picture", a->width, a->height);
            return -1;
        }
    }
    long long count = 0;
    std::size_t k = 0;
    for (int y = 0; y < a->height; ++y)
        for (int x = 0; x < a->width; ++x, ++k) {
            const velto_color pa = row_ptr(a, y)[x], pb = row_ptr(b, y)[x];
            const bool differs = !same_color(pa, pb);
            count += differs ? 1 : 0;
            if (paint)
                picture[k] = differs ? velto_color{255, 0, 0, 255}
                                     : velto_color{static_cast<uint8_t>(pa.r / 4), static_cast<uint8_t>(pa.g / 4),
                                                   static_cast<uint8_t>(pa.b / 4), 255};
        }
    if (paint) {
        k = 0;
        for (int y = 0; y < a->height; ++y)
            for (int x = 0; x < a->width; ++x) plot(diff, x, y, picture[k++]);
    }
    return count;
}

}  // namespace velto::reference
