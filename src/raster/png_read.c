/* PNG import: any standard PNG file to 8-bit r, g, b, a rows.
 *
 * Written in C because the PNG library reports errors with longjmp, which
 * must not cross C++ frames: the reader's callbacks have returned before any
 * jump. The library parses, checks and inflates; it hands over every row as
 * stored (an interlaced picture pass by pass), and the conversion to r, g,
 * b, a is png_rows.c's, the one the quick decoder uses too, so that each
 * rule of the conversion is in one place and none depends on how the
 * library's own transformations combine. */
#include "raster/png_read.h"

#include <stdio.h>
#include <string.h>

#ifdef VELTO_HAVE_PNG
#include <png.h>
#include <stdlib.h>

#include "raster/png_rows.h"

/* deflate turns at most 1032 bytes into one: a 258-byte match costs at
 * least two bits. A file shorter than its pixel bytes / 1032 cannot hold
 * them, and is refused before the picture is made. */
#define MAX_INFLATE_RATIO 1032u

/* Only PLTE and tRNS are kept (small, at most 768 bytes); every other chunk
 * is skipped with its CRC checked. The malloc limit also caps the length
 * the library accepts for any chunk but IDAT. */
#define CHUNK_MALLOC_MAX (8u << 20)
#define CHUNK_CACHE_MAX 128u

/* Adam7: the first column and row of each pass, and its steps. */
static const unsigned kPasses[7][4] = {
    {0, 0, 8, 8}, /* pass 1 */
    {4, 0, 8, 8}, /* pass 2 */
    {0, 4, 4, 8}, /* pass 3 */
    {2, 0, 4, 4}, /* pass 4 */
    {0, 2, 2, 4}, /* pass 5 */
    {1, 0, 2, 2}, /* pass 6 */
    {0, 1, 1, 2}, /* pass 7 */
};
static const unsigned kWhole[4] = {0, 0, 1, 1}; /* a picture without interlace */

/* The library's colour types are the numbers of IHDR, as png_rows.h names them. */
typedef char colour_types_agree[PNG_COLOR_TYPE_GRAY == RASTER_PNG_GRAY && PNG_COLOR_TYPE_RGB == RASTER_PNG_RGB &&
                                        PNG_COLOR_TYPE_PALETTE == RASTER_PNG_PALETTE &&
                                        PNG_COLOR_TYPE_GRAY_ALPHA == RASTER_PNG_GRAY_ALPHA &&
                                        PNG_COLOR_TYPE_RGB_ALPHA == RASTER_PNG_RGB_ALPHA
                                    ? 1
                                    : -1];

/* What the library's callbacks share with the decoding. The first failure
 * recorded is the one reported. */
typedef struct decoder {
    const raster_png_reader *reader;
    int result;
    char *detail;
    size_t detail_size;
    unsigned char head[24]; /* signature, IHDR's length and name, width, height */
    size_t head_len;
    unsigned char *raw; /* one stored row */
    raster_png_format fmt;
} decoder;

static void fail(decoder *d, int result, const char *detail) {
    if (d->result != RASTER_PNG_OK) return;
    d->result = result;
    if (d->detail_size > 0) snprintf(d->detail, d->detail_size, "%s", detail);
}

static unsigned get32(const unsigned char *p) {
    return (unsigned)p[0] << 24 | (unsigned)p[1] << 16 | (unsigned)p[2] << 8 | p[3];
}

static void fail_too_large(decoder *d, unsigned long width, unsigned long height) {
    char size[48];
    snprintf(size, sizeof size, "%lu x %lu", width, height);
    fail(d, RASTER_PNG_TOO_LARGE, size);
}

/* Failures are results: nothing is printed, the decoder just returns. */
static void on_error(png_structp png, png_const_charp message) {
    fail((decoder *)png_get_error_ptr(png), RASTER_PNG_CORRUPT, message);
    png_longjmp(png, 1);
}

static void on_warning(png_structp png, png_const_charp message) {
    (void)png;
    (void)message;
}

