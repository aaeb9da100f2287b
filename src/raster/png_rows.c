/* Stored PNG pixels to 8-bit r, g, b, a: the general rule for every kind and
 * depth, and the common 8-bit kinds without the per-sample work. */
#include "raster/png_rows.h"

#include <string.h>

/* Sample i of a stored row; samples under 8 bits are packed from the high bit. */
static unsigned sample(const unsigned char *row, size_t i, int depth) {
    size_t bit;
    if (depth == 16) return (unsigned)row[2 * i] << 8 | row[2 * i + 1];
    if (depth == 8) return row[i];
    bit = i * (size_t)depth;
    return (unsigned)(row[bit >> 3] >> (8 - depth - (int)(bit & 7))) & ((1u << depth) - 1);
}

/* A sample as 8 bits: the high byte of 16, or the exact scale to 0..255 of 1, 2 and 4. */
static unsigned char to8(unsigned v, int depth) {
    switch (depth) {
        case 1:
            return (unsigned char)(v * 255);
        case 2:
            return (unsigned char)(v * 85);
        case 4:
            return (unsigned char)(v * 17);
        case 16:
            return (unsigned char)(v >> 8);
        default:
            return (unsigned char)v;
    }
}

/* The general rule below for 8-bit samples, each kind in a loop of its own:
 * samples are bytes, and a key compares with them as stored. */
static inline int convert8(const raster_png_format *f, const unsigned char *in, size_t n, unsigned char *out,
                           size_t step) {
    size_t i;
    switch (f->color_type) {
        case RASTER_PNG_RGB_ALPHA:
            if (step == 4) {
                memcpy(out, in, 4 * n);
            } else {
                for (i = 0; i < n; ++i, out += step) memcpy(out, in + 4 * i, 4);
            }
            return 0;
        case RASTER_PNG_RGB:
            if (!f->has_key) {
                for (i = 0; i < n; ++i, out += step, in += 3) {
                    out[0] = in[0];
                    out[1] = in[1];
                    out[2] = in[2];
                    out[3] = 255;
                }
            } else {
                for (i = 0; i < n; ++i, out += step, in += 3) {
                    out[0] = in[0];
                    out[1] = in[1];
                    out[2] = in[2];
                    out[3] = in[0] == f->key[0] && in[1] == f->key[1] && in[2] == f->key[2] ? 0 : 255;
                }
            }
            return 0;
        case RASTER_PNG_GRAY:
            for (i = 0; i < n; ++i, out += step) {
                out[0] = out[1] = out[2] = in[i];
                out[3] = f->has_key && in[i] == f->key[0] ? 0 : 255;
            }
            return 0;
        case RASTER_PNG_GRAY_ALPHA:
            for (i = 0; i < n; ++i, out += step) {
                out[0] = out[1] = out[2] = in[2 * i];
                out[3] = in[2 * i + 1];
            }
            return 0;
        default: /* palette */
            for (i = 0; i < n; ++i, out += step) {
                if (in[i] >= (unsigned)f->num_palette) return -1;
                memcpy(out, f->palette[in[i]], 4);
            }
            return 0;
    }
}

void raster_png_set_key(raster_png_format *f, unsigned a, unsigned b, unsigned c) {
    const unsigned mask = f->depth >= 16 ? 0xFFFFu : (1u << f->depth) - 1;
    f->has_key = 1;
    f->key[0] = a & mask;
    f->key[1] = b & mask;
    f->key[2] = c & mask;
}

int raster_png_convert_row(const raster_png_format *f, const unsigned char *in, size_t n, unsigned char *out,
                           size_t step) {
    const int d = f->depth;
    size_t i;
    /* Whole rows of a picture without interlace go four bytes a pixel: that
     * loop is compiled with the step known. */
    if (d == 8) return step == 4 ? convert8(f, in, n, out, 4) : convert8(f, in, n, out, step);
    for (i = 0; i < n; ++i, out += step) {
        switch (f->color_type) {
            case RASTER_PNG_GRAY: {
                const unsigned v = sample(in, i, d);
                out[0] = out[1] = out[2] = to8(v, d);
                out[3] = f->has_key && v == f->key[0] ? 0 : 255;
                break;
            }
            case RASTER_PNG_GRAY_ALPHA:
                out[0] = out[1] = out[2] = to8(sample(in, 2 * i, d), d);
                out[3] = to8(sample(in, 2 * i + 1, d), d);
                break;
            case RASTER_PNG_RGB: {
                const unsigned r = sample(in, 3 * i, d), g = sample(in, 3 * i + 1, d), b = sample(in, 3 * i + 2, d);
                out[0] = to8(r, d);
                out[1] = to8(g, d);
                out[2] = to8(b, d);
                out[3] = f->has_key && r == f->key[0] && g == f->key[1] && b == f->key[2] ? 0 : 255;
                break;
            }
            case RASTER_PNG_RGB_ALPHA:
                out[0] = to8(sample(in, 4 * i, d), d);
                out[1] = to8(sample(in, 4 * i + 1, d), d);
                out[2] = to8(sample(in, 4 * i + 2, d), d);
                out[3] = to8(sample(in, 4 * i + 3, d), d);
                break;
            default: { /* palette */
                const unsigned k = sample(in, i, d);
                if (k >= (unsigned)f->num_palette) return -1;
                memcpy(out, f->palette[k], 4);
                break;
            }
        }
    }
    return 0;
}
