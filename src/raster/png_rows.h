/* The one conversion of stored PNG pixels to 8-bit r, g, b, a, which both
 * PNG decoders use: the general one (png_read.c) for every kind and depth,
 * the quick one (png_fast.cpp) for its 8-bit kinds. Usable from C. */
#ifndef RASTER_PNG_ROWS_H
#define RASTER_PNG_ROWS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The colour types of IHDR. */
enum {
    RASTER_PNG_GRAY = 0,
    RASTER_PNG_RGB = 2,
    RASTER_PNG_PALETTE = 3,
    RASTER_PNG_GRAY_ALPHA = 4,
    RASTER_PNG_RGB_ALPHA = 6
};

/* How stored pixels turn into r, g, b, a. */
typedef struct raster_png_format {
    int depth;      /* bits a sample: 1, 2, 4, 8 or 16 */
    int color_type; /* RASTER_PNG_GRAY ... RASTER_PNG_RGB_ALPHA */
    int num_palette;
    unsigned char palette[256][4]; /* r, g, b and the alpha from tRNS */
    int has_key;
    unsigned key[3]; /* the tRNS grey or red, green, blue at the bit depth, compared with unscaled samples */
} raster_png_format;

/* Sets the key of a grey (a only) or RGB picture from its tRNS samples as
 * stored (16 bits each): only the bits of the bit depth count, the ones
 * above it are dropped, so that a key written with them still matches.
 * f->depth must be set. */
void raster_png_set_key(raster_png_format *f, unsigned a, unsigned b, unsigned c);

/* Converts the n stored pixels of an unfiltered row at in to r, g, b, a
 * bytes at out, out + step, out + 2 x step, ...: a 16-bit sample keeps its
 * high byte, grey of 1, 2 or 4 bits is scaled to 0..255 exactly, a palette
 * index takes its entry, and a grey or RGB pixel whose stored samples equal
 * the key gets alpha 0 (255 otherwise). 0, or -1 for a palette index past
 * the palette (the pixels before it converted). */
int raster_png_convert_row(const raster_png_format *f, const unsigned char *in, size_t n, unsigned char *out,
                           size_t step);

#ifdef __cplusplus
}
#endif

#endif
