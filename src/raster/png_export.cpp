// velto_canvas_save_png and velto_canvas_encode_png: the canvas handed row by
// row to the PNG encoder, which writes a file or a buffer.
#include "core/byte_sink.h"
#include "core/error.h"
#include "raster/canvas.h"
#include "raster/png_write.h"

namespace {

unsigned char *canvas_row(const void *canvas, int y) {
    auto *c = static_cast<velto_canvas *>(const_cast<void *>(canvas));
    return reinterpret_cast<unsigned char *>(velto::row_ptr(c, y));
}

raster_png_rows rows_of(const velto_canvas *canvas) { return {canvas, canvas->width, canvas->height, canvas_row}; }

}  // namespace

extern "C" {

VELTO_API int velto_canvas_save_png(const velto_canvas *canvas, const char *path) {
    if (canvas == nullptr || path == nullptr) {
        core_set_error("velto_canvas_save_png: %s is NULL", canvas == nullptr ? "canvas" : "path");
        return -1;
    }
    const raster_png_rows rows = rows_of(canvas);
    return raster_png_write(path, &rows);
}

VELTO_API int velto_canvas_encode_png(const velto_canvas *canvas, unsigned char **data, size_t *size) {
    if (!velto::start_buffer_result("velto_canvas_encode_png", canvas, data, size)) return -1;
    const raster_png_rows rows = rows_of(canvas);
    return raster_png_encode(&rows, data, size);
}

}  // extern "C"
