// Canvas creation, clearing and per-pixel access; the span and box writes
// canvas.h declares; canvases over the caller's memory and views onto other
// canvases. Clearing's plain rule, every pixel of the clip box through plot,
// is velto::reference::clear.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(VELTO_PORTABLE)
#include <cpuid.h>
#endif

#include "core/error.h"
#include "raster/canvas.h"
#include "raster/reference/reference.h"

namespace {

// Makes canvases, destroys them and reaches their pixels. Each creating call ends in make_record
// and differs in where the pixels come from and in owns_pixels, which velto_canvas_destroy reads
// to decide whether to free them. A wrapped canvas or a view holds only a pointer into memory kept
// elsewhere, so that memory has to outlive it. Writes are limited by the clip box, while
// velto_canvas_pixel_get tests the width and height itself.
constexpr velto_color kOpaqueBlack = {0, 0, 0, 255};

// A record over pixels that start at pixels, rows stride apart; its clip box
// is all of it. NULL when memory runs out.
velto_canvas *make_record(velto_color *pixels, int width, int height, int stride, bool owns_pixels) {
    velto_canvas *c = new (std::nothrow) velto_canvas;
    if (c == nullptr) return nullptr;
    c->width = width;
    c->height = height;
    c->stride = stride;
    c->pixels = pixels;
    c->clip = {0, 0, width, height};
    c->owns_pixels = owns_pixels;
    return c;
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(VELTO_PORTABLE)
// Whether the processor reports enhanced repeated string stores (the ERMS
// bit of CPUID leaf 7): there a repeated store of a long run writes whole
// cache lines without reading them first, and beats a loop of vector
// stores both when the pixels are in cache and when they are not.
bool fast_string_stores() {
    static const bool fast = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        return __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & (1u << 9)) != 0;
    }();
    return fast;
}
#endif

}  // namespace

namespace velto {

void fill_large(velto_color *p, std::size_t n, velto_color color) {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(VELTO_PORTABLE)
    if (n >= kLargeRun && fast_string_stores()) {
        const uint32_t v = pixel_word(color);
        // Stores n copies of the four bytes of v at p, in memory order.
        asm volatile("rep stosl" : "+D"(p), "+c"(n) : "a"(v) : "memory");
        return;
    }
#endif
    fill_pixels(p, n, color);
}

void vspan(velto_canvas *c, int64_t x, int64_t y0, int64_t y1, velto_color color) {
    if (y0 > y1) std::swap(y0, y1);
    int64_t x1 = x;
    if (!c->clip.clip(x, y0, x1, y1)) return;
    velto_color *p = row_ptr(c, y0) + x;
    const std::ptrdiff_t stride = c->stride;
    for (int64_t n = y1 - y0;; --n, p += stride) {
        *p = color;
        if (n == 0) break;
    }
}

void fill_box(velto_canvas *c, int64_t x0, int64_t y0, int64_t x1, int64_t y1, velto_color color) {
    if (!c->clip.clip(x0, y0, x1, y1)) return;
    const std::size_t n = static_cast<std::size_t>(x1 - x0 + 1);
    if (n == static_cast<std::size_t>(c->stride)) {  // whole rows, one after another: one run
        fill_large(row_ptr(c, y0), n * static_cast<std::size_t>(y1 - y0 + 1), color);
        return;
    }
    if (n >= kLargeRun) {
        for (int64_t row = y0; row <= y1; ++row) fill_large(row_ptr(c, row) + x0, n, color);
        return;
    }
    for (int64_t row = y0; row <= y1; ++row) fill_pixels(row_ptr(c, row) + x0, n, color);
}

velto_canvas *allocate_canvas(int width, int height) {
    // Must come before the casts below, which would turn a negative size into a huge positive one.
    if (width < 1 || height < 1) return nullptr;
    // Both factors are below 2^31, so the 64-bit product cannot wrap.
    const uint64_t count = static_cast<uint64_t>(static_cast<uint32_t>(width)) * static_cast<uint32_t>(height);
    if (count > PTRDIFF_MAX / sizeof(velto_color)) return nullptr;
    auto *pixels = static_cast<velto_color *>(std::malloc(static_cast<std::size_t>(count) * sizeof(velto_color)));
    if (pixels == nullptr) return nullptr;
    velto_canvas *c = make_record(pixels, width, height, width, true);
    // No record took ownership of the block, so it is released here or leaks.
    if (c == nullptr) std::free(pixels);
    return c;
}

velto_canvas *adopt_pixels(velto_color *pixels, int width, int height) {
    velto_canvas *c = make_record(pixels, width, height, width, true);
    if (c == nullptr) std::free(pixels);
    return c;
}

}  // namespace velto

