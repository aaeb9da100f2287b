// Deflate data written bit by bit, for hand-made zlib streams: fields go
// lowest bit first, Huffman codewords highest bit first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vt {

struct DeflateBits {
    std::vector<uint8_t> bytes;
    std::size_t bit = 0;  // the next bit's place

    // The n low bits of v, the lowest first.
    void put(unsigned v, int n) {
        for (int i = 0; i < n; ++i, ++bit) {
            if (bit / 8 >= bytes.size()) bytes.push_back(0);
            if ((v >> i) & 1) bytes[bit / 8] = static_cast<uint8_t>(bytes[bit / 8] | 1 << (bit % 8));
        }
    }
    // A codeword of n bits, its highest bit first.
    void code(unsigned c, int n) {
        for (int i = n - 1; i >= 0; --i) put((c >> i) & 1, 1);
    }
};

}  // namespace vt
