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
#include <zlib.h>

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

/* The zlib stream of the IDAT chunks, judged as one stream beside the
 * library. The library inflates IDAT data a piece (8 KiB) at a time as the
 * rows need it; once the last row is complete it would inflate whatever
 * follows in the stream, however much, before finding it too much, and
 * whether it looks at the stream's end at all depends on where the IDAT
 * chunks are cut. So every byte the library reads is walked here by the
 * chunk layout. As long as the library reads IDAT data for rows it is left
 * alone; when it reads any once the last row is complete (the rest of the
 * stream lies past the piece it had), the stream of the whole IDAT run is
 * inflated here from its start (into a scratch buffer, counted, not kept)
 * and judged, before the library gets more: refused at the first byte past
 * the stored rows, at data after its end (an empty IDAT is no data) and at
 * any damage, a wrong Adler-32 among them. A stream whose end lies in the
 * piece the library has is judged by the library, by the same rules and
 * with the same words. Without random access to the bytes, every piece is
 * inflated here before the library gets it. Either way a stream costs at
 * most one more piece than its rows, whatever follows them. */
enum { WALK_SIGNATURE, WALK_HEADER, WALK_DATA, WALK_CRC };

#define CHECK_BUFFER 16384u

typedef struct stream_check {
    int part;                           /* WALK_*: where in the file the next byte is */
    unsigned long long left;            /* bytes left in that part */
    unsigned long long pos;             /* the file offset of the next byte */
    unsigned long long first_idat;      /* the offset of the first IDAT's length, 0 before it */
    unsigned char header[8];            /* a chunk's length and name */
    int in_idat;                        /* the data being walked is IDAT's */
    int ready;                          /* the rows' size is known, z and buf set up */
    int eager;                          /* every IDAT byte is inflated here as it is read */
    int judged;                         /* the whole run was inflated here */
    int ended;                          /* the stream's end was read, its Adler-32 right */
    unsigned long long rows, rows_read; /* stored rows in all passes, and those read */
    unsigned long long stored;          /* the bytes of the stored rows, filter bytes included */
    unsigned long long produced;
    unsigned char *buf; /* 2 x CHECK_BUFFER bytes: inflated ones, then read ones */
    z_stream z;
} stream_check;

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
    stream_check stream;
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

/* Inflates n bytes of IDAT data into nothing, counting; 0 with the failure
 * recorded when the stream is refused. The words are the library's own for
 * the same faults, so that a reason does not depend on which of the two
 * found it. */
static int check_idat_data(decoder *d, const unsigned char *p, size_t n) {
    stream_check *s = &d->stream;
    if (n == 0) return 1;
    if (s->ended) {
        fail(d, RASTER_PNG_CORRUPT, "IDAT: Extra compressed data");
        return 0;
    }
    while (n > 0) {
        const uInt piece = n > 65536 ? 65536u : (uInt)n;
        int rc;
        s->z.next_in = (Bytef *)p;
        s->z.avail_in = piece;
        p += piece;
        n -= piece;
        do {
            s->z.next_out = s->buf;
            s->z.avail_out = CHECK_BUFFER;
            rc = inflate(&s->z, Z_NO_FLUSH);
            s->produced += CHECK_BUFFER - s->z.avail_out;
            if (s->produced > s->stored) {
                fail(d, RASTER_PNG_CORRUPT, "IDAT: Too much image data");
                return 0;
            }
            if (rc == Z_STREAM_END) {
                s->ended = 1;
                if (s->produced < s->stored) {
                    fail(d, RASTER_PNG_CORRUPT, "Not enough image data");
                    return 0;
                }
                if (s->z.avail_in > 0 || n > 0) {
                    fail(d, RASTER_PNG_CORRUPT, "IDAT: Extra compressed data");
                    return 0;
                }
                return 1;
            }
            if (rc == Z_BUF_ERROR) break; /* all input taken, no output pending */
            if (rc != Z_OK) {
                char why[96];
                snprintf(why, sizeof why, "IDAT: %s",
                         s->z.msg != NULL    ? s->z.msg
                         : rc == Z_NEED_DICT ? "missing LZ dictionary"
                                             : "damaged LZ stream");
                fail(d, RASTER_PNG_CORRUPT, why);
                return 0;
            }
        } while (s->z.avail_in > 0 || s->z.avail_out == 0);
    }
    return 1;
}

/* The whole IDAT run, from its first chunk, read at its offsets and
 * inflated here: 0 with the failure recorded when the stream is refused.
 * Where the bytes end, the library finds the file cut short itself. */
static int judge_run(decoder *d) {
    stream_check *s = &d->stream;
    const raster_png_reader *r = d->reader;
    unsigned long long at = s->first_idat;
    unsigned char *in = s->buf + CHECK_BUFFER;
    s->judged = 1;
    for (;;) {
        unsigned char head[8];
        unsigned long long len;
        if (r->read_at(r->ctx, at, head, 8) != 0 || memcmp(head + 4, "IDAT", 4) != 0) break;
        len = get32(head);
        at += 8;
        while (len > 0) {
            const size_t k = len < CHECK_BUFFER ? (size_t)len : CHECK_BUFFER;
            if (r->read_at(r->ctx, at, in, k) != 0) return 1;
            if (!check_idat_data(d, in, k)) return 0;
            at += k;
            len -= k;
        }
        at += 4;
    }
    if (!s->ended) {
        fail(d, RASTER_PNG_CORRUPT, "Not enough image data");
        return 0;
    }
    return 1;
}

