// Little-endian fields of file headers (BMP, WAV), written byte by byte so
// that the host's byte order never matters.
#pragma once

#include <cstdint>

namespace velto {

inline void put_le16(uint8_t *p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

inline void put_le32(uint8_t *p, uint32_t v) {
    put_le16(p, v);
    put_le16(p + 2, v >> 16);
}

}  // namespace velto
