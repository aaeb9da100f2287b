// The catalogue of built-in icon names and the four exported icon functions.
#include <cstring>

#include "icons/icon_pen.h"

namespace {

// The position in this table (from 1) is the icon's number; the recipes
// follow the same order.
const char *const kBuiltinIcons[velto::icons::kIconCount] = {
    "folder",   "file",    "settings", "home",         // 1-4
    "trash",    "search",  "play",     "pause",        // 5-8
    "music",    "volume",  "wifi",     "battery",      // 9-12
    "app",      "heart",   "star",     "arrow-right",  // 13-16
    "power",    "lock",    "user",     "mail",         // 17-20
    "calendar", "clock",   "bell",     "check",        // 21-24
    "close",    "plus",    "minus",    "camera",       // 25-28
    "phone",    "cloud",   "sun",      "moon",         // 29-32
    "download", "upload",  "refresh",  "save",         // 33-36
    "edit",     "share",   "message",  "menu",         // 37-40
    "list",     "more",    "logout",   "key",          // 41-44
    "wallet",   "cart",    "gift",     "info",         // 45-48
    "help",     "warning", "shield",   "eye",          // 49-52
    "mic",      "image",   "code",     "terminal",     // 53-56
    "link",     "world",   "pin",      "send",         // 57-60
    "back",     "up",      "down",     "bluetooth",    // 61-64
    "airplane", "signal",  "print",    "alarm",        // 65-68
};

constexpr velto_color kOpaqueBlack = {0, 0, 0, 255};

}  // namespace

namespace velto {
namespace icons {

int find_icon(const char *name) {
    if (name == nullptr) return -1;
    for (int i = 0; i < kIconCount; ++i)
        if (std::strcmp(name, kBuiltinIcons[i]) == 0) return i;
    return -1;
}

}  // namespace icons
}  // namespace velto

extern "C" {

VELTO_API const char **velto_icon_list(int *count) {
    if (count != nullptr) *count = velto::icons::kIconCount;
    // The caller only reads the entries; the table itself stays read-only.
    return const_cast<const char **>(kBuiltinIcons);
}

VELTO_API int velto_icon_exists(const char *name) { return velto::icons::find_icon(name) >= 0 ? 1 : 0; }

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
    const int index = velto::icons::find_icon(name);
    if (index < 0) {
        velto_canvas_rect(canvas, x, y, size, size, color);  // an unknown name shows as an empty square
        return -1;
    }
    velto::icons::CanvasPen pen(canvas, color, detail, cutout);
    velto::icons::run_recipe(pen, index, x, y, size);
    return 0;
}

}  // extern "C"