/* IDAT data the library has just read: inflated here as it comes, or, once
 * the last row is complete, the cue to judge the whole run. */
static int check_idat(decoder *d, const unsigned char *p, size_t n) {
    stream_check *s = &d->stream;
    if (n == 0) return 1;
    if (!s->ready) {
        fail(d, RASTER_PNG_CORRUPT, "IDAT: image data before the picture's header");
        return 0;
    }
    if (s->eager) return check_idat_data(d, p, n);
    if (s->rows_read < s->rows || s->judged) return 1;
    return judge_run(d);
}

/* Walks n bytes the library has just read by the file's layout, and checks
 * those of IDAT data; 0 with the failure recorded when they are refused. */
static int walk_read_bytes(decoder *d, const unsigned char *p, size_t n) {
    stream_check *s = &d->stream;
    while (n > 0) {
        const size_t k = s->left < n ? (size_t)s->left : n;
        switch (s->part) {
            case WALK_HEADER:
                memcpy(s->header + 8 - s->left, p, k);
                break;
            case WALK_DATA:
                if (s->in_idat && !check_idat(d, p, k)) return 0;
                break;
            default: /* the signature and CRCs are the library's to check */
                break;
        }
        p += k;
        n -= k;
        s->left -= k;
        s->pos += k;
        if (s->left > 0) continue;
        if (s->part == WALK_HEADER) {
            s->part = WALK_DATA;
            s->left = get32(s->header);
            s->in_idat = memcmp(s->header + 4, "IDAT", 4) == 0;
            if (s->in_idat && s->first_idat == 0) s->first_idat = s->pos - 8;
            if (s->left > 0) continue;
        }
        s->part = s->part == WALK_DATA ? WALK_CRC : WALK_HEADER;
        s->left = s->part == WALK_CRC ? 4 : 8;
    }
    return 1;
}

/* Each stored row as the library completes it, before it looks further. */
static void on_row(png_structp png, png_row_infop row, png_bytep data) {
    (void)row;
    (void)data;
    ++((decoder *)png_get_io_ptr(png))->stream.rows_read;
}

/* The rows and bytes of the stored picture: each pass's rows (an interlaced
 * picture's empty passes have none), each a filter byte and its samples. */
static void count_stored(stream_check *s, png_uint_32 width, png_uint_32 height, int interlace, unsigned bits) {
    unsigned pass;
    const unsigned passes = interlace == PNG_INTERLACE_ADAM7 ? 7 : 1;
    for (pass = 0; pass < passes; ++pass) {
        const unsigned *p = passes == 7 ? kPasses[pass] : kWhole;
        const unsigned long long cols = width > p[0] ? (width - p[0] + p[2] - 1) / p[2] : 0;
        const unsigned long long rows = height > p[1] ? (height - p[1] + p[3] - 1) / p[3] : 0;
        if (cols == 0) continue;
        s->rows += rows;
        s->stored += rows * (1 + (cols * bits + 7) / 8);
    }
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
    if (!walk_read_bytes(d, dst, n)) png_error(png, "refused zlib stream");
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
        /* The library keeps the samples as stored, bits above the depth too. */
        if (f->color_type == PNG_COLOR_TYPE_GRAY)
            raster_png_set_key(f, trans_color->gray, 0, 0);
        else
            raster_png_set_key(f, trans_color->red, trans_color->green, trans_color->blue);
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
    /* The library has read up to the first IDAT's data: the stream check
     * starts with it. The window comes from the zlib header, as the
     * library's does. */
    count_stored(&d->stream, width, height, interlace, (unsigned)png_get_channels(png, info) * (unsigned)depth);
    d->stream.eager = r->read_at == NULL;
    d->stream.buf = (unsigned char *)malloc(2 * CHECK_BUFFER);
    if (d->stream.buf == NULL || inflateInit2(&d->stream.z, 0) != Z_OK) {
        fail(d, RASTER_PNG_NO_MEMORY, "");
        return;
    }
    d->stream.ready = 1;
    png_set_read_user_transform_fn(png, on_row);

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
    if (d->stream.eager && !d->stream.ended) fail(d, RASTER_PNG_CORRUPT, "Not enough image data");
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
    if (d->stream.ready) inflateEnd(&d->stream.z);
    free(d->stream.buf);
    png_destroy_read_struct(&png, &info, NULL);
    return d->result;
}

int raster_png_read(const raster_png_reader *reader, char *detail, size_t detail_size) {
    decoder d;
    memset(&d, 0, sizeof d);
    d.reader = reader;
    d.detail = detail;
    d.detail_size = detail_size;
    d.stream.part = WALK_SIGNATURE;
    d.stream.left = 8;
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
