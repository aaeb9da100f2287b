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

}  // namespace icons
}  // namespace velto
