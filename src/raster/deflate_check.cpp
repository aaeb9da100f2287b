// The deflate check: every block of the stream decoded as zlib decodes it,
// counting the bytes it would write without writing them.
#include "raster/deflate_check.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/little_endian.h"

namespace velto {
namespace {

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

}  // namespace

bool deflate_keeps_zlib_rules(const uint8_t *p, std::size_t n, uint64_t out_size) {
    // The code tables are too large for the stack.
    std::unique_ptr<DeflateCheck> check(new (std::nothrow) DeflateCheck(p, n));
    return check != nullptr && check->check(out_size);
}

}  // namespace velto
