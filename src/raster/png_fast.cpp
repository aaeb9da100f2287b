// The quick PNG decoder: the chunks are walked and checked here, the zlib
// stream is inflated whole by libdeflate, and the rows are unfiltered and
// converted straight into the canvas.
//
// It reads a file only when the general decoder (libpng, set up as in
// png_read.c) would read it to the same pixels; every doubt returns null
// and leaves the verdict to that decoder. The general decoder, with its
// settings there, skips the ancillary chunks of kIgnored with only their CRC
// checked, takes tRNS before IDAT, and fails on anything damaged: a bad CRC,
// a benign error, a zlib stream that does not end exactly with the last
// IDAT's data or that holds more or fewer bytes than the rows. So the rules
// here are: IHDR first, tRNS at most once and before IDAT, the chunks of
// kIgnored anywhere between IHDR and IEND, one unbroken run of non-empty
// IDATs, IEND (empty) as the file's last bytes, every CRC right, and a zlib
// stream that inflates to exactly height rows and ends exactly at the end of
// the IDAT data.
#include "raster/png_fast.h"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "raster/canvas.h"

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

uint32_t get32(const uint8_t *p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

bool is_letter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool is_ignored(const uint8_t *name) {
    for (const char *k : kIgnored)
        if (std::memcmp(name, k, 4) == 0) return true;
    return false;
}

struct Header {
    uint32_t width, height;
    int color_type, channels;
    bool has_key;
    unsigned key[3];  // the tRNS grey or red, green, blue, 16 bits as stored
};

// One row's filter undone: out[i] from the filtered in[i], the bytes
// before it in out and the row above (prev, zeros above the first row).
// in and out may be the same bytes.
template <int Bpp>
bool unfilter(int type, const uint8_t *in, uint8_t *out, const uint8_t *prev, std::size_t n) {
    switch (type) {
        case 0:
            if (in != out) std::memcpy(out, in, n);
            return true;
        case 1:
            for (std::size_t i = 0; i < Bpp && i < n; ++i) out[i] = in[i];
            for (std::size_t i = Bpp; i < n; ++i) out[i] = static_cast<uint8_t>(in[i] + out[i - Bpp]);
            return true;
        case 2:
            for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(in[i] + prev[i]);
            return true;
        case 3:
            for (std::size_t i = 0; i < Bpp && i < n; ++i) out[i] = static_cast<uint8_t>(in[i] + (prev[i] >> 1));
            for (std::size_t i = Bpp; i < n; ++i)
                out[i] = static_cast<uint8_t>(in[i] + ((unsigned{out[i - Bpp]} + prev[i]) >> 1));
            return true;
        case 4:
            for (std::size_t i = 0; i < Bpp && i < n; ++i) out[i] = static_cast<uint8_t>(in[i] + prev[i]);
            for (std::size_t i = Bpp; i < n; ++i) {
                const int a = out[i - Bpp], b = prev[i], c = prev[i - Bpp];
                const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                const int pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                out[i] = static_cast<uint8_t>(in[i] + pred);
            }
            return true;
        default:
            return false;
    }
}

#ifdef __SSE2__
// The filters whose every pixel depends on the one before it, a pixel at a
// time in SIMD lanes, for 3 and 4 bytes a pixel: the same integer rules as
// unfilter above, lane by lane.
template <int Bpp>
__m128i load_pixel(const uint8_t *p) {
    uint32_t v = 0;
    std::memcpy(&v, p, Bpp);
    return _mm_cvtsi32_si128(static_cast<int>(v));
}

template <int Bpp>
void store_pixel(uint8_t *p, __m128i v) {
    const uint32_t t = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
    std::memcpy(p, &t, Bpp);
}

template <int Bpp>
void unfilter_sub_simd(const uint8_t *in, uint8_t *out, std::size_t n) {
    __m128i a = _mm_setzero_si128();
    std::size_t i = 0;
    if (Bpp == 4) {
        // Sixteen bytes at a time: each pixel plus all before it in the
        // block, plus the last pixel of the block before.
        for (; i + 16 <= n; i += 16) {
            __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
            x = _mm_add_epi8(x, _mm_slli_si128(x, 4));
            x = _mm_add_epi8(x, _mm_slli_si128(x, 8));
            x = _mm_add_epi8(x, a);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), x);
            a = _mm_shuffle_epi32(x, 0xFF);
        }
    }
    for (; i + Bpp <= n; i += Bpp) {
        a = _mm_add_epi8(a, load_pixel<Bpp>(in + i));
        store_pixel<Bpp>(out + i, a);
    }
}

