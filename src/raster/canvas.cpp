// Canvas creation, clearing and per-pixel access.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "raster/canvas.h"

namespace {

constexpr velto_color kOpaqueBlack = {0, 0, 0, 255};

}  // namespace

extern "C" {

VELTO_API velto_canvas *velto_canvas_create(int width, int height) {
    if (width < 1 || height < 1) return nullptr;
    const uint64_t count = static_cast<uint64_t>(static_cast<uint32_t>(width)) * static_cast<uint32_t>(height);
    if (count > PTRDIFF_MAX / sizeof(velto_color)) return nullptr;
    velto_canvas *c = new (std::nothrow) velto_canvas;
    if (c == nullptr) return nullptr;
    c->width = width;
    c->height = height;
    c->stride = width;
    c->clip = {0, 0, width, height};
    c->pixels = static_cast<velto_color *>(std::malloc(static_cast<std::size_t>(count) * sizeof(velto_color)));
    if (c->pixels == nullptr) {
        delete c;
        return nullptr;
    }
    velto::fill_pixels(c->pixels, static_cast<std::size_t>(count), kOpaqueBlack);
    return c;
}

VELTO_API void velto_canvas_destroy(velto_canvas *canvas) {
    if (canvas == nullptr) return;
    std::free(canvas->pixels);
    delete canvas;
}

VELTO_API int velto_canvas_width(const velto_canvas *canvas) { return canvas ? canvas->width : 0; }

VELTO_API int velto_canvas_height(const velto_canvas *canvas) { return canvas ? canvas->height : 0; }

VELTO_API void velto_canvas_clear(velto_canvas *canvas, velto_color color) {
    if (canvas == nullptr) return;
    const velto::ClipBox &b = canvas->clip;
    velto::fill_box(canvas, b.left, b.top, int64_t{b.right} - 1, int64_t{b.bottom} - 1, color);
}

VELTO_API void velto_canvas_pixel(velto_canvas *canvas, int x, int y, velto_color color) {
    if (canvas == nullptr) return;
    velto::plot(canvas, x, y, color);
}

VELTO_API velto_color velto_canvas_pixel_get(const velto_canvas *canvas, int x, int y) {
    if (canvas == nullptr || x < 0 || y < 0 || x >= canvas->width || y >= canvas->height) return velto_color{0, 0, 0, 0};
    return velto::row_ptr(canvas, y)[x];
}

}  // extern "C"
