// The icon catalogue: the built-in names, each with the recipe that draws it
// through a pen.
#pragma once

#include <array>

#include "raster/pen.h"
#include "veltosdk.h"

namespace velto {
namespace icons {

constexpr int kIconCount = 68;

// The three colours of an icon: its body, details on or beside the body, and
// holes, gaps and notches painted over the body.
struct Ink {
    velto_color color, detail, cutout;
};

// Draws one icon in the box with top-left (x, y) and size s.
using Recipe = void (*)(Pen &p, const Ink &k, Coord x, Coord y, Coord s);

struct Icon {
    const char *name;
    Recipe recipe;
};

// The names in catalogue order, for velto_icon_list.
extern const std::array<const char *, kIconCount> kIconNames;

// The catalogue entry of a built-in name (exact, case-sensitive), or null.
const Icon *find_icon(const char *name);

// velto_draw_icon's drawing, for the callers inside the kit (the canvas
// pen's icon step): the icon in one colour, its holes in the colour under
// the box's top-left corner (opaque black where that is transparent or off
// the canvas). 0, or -1 with the reason naming velto_draw_icon: a NULL
// canvas or name, a size below 1, or a name not in the catalogue (its box
// outline drawn).
int draw_icon(velto_canvas *canvas, const char *name, int x, int y, int size, velto_color color);

}  // namespace icons
}  // namespace velto