template <int Bpp>
void unfilter_avg_simd(const uint8_t *in, uint8_t *out, const uint8_t *prev, std::size_t n) {
    const __m128i one = _mm_set1_epi8(1);
    __m128i a = _mm_setzero_si128();
    for (std::size_t i = 0; i + Bpp <= n; i += Bpp) {
        const __m128i b = load_pixel<Bpp>(prev + i);
        // (a + b) >> 1: the rounded-up mean less the lost half.
        const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
        a = _mm_add_epi8(mean, load_pixel<Bpp>(in + i));
        store_pixel<Bpp>(out + i, a);
    }
}

inline __m128i abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

inline __m128i select16(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

template <int Bpp>
void unfilter_paeth_simd(const uint8_t *in, uint8_t *out, const uint8_t *prev, std::size_t n) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero, c = zero;  // 16-bit lanes
    for (std::size_t i = 0; i + Bpp <= n; i += Bpp) {
        const __m128i b = _mm_unpacklo_epi8(load_pixel<Bpp>(prev + i), zero);
        const __m128i x = _mm_unpacklo_epi8(load_pixel<Bpp>(in + i), zero);
        const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
        const __m128i pa = abs16(bc), pb = abs16(ac), pc = abs16(_mm_add_epi16(bc, ac));
        const __m128i least = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        // a when pa is the least, else b when pb is, else c.
        const __m128i pred =
            select16(_mm_cmpeq_epi16(pa, least), a, select16(_mm_cmpeq_epi16(pb, least), b, c));
        a = _mm_and_si128(_mm_add_epi16(pred, x), _mm_set1_epi16(0xFF));
        c = b;
        store_pixel<Bpp>(out + i, _mm_packus_epi16(a, a));
    }
}
#endif

template <int Bpp>
bool unfilter_fast(int type, const uint8_t *in, uint8_t *out, const uint8_t *prev, std::size_t n) {
#ifdef __SSE2__
    switch (type) {
        case 1:
            unfilter_sub_simd<Bpp>(in, out, n);
            return true;
        case 3:
            unfilter_avg_simd<Bpp>(in, out, prev, n);
            return true;
        case 4:
            unfilter_paeth_simd<Bpp>(in, out, prev, n);
            return true;
        default:
            break;
    }
#endif
    return unfilter<Bpp>(type, in, out, prev, n);
}

bool unfilter_row(int bpp, int type, const uint8_t *in, uint8_t *out, const uint8_t *prev, std::size_t n) {
    switch (bpp) {
        case 1:
            return unfilter<1>(type, in, out, prev, n);
        case 2:
            return unfilter<2>(type, in, out, prev, n);
        case 3:
            return unfilter_fast<3>(type, in, out, prev, n);
        default:
            return unfilter_fast<4>(type, in, out, prev, n);
    }
}

// Unfiltered stored pixels of one row to r, g, b, a (RGBA rows are
// unfiltered in place in the canvas and need nothing).
void convert_row(const Header &h, const uint8_t *in, uint8_t *out) {
    const std::size_t w = h.width;
    switch (h.color_type) {
        case 0:
            for (std::size_t i = 0; i < w; ++i, out += 4) {
                out[0] = out[1] = out[2] = in[i];
                out[3] = h.has_key && in[i] == h.key[0] ? 0 : 255;
            }
            break;
        case 4:
            for (std::size_t i = 0; i < w; ++i, out += 4) {
                out[0] = out[1] = out[2] = in[2 * i];
                out[3] = in[2 * i + 1];
            }
            break;
        default:  // 2, RGB
            if (!h.has_key) {
                for (std::size_t i = 0; i < w; ++i, out += 4, in += 3) {
                    out[0] = in[0];
                    out[1] = in[1];
                    out[2] = in[2];
                    out[3] = 255;
                }
            } else {
                for (std::size_t i = 0; i < w; ++i, out += 4, in += 3) {
                    out[0] = in[0];
                    out[1] = in[1];
                    out[2] = in[2];
                    out[3] = in[0] == h.key[0] && in[1] == h.key[1] && in[2] == h.key[2] ? 0 : 255;
                }
            }
            break;
    }
}

// Reads IHDR: true for the kinds decoded here, within the limits.
bool read_ihdr(const uint8_t *p, const PngLimits &limits, Header &h) {
    h.width = get32(p);
    h.height = get32(p + 4);
    const int depth = p[8];
    h.color_type = p[9];
    if (h.width == 0 || h.height == 0 || int64_t{h.width} > limits.max_side || int64_t{h.height} > limits.max_side ||
        int64_t{h.width} * h.height > limits.max_pixels)
        return false;
    if (depth != 8 || p[10] != 0 || p[11] != 0 || p[12] != 0) return false;  // compression, filter, interlace
    switch (h.color_type) {
        case 0:
            h.channels = 1;
            break;
        case 2:
            h.channels = 3;
            break;
        case 4:
            h.channels = 2;
            break;
        case 6:
            h.channels = 4;
            break;
        default:
            return false;
    }
    return true;
}

