/* PNG export: 8-bit RGBA, alpha kept, rows top first, into a file or into
 * memory from the same encoder.
 *
 * Written in C because the PNG library reports errors with longjmp, which
 * must not cross C++ frames. The canvas rows are already r, g, b, a bytes,
 * so they are handed to the encoder as they are. */
#include "raster/png_write.h"

#include "core/byte_sink.h"
#include "core/error.h"
#include "core/file_write.h"

#ifdef VELTO_HAVE_PNG
#include <png.h>
#include <string.h>

/* One run of the encoder: its rows, where the bytes go and, after a
 * failure, why it stopped. */
typedef struct png_job {
    const raster_png_rows *rows;
    core_byte_sink *sink;
    int started;       /* the encoder's structures were made */
    char message[128]; /* the PNG library's reason for stopping */
} png_job;

/* A failed write ends the encoding, so that a full disk turns into an error.
 * The sink's write has returned before the jump: it crosses only C frames. */
static void write_data(png_structp png, png_bytep data, size_t length) {
    png_job *job = (png_job *)png_get_io_ptr(png);
    if (core_byte_sink_write(job->sink, data, length) != 0) png_error(png, "write failed");
}

/* The sink is flushed once, when the whole file has been produced. */
static void flush_data(png_structp png) { (void)png; }

/* Failures are results: nothing is printed, the encoder keeps the reason
 * and returns. */
static void on_error(png_structp png, png_const_charp message) {
    png_job *job = (png_job *)png_get_error_ptr(png);
    if (job != NULL && message != NULL) {
        strncpy(job->message, message, sizeof job->message - 1);
        job->message[sizeof job->message - 1] = '\0';
    }
    png_longjmp(png, 1);
}

static void on_warning(png_structp png, png_const_charp message) {
    (void)png;
    (void)message;
}

/* Encodes into the sink; 0 on success. Nothing here needs cleaning up
 * beyond what png_destroy_write_struct releases, so a longjmp back to the
 * setjmp point leaks nothing. */
static int encode(void *ctx, core_byte_sink *sink) {
    png_job *job = (png_job *)ctx;
    const raster_png_rows *rows = job->rows;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, job, on_error, on_warning);
    png_infop info = NULL;
    volatile int rc = -1;
    if (png == NULL) return -1;
    job->sink = sink;
    info = png_create_info_struct(png);
    if (info != NULL) job->started = 1;
    if (info != NULL && setjmp(png_jmpbuf(png)) == 0) {
        int y;
        png_set_write_fn(png, job, write_data, flush_data);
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
    png_job job;
    memset(&job, 0, sizeof job);
    job.rows = rows;
    if (core_write_file(path, CORE_FILE_REPLACE, encode, &job) == 0) return 0;
    /* A failed write has its file reason from the writer; the encoder's own
     * refusal gets one here. */
    if (strcmp(job.message, "write failed") != 0 && job.message[0] != '\0')
        core_set_error("velto_canvas_save_png: the PNG encoder refused a %d x %d canvas (%s)", rows->width,
                       rows->height, job.message);
    return -1;
}

int raster_png_encode(const raster_png_rows *rows, unsigned char **data, size_t *size) {
    png_job job;
    int out_of_memory = 0;
    memset(&job, 0, sizeof job);
    job.rows = rows;
    if (core_write_memory(0, encode, &job, data, size, &out_of_memory) == 0) return 0;
    if (out_of_memory || !job.started)
        core_set_error("velto_canvas_encode_png: out of memory for a %d x %d canvas", rows->width, rows->height);
    else
        core_set_error("velto_canvas_encode_png: the PNG encoder refused a %d x %d canvas (%s)", rows->width,
                       rows->height, job.message);
    return -1;
}

#else

int raster_png_write(const char *path, const raster_png_rows *rows) {
    (void)path;
    (void)rows;
    core_set_error("velto_canvas_save_png: the kit was built without PNG support");
    return -1;
}

int raster_png_encode(const raster_png_rows *rows, unsigned char **data, size_t *size) {
    (void)rows;
    *data = NULL;
    *size = 0;
    core_set_error("velto_canvas_encode_png: the kit was built without PNG support");
    return -1;
}

#endif
