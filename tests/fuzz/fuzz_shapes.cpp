// Every primitive with arbitrary int arguments, extremes included: no
// undefined behaviour, and a cost bounded by what reaches the canvas.
#include <cstdint>
#include <cstring>

#include "veltosdk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static velto_canvas *canvas = velto_canvas_create(61, 47);
    int32_t a[6] = {};
    while (size >= 1 + sizeof a) {
        const uint8_t op = data[0];
        std::memcpy(a, data + 1, sizeof a);
        data += 1 + sizeof a;
        size -= 1 + sizeof a;
        // Small values matter as much as extremes: the low bit of op picks
        // whether to fold the arguments near the canvas.
        if (op & 0x80)
            for (int32_t &v : a) v %= 128;
        const velto_color c = {op, static_cast<uint8_t>(a[0]), static_cast<uint8_t>(a[1]), static_cast<uint8_t>(a[2])};
        switch (op % 7) {
            case 0: velto_canvas_line(canvas, a[0], a[1], a[2], a[3], c); break;
            case 1: velto_canvas_rect(canvas, a[0], a[1], a[2], a[3], c); break;
            case 2: velto_canvas_fill_rect(canvas, a[0], a[1], a[2], a[3], c); break;
            case 3: velto_canvas_circle(canvas, a[0], a[1], a[2], c); break;
            case 4: velto_canvas_fill_circle(canvas, a[0], a[1], a[2], c); break;
            case 5: velto_canvas_fill_triangle(canvas, a[0], a[1], a[2], a[3], a[4], a[5], c); break;
            case 6:
                velto_canvas_pixel(canvas, a[0], a[1], c);
                velto_canvas_pixel_get(canvas, a[2], a[3]);
                break;
        }
    }
    return 0;
}
