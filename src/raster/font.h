// The built-in 5x7 font, shared with code that draws glyphs itself.
#pragma once

#include <cstdint>

namespace velto {

extern const uint8_t kFont[95][5];

}  // namespace velto
