/* PNG export: 8-bit RGBA, alpha kept, rows top first.
 *
 * Written in C because the PNG library reports errors with longjmp, which
 * must not cross C++ frames. The canvas rows are already r, g, b, a bytes,
 * so they are handed to the encoder as they are. */
#include "raster/png_write.h"

#include "core/file_write.h"

#ifdef VELTO_HAVE_PNG
#include <png.h>

/* A failed write ends the encoding, so that a full disk turns into an error.
 * core_sink_write has returned before the jump: it crosses only C frames. */
static void write_data(png_structp png, png_bytep data, size_t length) {
    if (core_sink_write((core_file_sink *)png_get_io_ptr(png), data, length) != 0) png_error(png, "write failed");
}

/* The sink is flushed once, when the whole file has been produced. */
static void flush_data(png_structp png) { (void)png; }

/* Failures are results: nothing is printed, the encoder just returns. */
static void on_error(png_structp png, png_const_charp message) {
    (void)message;
    png_longjmp(png, 1);
}

static void on_warning(png_structp png, png_const_charp message) {
    (void)png;
    (void)message;
}

/* Encodes into the sink; 0 on success. Nothing here needs cleaning up
 * beyond what png_destroy_write_struct releases, so a longjmp back to the
 * setjmp point leaks nothing. */
static int encode(void *ctx, core_file_sink *sink) {
    const raster_png_rows *rows = (const raster_png_rows *)ctx;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, on_error, on_warning);
    png_infop info = NULL;
    volatile int rc = -1;
    if (png == NULL) return -1;
    info = png_create_info_struct(png);
    if (info != NULL && setjmp(png_jmpbuf(png)) == 0) {
        int y;
        png_set_write_fn(png, sink, write_data, flush_data);
        png_set_IHDR(png, info, (png_uint_32)rows->width, (png_uint_32)rows->height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (y = 0; y < rows->height; ++y) png_write_row(png, rows->row(rows->canvas, y));
        png_write_end(png, info);
        rc = 0;
    }
    png_destroy_write_struct(&png, &info);
    return rc;
}

int raster_png_write(const char *path, const raster_png_rows *rows) {
    return core_write_file(path, CORE_FILE_REPLACE, encode, (void *)rows);
}

#else

int raster_png_write(const char *path, const raster_png_rows *rows) {
    (void)path;
    (void)rows;
    return -1; /* built without the PNG library */
}

#endif
