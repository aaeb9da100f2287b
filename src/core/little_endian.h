// Little-endian fields of file headers (BMP, WAV), written byte by byte so
// that the host's byte order never matters.
#pragma once

#include <cstdint>
#include <cstring>

namespace velto {

inline void put_le16(uint8_t *p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

inline void put_le32(uint8_t *p, uint32_t v) {
    put_le16(p, v);
    put_le16(p + 2, v >> 16);
}

// Eight bytes at p as a little-endian number, in one load where the host is
// little-endian.
inline uint64_t get_le64(const uint8_t *p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}

}  // namespace velto