/* The size is refused as soon as IHDR brings it, before the library checks
 * the chunk or reads further: a picture too large to load is reported as
 * such, even when the file ends right after it. */
static void read_data(png_structp png, png_bytep dst, size_t n) {
    decoder *d = (decoder *)png_get_io_ptr(png);
    if (d->reader->read(d->reader->ctx, dst, n) != 0) {
        fail(d, RASTER_PNG_TRUNCATED, "");
        png_error(png, "the file ends early");
    }
    if (d->head_len < sizeof d->head) {
        const size_t k = n < sizeof d->head - d->head_len ? n : sizeof d->head - d->head_len;
        memcpy(d->head + d->head_len, dst, k);
        d->head_len += k;
        if (d->head_len == sizeof d->head && memcmp(d->head + 12, "IHDR", 4) == 0) {
            const unsigned width = get32(d->head + 16), height = get32(d->head + 20);
            if (width > d->reader->max_side || height > d->reader->max_side ||
                (unsigned long long)width * height > d->reader->max_pixels) {
                fail_too_large(d, width, height);
                png_error(png, "too large");
            }
        }
    }
}

/* The palette and the tRNS colour, from the chunks read before IDAT. */
static void read_format(png_structp png, png_infop info, raster_png_format *f) {
    png_colorp palette = NULL;
    png_bytep trans_alpha = NULL;
    png_color_16p trans_color = NULL;
    int num_palette = 0, num_trans = 0, i;
    f->depth = png_get_bit_depth(png, info);
    f->color_type = png_get_color_type(png, info);
    if (f->color_type == PNG_COLOR_TYPE_PALETTE) {
        /* The library refuses a palette picture without PLTE before IDAT. */
        png_get_PLTE(png, info, &palette, &num_palette);
        if (num_palette > 256) num_palette = 256;
        for (i = 0; i < num_palette; ++i) {
            f->palette[i][0] = palette[i].red;
            f->palette[i][1] = palette[i].green;
            f->palette[i][2] = palette[i].blue;
            f->palette[i][3] = 255;
        }
        f->num_palette = num_palette;
    }
    if (png_get_tRNS(png, info, &trans_alpha, &num_trans, &trans_color) == 0) return;
    if (f->color_type == PNG_COLOR_TYPE_PALETTE) {
        for (i = 0; i < num_trans && i < f->num_palette; ++i) f->palette[i][3] = trans_alpha[i];
    } else if (trans_color != NULL) {
        f->has_key = 1;
        if (f->color_type == PNG_COLOR_TYPE_GRAY) {
            f->key[0] = trans_color->gray;
        } else {
            f->key[0] = trans_color->red;
            f->key[1] = trans_color->green;
            f->key[2] = trans_color->blue;
        }
    }
}

