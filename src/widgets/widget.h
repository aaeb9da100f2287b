// The widget record and the entry to the widget recipes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster/pen.h"
#include "veltosdk.h"

struct velto_widget {
    velto_widget_kind kind = VELTO_WIDGET_WINDOW;  // set once by the constructor
    velto_canvas *canvas = nullptr;      // borrowed
    const velto_theme *theme = nullptr;  // borrowed; its colours are read at every paint
    std::string label;                   // title, caption, items, icon or image name, initials
    std::string icon;                    // list items only: a built-in icon name
    int x = 0, y = 0, w = 0, h = 0;
    int hover = 0;             // 0 or 1
    int active = 0;            // 0 or 1
    int amount = 0;            // stored as given
    double value = 0;          // within [0, 1]
    std::vector<double> data;  // stored as given
};

namespace velto {
namespace widgets {

// Runs the recipe of the widget's kind with pen; nothing for a kind the
// record cannot hold.
void paint(const velto_widget &widget, Pen &pen);

}  // namespace widgets
}  // namespace velto
