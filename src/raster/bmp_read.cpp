// BMP pictures: the header check and row copy that drawing and loading
// share, and drawing from the resource folder "Icons".
#include "raster/bmp_read.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/byte_source.h"
#include "core/error.h"
#include "core/file_read.h"
#include "core/state.h"
#include "raster/canvas.h"
#include "raster/pixel_convert.h"

namespace velto {

namespace {

uint32_t u16(const uint8_t *p) { return p[0] | uint32_t{p[1]} << 8; }
uint32_t u32(const uint8_t *p) { return p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24; }
int32_t i32(const uint8_t *p) {
    const uint32_t v = u32(p);
    return v <= INT32_MAX ? static_cast<int32_t>(v) : static_cast<int32_t>(v - 0x80000000u) + INT32_MIN;
}

// The size fields of a header whose bits per pixel are bpp (16, 24 or 32);
// false for a negative width, a height of -2^31 or a row past 2^31 - 1 bytes.
bool read_size(const uint8_t *h, uint32_t bpp, BmpLayout &bmp) {
    const int32_t width = i32(h + 18), height = i32(h + 22);
    if (width < 0 || height == INT32_MIN) return false;
    bmp.bytes_pp = static_cast<int>(bpp / 8);
    bmp.row_size = (int64_t{width} * bmp.bytes_pp + 3) / 4 * 4;
    if (bmp.row_size > INT32_MAX) return false;
    bmp.data_offset = i32(h + 10);
    bmp.width = width;
    bmp.rows = height < 0 ? -int64_t{height} : height;
    bmp.top_down = height < 0;
    return true;
}

}  // namespace

BmpHeader read_bmp_layout(ByteSource &src, BmpLayout &bmp) {
    uint8_t h[54];
    if (!src.read_at(0, h, sizeof h)) return BmpHeader::Short;
    if (h[0] != 'B' || h[1] != 'M') return BmpHeader::Refused;
    const uint32_t bpp = u16(h + 28);
    if (bpp != 24 && bpp != 32) return BmpHeader::Refused;
    // Below 40 bytes (the old 12-byte layout) the fields lie elsewhere; only
    // plain and bit-field pixels are bytes that can be copied.
    const uint32_t header_size = u32(h + 14), compression = u32(h + 30);
    if (header_size < 40 || (compression != 0 && compression != 3)) return BmpHeader::Refused;
    return read_size(h, bpp, bmp) ? BmpHeader::Accepted : BmpHeader::Refused;
}

namespace {

const char *const kChannelNames[4] = {"red", "green", "blue", "alpha"};

// Sets up ch for mask; false with the cause in why when the mask cannot be
// read: not contiguous, wider than 8 bits or outside a pixel of bits bits.
bool set_channel(BmpChannel &ch, uint32_t mask, const char *name, uint32_t bits, char *why, std::size_t why_size) {
    ch.mask = mask;
    ch.shift = 0;
    std::memset(ch.scale, 0, sizeof ch.scale);
    if (mask == 0) {
        ch.scale[0] = 255;
        return true;
    }
    if (bits < 32 && mask >> bits != 0) {
        std::snprintf(why, why_size, "the %s mask 0x%08x lies outside the %u-bit pixel", name, mask, bits);
        return false;
    }
    ch.shift = __builtin_ctz(mask);
    const uint32_t run = mask >> ch.shift;
    if ((run & (run + 1)) != 0) {
        std::snprintf(why, why_size, "the %s mask 0x%08x is not contiguous", name, mask);
        return false;
    }
    if (run > 0xFF) {
        std::snprintf(why, why_size, "the %s mask 0x%08x is wider than 8 bits", name, mask);
        return false;
    }
    // Rounded to the nearest of the 256 levels: 0 stays 0, the top value
    // becomes 255, and 8-bit channels are kept as they are.
    for (uint32_t v = 0; v <= run; ++v) ch.scale[v] = static_cast<uint8_t>((v * 255 + run / 2) / run);
    return true;
}

}  // namespace

BmpHeader read_bmp_format(ByteSource &src, BmpLayout &bmp, BmpFormat &format, char *why, std::size_t why_size) {
    // The file header, a 40-byte information header and the four masks
    // that follow it (or lie in a larger header).
    uint8_t h[70] = {};
    if (!src.read_at(0, h, 54)) return BmpHeader::Short;
    std::snprintf(why, why_size,
                  "unsupported BMP format (only 16-, 24- and 32-bit pixels, uncompressed or in bit fields, are read)");
    if (h[0] != 'B' || h[1] != 'M') return BmpHeader::Refused;
    const uint32_t bpp = u16(h + 28);
    const uint32_t header_size = u32(h + 14), compression = u32(h + 30);
    if ((bpp != 16 && bpp != 24 && bpp != 32) || header_size < 40 || (compression != 0 && compression != 3))
        return BmpHeader::Refused;
    if (!read_size(h, bpp, bmp)) return BmpHeader::Refused;

    // Uncompressed pixels have fixed masks (16 bits: x, 5 bits each of r, g,
    // b); bit fields give red, green and blue after the 40-byte header, which
    // a header of 52 bytes or more holds, and alpha from 56 bytes on.
    uint32_t masks[4];
    bool alpha_declared = false;
    int64_t headers_end = 14 + int64_t{header_size};
    if (compression == 3) {
        const std::size_t n = header_size >= 56 ? 16 : 12;
        if (!src.read_at(54, h + 54, n)) return BmpHeader::Short;
        for (std::size_t k = 0; k < 4; ++k) masks[k] = k * 4 < n ? u32(h + 54 + 4 * k) : 0;
        alpha_declared = masks[3] != 0;
        headers_end = std::max<int64_t>(headers_end, 54 + static_cast<int64_t>(n));
    } else if (bpp == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F, masks[3] = 0;
    } else {
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF, masks[3] = 0;
    }
    BmpChannel *channels[4] = {&format.red, &format.green, &format.blue, &format.alpha};
    char cause[96];
    for (int k = 0; k < 4; ++k) {
        if (k < 3 && masks[k] == 0) {
            std::snprintf(why, why_size, "unsupported BMP bit fields (the %s mask is 0)", kChannelNames[k]);
            return BmpHeader::Refused;
        }
        if (!set_channel(*channels[k], masks[k], kChannelNames[k], bpp, cause, sizeof cause)) {
            std::snprintf(why, why_size, "unsupported BMP bit fields (%s)", cause);
            return BmpHeader::Refused;
        }
        for (int l = 0; l < k; ++l)
            if ((masks[k] & masks[l]) != 0) {
                std::snprintf(why, why_size,
                              "unsupported BMP bit fields (the %s mask 0x%08x and the %s mask 0x%08x overlap)",
                              kChannelNames[l], masks[l], kChannelNames[k], masks[k]);
                return BmpHeader::Refused;
            }
    }
    // Without an alpha mask, 32-bit pixels keep their fourth byte as alpha
    // when no colour uses it, unless every fourth byte is 0 (see
    // implicit_alpha).
    format.implicit_alpha = !alpha_declared && bpp == 32 && ((masks[0] | masks[1] | masks[2]) & 0xFF000000u) == 0;
    if (format.implicit_alpha) set_channel(format.alpha, 0xFF000000u, "alpha", bpp, cause, sizeof cause);
    format.plain = bpp != 16 && format.red.mask == 0xFF0000 && format.green.mask == 0xFF00 &&
                   format.blue.mask == 0xFF && format.alpha.mask == (bpp == 32 ? 0xFF000000u : 0);

    // The pixels come after the headers, the masks and the palette (which
    // pictures of these depths may carry, for display on fewer colours).
    const int64_t palette_end = headers_end + int64_t{u32(h + 46)} * 4;
    if (bmp.data_offset < palette_end) {
        std::snprintf(why, why_size,
                      "the BMP pixel data offset %" PRId64 " lies inside its headers and palette (which end at %" PRId64
                      ")",
                      bmp.data_offset, palette_end);
        return BmpHeader::Refused;
    }
    return BmpHeader::Accepted;
}

void from_masked(const uint8_t *src, std::size_t n, int bytes_pp, const BmpFormat &format, velto_color *dst) {
    const BmpChannel &r = format.red, &g = format.green, &b = format.blue, &a = format.alpha;
    for (std::size_t i = 0; i < n; ++i, src += bytes_pp) {
        uint32_t v = src[0] | uint32_t{src[1]} << 8;
        if (bytes_pp > 2) v |= uint32_t{src[2]} << 16;
        if (bytes_pp > 3) v |= uint32_t{src[3]} << 24;
        dst[i] = velto_color{r.scale[(v & r.mask) >> r.shift], g.scale[(v & g.mask) >> g.shift],
                             b.scale[(v & b.mask) >> b.shift], a.scale[(v & a.mask) >> a.shift]};
    }
}

int64_t complete_rows(const BmpLayout &bmp, int64_t file_size) {
    if (bmp.data_offset < 0 || file_size <= bmp.data_offset || bmp.row_size == 0) return 0;
    return std::min(bmp.rows, (file_size - bmp.data_offset) / bmp.row_size);
}

BmpCopy copy_bmp_rows(ByteSource &src, const BmpLayout &bmp, velto_canvas *canvas, int64_t x, int64_t y, int64_t i_lo,
                      int64_t i_hi, int64_t j_lo, int64_t j_hi, BmpAlpha alpha, const BmpFormat *format) {
    // Only the part of a row that is asked for is read: memory is bounded by
    // the canvas width, whatever width the header claims. When whole rows
    // are asked for, several are read at once (up to 256 KiB): rows follow
    // each other in the file, so one read brings them all.
    const int64_t bytes_pp = bmp.bytes_pp;
    const std::size_t span = static_cast<std::size_t>((j_hi - j_lo) * bytes_pp);
    const bool whole_rows = j_lo == 0 && j_hi == bmp.width;
    const int64_t per_read =
        whole_rows ? std::max<int64_t>(1, std::min<int64_t>((1 << 18) / bmp.row_size, i_hi - i_lo)) : 1;
    const std::size_t stride = whole_rows ? static_cast<std::size_t>(bmp.row_size) : span;
    std::unique_ptr<uint8_t[]> buf(new (std::nothrow) uint8_t[stride * static_cast<std::size_t>(per_read)]);
    if (!buf) return BmpCopy::NoMemory;
    const std::size_t n = static_cast<std::size_t>(j_hi - j_lo);
    for (int64_t i = i_lo; i < i_hi;) {
        const int64_t k = std::min<int64_t>(per_read, i_hi - i);
        // The last row of a read needs only its pixels, not its padding.
        const std::size_t bytes = stride * static_cast<std::size_t>(k - 1) + span;
        if (!src.read_at(bmp.data_offset + i * bmp.row_size + j_lo * bytes_pp, buf.get(), bytes))
            return BmpCopy::ReadFailed;
        for (int64_t r = 0; r < k; ++r, ++i) {
            const int64_t ty = bmp.top_down ? y + i : y + bmp.rows - 1 - i;
            velto_color *out = row_ptr(canvas, ty) + (x + j_lo);
            const uint8_t *in = buf.get() + stride * static_cast<std::size_t>(r);
            if (format != nullptr && !format->plain)
                from_masked(in, n, bmp.bytes_pp, *format, out);
            else if (bmp.bytes_pp == 3)
                from_bgr(in, n, out);
            else if (alpha == BmpAlpha::SkipClear)
                from_bgra_skip_clear(in, n, out);
            else
                from_bgra(in, n, out);
        }
    }
    return BmpCopy::Done;
}

int draw_bmp(velto_canvas *canvas, ByteSource &src, int x, int y) {
    BmpLayout bmp;
    if (read_bmp_layout(src, bmp) != BmpHeader::Accepted) return -1;
    if (bmp.width == 0 || bmp.rows == 0) return 0;
    const int64_t complete = complete_rows(bmp, src.size());

    // Stored row i lands on canvas row y + i (top-down) or y + rows - 1 - i,
    // stored column j on canvas column x + j. The clip box gives the part
    // that shows; rows past the complete ones do not.
    const int64_t rows = bmp.rows;
    int64_t left = x, top = y, right = int64_t{x} + bmp.width - 1, bottom = int64_t{y} + rows - 1;
    if (!canvas->clip.clip(left, top, right, bottom)) return 0;
    int64_t i_lo, i_hi;  // the stored rows that show, [i_lo, i_hi)
    if (bmp.top_down) {
        i_lo = top - y;
        i_hi = std::min<int64_t>(complete, bottom - y + 1);
    } else {
        i_lo = int64_t{y} + rows - 1 - bottom;
        i_hi = std::min<int64_t>(complete, int64_t{y} + rows - top);
    }
    if (i_lo >= i_hi) return 0;
    const BmpCopy copied =
        copy_bmp_rows(src, bmp, canvas, x, y, i_lo, i_hi, left - x, right - x + 1, BmpAlpha::SkipClear);
    return copied == BmpCopy::NoMemory ? -1 : 0;
}

}  // namespace velto

