// The two BMP writers: 24 bits (b, g, r, rows padded to 4 bytes) and 32 bits
// (b, g, r, a), both with the 40-byte information header and rows bottom-up.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

#include <sys/stat.h>

#include "raster/canvas_private.h"
#include "raster/pixel_convert.h"

namespace {

void put16(uint8_t *p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t *p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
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

    // Rows go out through one large stdio buffer: one write call per row
    // here, few system calls underneath.
    const std::size_t io_size = static_cast<std::size_t>(std::min<uint64_t>(row_size * 64, 1u << 20));
    std::unique_ptr<char[]> io(new (std::nothrow) char[io_size]);
    std::FILE *f = std::fopen(path, "wb");
    if (f == nullptr) return -1;
    if (io) std::setvbuf(f, io.get(), _IOFBF, io_size);
    // Only a regular file is removed after a failure: a device such as
    // /dev/full stays where it is.
    struct stat st {};
    const bool regular = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
    bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    for (int y = canvas->height - 1; ok && y >= 0; --y) {
        const velto_color *src = canvas->pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas->width);
        // The padding bytes of a 24-bit row keep the zero they started with.
        if (bytes_per_pixel == 3)
            velto::to_bgr(src, static_cast<std::size_t>(canvas->width), row.get());
        else
            velto::to_bgra(src, static_cast<std::size_t>(canvas->width), row.get());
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
