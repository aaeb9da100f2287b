// Byte shuffles between canvas pixels (r, g, b, a) and BMP pixel bytes
// (b, g, r[, a]), four pixels at a time on 32-bit words. On a big-endian
// host the word tricks do not hold, and the plain per-byte loops are used.
// The SSSE3 shuffles are built for x86 unless VELTO_PORTABLE asks for the
// plain loops only; the word code then does their part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "veltosdk.h"

#if (defined(__x86_64__) || defined(__i386__)) && !defined(VELTO_PORTABLE)
#include <immintrin.h>
#define VELTO_X86_SHUFFLES 1
#endif

namespace velto {

#ifdef VELTO_X86_SHUFFLES
// A byte shuffle instruction (SSSE3, on virtually every x86 processor since
// 2006) turns 3-byte pixels into 4-byte ones and back in one step. Used when
// the processor has it; otherwise the word code below runs.
inline bool have_byte_shuffle() {
    static const bool have = __builtin_cpu_supports("ssse3");
    return have;
}

// b, g, r bytes to opaque pixels, four at a time while 16 bytes can be read.
__attribute__((target("ssse3"))) inline std::size_t from_bgr_shuffled(const uint8_t *src, std::size_t n,
                                                                        velto_color *dst) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    std::size_t i = 0;
    for (; i + 6 <= n; i += 4) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + 3 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), _mm_or_si128(_mm_shuffle_epi8(in, order), opaque));
    }
    return i;
}

// Pixels to b, g, r bytes, four at a time while 16 bytes can be written.
__attribute__((target("ssse3"))) inline std::size_t to_bgr_shuffled(const velto_color *src, std::size_t n,
                                                                      uint8_t *dst) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    std::size_t i = 0;
    for (; i + 6 <= n; i += 4) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + 3 * i), _mm_shuffle_epi8(in, order));
    }
    return i;
}
#endif

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool kWordShuffles = true;
#else
constexpr bool kWordShuffles = false;
#endif

typedef uint32_t Words4 __attribute__((vector_size(16)));  // four pixels

inline Words4 load4(const void *p) {
    Words4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// r, g, b, a <-> b, g, r, a: the same exchange of the first and third byte.
inline Words4 swap_red_blue(Words4 v) {
    return (v & 0xFF00FF00u) | ((v & 0x000000FFu) << 16) | ((v >> 16) & 0x000000FFu);
}

// Canvas pixels to b, g, r, a bytes.
inline void to_bgra(const velto_color *src, std::size_t n, uint8_t *dst) {
    std::size_t i = 0;
    if (kWordShuffles)
        for (; i + 4 <= n; i += 4) {
            const Words4 w = swap_red_blue(load4(src + i));
            std::memcpy(dst + 4 * i, &w, sizeof w);
        }
    for (; i < n; ++i) {
        dst[4 * i] = src[i].b;
        dst[4 * i + 1] = src[i].g;
        dst[4 * i + 2] = src[i].r;
        dst[4 * i + 3] = src[i].a;
    }
}

// Canvas pixels to b, g, r bytes (alpha dropped).
inline void to_bgr(const velto_color *src, std::size_t n, uint8_t *dst) {
    std::size_t i = 0;
#ifdef VELTO_X86_SHUFFLES
    if (have_byte_shuffle()) i = to_bgr_shuffled(src, n, dst);
#endif
    if (kWordShuffles)
        for (; i + 4 <= n; i += 4) {
            const Words4 w = swap_red_blue(load4(src + i));
            const uint32_t o0 = (w[0] & 0xFFFFFFu) | w[1] << 24, o1 = (w[1] >> 8 & 0xFFFFu) | w[2] << 16,
                           o2 = (w[2] >> 16 & 0xFFu) | w[3] << 8;
            std::memcpy(dst + 3 * i, &o0, 4);
            std::memcpy(dst + 3 * i + 4, &o1, 4);
            std::memcpy(dst + 3 * i + 8, &o2, 4);
        }
    for (; i < n; ++i) {
        dst[3 * i] = src[i].b;
        dst[3 * i + 1] = src[i].g;
        dst[3 * i + 2] = src[i].r;
    }
}

// b, g, r bytes to opaque canvas pixels.
inline void from_bgr(const uint8_t *src, std::size_t n, velto_color *dst) {
    std::size_t i = 0;
#ifdef VELTO_X86_SHUFFLES
    if (have_byte_shuffle()) i = from_bgr_shuffled(src, n, dst);
#endif
    if (kWordShuffles)
        for (; i + 4 <= n; i += 4) {
            uint32_t in[3];
            std::memcpy(in, src + 3 * i, sizeof in);
            Words4 w = {in[0], in[0] >> 24 | in[1] << 8, in[1] >> 16 | in[2] << 16, in[2] >> 8};
            w = swap_red_blue(w) | 0xFF000000u;
            std::memcpy(dst + i, &w, sizeof w);
        }
    for (; i < n; ++i) dst[i] = velto_color{src[3 * i + 2], src[3 * i + 1], src[3 * i], 255};
}

// b, g, r, a bytes to canvas pixels, alpha as stored.
inline void from_bgra(const uint8_t *src, std::size_t n, velto_color *dst) {
    std::size_t i = 0;
    if (kWordShuffles)
        for (; i + 4 <= n; i += 4) {
            const Words4 w = swap_red_blue(load4(src + 4 * i));
            std::memcpy(dst + i, &w, sizeof w);
        }
    for (; i < n; ++i) dst[i] = velto_color{src[4 * i + 2], src[4 * i + 1], src[4 * i], src[4 * i + 3]};
}

// b, g, r, a bytes to canvas pixels; a pixel whose a is 0 is left as it was.
inline void from_bgra_skip_clear(const uint8_t *src, std::size_t n, velto_color *dst) {
    std::size_t i = 0;
    if (kWordShuffles)
        for (; i + 4 <= n; i += 4) {
            const Words4 in = swap_red_blue(load4(src + 4 * i));
            const Words4 keep = (in >> 24) == 0;  // all ones where the old pixel stays
            const Words4 out = (load4(dst + i) & keep) | (in & ~keep);
            std::memcpy(dst + i, &out, sizeof out);
        }
    for (; i < n; ++i)
        if (src[4 * i + 3] != 0) dst[i] = velto_color{src[4 * i + 2], src[4 * i + 1], src[4 * i], src[4 * i + 3]};
}

}  // namespace velto
