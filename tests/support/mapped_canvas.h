// A canvas record of any size over pixels that are mapped but take no
// memory: PROT_NONE where no pixel may be read (a read ends the process with
// SIGSEGV), PROT_READ (pages of zeros) where the code under test may go
// ahead. A mapping that cannot be written does not count against
// RLIMIT_DATA.
#pragma once

#include <sys/mman.h>

#include <cstdint>

#include "raster/canvas.h"

namespace vt {

class MappedCanvas {
public:
    MappedCanvas(int w, int h, int prot) : size_(uint64_t{static_cast<uint32_t>(w)} * static_cast<uint32_t>(h) * 4) {
        void *p = mmap(nullptr, size_, prot, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) return;
        pixels_ = p;
        canvas_ = {w, h, w, static_cast<velto_color *>(p), {0, 0, w, h}};
    }
    ~MappedCanvas() {
        if (pixels_ != nullptr) munmap(pixels_, size_);
    }
    MappedCanvas(const MappedCanvas &) = delete;
    MappedCanvas &operator=(const MappedCanvas &) = delete;
    // Null when the pixels could not be mapped.
    const velto_canvas *get() const { return pixels_ != nullptr ? &canvas_ : nullptr; }

private:
    uint64_t size_;
    void *pixels_ = nullptr;
    velto_canvas canvas_{};
};

}  // namespace vt