/* Everything that may end in the library's longjmp. d->raw is freed by the caller. */
static void decode_picture(decoder *d, png_structp png, png_infop info) {
    const raster_png_reader *r = d->reader;
    png_uint_32 width, height;
    int depth, color_type, interlace, rc;
    unsigned long long pixel_bytes;
    unsigned pass, passes;

    png_set_read_fn(png, d, read_data);
    png_set_user_limits(png, r->max_side, r->max_side);
    png_set_chunk_malloc_max(png, CHUNK_MALLOC_MAX);
    png_set_chunk_cache_max(png, CHUNK_CACHE_MAX);
    /* A damaged file is refused, whichever chunk is damaged and however
     * harmless the library would rate the damage. */
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_set_benign_errors(png, 0);
    /* 0 is off: PNG_OPTION_OFF is a result, and passed here it would turn
     * the zlib checksum test off. */
    png_set_option(png, PNG_IGNORE_ADLER32, 0);
    /* Every chunk but IHDR, PLTE, tRNS, IDAT and IEND is skipped unread:
     * gamma, colour space, background, text and profiles play no part. An
     * unknown critical chunk still fails. */
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, NULL, -1);

    png_read_info(png, info);
    png_get_IHDR(png, info, &width, &height, &depth, &color_type, &interlace, NULL, NULL);
    read_format(png, info, &d->fmt);

    pixel_bytes = (unsigned long long)width * height * png_get_channels(png, info) * (unsigned)depth / 8;
    if (r->size > 0 && pixel_bytes / MAX_INFLATE_RATIO > r->size) {
        char why[96];
        snprintf(why, sizeof why, "%llu bytes cannot hold %lu x %lu pixels", r->size, (unsigned long)width,
                 (unsigned long)height);
        fail(d, RASTER_PNG_TRUNCATED, why);
        return;
    }
    rc = r->begin(r->ctx, width, height);
    if (rc != RASTER_PNG_OK) {
        if (rc == RASTER_PNG_TOO_LARGE)
            fail_too_large(d, width, height);
        else
            fail(d, rc, "");
        return;
    }

    /* No transformation is asked for: rows arrive as stored, and an
     * interlaced picture arrives as its seven reduced pictures in turn. */
    png_read_update_info(png, info);
    d->raw = (unsigned char *)malloc(png_get_rowbytes(png, info));
    if (d->raw == NULL) {
        fail(d, RASTER_PNG_NO_MEMORY, "");
        return;
    }
    passes = interlace == PNG_INTERLACE_ADAM7 ? 7 : 1;
    for (pass = 0; pass < passes; ++pass) {
        const unsigned *p = passes == 7 ? kPasses[pass] : kWhole;
        const unsigned x0 = p[0], y0 = p[1], dx = p[2], dy = p[3];
        const png_uint_32 cols = width > x0 ? (width - x0 + dx - 1) / dx : 0;
        png_uint_32 j;
        if (cols == 0 || height <= y0) continue; /* an empty pass has no rows in the file */
        /* 8-bit r, g, b, a rows without interlace are the canvas's own
         * bytes: the library writes them straight into its rows. */
        if (passes == 1 && color_type == PNG_COLOR_TYPE_RGB_ALPHA && depth == 8) {
            for (j = 0; j < height; ++j) png_read_row(png, r->row(r->ctx, j), NULL);
            continue;
        }
        for (j = 0; y0 + j * dy < height; ++j) {
            png_read_row(png, d->raw, NULL);
            if (raster_png_convert_row(&d->fmt, d->raw, cols, r->row(r->ctx, y0 + j * dy) + 4 * (size_t)x0,
                                       4 * (size_t)dx) != 0) {
                fail(d, RASTER_PNG_CORRUPT, "palette index past the palette");
                return;
            }
        }
    }
    /* The chunks after the pixels up to IEND, with their CRCs. */
    png_read_end(png, info);
}

/* setjmp sits here, and the state it must survive lives in *d, outside this
 * frame. */
static int decode(decoder *d) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, d, on_error, on_warning);
    png_infop info = NULL;
    if (png == NULL) {
        fail(d, RASTER_PNG_NO_MEMORY, "");
        return d->result;
    }
    info = png_create_info_struct(png);
    if (info == NULL)
        fail(d, RASTER_PNG_NO_MEMORY, "");
    else if (setjmp(png_jmpbuf(png)) == 0)
        decode_picture(d, png, info);
    free(d->raw);
    d->raw = NULL;
    png_destroy_read_struct(&png, &info, NULL);
    return d->result;
}

int raster_png_read(const raster_png_reader *reader, char *detail, size_t detail_size) {
    decoder d;
    memset(&d, 0, sizeof d);
    d.reader = reader;
    d.detail = detail;
    d.detail_size = detail_size;
    if (detail_size > 0) detail[0] = '\0';
    return decode(&d);
}

#else

int raster_png_read(const raster_png_reader *reader, char *detail, size_t detail_size) {
    (void)reader;
    if (detail_size > 0) snprintf(detail, detail_size, "%s", "");
    return RASTER_PNG_NOT_BUILT;
}

#endif
