// The four exported icon functions.
#include "icons/icons.h"

#include "raster/pen.h"

namespace {

constexpr velto_color kOpaqueBlack = {0, 0, 0, 255};

}  // namespace

extern "C" {

VELTO_API const char **velto_icon_list(int *count) {
    if (count != nullptr) *count = velto::icons::kIconCount;
    // The caller only reads the entries; the table itself stays read-only.
    return const_cast<const char **>(velto::icons::kIconNames.data());
}

VELTO_API int velto_icon_exists(const char *name) { return velto::icons::find_icon(name) != nullptr ? 1 : 0; }

VELTO_API int velto_draw_icon(velto_canvas *canvas, const char *name, int x, int y, int size, velto_color color) {
    if (canvas == nullptr || name == nullptr || size < 1) return -1;
    // Holes show what the canvas has under the box's top-left corner, so on a
    // plain background they look transparent; a transparent or off-canvas
    // corner gives opaque black.
    velto_color under = velto_canvas_pixel_get(canvas, x, y);
    if (under.a == 0) under = kOpaqueBlack;
    return velto_draw_icon_ex(canvas, name, x, y, size, color, color, under);
}

VELTO_API int velto_draw_icon_ex(velto_canvas *canvas, const char *name, int x, int y, int size, velto_color color,
                                 velto_color detail, velto_color cutout) {
    if (canvas == nullptr || name == nullptr || size < 1) return -1;
    const velto::icons::Icon *icon = velto::icons::find_icon(name);
    if (icon == nullptr) {
        velto_canvas_rect(canvas, x, y, size, size, color);  // an unknown name shows as an empty square
        return -1;
    }
    velto::CanvasPen pen(canvas);
    icon->recipe(pen, {color, detail, cutout}, x, y, size);
    return 0;
}

}  // extern "C"