extern "C" {

VELTO_API velto_canvas *velto_canvas_create(int width, int height) {
    velto_canvas *c = velto::allocate_canvas(width, height);
    if (c == nullptr) {
        if (width < 1 || height < 1)
            core_set_error("velto_canvas_create: size %d x %d is below 1", width, height);
        else
            core_set_error("velto_canvas_create: out of memory for a %d x %d canvas", width, height);
    }
    if (c != nullptr)
        velto::fill_large(c->pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kOpaqueBlack);
    return c;
}

VELTO_API velto_canvas *velto_canvas_wrap(velto_color *pixels, int width, int height, int stride) {
    if (pixels == nullptr) {
        core_set_error("velto_canvas_wrap: pixels is NULL");
        return nullptr;
    }
    if (width < 1 || height < 1) {
        core_set_error("velto_canvas_wrap: size %d x %d is below 1", width, height);
        return nullptr;
    }
    // With a shorter stride the end of one row would be the start of the next.
    if (stride < width) {
        core_set_error("velto_canvas_wrap: stride %d is below the width %d", stride, width);
        return nullptr;
    }
    // The last row ends width pixels after its start: that many pixels must be
    // addressable from pixels.
    const uint64_t extent =
        static_cast<uint64_t>(height - 1) * static_cast<uint64_t>(stride) + static_cast<uint64_t>(width);
    // Width 10, height 3 and stride 16 give 2 * 16 + 10 = 42 pixels; padding after the last row is
    // not counted.
    if (extent > PTRDIFF_MAX / sizeof(velto_color)) {
        core_set_error("velto_canvas_wrap: %d rows of stride %d do not fit in memory", height, stride);
        return nullptr;
    }
    velto_canvas *c = make_record(pixels, width, height, stride, false);
    if (c == nullptr) core_set_error("velto_canvas_wrap: out of memory");
    return c;
}

VELTO_API velto_canvas *velto_canvas_view(velto_canvas *parent, int x, int y, int w, int h) {
    if (parent == nullptr) {
        core_set_error("velto_canvas_view: canvas is NULL");
        return nullptr;
    }
    // The rectangle cut to the parent: columns left of it and rows above it are dropped,
    // so the view starts at the first column and row it shares with it.
    int64_t x0 = x, y0 = y, x1 = int64_t{x} + w - 1, y1 = int64_t{y} + h - 1;
    // clip narrows the four bounds in place. On a 100 x 50 parent, x = -5 and w = 20 give columns
    // -5..14, cut to 0..14, a view 15 wide.
    if (w < 1 || h < 1 || !parent->clip.clip(x0, y0, x1, y1)) {
        core_set_error("velto_canvas_view: the rectangle %d, %d, %d x %d does not meet the %d x %d canvas", x, y, w, h,
                       parent->width, parent->height);
        return nullptr;
    }
    // Keeping the parent's stride makes each view row step a full parent row. The view keeps no
    // link to the parent's record, only to the pixels.
    velto_canvas *c = make_record(velto::row_ptr(parent, y0) + x0, static_cast<int>(x1 - x0 + 1),
                                  static_cast<int>(y1 - y0 + 1), parent->stride, false);
    if (c == nullptr) core_set_error("velto_canvas_view: out of memory");
    return c;
}

VELTO_API void velto_canvas_destroy(velto_canvas *canvas) {
    if (canvas == nullptr) return;
    // Has to precede the delete, since the pointer is read from the record.
    if (canvas->owns_pixels) std::free(canvas->pixels);
    delete canvas;
}

// NULL gives 0 without setting an error, unlike the stride and pixels calls.
VELTO_API int velto_canvas_width(const velto_canvas *canvas) { return canvas ? canvas->width : 0; }

VELTO_API int velto_canvas_height(const velto_canvas *canvas) { return canvas ? canvas->height : 0; }

VELTO_API int velto_canvas_stride(const velto_canvas *canvas) {
    if (canvas == nullptr) {
        core_set_error("velto_canvas_stride: canvas is NULL");
        return 0;
    }
    return canvas->stride;
}

VELTO_API velto_color *velto_canvas_pixels(velto_canvas *canvas) {
    if (canvas == nullptr) {
        core_set_error("velto_canvas_pixels: canvas is NULL");
        return nullptr;
    }
    return canvas->pixels;
}

VELTO_API void velto_canvas_clear(velto_canvas *canvas, velto_color color) {
    if (canvas == nullptr) return;
    if (velto::plain_rules()) return velto::reference::clear(canvas, color);
    const velto::ClipBox &b = canvas->clip;
    velto::fill_box(canvas, b.left, b.top, int64_t{b.right} - 1, int64_t{b.bottom} - 1, color);
}

VELTO_API void velto_canvas_pixel(velto_canvas *canvas, int x, int y, velto_color color) {
    if (canvas == nullptr) return;
    velto::plot(canvas, x, y, color);
}

VELTO_API velto_color velto_canvas_pixel_get(const velto_canvas *canvas, int x, int y) {
    // Tested before row_ptr, which does no bounds check. The all-zero result for a miss looks the
    // same as a stored pixel of that value.
    if (canvas == nullptr || x < 0 || y < 0 || x >= canvas->width || y >= canvas->height) return velto_color{0, 0, 0, 0};
    return velto::row_ptr(canvas, y)[x];
}

}  // extern "C"
