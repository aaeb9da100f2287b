// Comparing two canvases with facts: the count of differing pixels outside
// some masked rectangles, their bounding box, the largest difference of one
// channel, and a difference picture that shows where a and b each hold what
// the other does not. One plain implementation, no fast path: every pixel of
// a and b is read into the facts and a temporary picture before diff is
// written, so diff may be a or b or share pixels with them.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "core/error.h"
#include "raster/canvas.h"

namespace {

constexpr velto_color kLighterInA{0xff, 0x3b, 0x30, 255};
constexpr velto_color kLighterInB{0x0a, 0x84, 0xff, 255};
constexpr velto_color kHatch{0x80, 0x80, 0x80, 255};

bool same_color(velto_color a, velto_color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

int channel_delta(velto_color a, velto_color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

uint8_t dim(uint8_t c) { return static_cast<uint8_t>(32 + c / 4); }

// One byte a pixel, 1 inside some mask: each rectangle cut to the canvas in
// 64-bit arithmetic, so that any int values are safe.
void mark_masks(unsigned char *masked, int width, int height, const velto_rect *masks, int mask_count) {
    for (int i = 0; i < mask_count; ++i) {
        const velto_rect &m = masks[i];
        if (m.w < 1 || m.h < 1) continue;
        const int64_t x0 = std::max<int64_t>(m.x, 0), y0 = std::max<int64_t>(m.y, 0);
        const int64_t x1 = std::min<int64_t>(int64_t{m.x} + m.w, width), y1 = std::min<int64_t>(int64_t{m.y} + m.h, height);
        for (int64_t y = y0; y < y1; ++y)
            std::fill(masked + y * width + x0, masked + y * width + std::max(x0, x1), static_cast<unsigned char>(1));
    }
}

}  // namespace

extern "C" {

VELTO_API long long velto_canvas_compare_ex(const velto_canvas *a, const velto_canvas *b, const velto_rect *masks,
                                            int mask_count, velto_compare_result *out, velto_canvas *diff) {
    if (a == nullptr || b == nullptr) {
        core_set_error("velto_canvas_compare_ex: canvas %s is NULL", a == nullptr ? "a" : "b");
        return -1;
    }
    if (a->width != b->width || a->height != b->height) {
        core_set_error("velto_canvas_compare_ex: the sizes differ, %d x %d and %d x %d", a->width, a->height, b->width,
                       b->height);
        return -1;
    }
    if (mask_count < 0) {
        core_set_error("velto_canvas_compare_ex: mask_count is %d, below 0", mask_count);
        return -1;
    }
    if (masks == nullptr && mask_count > 0) {
        core_set_error("velto_canvas_compare_ex: masks is NULL with mask_count %d", mask_count);
        return -1;
    }
    const int width = a->width, height = a->height;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::unique_ptr<unsigned char[]> masked;
    if (mask_count > 0) {
        masked.reset(new (std::nothrow) unsigned char[size]());
        if (!masked) {
            core_set_error("velto_canvas_compare_ex: out of memory for the masks of %d x %d pixels", width, height);
            return -1;
        }
        mark_masks(masked.get(), width, height, masks, mask_count);
    }
    const bool paint = diff != nullptr && diff->width == width && diff->height == height;
    std::unique_ptr<velto_color[]> picture;
    if (paint) {
        picture.reset(new (std::nothrow) velto_color[size]);
        if (!picture) {
            core_set_error("velto_canvas_compare_ex: out of memory for a %d x %d difference picture", width, height);
            return -1;
        }
    }
    long long count = 0;
    int max_delta = 0;
    int64_t x0 = width, y0 = height, x1 = -1, y1 = -1;
    std::size_t k = 0;
    for (int y = 0; y < height; ++y) {
        const velto_color *ra = velto::row_ptr(a, y), *rb = velto::row_ptr(b, y);
        for (int x = 0; x < width; ++x, ++k) {
            const velto_color pa = ra[x], pb = rb[x];
            const bool inside = masked && masked[k] != 0;
            const bool differs = !inside && !same_color(pa, pb);
            if (differs) {
                ++count;
                max_delta = std::max(max_delta, channel_delta(pa, pb));
                x0 = std::min<int64_t>(x0, x);
                x1 = std::max<int64_t>(x1, x);
                y0 = std::min<int64_t>(y0, y);
                y1 = std::max<int64_t>(y1, y);
            }
            if (!paint) continue;
            if (differs)
                picture[k] = pa.r + pa.g + pa.b >= pb.r + pb.g + pb.b ? kLighterInA : kLighterInB;
            else if (inside && (x + y) % 4 == 0)
                picture[k] = kHatch;
            else
                picture[k] = velto_color{dim(pa.r), dim(pa.g), dim(pa.b), 255};
        }
    }
    if (paint) {
        k = 0;
        for (int y = 0; y < height; ++y) {
            velto_color *rd = velto::row_ptr(diff, y);
            for (int x = 0; x < width; ++x) rd[x] = picture[k++];
        }
    }
    if (out != nullptr) {
        out->pixels = count;
        out->box = count > 0 ? velto_rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0 + 1),
                                          static_cast<int>(y1 - y0 + 1)}
                             : velto_rect{0, 0, 0, 0};
        out->max_delta = max_delta;
    }
    return count;
}

}  // extern "C"
