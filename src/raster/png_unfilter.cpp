// The PNG filters undone. Sub, average and Paeth rows of 3 and 4 bytes a
// pixel run in SSE2 lanes where the build targets SSE2 (every x86-64, unless
// VELTO_PORTABLE); every other row, and those of other builds, run the plain
// byte loops of unfilter, the rule the SSE2 code follows lane by lane.
#include "raster/png_unfilter.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__) && !defined(VELTO_PORTABLE)
#include <emmintrin.h>
#endif

namespace velto {
namespace {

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

}  // namespace

bool png_unfilter_row(int bpp, int type, const uint8_t *in, uint8_t *out, const uint8_t *prev, std::size_t n) {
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

}  // namespace velto