// The zlib stream whole: the IDAT data, copied together when it is split.
struct Stream {
    const uint8_t *data = nullptr;
    std::size_t size = 0;
    uint8_t *owned = nullptr;
    ~Stream() { std::free(owned); }
};

// Walks the chunks after the signature: true when the file is one this
// decoder reads, with h and the zlib stream filled in.
bool read_chunks(const uint8_t *data, std::size_t size, const PngLimits &limits, Header &h, Stream &z) {
    enum { kStart, kBeforeIdat, kInIdat, kAfterIdat } state = kStart;
    std::size_t pos = 8, first_idat = 0, idat_end = 0;
    std::size_t idat_count = 0;
    bool seen_trns = false;
    h.has_key = false;
    for (;;) {
        if (size - pos < 12) return false;
        const uint32_t len = get32(data + pos);
        const uint8_t *name = data + pos + 4;
        if (len > kMaxChunk || size - pos - 12 < len) return false;
        if (!is_letter(name[0]) || !is_letter(name[1]) || !is_letter(name[2]) || !is_letter(name[3])) return false;
        const uint8_t *body = name + 4;
        if (libdeflate_crc32(0, name, std::size_t{len} + 4) != get32(body + len)) return false;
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
            if (h.color_type == 0 && len == 2) {
                h.key[0] = unsigned{body[0]} << 8 | body[1];
            } else if (h.color_type == 2 && len == 6) {
                for (int i = 0; i < 3; ++i) h.key[i] = unsigned{body[2 * i]} << 8 | body[2 * i + 1];
            } else {
                return false;
            }
            h.has_key = true;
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
        const uint32_t len = get32(data + pos);
        if (std::memcmp(data + pos + 4, "IDAT", 4) != 0) break;
        std::memcpy(z.owned + at, data + pos + 8, len);
        at += len;
        pos += 12 + std::size_t{len};
    }
    z.data = z.owned;
    return at == z.size;
}

// The stored rows, each its filter byte and its bytes, inflated whole into
// out[0..size).
bool inflate(const Stream &z, uint8_t *out, std::size_t size) {
    libdeflate_decompressor *d = libdeflate_alloc_decompressor();
    if (d == nullptr) return false;
    std::size_t used = 0;
    const bool ok =
        libdeflate_zlib_decompress_ex(d, z.data, z.size, out, size, &used, nullptr) == LIBDEFLATE_SUCCESS &&
        used == z.size;
    libdeflate_free_decompressor(d);
    return ok;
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
bool convert_rows(const Header &h, uint8_t *buf, std::size_t stored_at) {
    const int bpp = h.channels;
    const std::size_t row_bytes = std::size_t{h.width} * static_cast<unsigned>(bpp);
    const std::size_t out_bytes = std::size_t{h.width} * 4;
    uint8_t *scratch = static_cast<uint8_t *>(std::calloc(h.color_type == 6 ? row_bytes : 2 * row_bytes, 1));
    if (scratch == nullptr) return false;
    const uint8_t *prev = scratch;  // zeros above the first row
    bool ok = true;
    for (uint32_t y = 0; ok && y < h.height; ++y) {
        const uint8_t *stored = buf + stored_at + y * (row_bytes + 1);
        uint8_t *out = buf + y * out_bytes;
        if (h.color_type == 6) {
            if (stored[0] == 0) {
                std::memmove(out, stored + 1, row_bytes);
            } else {
                ok = unfilter_row(bpp, stored[0], stored + 1, out, prev, row_bytes);
            }
            prev = out;
        } else {
            uint8_t *row = scratch + (y & 1) * row_bytes;
            ok = unfilter_row(bpp, stored[0], stored + 1, row, y == 0 ? scratch + row_bytes : prev, row_bytes);
            if (ok) convert_row(h, row, out);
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
    Header h{};
    Stream z;
    if (!read_chunks(data, size, limits, h, z)) return nullptr;
    const std::size_t row_bytes = std::size_t{h.width} * static_cast<unsigned>(h.channels);
    const std::size_t stored_bytes = std::size_t{h.height} * (row_bytes + 1);
    const std::size_t pixel_bytes = std::size_t{h.height} * h.width * 4;
    const std::size_t buf_bytes = stored_bytes > pixel_bytes ? stored_bytes : pixel_bytes;
    uint8_t *buf = static_cast<uint8_t *>(std::malloc(buf_bytes));
    if (buf == nullptr) return nullptr;
    const std::size_t stored_at = buf_bytes - stored_bytes;
    if (!inflate(z, buf + stored_at, stored_bytes) || !convert_rows(h, buf, stored_at)) {
        std::free(buf);
        return nullptr;
    }
    return adopt_pixels(reinterpret_cast<velto_color *>(buf), static_cast<int>(h.width), static_cast<int>(h.height));
}

}  // namespace velto
