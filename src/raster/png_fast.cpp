// The quick PNG decoder: the chunks are walked and checked here, the zlib
// stream is inflated whole in one call (by libdeflate, or by zlib when the
// stream is dense), and the rows are unfiltered and converted in the same
// memory, which becomes the canvas's.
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
// stream with a 32 KiB window that keeps zlib's rules, inflates to exactly
// height rows and ends exactly at the end of the IDAT data.
#include "raster/png_fast.h"

#include <libdeflate.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#if defined(__SSE2__) && !defined(VELTO_PORTABLE)
#include <emmintrin.h>
#endif

#include "core/little_endian.h"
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

#if defined(__SSE2__) && !defined(VELTO_PORTABLE)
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
#if defined(__SSE2__) && !defined(VELTO_PORTABLE)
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

// zlib's rules for a deflate stream, checked without writing the output.
// libdeflate reads every valid stream as zlib does, but also takes some that
// zlib refuses (the reserved length and distance symbols, a distance code
// without codes, one-codeword codes read with either bit); the general
// decoder inflates with zlib, so a stream is decoded here only when it
// keeps all of zlib's rules. Stricter than zlib is allowed (such a file is
// just left to the general decoder); more lenient is not.
class DeflateCheck {
public:
    DeflateCheck(const uint8_t *p, std::size_t n) : p_(p), end_(p + n) {}

    // Whether the stream is one zlib inflates, to exactly out_size bytes.
    bool check(uint64_t out_size);

private:
    // A code's first kPrimaryBits bits look its codeword up at once; the
    // few longer codewords are read bit by bit from the counts.
    static constexpr int kPrimaryBits = 11;
    static constexpr uint16_t kLong = 0xFFFF;
    struct Code {
        uint16_t entry[1 << kPrimaryBits];  // symbol << 4 | length, 0 for no codeword, kLong for a longer one
        // For a literal/length code: how many literals in a row the same
        // bits hold whole (at most 3) << 8 | their bits, 0 when the first
        // symbol is no literal or is longer.
        uint16_t literals[1 << kPrimaryBits];
        int bits;                           // how many bits index entry
        uint16_t count[16];                 // codewords of each length
        uint16_t sorted[320];               // the symbols by codeword
    };
    enum Kind { kPrecode, kLitlen, kDistance };

    void refill() {
        if (end_ - p_ >= 8) {
            // Eight bytes at once, of which the whole ones that fit are kept.
            bits_ |= get_le64(p_) << count_;
            p_ += (63 - count_) >> 3;
            count_ |= 56;
            return;
        }
        while (count_ <= 56) {
            uint64_t byte = 0;
            if (p_ < end_)
                byte = *p_++;
            else
                ++padding_;
            bits_ |= byte << count_;
            count_ += 8;
        }
    }
    unsigned take(int n) {
        if (count_ < n) refill();
        const unsigned v = static_cast<unsigned>(bits_ & ((uint64_t{1} << n) - 1));
        bits_ >>= n;
        count_ -= n;
        return v;
    }
    // A codeword longer than the primary bits, a bit at a time (the first
    // bit read is the codeword's highest); -1 for no codeword.
    static int decode_long(const Code &c, uint64_t &bits, int &count) {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= 15; ++len) {
            code |= static_cast<int>(bits & 1);
            bits >>= 1;
            --count;
            const int n = c.count[len];
            if (code - first < n) return c.sorted[index + code - first];
            index += n;
            first = (first + n) << 1;
            code <<= 1;
        }
        return -1;
    }
    // The next symbol of c, or -1 for bits that are no codeword; at least 15
    // bits must be in bits.
    static int decode(const Code &c, uint64_t &bits, int &count) {
        const unsigned e = c.entry[bits & ((1u << c.bits) - 1)];
        if (e == kLong) return decode_long(c, bits, count);
        if (e == 0) return -1;
        bits >>= e & 15;
        count -= static_cast<int>(e & 15);
        return static_cast<int>(e >> 4);
    }
    int decode(const Code &c) { return decode(c, bits_, count_); }
    static bool build(Code &c, const uint8_t *lens, int n, Kind kind);
    bool block(const Code &litlen, const Code &dist, uint64_t out_size);
    bool dynamic_codes();

    const uint8_t *p_, *end_;
    uint64_t bits_ = 0;
    int count_ = 0;
    uint64_t padding_ = 0;  // zero bytes put in past the end
    uint64_t out_ = 0;
    Code litlen_, dist_, pre_;
};

