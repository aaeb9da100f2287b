// Random access to the bytes of a file or of a block of memory, for the
// readers that take either (the BMP reader, the picture loader).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace velto {

// Random access to the bytes of a file.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Total size in bytes, or -1 when it cannot be known.
    virtual int64_t size() = 0;
    // Reads exactly n bytes at offset; false when they do not all arrive.
    virtual bool read_at(int64_t offset, void *dst, std::size_t n) = 0;
};

// Bytes in memory (the caller keeps them).
class MemorySource final : public ByteSource {
public:
    MemorySource(const uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    int64_t size() override { return static_cast<int64_t>(size_); }
    bool read_at(int64_t offset, void *dst, std::size_t n) override;

private:
    const uint8_t *data_;
    std::size_t size_;
};

// An open stream, read where asked (the caller closes it).
class FileSource final : public ByteSource {
public:
    explicit FileSource(std::FILE *f) : f_(f) {}
    int64_t size() override;
    bool read_at(int64_t offset, void *dst, std::size_t n) override;

private:
    std::FILE *f_;
    int64_t pos_ = 0;  // where the stream stands, -1 when unknown
};

}  // namespace velto
