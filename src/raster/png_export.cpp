// velto_canvas_save_png: the canvas handed row by row to the PNG encoder.
#include "raster/canvas.h"
#include "raster/png_write.h"

namespace {

unsigned char *canvas_row(const void *canvas, int y) {
    auto *c = static_cast<velto_canvas *>(const_cast<void *>(canvas));
    return reinterpret_cast<unsigned char *>(velto::row_ptr(c, y));
}

}  // namespace

extern "C" {

VELTO_API int velto_canvas_save_png(const velto_canvas *canvas, const char *path) {
    if (canvas == nullptr || path == nullptr) return -1;
    const raster_png_rows rows = {canvas, canvas->width, canvas->height, canvas_row};
    return raster_png_write(path, &rows);
}

}  // extern "C"