extern "C" {

VELTO_API int velto_icon_draw_bitmap(velto_canvas *canvas, const char *name, int x, int y) {
    if (canvas == nullptr || name == nullptr) {
        core_set_error("velto_icon_draw_bitmap: %s is NULL", canvas == nullptr ? "canvas" : "name");
        return -1;
    }
    try {
        if (!velto::name_stays_inside(name)) {
            errno = EINVAL;
            core_set_error("velto_icon_draw_bitmap: the name %s leaves the resource folder", velto::quoted(name).c_str());
            return -1;
        }
        const std::string path = velto::resolve_resource("Icons", name);
        bool not_regular = false;
        std::FILE *f = velto::fopen_regular(path.c_str(), not_regular);
        if (f == nullptr) {
            if (not_regular)
                core_set_error("cannot open %s: not a regular file", velto::quoted(path.c_str()).c_str());
            else
                core_set_error_errno("open", path.c_str(), errno);
            return -1;
        }
        velto::FileSource src(f);
        const int rc = velto::draw_bmp(canvas, src, x, y);
        std::fclose(f);
        if (rc != 0)
            core_set_error("cannot draw %s: not an uncompressed 24- or 32-bit BMP picture", velto::quoted(path.c_str()).c_str());
        return rc;
    } catch (...) {  // out of memory while building the path
        core_set_error("velto_icon_draw_bitmap: out of memory");
        return -1;
    }
}

}  // extern "C"
