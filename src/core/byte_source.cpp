// The byte sources over memory and over a stream.
#include "core/byte_source.h"

#include <cstring>

namespace velto {

bool MemorySource::read_at(int64_t offset, void *dst, std::size_t n) {
    if (offset < 0 || static_cast<uint64_t>(offset) > size_ || n > size_ - static_cast<std::size_t>(offset))
        return false;
    std::memcpy(dst, data_ + offset, n);
    return true;
}

int64_t FileSource::size() {
    pos_ = -1;
    if (fseeko(f_, 0, SEEK_END) != 0) return -1;
    return ftello(f_);
}

// Rows are usually read one after another: no seek when already there.
bool FileSource::read_at(int64_t offset, void *dst, std::size_t n) {
    if (offset < 0) return false;
    if (offset != pos_ && fseeko(f_, offset, SEEK_SET) != 0) {
        pos_ = -1;
        return false;
    }
    const std::size_t got = std::fread(dst, 1, n, f_);
    pos_ = got == n ? offset + static_cast<int64_t>(n) : -1;
    return got == n;
}

}  // namespace velto
