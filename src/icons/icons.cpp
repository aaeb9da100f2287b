// The four exported icon functions, and the drawing of velto_draw_icon that
// the canvas pen shares.
#include "icons/icons.h"

#include "core/error.h"
#include "raster/pen.h"

namespace {

constexpr velto_color kOpaqueBlack = {0, 0, 0, 255};

// The checks both drawing calls make, with call named in the reason: true
// when the icon may be drawn.
bool drawable(const char *call, const velto_canvas *canvas, const char *name, int size) {
    if (canvas == nullptr || name == nullptr) {
        core_set_error("%s: %s is NULL", call, canvas == nullptr ? "canvas" : "name");
        return false;
    }
    if (size < 1) {
        core_set_error("%s: size %d is less than 1", call, size);
        return false;
    }
    return true;
}

// Draws the icon name in the box: 0, or -1 (the box outline drawn in color,
// the reason naming call) for a name that is not in the catalogue.
int draw(const char *call, velto_canvas *canvas, const char *name, int x, int y, int size,
         const velto::icons::Ink &ink) {
    const velto::icons::Icon *icon = velto::icons::find_icon(name);
    if (icon == nullptr) {
        velto_canvas_rect(canvas, x, y, size, size, ink.color);  // an unknown name shows as an empty square
        try {
            core_set_error("%s: no built-in icon is named %s", call, velto::quoted(name).c_str());
        } catch (...) {
            core_set_error("%s: no built-in icon has that name", call);
        }
        return -1;
    }
    velto::CanvasPen pen(canvas);
    icon->recipe(pen, ink, x, y, size);
    return 0;
}

}  // namespace

int velto::icons::draw_icon(velto_canvas *canvas, const char *name, int x, int y, int size, velto_color color) {
    if (!drawable("velto_draw_icon", canvas, name, size)) return -1;
    // Holes show what the canvas has under the box's top-left corner, so on a
    // plain background they look transparent; a transparent or off-canvas
    // corner gives opaque black.
    velto_color under = velto_canvas_pixel_get(canvas, x, y);
    if (under.a == 0) under = kOpaqueBlack;
    return draw("velto_draw_icon", canvas, name, x, y, size, {color, color, under});
}

extern "C" {

VELTO_API const char **velto_icon_list(int *count) {
    if (count != nullptr) *count = velto::icons::kIconCount;
    // The caller only reads the entries; the table itself stays read-only.
    return const_cast<const char **>(velto::icons::kIconNames.data());
}

VELTO_API int velto_icon_exists(const char *name) { return velto::icons::find_icon(name) != nullptr ? 1 : 0; }

VELTO_API int velto_draw_icon(velto_canvas *canvas, const char *name, int x, int y, int size, velto_color color) {
    return velto::icons::draw_icon(canvas, name, x, y, size, color);
}

VELTO_API int velto_draw_icon_ex(velto_canvas *canvas, const char *name, int x, int y, int size, velto_color color,
                                 velto_color detail, velto_color cutout) {
    if (!drawable("velto_draw_icon_ex", canvas, name, size)) return -1;
    return draw("velto_draw_icon_ex", canvas, name, x, y, size, {color, detail, cutout});
}

}  // extern "C"
