// The chunk walk of the quick PNG decoder. It passes a file on only when the
// general decoder (libpng, set up as in png_read.c) would read it to the
// same pixels. The general decoder, with its settings there, skips the
// ancillary chunks of kIgnored with only their CRC checked, takes tRNS
// before IDAT, and fails on anything damaged: a bad CRC, a benign error, a
// zlib stream that does not end exactly with the last IDAT's data. So the
// rules here are: IHDR first (8-bit samples, no interlace), tRNS at most
// once and before IDAT, the chunks of kIgnored anywhere between IHDR and
// IEND, one unbroken run of non-empty IDATs, IEND (empty) as the file's last
// bytes and every CRC right.
#include "raster/png_chunks.h"

#include <libdeflate.h>

#include <cstring>

namespace velto {
namespace {

// The general decoder refuses a chunk longer than its chunk malloc limit
// (8 MiB, png_read.c), IDAT aside, where the limit may be larger; a longer
// chunk of any kind is left to it.
constexpr uint32_t kMaxChunk = 8u << 20;

// deflate turns at most 1032 bytes into one; the general decoder refuses a
// file shorter than its pixel bytes / 1032 (png_read.c), so such a file is
// left to it.
constexpr uint64_t kMaxInflateRatio = 1032;

// The ancillary chunks the general decoder skips unread (its keep-unknown
// setting lists them), with only the CRC checked: any content is fine.
constexpr char kIgnored[][5] = {"bKGD", "cHRM", "eXIf", "gAMA", "hIST", "iCCP", "iTXt", "oFFs", "pCAL",
                                "pHYs", "sBIT", "sCAL", "sPLT", "sRGB", "tEXt", "tIME", "zTXt"};

bool is_letter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool is_ignored(const uint8_t *name) {
    for (const char *k : kIgnored)
        if (std::memcmp(name, k, 4) == 0) return true;
    return false;
}

// Reads IHDR: true for the kinds decoded here, within the limits.
bool read_ihdr(const uint8_t *p, const PngLimits &limits, PngHeader &h) {
    h.width = png_get32(p);
    h.height = png_get32(p + 4);
    const int depth = p[8];
    h.format.depth = depth;
    h.format.color_type = p[9];
    if (h.width == 0 || h.height == 0 || int64_t{h.width} > limits.max_side || int64_t{h.height} > limits.max_side ||
        int64_t{h.width} * h.height > limits.max_pixels)
        return false;
    if (depth != 8 || p[10] != 0 || p[11] != 0 || p[12] != 0) return false;  // compression, filter, interlace
    switch (h.format.color_type) {
        case RASTER_PNG_GRAY:
            h.channels = 1;
            break;
        case RASTER_PNG_RGB:
            h.channels = 3;
            break;
        case RASTER_PNG_GRAY_ALPHA:
            h.channels = 2;
            break;
        case RASTER_PNG_RGB_ALPHA:
            h.channels = 4;
            break;
        default:
            return false;
    }
    return true;
}

}  // namespace

bool read_png_chunks(const uint8_t *data, std::size_t size, const PngLimits &limits, PngHeader &h, PngStream &z) {
    enum { kStart, kBeforeIdat, kInIdat, kAfterIdat } state = kStart;
    std::size_t pos = 8, first_idat = 0, idat_end = 0;
    std::size_t idat_count = 0;
    bool seen_trns = false;
    h.format.has_key = 0;
    for (;;) {
        if (size - pos < 12) return false;
        const uint32_t len = png_get32(data + pos);
        const uint8_t *name = data + pos + 4;
        if (len > kMaxChunk || size - pos - 12 < len) return false;
        if (!is_letter(name[0]) || !is_letter(name[1]) || !is_letter(name[2]) || !is_letter(name[3])) return false;
        const uint8_t *body = name + 4;
        if (libdeflate_crc32(0, name, std::size_t{len} + 4) != png_get32(body + len)) return false;
        const std::size_t next = pos + 12 + len;
        const bool is_idat = std::memcmp(name, "IDAT", 4) == 0;
        if (state == kStart) {
            if (std::memcmp(name, "IHDR", 4) != 0 || len != 13 || !read_ihdr(body, limits, h)) return false;
            state = kBeforeIdat;
        } else if (is_idat) {
            if (state == kAfterIdat || len == 0) return false;
            if (state == kBeforeIdat) first_idat = pos;
            state = kInIdat;
            ++idat_count;
            z.size += len;
            idat_end = next;
        } else if (std::memcmp(name, "IEND", 4) == 0) {
            if (state == kBeforeIdat || len != 0 || next != size) return false;
            break;
        } else if (std::memcmp(name, "tRNS", 4) == 0) {
            if (state != kBeforeIdat || seen_trns) return false;
            seen_trns = true;
            const auto sample = [body](int i) { return unsigned{body[2 * i]} << 8 | body[2 * i + 1]; };
            if (h.format.color_type == RASTER_PNG_GRAY && len == 2) {
                raster_png_set_key(&h.format, sample(0), 0, 0);
            } else if (h.format.color_type == RASTER_PNG_RGB && len == 6) {
                raster_png_set_key(&h.format, sample(0), sample(1), sample(2));
            } else {
                return false;
            }
        } else if (is_ignored(name)) {
            if (state == kInIdat) state = kAfterIdat;
        } else {
            return false;
        }
        pos = next;
    }
    const uint64_t pixel_bytes = uint64_t{h.width} * h.height * static_cast<unsigned>(h.channels);
    if (pixel_bytes / kMaxInflateRatio > size) return false;
    if (idat_count == 1) {
        z.data = data + first_idat + 8;
        return true;
    }
    z.owned = static_cast<uint8_t *>(std::malloc(z.size));
    if (z.owned == nullptr) return false;
    std::size_t at = 0;
    for (pos = first_idat; pos < idat_end;) {
        const uint32_t len = png_get32(data + pos);
        if (std::memcmp(data + pos + 4, "IDAT", 4) != 0) break;
        std::memcpy(z.owned + at, data + pos + 8, len);
        at += len;
        pos += 12 + std::size_t{len};
    }
    z.data = z.owned;
    return at == z.size;
}

}  // namespace velto
