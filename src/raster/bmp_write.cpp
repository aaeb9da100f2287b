// The two BMP writers: 24 bits (b, g, r, rows padded to 4 bytes) and 32 bits
// (b, g, r, a), both with the 40-byte information header and rows bottom-up.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

#include <sys/stat.h>

#include "raster/canvas.h"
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
    // Rows are converted into one reused block of up to 256 KiB (at least one
    // row) and each block goes out with one unbuffered write: the bytes are
    // copied once, from the canvas into the block.
    const uint64_t rows_per_block = std::max<uint64_t>(1, (uint64_t{1} << 18) / row_size);
    const uint64_t block_rows = std::min<uint64_t>(rows_per_block, static_cast<uint64_t>(canvas->height));
    const std::size_t block_size = static_cast<std::size_t>(row_size * block_rows);
    // Zero-filled once: the padding bytes of 24-bit rows keep that zero.
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[block_size]());
    if (!block) return -1;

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
    std::setvbuf(f, nullptr, _IONBF, 0);
    // Only a regular file is removed after a failure: a device such as
    // /dev/full stays where it is.
    struct stat st {};
    const bool regular = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
    bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    const std::size_t width = static_cast<std::size_t>(canvas->width);
    for (int y = canvas->height - 1; ok && y >= 0;) {  // bottom row first
        std::size_t n = 0;
        for (; n < block_rows && y >= 0; ++n, --y) {
            const velto_color *src = canvas->pixels + static_cast<std::size_t>(y) * width;
            uint8_t *dst = block.get() + n * row_size;
            if (bytes_per_pixel == 3)
                velto::to_bgr(src, width, dst);
            else
                velto::to_bgra(src, width, dst);
        }
        ok = std::fwrite(block.get(), 1, n * row_size, f) == n * row_size;
    }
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
