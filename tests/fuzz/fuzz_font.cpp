// Font files from arbitrary bytes, and a short text drawn with each one
// that loads, at a position and scale from the input's first bytes.
#include <cstdint>
#include <cstring>

#include "veltosdk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static velto_canvas *canvas = velto_canvas_create(48, 32);
    velto_font *font = velto_font_load_memory(data, size);
    if (font == nullptr) return 0;
    int x = 0, y = 0;
    if (size >= 2) x = static_cast<int8_t>(data[0]), y = static_cast<int8_t>(data[1]);
    const int scale = size >= 3 ? data[2] % 4 + 1 : 1;
    const velto_color ink = {200, 100, 50, 255};
    velto_font_metrics m;
    velto_font_get_metrics(font, &m);
    velto_font_text_width(font, "Ag\xC3\xA9\n\t\xE6\x97\xA5\xFF", scale);
    velto_font_draw(canvas, font, "Ag\xC3\xA9\n\t\xE6\x97\xA5\xFF", x, y, scale, ink);
    velto_font_info(font);
    velto_font_destroy(font);
    return 0;
}
