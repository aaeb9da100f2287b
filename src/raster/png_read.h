/* The PNG decoder's entry, shared by C and C++ code of the raster area. */
#ifndef RASTER_PNG_READ_H
#define RASTER_PNG_READ_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Where the decoder takes the file's bytes from and where the picture goes.
 * The callbacks return normally whatever happens: the decoder's error jumps
 * cross C frames only. */
typedef struct raster_png_reader {
    void *ctx;
    /* The file's length in bytes, or 0 when it is not known. */
    unsigned long long size;
    /* The largest width and height, and width x height, that the decoder
     * lets through to begin; larger pictures fail as RASTER_PNG_TOO_LARGE
     * as soon as IHDR is read. */
    unsigned max_side;
    unsigned long long max_pixels;
    /* The next n bytes of the file into dst; 0, or -1 when they do not all arrive. */
    int (*read)(void *ctx, void *dst, size_t n);
    /* Called once, with the picture's size, before any pixel: makes the
     * picture and returns RASTER_PNG_OK, or refuses it with another result. */
    int (*begin)(void *ctx, unsigned width, unsigned height);
    /* The first r, g, b, a byte of row y of the picture begin made. */
    unsigned char *(*row)(void *ctx, unsigned y);
    /* The n bytes at offset into dst, the next read's place unchanged; 0, or
     * -1 when they do not all arrive. NULL when the bytes come in order
     * only: the zlib stream is then inflated twice all along (see
     * png_read.c), else only when its end lies past the piece read last. */
    int (*read_at)(void *ctx, unsigned long long offset, void *dst, size_t n);
} raster_png_reader;

enum {
    RASTER_PNG_OK = 0,
    RASTER_PNG_NOT_BUILT = -1, /* built without the PNG library */
    RASTER_PNG_TRUNCATED = -2, /* the bytes end before the file does */
    RASTER_PNG_CORRUPT = -3,   /* anything else that is not a valid PNG; the detail says what */
    RASTER_PNG_TOO_LARGE = -4, /* past max_side or max_pixels, or refused by begin; the detail is "W x H" */
    RASTER_PNG_NO_MEMORY = -5
};

/* Decodes a whole PNG file, signature included, into 8-bit r, g, b, a rows:
 * a 16-bit sample keeps its high byte, grey of 1, 2 or 4 bits is scaled to
 * 0..255 exactly, palette alpha comes from tRNS (255 past its entries), a
 * grey or RGB pixel whose stored samples equal the tRNS colour (its bits of
 * the bit depth) gets alpha 0, and nothing is corrected for gamma, colour
 * space or background. Every CRC is checked, and the zlib stream of the IDAT
 * chunks is judged whole, however they cut it: it must inflate to exactly
 * the stored rows and end with its Adler-32 right and nothing after it
 * (inflation stops at the first byte past the last row). RASTER_PNG_OK
 * once the whole file up to IEND is read, or a failure result with a short
 * English cause in detail (always terminated). After a failure the rows
 * begin made may hold part of the picture. */
int raster_png_read(const raster_png_reader *reader, char *detail, size_t detail_size);

#ifdef __cplusplus
}
#endif

#endif
