// Icons drawn by arbitrary name, position and size, with both entry points.
#include <cstdint>
#include <cstring>
#include <string>

#include "veltosdk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static velto_canvas *canvas = velto_canvas_create(80, 60);
    if (size < 13) return 0;
    int32_t x, y, s;
    std::memcpy(&x, data, 4);
    std::memcpy(&y, data + 4, 4);
    std::memcpy(&s, data + 8, 4);
    const uint8_t mode = data[12];
    data += 13;
    size -= 13;
    // Mostly known names, so that the recipes run; sometimes the bytes as a name.
    int count = 0;
    const char **names = velto_icon_list(&count);
    std::string name = mode & 1 ? std::string(reinterpret_cast<const char *>(data), size)
                                : std::string(names[(mode >> 1) % count]);
    // Keep most sizes moderate (a huge size is fine, but rarely informative).
    if (mode & 0x80) {
        x %= 200, y %= 200;
        s %= 300;
    }
    const velto_color body = {1, 2, 3, 255}, detail = {4, 5, 6, 255}, cut = {7, 8, 9, 0};
    velto_draw_icon(canvas, name.c_str(), x, y, s, body);
    velto_draw_icon_ex(canvas, name.c_str(), x, y, s, body, detail, cut);
    velto_icon_exists(name.c_str());
    return 0;
}
