/* PNG export: 8-bit RGBA, alpha kept, rows top first.
 *
 * Written in C because the PNG library reports errors with longjmp, which
 * must not cross C++ frames. The canvas rows are already r, g, b, a bytes,
 * so they are handed to the encoder as they are. */
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "raster/png_write.h"

#ifdef VELTO_HAVE_PNG
#include <png.h>

/* Counts a failed fwrite, so that a full disk turns into an error. */
static void write_data(png_structp png, png_bytep data, size_t length) {
    FILE *f = (FILE *)png_get_io_ptr(png);
    if (fwrite(data, 1, length, f) != length) png_error(png, "write failed");
}

static void flush_data(png_structp png) {
    FILE *f = (FILE *)png_get_io_ptr(png);
    if (fflush(f) != 0) png_error(png, "flush failed");
}

/* Failures are results: nothing is printed, the encoder just returns. */
static void on_error(png_structp png, png_const_charp message) {
    (void)message;
    png_longjmp(png, 1);
}

static void on_warning(png_structp png, png_const_charp message) {
    (void)png;
    (void)message;
}

/* Encodes into an open file; 0 on success. Nothing here needs cleaning up
 * beyond what png_destroy_write_struct releases, so a longjmp back to the
 * setjmp point leaks nothing. */
static int encode(FILE *f, const raster_png_rows *rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, on_error, on_warning);
    png_infop info = NULL;
    volatile int rc = -1;
    if (png == NULL) return -1;
    info = png_create_info_struct(png);
    if (info != NULL && setjmp(png_jmpbuf(png)) == 0) {
        int y;
        png_set_write_fn(png, f, write_data, flush_data);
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
    FILE *f = fopen(path, "wb");
    struct stat st;
    int regular, rc;
    if (f == NULL) return -1;
    regular = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
    rc = encode(f, rows);
    if (fclose(f) != 0) rc = -1;
    if (rc != 0 && regular) remove(path); /* no truncated picture is left behind */
    return rc;
}

#else

int raster_png_write(const char *path, const raster_png_rows *rows) {
    (void)path;
    (void)rows;
    return -1; /* built without the PNG library */
}

#endif