// A canonical code as zlib builds it: refused when over-subscribed, and
// when incomplete, except for lengths and distances with a single codeword
// of one bit (its other bit then is no codeword). A code without
// codewords is taken with none (any symbol read then fails).
bool DeflateCheck::build(Code &c, const uint8_t *lens, int n, Kind kind) {
    int count[16] = {};
    for (int i = 0; i < n; ++i) ++count[lens[i]];
    int max = 15;
    while (max > 0 && count[max] == 0) --max;
    count[0] = 0;
    for (int len = 0; len < 16; ++len) c.count[len] = static_cast<uint16_t>(count[len]);
    if (max == 0) {
        c.bits = 1;
        c.entry[0] = c.entry[1] = 0;
        c.literals[0] = c.literals[1] = 0;
        return true;
    }
    int left = 1;
    for (int len = 1; len <= 15; ++len) {
        left = 2 * left - count[len];
        if (left < 0) return false;
    }
    if (left > 0 && (kind == kPrecode || max != 1)) return false;
    // Past the primary bits every entry no shorter codeword fills starts a
    // longer one (the code is complete there: incomplete codes have one bit).
    c.bits = max < kPrimaryBits ? max : kPrimaryBits;
    const uint16_t unfilled = max > kPrimaryBits ? kLong : 0;
    for (int i = 0; i < (1 << c.bits); ++i) c.entry[i] = unfilled;
    unsigned next[16];
    int offset[16];
    unsigned code = 0;
    int at = 0;
    for (int len = 1; len <= 15; ++len) {
        code = (code + static_cast<unsigned>(count[len - 1])) << 1;
        next[len] = code;
        offset[len] = at;
        at += count[len];
    }
    for (int sym = 0; sym < n; ++sym) {
        const int len = lens[sym];
        if (len == 0) continue;
        c.sorted[offset[len]++] = static_cast<uint16_t>(sym);
        const unsigned cw = next[len]++;
        if (len > c.bits) continue;
        unsigned rev = 0;
        for (int i = 0; i < len; ++i) rev |= ((cw >> i) & 1u) << (len - 1 - i);
        for (unsigned k = rev; k < (1u << c.bits); k += 1u << len) c.entry[k] = static_cast<uint16_t>(sym << 4 | len);
    }
    if (kind == kLitlen) {
        for (unsigned i = 0; i < (1u << c.bits); ++i) {
            int used = 0, k = 0;
            while (k < 3) {
                const unsigned e = c.entry[(i >> used) & ((1u << c.bits) - 1)];
                const int len = static_cast<int>(e & 15);
                if (e == kLong || e == 0 || (e >> 4) > 255 || len > c.bits - used) break;
                used += len;
                ++k;
            }
            c.literals[i] = static_cast<uint16_t>(k << 8 | used);
        }
    }
    return true;
}

bool DeflateCheck::dynamic_codes() {
    static const uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    const int nlen = 257 + static_cast<int>(take(5));
    const int ndist = 1 + static_cast<int>(take(5));
    const int ncode = 4 + static_cast<int>(take(4));
    if (nlen > 286 || ndist > 30) return false;
    uint8_t lens[320] = {};
    for (int i = 0; i < ncode; ++i) lens[kOrder[i]] = static_cast<uint8_t>(take(3));
    if (!build(pre_, lens, 19, kPrecode)) return false;
    std::memset(lens, 0, sizeof lens);
    for (int i = 0; i < nlen + ndist;) {
        if (count_ < 32) refill();
        const int sym = decode(pre_);
        if (sym < 0) return false;
        if (sym < 16) {
            lens[i++] = static_cast<uint8_t>(sym);
            continue;
        }
        int rep;
        uint8_t value = 0;
        if (sym == 16) {
            if (i == 0) return false;
            value = lens[i - 1];
            rep = 3 + static_cast<int>(take(2));
        } else if (sym == 17) {
            rep = 3 + static_cast<int>(take(3));
        } else {
            rep = 11 + static_cast<int>(take(7));
        }
        if (i + rep > nlen + ndist) return false;
        while (rep-- > 0) lens[i++] = value;
    }
    if (lens[256] == 0) return false;
    return build(litlen_, lens, nlen, kLitlen) && build(dist_, lens + nlen, ndist, kDistance);
}

