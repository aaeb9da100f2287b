// The BMP reader fed arbitrary bytes, drawn at a position taken from the
// input onto a small canvas, and the same bytes loaded into a new canvas
// (the loader's own reading of the header: masks, 16-bit pixels, the
// pixel-data offset).
#include <cstdint>
#include <cstring>

#include "core/byte_source.h"
#include "raster/bmp_read.h"
#include "veltosdk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static velto_canvas *canvas = velto_canvas_create(96, 80);
    int16_t pos[2] = {0, 0};
    if (size >= 4 && data[0] == 'P') {  // a placement prefix, else the file alone at (0, 0)
        std::memcpy(pos, data, 4);
        pos[0] = static_cast<int16_t>(pos[0] >> 8);
        data += 4;
        size -= 4;
    }
    velto::MemorySource src(data, size);
    velto::draw_bmp(canvas, src, pos[0] % 200, pos[1] % 200);
    velto_canvas_destroy(velto_canvas_load_memory(data, size));
    return 0;
}
