// BMP pictures: the header check and row copy that drawing and loading
// share, and drawing from the resource folder "Icons".
#include "raster/bmp_read.h"

#include <algorithm>
#include <cerrno>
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
    const int32_t width = i32(h + 18), height = i32(h + 22);
    if (width < 0 || height == INT32_MIN) return BmpHeader::Refused;
    bmp.bytes_pp = static_cast<int>(bpp / 8);
    bmp.row_size = (int64_t{width} * bmp.bytes_pp + 3) / 4 * 4;
    if (bmp.row_size > INT32_MAX) return BmpHeader::Refused;
    bmp.data_offset = i32(h + 10);
    bmp.width = width;
    bmp.rows = height < 0 ? -int64_t{height} : height;
    bmp.top_down = height < 0;
    return BmpHeader::Accepted;
}

int64_t complete_rows(const BmpLayout &bmp, int64_t file_size) {
    if (bmp.data_offset < 0 || file_size <= bmp.data_offset || bmp.row_size == 0) return 0;
    return std::min(bmp.rows, (file_size - bmp.data_offset) / bmp.row_size);
}

BmpCopy copy_bmp_rows(ByteSource &src, const BmpLayout &bmp, velto_canvas *canvas, int64_t x, int64_t y, int64_t i_lo,
                      int64_t i_hi, int64_t j_lo, int64_t j_hi, BmpAlpha alpha) {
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
            if (bmp.bytes_pp == 3)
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
        std::FILE *f = velto::fopen_regular(path.c_str());
        if (f == nullptr) {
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