bool DeflateCheck::block(const Code &litlen, const Code &dist, uint64_t out_size) {
    static const uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,   97,  129,
                                           193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static const uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    // The state in locals for the loop: the tables cannot alias them.
    uint64_t bits = bits_, out = out_;
    int count = count_;
    const uint8_t *p = p_;
    const auto sync = [&] {
        bits_ = bits;
        count_ = count;
        p_ = p;
        out_ = out;
    };
    bool ok = false;
    for (;;) {
        if (count < 48) {
            if (end_ - p >= 8) {
                bits |= get_le64(p) << count;
                p += (63 - count) >> 3;
                count |= 56;
            } else {
                sync();
                refill();
                if (padding_ > 8) break;  // well past the end of the data
                bits = bits_;
                count = count_;
                p = p_;
            }
        }
        const unsigned run = litlen.literals[bits & ((1u << litlen.bits) - 1)];
        if (run != 0) {
            out += run >> 8;
            bits >>= run & 255;
            count -= static_cast<int>(run & 255);
            if (out > out_size) break;
            continue;
        }
        const int s = decode(litlen, bits, count);
        if (s < 0) break;
        const unsigned sym = static_cast<unsigned>(s);
        if (sym < 256) {
            ++out;
            continue;
        }
        if (sym == 256) {
            ok = true;
            break;
        }
        if (sym > 285) break;
        const int lx = kLengthExtra[sym - 257];
        const unsigned len = kLengthBase[sym - 257] + static_cast<unsigned>(bits & ((1u << lx) - 1));
        bits >>= lx;
        count -= lx;
        const int ds = decode(dist, bits, count);
        if (ds < 0 || ds > 29) break;
        const unsigned d = static_cast<unsigned>(ds);
        const int dx = kDistExtra[d];
        const unsigned distance = kDistBase[d] + static_cast<unsigned>(bits & ((1u << dx) - 1));
        bits >>= dx;
        count -= dx;
        if (distance > out) break;
        out += len;
        if (out > out_size) break;
    }
    sync();
    return ok && out_ <= out_size;
}

bool DeflateCheck::check(uint64_t out_size) {
    static const Code *const kFixed = [] {
        static Code codes[2];
        uint8_t lens[288];
        for (int i = 0; i < 288; ++i) lens[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
        build(codes[0], lens, 288, kLitlen);
        for (int i = 0; i < 32; ++i) lens[i] = 5;
        build(codes[1], lens, 32, kDistance);
        return codes;
    }();
    for (;;) {
        const unsigned last = take(1);
        const unsigned type = take(2);
        if (type == 0) {
            take(count_ & 7);
            const unsigned len = take(16), nlen = take(16);
            if (len != (~nlen & 0xFFFFu)) return false;
            const unsigned buffered = static_cast<unsigned>(count_) / 8;
            if (len <= buffered) {
                for (unsigned i = 0; i < len; ++i) take(8);
            } else {
                const std::size_t rest = len - buffered;
                bits_ = 0;
                count_ = 0;
                if (padding_ > 0 || static_cast<std::size_t>(end_ - p_) < rest) return false;
                p_ += rest;
            }
            out_ += len;
            if (out_ > out_size) return false;
        } else if (type == 1) {
            if (!block(kFixed[0], kFixed[1], out_size)) return false;
        } else if (type == 2) {
            if (!dynamic_codes() || !block(litlen_, dist_, out_size)) return false;
        } else {
            return false;
        }
        if (padding_ * 8 > static_cast<uint64_t>(count_)) return false;  // read past the end
        if (last) return out_ == out_size;
    }
}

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
// reaches before the first byte, as both inflaters here do.
bool inflate_rows(const Stream &z, uint8_t *out, std::size_t size) {
    if (z.size < 6 || z.data[0] != 0x78 || (z.data[0] * 256u + z.data[1]) % 31 != 0 || (z.data[1] & 0x20) != 0)
        return false;
    const uint32_t adler = get32(z.data + z.size - 4);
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
        std::unique_ptr<DeflateCheck> check(new (std::nothrow) DeflateCheck(z.data + 2, z.size - 6));
        return check != nullptr && check->check(size);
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
    if (!inflate_rows(z, buf + stored_at, stored_bytes) || !convert_rows(h, buf, stored_at)) {
        std::free(buf);
        return nullptr;
    }
    return adopt_pixels(reinterpret_cast<velto_color *>(buf), static_cast<int>(h.width), static_cast<int>(h.height));
}

}  // namespace velto
