// The two BMP writers: 24 bits (b, g, r, rows padded to 4 bytes) and 32 bits
// (b, g, r, a), both with the 40-byte information header and rows bottom-up.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <new>

#include "core/file_write.h"
#include "core/little_endian.h"
#include "raster/canvas.h"
#include "raster/pixel_convert.h"

namespace {

using velto::put_le16;
using velto::put_le32;

int save_bmp(const velto_canvas *canvas, const char *path, int bytes_per_pixel) {
    if (canvas == nullptr || path == nullptr) return -1;
    const uint64_t row_size = (uint64_t{static_cast<uint32_t>(canvas->width)} * bytes_per_pixel + 3) / 4 * 4;
    // The file's size is a 32-bit field: a picture that does not fit is
    // refused before anything is written.
    if (54 + row_size * static_cast<uint64_t>(canvas->height) > UINT32_MAX) {
        errno = EFBIG;
        return -1;
    }
    // Rows are converted into one reused block of up to 256 KiB (at least one
    // row); a block that large passes the sink's buffer and goes out with one
    // write, so the bytes are copied once, from the canvas into the block.
    const uint64_t rows_per_block = std::max<uint64_t>(1, (uint64_t{1} << 18) / row_size);
    const uint64_t block_rows = std::min<uint64_t>(rows_per_block, static_cast<uint64_t>(canvas->height));
    const std::size_t block_size = static_cast<std::size_t>(row_size * block_rows);
    // Zero-filled once: the padding bytes of 24-bit rows keep that zero.
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[block_size]());
    if (!block) return -1;

    uint8_t header[54] = {'B', 'M'};
    put_le32(header + 2, static_cast<uint32_t>(54 + row_size * static_cast<uint32_t>(canvas->height)));
    put_le32(header + 10, 54);
    put_le32(header + 14, 40);
    put_le32(header + 18, static_cast<uint32_t>(canvas->width));
    put_le32(header + 22, static_cast<uint32_t>(canvas->height));
    put_le16(header + 26, 1);
    put_le16(header + 28, static_cast<uint32_t>(bytes_per_pixel * 8));

    const std::size_t width = static_cast<std::size_t>(canvas->width);
    return velto::write_file(path, CORE_FILE_REPLACE, [&](core_file_sink &sink) {
        if (core_sink_write(&sink, header, sizeof header) != 0) return false;
        for (int y = canvas->height - 1; y >= 0;) {  // bottom row first
            std::size_t n = 0;
            for (; n < block_rows && y >= 0; ++n, --y) {
                const velto_color *src = velto::row_ptr(canvas, y);
                uint8_t *dst = block.get() + n * row_size;
                if (bytes_per_pixel == 3)
                    velto::to_bgr(src, width, dst);
                else
                    velto::to_bgra(src, width, dst);
            }
            if (core_sink_write(&sink, block.get(), n * row_size) != 0) return false;
        }
        return true;
    });
}

}  // namespace

extern "C" {

VELTO_API int velto_canvas_save_bmp(const velto_canvas *canvas, const char *path) { return save_bmp(canvas, path, 3); }

VELTO_API int velto_canvas_save_bmp_rgba(const velto_canvas *canvas, const char *path) {
    return save_bmp(canvas, path, 4);
}

}  // extern "C"
