// The two BMP writers: 24 bits (b, g, r, rows padded to 4 bytes) and 32 bits
// (b, g, r, a), both with the 40-byte information header and rows bottom-up.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

#include <sys/stat.h>

#include "raster/canvas_private.h"

namespace {

void put16(uint8_t *p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t *p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Converts one canvas row; the padding bytes of a 24-bit row are left alone.
void convert_row24(const velto_color *src, int n, uint8_t *dst) {
    for (int i = 0; i < n; ++i, dst += 3) {
        dst[0] = src[i].b;
        dst[1] = src[i].g;
        dst[2] = src[i].r;
    }
}

void convert_row32(const velto_color *src, int n, uint8_t *dst) {
    for (int i = 0; i < n; ++i, dst += 4) {
        dst[0] = src[i].b;
        dst[1] = src[i].g;
        dst[2] = src[i].r;
        dst[3] = src[i].a;
    }
}

int save_bmp(const velto_canvas *canvas, const char *path, int bytes_per_pixel) {
    if (canvas == nullptr || path == nullptr) return -1;
    const uint64_t row_size = (uint64_t{static_cast<uint32_t>(canvas->width)} * bytes_per_pixel + 3) / 4 * 4;
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[row_size]());
    if (!row) return -1;

    uint8_t header[54] = {'B', 'M'};
    put32(header + 2, static_cast<uint32_t>(54 + row_size * static_cast<uint32_t>(canvas->height)));
    put32(header + 10, 54);
    put32(header + 14, 40);
    put32(header + 18, static_cast<uint32_t>(canvas->width));
    put32(header + 22, static_cast<uint32_t>(canvas->height));
    put16(header + 26, 1);
    put16(header + 28, static_cast<uint32_t>(bytes_per_pixel * 8));

    std::FILE *f = std::fopen(path, "wb");
    if (f == nullptr) return -1;
    // Only a regular file is removed after a failure: a device such as
    // /dev/full stays where it is.
    struct stat st {};
    const bool regular = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
    bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    for (int y = canvas->height - 1; ok && y >= 0; --y) {
        const velto_color *src = canvas->pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas->width);
        if (bytes_per_pixel == 3)
            convert_row24(src, canvas->width, row.get());
        else
            convert_row32(src, canvas->width, row.get());
        ok = std::fwrite(row.get(), 1, row_size, f) == row_size;
    }
    // A full disk may only show when the buffered bytes are flushed.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        if (regular) std::remove(path);  // a short file must not pass for a picture
        return -1;
    }
    return 0;
}

}  // namespace

extern "C" {

VELTO_API int velto_canvas_save_bmp(const velto_canvas *canvas, const char *path) { return save_bmp(canvas, path, 3); }

VELTO_API int velto_canvas_save_bmp_rgba(const velto_canvas *canvas, const char *path) {
    return save_bmp(canvas, path, 4);
}

}  // extern "C"
