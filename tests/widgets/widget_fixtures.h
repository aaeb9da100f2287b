// Shared by the widget tests: a theme whose nine colours all differ, a
// recording pen that names colours by their theme field, every kind made
// from one set of arguments, a widget's box and picture, and a picture for
// the image kind.
#pragma once

#include <climits>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"
#include "support/recording_pen.h"
#include "widgets/kinds.h"
#include "widgets/widget.h"

namespace wt {

using velto::Coord;

// Nine different colours, none of them the new canvas's black or a title bar
// dot colour, so a step painting with the wrong field shows.
inline velto_theme distinct_theme() {
    velto_theme t;
    t.background = {11, 1, 1, 255};
    t.surface = {22, 2, 2, 255};
    t.text = {33, 3, 3, 255};
    t.accent = {44, 4, 4, 255};
    t.border = {55, 5, 5, 255};
    t.button = {66, 6, 6, 255};
    t.button_hover = {77, 7, 7, 255};
    t.button_text = {88, 8, 8, 255};
    t.error = {99, 9, 9, 255};
    return t;
}

// The name of a theme field holding c, or its hex value.
inline std::string color_name(const velto_theme &theme, velto_color c) {
    static const char *const kNames[9] = {"background", "surface",      "text",        "accent", "border",
                                          "button",     "button_hover", "button_text", "error"};
    const velto_color *fields = &theme.background;
    for (int i = 0; i < 9; ++i)
        if (fields[i] == c) return kNames[i];
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", c.r, c.g, c.b);
    return hex;
}

// A pen that prints colours by their theme field.
inline vt::RecordingPen recording_pen(const velto_theme &theme) {
    return vt::RecordingPen([&theme](velto_color c) { return color_name(theme, c); });
}

// The recorded steps of one paint of w.
inline std::string recipe(const velto_widget *w) {
    vt::RecordingPen pen = recording_pen(*w->theme);
    velto::widgets::paint(*w, pen);
    return pen.str();
}

// Any kind from one set of arguments, through the table of kinds: text is
// the kind's text (a list item's icon is "star"), n its flag, amount or
// count, v its value, w its width or size; each kind takes the ones it has.
inline velto_widget *construct(uint32_t kind, velto_canvas *c, const velto_theme *t, const char *text, int x, int y,
                               int w, int h, int n, double v) {
    using velto::widgets::Role;
    const velto::widgets::Kind *k = velto::widgets::find_kind(static_cast<int>(kind));
    if (k == nullptr) return nullptr;
    velto_widget_arg args[velto::widgets::kMaxParams];
    for (int i = 0; i < k->param_count; ++i) {
        velto_widget_arg &a = args[i];
        switch (k->params[i].role) {
        case Role::Text:
        case Role::IconName:
        case Role::Picture: a.s = text; break;
        case Role::ListIcon: a.s = "star"; break;
        case Role::X: a.i = x; break;
        case Role::Y: a.i = y; break;
        case Role::W:
        case Role::Size: a.i = w; break;
        case Role::H: a.i = h; break;
        case Role::Flag:
        case Role::Amount: a.i = n; break;
        case Role::Value: a.d = v; break;
        }
    }
    return velto_widget_create(c, t, k->kind, args, k->param_count);
}

struct WidgetDeleter {
    void operator()(velto_widget *w) const { velto_widget_destroy(w); }
};
using Widget = std::unique_ptr<velto_widget, WidgetDeleter>;

// The kinds whose constructor takes a text: a title, caption, items,
// initials, or the name of the icon or picture shown.
constexpr uint32_t kTextKinds[] = {
    VELTO_WIDGET_WINDOW,  VELTO_WIDGET_LABEL,     VELTO_WIDGET_BUTTON,    VELTO_WIDGET_CHECKBOX, VELTO_WIDGET_TEXTBOX,
    VELTO_WIDGET_ICON,    VELTO_WIDGET_IMAGE,     VELTO_WIDGET_RADIO,     VELTO_WIDGET_DROPDOWN, VELTO_WIDGET_TABS,
    VELTO_WIDGET_AVATAR,  VELTO_WIDGET_TITLEBAR,  VELTO_WIDGET_LIST_ITEM, VELTO_WIDGET_MENU,     VELTO_WIDGET_SEARCH,
    VELTO_WIDGET_TOOLTIP, VELTO_WIDGET_STATUSBAR,
};

// What a canvas is cleared to before a widget is drawn on it: no theme
// colour and no title bar dot, so that every pixel a widget paints shows.
constexpr velto_color kMarker = {1, 2, 3, 255};

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Box &o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
    bool operator!=(const Box &o) const { return !(*this == o); }
};

inline std::ostream &operator<<(std::ostream &os, const Box &b) {
    return os << "(" << b.x << ", " << b.y << ", " << b.w << " x " << b.h << ")";
}

// velto_widget_bounds of w, which must succeed.
inline Box bounds(const velto_widget *w) {
    Box b;
    EXPECT_EQ(velto_widget_bounds(w, &b.x, &b.y, &b.w, &b.h), 0);
    return b;
}

// A copy of canvas after it is cleared to kMarker and w (made on canvas)
// is drawn on it.
inline vt::Canvas picture(velto_canvas *canvas, velto_widget *w) {
    velto_canvas_clear(canvas, kMarker);
    velto_widget_draw(w);
    return vt::Canvas(velto_canvas_copy(canvas));
}

// Whether a and b, both made on canvas, have the same box and draw the same
// pixels on it.
inline ::testing::AssertionResult same_widgets(velto_canvas *canvas, velto_widget *a, velto_widget *b) {
    if (bounds(a) != bounds(b)) return ::testing::AssertionFailure() << "boxes " << bounds(a) << " and " << bounds(b);
    if (!vt::same_pixels(picture(canvas, a).get(), picture(canvas, b).get()))
        return ::testing::AssertionFailure() << "the pictures differ";
    return ::testing::AssertionSuccess();
}

// Saves a w x h picture of one colour as name in the icons folder, for the
// image kind to show.
inline void put_picture(const vt::IconsFolder &icons, const char *name, int w, int h, velto_color c) {
    vt::Canvas pic = vt::make_canvas(w, h);
    velto_canvas_clear(pic.get(), c);
    ASSERT_EQ(velto_canvas_save_bmp(pic.get(), icons.path(name).c_str()), 0) << name;
}

}  // namespace wt
