// Text measured and drawn with arbitrary bytes at arbitrary positions.
#include <cstdint>
#include <cstring>
#include <string>

#include "veltosdk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static velto_canvas *canvas = velto_canvas_create(64, 32);
    if (size < 8) return 0;
    int32_t x, y;
    std::memcpy(&x, data, 4);
    std::memcpy(&y, data + 4, 4);
    const std::string text(reinterpret_cast<const char *>(data + 8), size - 8);  // stops at the first zero byte
    const velto_color ink = {data[0], data[1], data[2], data[3]};
    velto_text_width(text.c_str());
    velto_text_draw(canvas, text.c_str(), x, y, ink);
    velto_text_draw(canvas, text.c_str(), x % 80, y % 40, ink);
    return 0;
}
