// Packing an area of a canvas into the bytes a display takes.
//
// The plain rule is velto::reference::pack (raster/reference/pack.cpp),
// taken with VELTO_PLAIN=1: each pixel converted on its own, straight from
// its format's formula. The fast path runs one loop a row per format, with
// the same formula on every pixel of the row and nothing that depends on
// the pixel before, so the compiler vectorises it; the two agree because
// each output byte is the same function of the same pixels. BGR888 and
// ARGB8888 (bytes b, g, r[, a]) are the BMP file's rows and share its
// conversions (raster/pixel_convert.h). A MONO1 row is packed
// eight pixels a byte with its last byte's spare bits 0, which is what
// the rule's zeroed bytes give; a page of MONO1_PAGES is built a canvas row
// at a time, row k of the page setting bit k of every byte, so that each
// canvas row is read in order.
#include <cstddef>
#include <cstdint>
#include <limits>

#include "core/error.h"
#include "raster/canvas.h"
#include "raster/pixel_convert.h"
#include "raster/reference/reference.h"

namespace {

unsigned gray(velto_color p) { return (77u * p.r + 150u * p.g + 29u * p.b + 128u) >> 8; }

// The 16-bit formats: r >> 3, g >> 2, b >> 3 in bits 11-15, 5-10 and 0-4
// (r and b exchanged for BGR565), the word's low byte first unless
// big_endian.
template <bool bgr, bool big_endian>
void word565_row(const velto_color *s, std::size_t n, uint8_t *out) {
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned high = bgr ? s[i].b : s[i].r, low = bgr ? s[i].r : s[i].b;
        const unsigned v = (high >> 3u) << 11u | (s[i].g >> 2u) << 5u | (low >> 3u);
        out[2 * i + (big_endian ? 1 : 0)] = static_cast<uint8_t>(v);
        out[2 * i + (big_endian ? 0 : 1)] = static_cast<uint8_t>(v >> 8);
    }
}

void rgb888_row(const velto_color *s, std::size_t n, uint8_t *out) {
    for (std::size_t i = 0; i < n; ++i) {
        out[3 * i] = s[i].r;
        out[3 * i + 1] = s[i].g;
        out[3 * i + 2] = s[i].b;
    }
}

void bgr888_row(const velto_color *s, std::size_t n, uint8_t *out) { velto::to_bgr(s, n, out); }

void xrgb8888_row(const velto_color *s, std::size_t n, uint8_t *out) {
    for (std::size_t i = 0; i < n; ++i) {
        out[4 * i] = s[i].b;
        out[4 * i + 1] = s[i].g;
        out[4 * i + 2] = s[i].r;
        out[4 * i + 3] = 255;
    }
}

void argb8888_row(const velto_color *s, std::size_t n, uint8_t *out) { velto::to_bgra(s, n, out); }

void rgb332_row(const velto_color *s, std::size_t n, uint8_t *out) {
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<uint8_t>((s[i].r >> 5u) << 5u | (s[i].g >> 5u) << 2u | (s[i].b >> 6u));
}

void gray8_row(const velto_color *s, std::size_t n, uint8_t *out) {
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(gray(s[i]));
}

// Pixels k (0..count-1, count <= 8) of s as the bits of one byte from the
// highest down; the bits below the last are 0.
uint8_t mono_byte(const velto_color *s, unsigned count) {
    unsigned byte = 0;
    for (unsigned k = 0; k < count; ++k) byte |= (gray(s[k]) >= 128 ? 0x80u : 0u) >> k;
    return static_cast<uint8_t>(byte);
}

void mono1_row(const velto_color *s, std::size_t n, uint8_t *out) {
    const std::size_t whole = n / 8;
    for (std::size_t j = 0; j < whole; ++j) out[j] = mono_byte(s + 8 * j, 8);
    if (n % 8 != 0) out[whole] = mono_byte(s + 8 * whole, static_cast<unsigned>(n % 8));
}

// Row k of a page: bit k of each of the n bytes; row 0 sets the bytes.
void page_row(const velto_color *s, std::size_t n, unsigned k, uint8_t *out) {
    if (k == 0) {
        for (std::size_t i = 0; i < n; ++i) out[i] = gray(s[i]) >= 128 ? 1 : 0;
        return;
    }
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(out[i] | (gray(s[i]) >= 128 ? 1u : 0u) << k);
}

typedef void (*RowFn)(const velto_color *s, std::size_t n, uint8_t *out);

// One row a format, in the order of the VELTO_FORMAT_* values from 1.
struct Format {
    unsigned bits;  // bits of one pixel
    bool pages;     // MONO1_PAGES: bytes are columns of eight rows
    RowFn row;      // one canvas row to one row of bytes; NULL for pages
};
constexpr Format kFormats[] = {
    {16, false, word565_row<false, false>},  // VELTO_FORMAT_RGB565
    {16, false, word565_row<false, true>},   // VELTO_FORMAT_RGB565_BE
    {16, false, word565_row<true, false>},   // VELTO_FORMAT_BGR565
    {24, false, rgb888_row},                 // VELTO_FORMAT_RGB888
    {24, false, bgr888_row},                 // VELTO_FORMAT_BGR888
    {32, false, xrgb8888_row},               // VELTO_FORMAT_XRGB8888
    {32, false, argb8888_row},               // VELTO_FORMAT_ARGB8888
    {8, false, rgb332_row},                  // VELTO_FORMAT_RGB332
    {8, false, gray8_row},                   // VELTO_FORMAT_GRAY8
    {1, false, mono1_row},                   // VELTO_FORMAT_MONO1
    {1, true, nullptr},                      // VELTO_FORMAT_MONO1_PAGES
};
constexpr int kFormatCount = static_cast<int>(sizeof kFormats / sizeof kFormats[0]);
static_assert(VELTO_FORMAT_RGB565 == 1 && VELTO_FORMAT_MONO1_PAGES == kFormatCount, "one row a format, in order");

