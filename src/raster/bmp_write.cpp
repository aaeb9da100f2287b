// The two BMP writers: 24 bits (b, g, r, rows padded to 4 bytes) and 32 bits
// (b, g, r, a), both with the 40-byte information header and rows bottom-up.
// One producer writes the file, whether it goes to a path or into memory.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <new>

#include "core/byte_sink.h"
#include "core/error.h"
#include "core/file_write.h"
#include "core/little_endian.h"
#include "raster/canvas.h"
#include "raster/pixel_convert.h"

namespace {

using velto::put_le16;
using velto::put_le32;

// The BMP file of a canvas: its layout, worked out before anything is
// written, and the producer of its bytes.
class BmpFile {
public:
    BmpFile(const velto_canvas *canvas, int bytes_per_pixel)
        : canvas_(canvas),
          bytes_per_pixel_(bytes_per_pixel),
          row_size_((uint64_t{static_cast<uint32_t>(canvas->width)} * static_cast<uint32_t>(bytes_per_pixel) + 3) / 4 *
                    4),
          size_(54 + row_size_ * static_cast<uint64_t>(canvas->height)) {}

    // The file's size is a 32-bit field: a picture that does not fit is
    // refused before anything is written.
    bool fits() const { return size_ <= UINT32_MAX; }
    uint64_t size() const { return size_; }

    // Rows are converted into one reused block of up to 256 KiB (at least one
    // row), small enough to stay in the processor's cache; a file sink writes
    // most of a block that large straight from it (all but the part that
    // tops up its 64 KiB buffer), so the bytes are copied about once.
    // False when memory runs out.
    bool take_block() {
        const uint64_t rows_per_block = std::max<uint64_t>(1, (uint64_t{1} << 18) / row_size_);
        block_rows_ =
            static_cast<std::size_t>(std::min<uint64_t>(rows_per_block, static_cast<uint64_t>(canvas_->height)));
        // Zero-filled once: the padding bytes of 24-bit rows keep that zero.
        block_.reset(new (std::nothrow) uint8_t[static_cast<std::size_t>(row_size_ * block_rows_)]());
        return block_ != nullptr;
    }

    // The header, then the rows bottom row first; false when a write fails.
    bool produce(core_byte_sink &sink) const {
        uint8_t header[54] = {'B', 'M'};
        put_le32(header + 2, static_cast<uint32_t>(size_));
        put_le32(header + 10, 54);
        put_le32(header + 14, 40);
        put_le32(header + 18, static_cast<uint32_t>(canvas_->width));
        put_le32(header + 22, static_cast<uint32_t>(canvas_->height));
        put_le16(header + 26, 1);
        put_le16(header + 28, static_cast<uint32_t>(bytes_per_pixel_ * 8));
        if (core_byte_sink_write(&sink, header, sizeof header) != 0) return false;
        const std::size_t width = static_cast<std::size_t>(canvas_->width);
        for (int y = canvas_->height - 1; y >= 0;) {
            std::size_t n = 0;
            for (; n < block_rows_ && y >= 0; ++n, --y) {
                const velto_color *src = velto::row_ptr(canvas_, y);
                uint8_t *dst = block_.get() + n * row_size_;
                if (bytes_per_pixel_ == 3)
                    velto::to_bgr(src, width, dst);
                else
                    velto::to_bgra(src, width, dst);
            }
            if (core_byte_sink_write(&sink, block_.get(), n * row_size_) != 0) return false;
        }
        return true;
    }

private:
    const velto_canvas *canvas_;
    int bytes_per_pixel_;
    uint64_t row_size_;  // padded to a multiple of 4 bytes
    uint64_t size_;      // of the whole file
    std::size_t block_rows_ = 0;
    std::unique_ptr<uint8_t[]> block_;
};

int save_bmp(const velto_canvas *canvas, const char *path, int bytes_per_pixel) {
    const char *function = bytes_per_pixel == 3 ? "velto_canvas_save_bmp" : "velto_canvas_save_bmp_rgba";
    if (canvas == nullptr || path == nullptr) {
        core_set_error("%s: %s is NULL", function, canvas == nullptr ? "canvas" : "path");
        return -1;
    }
    BmpFile file(canvas, bytes_per_pixel);
    if (!file.fits()) {
        errno = EFBIG;
        core_set_error_errno("save", path, EFBIG);
        return -1;
    }
    if (!file.take_block()) {
        core_set_error("%s: out of memory for a %d x %d canvas", function, canvas->width, canvas->height);
        return -1;
    }
    return velto::write_file(path, CORE_FILE_REPLACE, [&](core_byte_sink &sink) { return file.produce(sink); });
}

}  // namespace

extern "C" {

VELTO_API int velto_canvas_save_bmp(const velto_canvas *canvas, const char *path) { return save_bmp(canvas, path, 3); }

VELTO_API int velto_canvas_save_bmp_rgba(const velto_canvas *canvas, const char *path) {
    return save_bmp(canvas, path, 4);
}

VELTO_API int velto_canvas_encode_bmp(const velto_canvas *canvas, int with_alpha, unsigned char **data, size_t *size) {
    if (!velto::start_buffer_result("velto_canvas_encode_bmp", canvas, data, size)) return -1;
    const int bytes_per_pixel = with_alpha != 0 ? 4 : 3;
    BmpFile file(canvas, bytes_per_pixel);
    if (!file.fits()) {
        core_set_error("velto_canvas_encode_bmp: a %d x %d canvas makes a %d-bit BMP file over 4 GiB", canvas->width,
                       canvas->height, bytes_per_pixel * 8);
        return -1;
    }
    // The whole size is known: the buffer is taken once, at its final size.
    const std::size_t expected = static_cast<std::size_t>(file.size());
    const auto produce = [&](core_byte_sink &sink) { return file.produce(sink); };
    if (!file.take_block() || velto::write_memory(expected, produce, data, size, nullptr) != 0) {
        core_set_error("velto_canvas_encode_bmp: out of memory for a %d x %d canvas", canvas->width, canvas->height);
        return -1;
    }
    return 0;
}

}  // extern "C"
