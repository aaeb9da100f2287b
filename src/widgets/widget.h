// The widget record, the entry to the widget recipes and the box they paint in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster/pen.h"
#include "veltosdk.h"
#include "widgets/extent.h"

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
    const velto_font *font = nullptr;  // borrowed; null or the built-in font: the 5x7 text
    // Count the setters' changes (wrapping), so that a screen can tell a
    // widget that changed since it last looked from one that did not, and
    // one whose box may have moved (its texts, font, number or data) from
    // one whose box stays (hover, active, value: the box holds every state).
    uint32_t revision = 0;
    uint32_t box_revision = 0;
};

namespace velto {
namespace widgets {

// Sizes that the constructors store and the recipes paint with.
constexpr int kMarkSize = 9;       // a checkbox's box and a radio's ring
constexpr int kMarkTextLeft = 13;  // from a checkbox's or radio's x to its label
constexpr int kTooltipInset = 4;   // from a tooltip's x to its text, and from the text to its right edge

// Runs the recipe of the widget's kind with pen; nothing for a kind the
// record cannot hold.
void paint(const velto_widget &widget, Pen &pen);

// Grows e to a box that holds every pixel paint may set, for any hover,
// active, value, selected item and bar heights; it follows the geometry, the
// texts, the number a badge or stepper shows and the count of a chart's
// values. An image's picture is looked up as the next paint would find it.
void bounds(const velto_widget &widget, Extent &e);

}  // namespace widgets
}  // namespace velto
