/* The PNG encoder's entry, shared by C and C++ code of the raster area. */
#ifndef RASTER_PNG_WRITE_H
#define RASTER_PNG_WRITE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The rows of a picture: width x height r, g, b, a pixels, row y at row(canvas, y). */
typedef struct raster_png_rows {
    const void *canvas;
    int width, height;
    unsigned char *(*row)(const void *canvas, int y);
} raster_png_rows;

/* Writes an 8-bit RGBA PNG file; 0, or -1 on any failure with no file left. */
int raster_png_write(const char *path, const raster_png_rows *rows);

/* The bytes raster_png_write would write, in a malloc'ed buffer: 0 with
 * *data and *size, or -1 with *data NULL, *size 0 and the reason set for
 * velto_canvas_encode_png (out of memory, no PNG support, the encoder's own
 * refusal). */
int raster_png_encode(const raster_png_rows *rows, unsigned char **data, size_t *size);

#ifdef __cplusplus
}
#endif

#endif
