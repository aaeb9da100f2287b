// The general PNG decoder (raster_png_read) run on a file in memory, read in
// order only or also at any offset, counting the bytes it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "raster/png_read.h"

namespace vt {

struct PngRead {
    int rc;                       // RASTER_PNG_OK or the failure
    std::string detail;           // the failure's cause
    std::size_t bytes;            // read in all, in order and at offsets
    std::vector<uint8_t> pixels;  // r, g, b, a rows
};

// random: the decoder may also read at any offset.
inline PngRead read_png(const std::vector<uint8_t> &file, bool random) {
    struct Ctx {
        const std::vector<uint8_t> *file;
        std::size_t at = 0, bytes = 0;
        std::vector<uint8_t> pixels;
        unsigned width = 0;
    } ctx{&file};
    raster_png_reader r = {};
    r.ctx = &ctx;
    r.size = file.size();
    r.max_side = 65535;
    r.max_pixels = 1u << 28;
    r.read = [](void *c, void *dst, std::size_t n) {
        auto *x = static_cast<Ctx *>(c);
        if (x->file->size() - x->at < n) return -1;
        std::memcpy(dst, x->file->data() + x->at, n);
        x->at += n;
        x->bytes += n;
        return 0;
    };
    if (random)
        r.read_at = [](void *c, unsigned long long at, void *dst, std::size_t n) {
            auto *x = static_cast<Ctx *>(c);
            if (at > x->file->size() || x->file->size() - at < n) return -1;
            std::memcpy(dst, x->file->data() + at, n);
            x->bytes += n;
            return 0;
        };
    r.begin = [](void *c, unsigned w, unsigned h) {
        auto *x = static_cast<Ctx *>(c);
        x->pixels.resize(4 * std::size_t{w} * h);
        x->width = w;
        return int{RASTER_PNG_OK};
    };
    r.row = [](void *c, unsigned y) {
        auto *x = static_cast<Ctx *>(c);
        return x->pixels.data() + 4 * std::size_t{x->width} * y;
    };
    char detail[160];
    const int rc = raster_png_read(&r, detail, sizeof detail);
    return {rc, detail, ctx.bytes, rc == RASTER_PNG_OK ? ctx.pixels : std::vector<uint8_t>()};
}

}  // namespace vt
