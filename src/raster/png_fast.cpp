// The quick PNG decoder: the chunks are walked and checked (png_chunks.cpp),
// the zlib stream is inflated whole in one call (by libdeflate, its data
// then checked against zlib's rules by deflate_check.cpp, or by zlib when the
// stream is dense), and the rows are unfiltered (png_unfilter.cpp) and
// converted (png_rows.c, the general decoder's conversion) in the same
// memory, which becomes the canvas's.
//
// It reads a file only when the general decoder (libpng, set up as in
// png_read.c) would read it to the same pixels; every doubt returns null
// and leaves the verdict to that decoder: besides the chunk rules, a zlib
// stream with a 32 KiB window that keeps zlib's rules, inflates to exactly
// height rows and ends exactly at the end of the IDAT data.
#include "raster/png_fast.h"

#include <libdeflate.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "raster/canvas.h"
#include "raster/deflate_check.h"
#include "raster/png_chunks.h"
#include "raster/png_rows.h"
#include "raster/png_unfilter.h"

namespace velto {
namespace {

// A stream inflating to this many times its size or more is inflated by
// libdeflate and then checked (few symbols, long copies: the check is
// cheap and libdeflate's copies are quick); a denser one by zlib itself
// (many symbols: checking them would cost as much as inflating).
constexpr uint64_t kLibdeflateRatio = 16;

// The stored rows, each its filter byte and its bytes, inflated whole into
// out[0..size) as the general decoder's zlib inflates them.
//
// The header must name a 32 KiB window: the general decoder lets zlib take
// the window from the header and inflates a row at a time, so with a
// smaller window whether a far distance is refused depends on where its
// rows end. With the full window a distance is refused exactly when it
// reaches before the first byte, as both inflaters here do. Both stop when
// out is full: a stream that goes on past the rows costs no more than the
// rows, and is left to the general decoder, which refuses it.
bool inflate_rows(const PngStream &z, uint8_t *out, std::size_t size) {
    if (z.size < 6 || z.data[0] != 0x78 || (z.data[0] * 256u + z.data[1]) % 31 != 0 || (z.data[1] & 0x20) != 0)
        return false;
    const uint32_t adler = png_get32(z.data + z.size - 4);
    if (uint64_t{size} >= kLibdeflateRatio * z.size) {
        libdeflate_decompressor *d = libdeflate_alloc_decompressor();
        if (d == nullptr) return false;
        std::size_t used = 0;
        const bool ok =
            libdeflate_zlib_decompress_ex(d, z.data, z.size, out, size, &used, nullptr) == LIBDEFLATE_SUCCESS &&
            used == z.size;
        libdeflate_free_decompressor(d);
        if (!ok) return false;
        // libdeflate also reads some data zlib refuses: the deflate data
        // between the header and the Adler-32 must keep zlib's rules.
        return deflate_keeps_zlib_rules(z.data + 2, z.size - 6, size);
    }
    if (size > UINT32_MAX || z.size - 6 > UINT32_MAX) return false;
    z_stream s{};
    if (inflateInit2(&s, -15) != Z_OK) return false;
    s.next_in = const_cast<Bytef *>(z.data + 2);
    s.avail_in = static_cast<uInt>(z.size - 6);
    s.next_out = out;
    s.avail_out = static_cast<uInt>(size);
    const bool ended = ::inflate(&s, Z_FINISH) == Z_STREAM_END && s.avail_in == 0 && s.avail_out == 0;
    inflateEnd(&s);
    return ended && libdeflate_adler32(1, out, size) == adler;
}

// Unfilters and converts the stored rows, inflated into buf, into the
// canvas's pixels in the same memory: row y of the picture goes to
// buf + 4 x width x y.
//
// RGBA rows (1 + 4 x width bytes a row stored, 4 x width converted) are
// stored from buf on: each converted row lies no later than its stored
// bytes and is written front to back, each byte after the stored byte of
// its place is read, and the converted row above is the one the filters
// look up to. Every other kind has fewer stored bytes than pixels; they are
// stored at the end of buf, each row is unfiltered into one of two small
// rows apart, and converted from there: converted row y ends no later than
// stored row y + 1 starts.
bool convert_rows(const PngHeader &h, uint8_t *buf, std::size_t stored_at) {
    const int bpp = h.channels;
    const std::size_t row_bytes = std::size_t{h.width} * static_cast<unsigned>(bpp);
    const std::size_t out_bytes = std::size_t{h.width} * 4;
    const bool rgba = h.format.color_type == RASTER_PNG_RGB_ALPHA;
    uint8_t *scratch = static_cast<uint8_t *>(std::calloc(rgba ? row_bytes : 2 * row_bytes, 1));
    if (scratch == nullptr) return false;
    const uint8_t *prev = scratch;  // zeros above the first row
    bool ok = true;
    for (uint32_t y = 0; ok && y < h.height; ++y) {
        const uint8_t *stored = buf + stored_at + y * (row_bytes + 1);
        uint8_t *out = buf + y * out_bytes;
        if (rgba) {
            if (stored[0] == 0) {
                std::memmove(out, stored + 1, row_bytes);
            } else {
                ok = png_unfilter_row(bpp, stored[0], stored + 1, out, prev, row_bytes);
            }
            prev = out;
        } else {
            uint8_t *row = scratch + (y & 1) * row_bytes;
            ok = png_unfilter_row(bpp, stored[0], stored + 1, row, y == 0 ? scratch + row_bytes : prev, row_bytes);
            if (ok) raster_png_convert_row(&h.format, row, h.width, out, 4);
            prev = row;
        }
    }
    std::free(scratch);
    return ok;
}

}  // namespace

velto_canvas *png_fast_decode(const uint8_t *data, std::size_t size, const PngLimits &limits) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return nullptr;
    PngHeader h{};
    PngStream z;
    if (!read_png_chunks(data, size, limits, h, z)) return nullptr;
    const std::size_t row_bytes = std::size_t{h.width} * static_cast<unsigned>(h.channels);
    const std::size_t stored_bytes = std::size_t{h.height} * (row_bytes + 1);
    const std::size_t pixel_bytes = std::size_t{h.height} * h.width * 4;
    const std::size_t buf_bytes = stored_bytes > pixel_bytes ? stored_bytes : pixel_bytes;
    uint8_t *buf = static_cast<uint8_t *>(std::malloc(buf_bytes));
    if (buf == nullptr) return nullptr;
    const std::size_t stored_at = buf_bytes - stored_bytes;
    if (!inflate_rows(z, buf + stored_at, stored_bytes) || !convert_rows(h, buf, stored_at)) {
        std::free(buf);
        return nullptr;
    }
    return adopt_pixels(reinterpret_cast<velto_color *>(buf), static_cast<int>(h.width), static_cast<int>(h.height));
}

}  // namespace velto
