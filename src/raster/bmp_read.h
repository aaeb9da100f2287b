// The BMP reader's core, fed from a file or from memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "veltosdk.h"

namespace velto {

// Random access to the bytes of a BMP file.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Total size in bytes, or -1 when it cannot be known.
    virtual int64_t size() = 0;
    // Reads exactly n bytes at offset; false when they do not all arrive.
    virtual bool read_at(int64_t offset, void *dst, std::size_t n) = 0;
};

class MemorySource final : public ByteSource {
public:
    MemorySource(const uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    int64_t size() override { return static_cast<int64_t>(size_); }
    bool read_at(int64_t offset, void *dst, std::size_t n) override;

private:
    const uint8_t *data_;
    std::size_t size_;
};

// Draws an uncompressed 24- or 32-bit BMP with its top-left pixel at (x, y).
// -1 for a file it does not accept (nothing drawn); 0 otherwise, with the
// complete rows of a file that ends early drawn.
int draw_bmp(velto_canvas *canvas, ByteSource &src, int x, int y);

}  // namespace velto
