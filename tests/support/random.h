// The seeded random numbers of the tests: splitmix64, whose sequence is
// fixed by its few lines, so that a seed gives the same cases with every
// compiler and standard library (the standard distributions do not).
#pragma once

#include <cstdint>
#include <string>

#include "veltosdk.h"

namespace vt {

class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}

    // The next 64 random bits.
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint64_t operator()() { return next(); }

    // A number in lo..hi (lo <= hi), every one as likely: draws that would
    // favour the low end of the range are drawn again.
    int64_t in(int64_t lo, int64_t hi) {
        const uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) + 1;
        if (span == 0) return static_cast<int64_t>(next());  // the whole 64-bit range
        const uint64_t floor = -span % span;                 // 2^64 mod span
        uint64_t v = next();
        while (v < floor) v = next();
        return static_cast<int64_t>(static_cast<uint64_t>(lo) + v % span);
    }
    // The same for the int arguments of the drawing calls.
    int coord(int64_t lo, int64_t hi) { return static_cast<int>(in(lo, hi)); }
    // True one time in n.
    bool one_in(int64_t n) { return in(0, n - 1) == 0; }
    uint8_t byte() { return static_cast<uint8_t>(next() >> 56); }

    // Any four bytes.
    velto_color color() {
        const uint64_t v = next();
        return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                static_cast<uint8_t>(v >> 24)};
    }
    // Alpha 0 about one time in three, so that keyed copies leave some out.
    velto_color color_some_clear() {
        velto_color c = color();
        if (one_in(3))
            c.a = 0;
        else if (c.a == 0)
            c.a = 1;
        return c;
    }

    // Up to max_length bytes of text: printable ones, and one in five a
    // newline or a byte without a glyph.
    std::string text(int64_t max_length) {
        static const char kOther[] = "\n\x01\x1f\x7f\x80\xff";
        std::string s(static_cast<std::size_t>(in(0, max_length)), ' ');
        for (char &ch : s) ch = one_in(5) ? kOther[in(0, sizeof kOther - 2)] : static_cast<char>(in(32, 126));
        return s;
    }

private:
    uint64_t state_;
};

}  // namespace vt