const Format *find_format(int format) {
    return format >= 1 && format <= kFormatCount ? &kFormats[format - 1] : nullptr;
}

// The bytes of w x h pixels (both at least 1) at the smallest stride: rows
// of row_bytes (for pages, page rows of w bytes). Counted in 64 bits, where
// neither can pass: a row is at most 32 * (2^31 - 1) bits, and rows *
// row_bytes stays below 2^64.
struct Extent {
    uint64_t row_bytes, rows;
};

Extent extent(const Format &f, int w, int h) {
    const uint64_t width = static_cast<uint64_t>(w), height = static_cast<uint64_t>(h);
    if (f.pages) return {width, (height + 7) / 8};
    return {(f.bits * width + 7) / 8, height};
}

// rows * row_bytes, or 0 when that passes size_t.
std::size_t total(Extent e) {
    const uint64_t n = e.rows * e.row_bytes;
    return n > std::numeric_limits<std::size_t>::max() ? 0 : static_cast<std::size_t>(n);
}

void pack_fast(const velto_canvas *c, int x, int y, int w, int h, const Format &f, uint8_t *dst, std::size_t stride) {
    const std::size_t n = static_cast<std::size_t>(w);
    if (f.pages) {
        for (int row = 0; row < h; ++row)
            page_row(velto::row_ptr(c, int64_t{y} + row) + x, n, static_cast<unsigned>(row % 8),
                     dst + static_cast<std::size_t>(row / 8) * stride);
        return;
    }
    for (int row = 0; row < h; ++row)
        f.row(velto::row_ptr(c, int64_t{y} + row) + x, n, dst + static_cast<std::size_t>(row) * stride);
}

}  // namespace

extern "C" {

VELTO_API size_t velto_pack_size(int format, int w, int h) {
    const Format *f = find_format(format);
    if (f == nullptr || w < 1 || h < 1) return 0;
    return total(extent(*f, w, h));
}

VELTO_API int velto_canvas_pack(const velto_canvas *canvas, const velto_rect *area, int format, void *dst,
                                size_t dst_stride) {
    if (canvas == nullptr || dst == nullptr) {
        core_set_error("velto_canvas_pack: %s is NULL", canvas == nullptr ? "canvas" : "dst");
        return -1;
    }
    const Format *f = find_format(format);
    if (f == nullptr) {
        core_set_error("velto_canvas_pack: format %d is not a display format", format);
        return -1;
    }
    const velto_rect a = area != nullptr ? *area : velto_rect{0, 0, canvas->width, canvas->height};
    if (a.w < 1 || a.h < 1) {
        core_set_error("velto_canvas_pack: the area %d x %d is empty", a.w, a.h);
        return -1;
    }
    if (a.x < 0 || a.y < 0 || int64_t{a.x} + a.w > canvas->width || int64_t{a.y} + a.h > canvas->height) {
        core_set_error("velto_canvas_pack: the area %d x %d at (%d, %d) leaves the %d x %d canvas", a.w, a.h, a.x, a.y,
                       canvas->width, canvas->height);
        return -1;
    }
    const Extent e = extent(*f, a.w, a.h);
    if (uint64_t{dst_stride} < e.row_bytes) {
        core_set_error("velto_canvas_pack: the stride %zu is below the %llu bytes of a %s", dst_stride,
                       static_cast<unsigned long long>(e.row_bytes), f->pages ? "page row" : "row");
        return -1;
    }
    if (f->pages && (a.y % 8 != 0 || (a.y + a.h) % 8 != 0)) {
        core_set_error("velto_canvas_pack: a MONO1_PAGES area is whole pages of 8 rows, not rows %d to %d", a.y,
                       a.y + a.h - 1);
        return -1;
    }
    // The last row's end as an offset into dst: no memory holds more than
    // PTRDIFF_MAX bytes, so a stride that puts it further cannot be right.
    const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<std::ptrdiff_t>::max());
    uint64_t end = 0;
    if (__builtin_mul_overflow(e.rows - 1, uint64_t{dst_stride}, &end) ||
        __builtin_add_overflow(end, e.row_bytes, &end) || end > limit) {
        core_set_error("velto_canvas_pack: the stride %zu puts the last of %llu rows past any memory", dst_stride,
                       static_cast<unsigned long long>(e.rows));
        return -1;
    }
    uint8_t *out = static_cast<uint8_t *>(dst);
    if (velto::plain_rules())
        velto::reference::pack(canvas, a.x, a.y, a.w, a.h, format, out, dst_stride);
    else
        pack_fast(canvas, a.x, a.y, a.w, a.h, *f, out, dst_stride);
    return 0;
}

}  // extern "C"
