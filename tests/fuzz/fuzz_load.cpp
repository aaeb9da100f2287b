// The picture loader fed arbitrary bytes. A canvas that comes back is read
// whole and, for a BMP of b, g, r[, a] bytes, compared with what drawing the
// same bytes paints: the two share the reader, and only pixels with alpha 0
// may differ (drawing leaves them out), or, where the loader made a picture
// of clear fourth bytes opaque, every pixel (drawing paints none). A BMP
// read by other masks has alpha 255 wherever it has no alpha mask. A refusal must give a reason. A PNG file is loaded a
// second time through the general decoder alone: the quick decoder must not
// change the result (the same pixels, or the same failure and reason).
#include <cstdint>
#include <cstring>
#include <string>

#include "core/byte_source.h"
#include "core/error.h"
#include "raster/bmp_read.h"
#include "raster/canvas.h"
#include "raster/png_fast.h"
#include "veltosdk.h"

namespace {

constexpr velto_color kMark = {1, 2, 3, 4};
volatile uint64_t sink;  // keeps the reads of every pixel

bool same(velto_color a, velto_color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool same_canvas(const velto_canvas *a, const velto_canvas *b) {
    if (velto_canvas_width(a) != velto_canvas_width(b) || velto_canvas_height(a) != velto_canvas_height(b)) return false;
    const std::size_t row = 4 * static_cast<std::size_t>(velto_canvas_width(a));
    for (int y = 0; y < velto_canvas_height(a); ++y)
        if (std::memcmp(velto::row_ptr(a, y), velto::row_ptr(b, y), row) != 0) return false;
    return true;
}

// The same load with the quick PNG decoder off must agree with c and the
// reason of its failure.
void check_general(const uint8_t *data, size_t size, const velto_canvas *c, const char *reason) {
    velto::set_png_fast_path(false);
    core_set_error("%s", "");
    velto_canvas *g = velto_canvas_load_memory(data, size);
    velto::set_png_fast_path(true);
    if ((g == nullptr) != (c == nullptr)) __builtin_trap();
    if (g == nullptr && std::strcmp(velto_last_error(), reason) != 0) __builtin_trap();
    if (g != nullptr && !same_canvas(c, g)) __builtin_trap();
    velto_canvas_destroy(g);
}

// A loaded BMP c against the drawing of the same bytes, or against its masks.
void check_bmp(const uint8_t *data, size_t size, const velto_canvas *c) {
    const int w = velto_canvas_width(c), h = velto_canvas_height(c);
    velto::MemorySource src(data, size);
    velto::BmpLayout bmp;
    velto::BmpFormat format;
    char why[256];
    if (velto::read_bmp_format(src, bmp, format, why, sizeof why) != velto::BmpHeader::Accepted) __builtin_trap();
    if (!format.plain) {
        if (format.alpha.mask == 0)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (velto::row_ptr(c, y)[x].a != 255) __builtin_trap();
        return;
    }
    // Made opaque: no alpha mask, and every stored fourth byte is 0.
    bool made_opaque = format.implicit_alpha;
    for (int64_t i = 0; made_opaque && i < bmp.rows; ++i)
        for (int64_t j = 0; made_opaque && j < bmp.width; ++j)
            made_opaque = data[bmp.data_offset + i * bmp.row_size + 4 * j + 3] == 0;
    velto_canvas *drawn = velto_canvas_create(w, h);
    if (drawn == nullptr) __builtin_trap();
    velto_canvas_clear(drawn, kMark);
    if (velto::draw_bmp(drawn, src, 0, 0) != 0) __builtin_trap();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const velto_color loaded = velto::row_ptr(c, y)[x];
            const velto_color want = made_opaque || loaded.a == 0 ? kMark : loaded;
            if (!same(velto::row_ptr(drawn, y)[x], want)) __builtin_trap();
        }
    velto_canvas_destroy(drawn);
}

bool is_png(const uint8_t *data, size_t size) { return size >= 1 && data[0] == 0x89; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    core_set_error("%s", "");
    velto_canvas *c = velto_canvas_load_memory(data, size);
    if (c == nullptr) {
        if (velto_last_error()[0] == '\0') __builtin_trap();
        if (velto::png_fast_path_built() && is_png(data, size)) {
            const std::string reason = velto_last_error();
            check_general(data, size, nullptr, reason.c_str());
        }
        return 0;
    }
    if (velto::png_fast_path_built() && is_png(data, size)) check_general(data, size, c, "");
    const int w = velto_canvas_width(c), h = velto_canvas_height(c);
    if (w < 1 || h < 1 || w > 65535 || h > 65535 || int64_t{w} * h > (int64_t{1} << 28)) __builtin_trap();
    uint64_t hash = 0xcbf29ce484222325ull;
    for (int y = 0; y < h; ++y) {
        const uint8_t *row = reinterpret_cast<const uint8_t *>(velto::row_ptr(c, y));
        for (size_t i = 0; i < 4 * static_cast<size_t>(w); ++i) hash = (hash ^ row[i]) * 0x100000001b3ull;
    }
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') check_bmp(data, size, c);
    velto_canvas_destroy(c);
    sink = hash;
    return 0;
}
