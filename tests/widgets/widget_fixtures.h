// Shared by the widget tests: a theme whose nine colours all differ, a
// recording pen that names colours by their theme field, and every kind
// made through its own constructor.
#pragma once

#include <climits>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"
#include "support/recording_pen.h"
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

// Any kind through its own constructor, from one set of arguments: text is
// the kind's text (a list item's icon is "star"), n its flag, amount or
// count, v its value; each constructor takes the ones it has.
inline velto_widget *construct(uint32_t kind, velto_canvas *c, const velto_theme *t, const char *text, int x, int y,
                               int w, int h, int n, double v) {
    switch (kind) {
        case VELTO_WIDGET_WINDOW:
            return velto_widget_window(c, t, text, x, y, w, h);
        case VELTO_WIDGET_PANEL:
            return velto_widget_panel(c, t, x, y, w, h);
        case VELTO_WIDGET_LABEL:
            return velto_widget_label(c, t, text, x, y);
        case VELTO_WIDGET_BUTTON:
            return velto_widget_button(c, t, text, x, y, w, h);
        case VELTO_WIDGET_TOGGLE:
            return velto_widget_toggle(c, t, x, y, w, h, n);
        case VELTO_WIDGET_CHECKBOX:
            return velto_widget_checkbox(c, t, text, x, y, n);
        case VELTO_WIDGET_SLIDER:
            return velto_widget_slider(c, t, x, y, w, v);
        case VELTO_WIDGET_PROGRESS:
            return velto_widget_progress(c, t, x, y, w, h, v);
        case VELTO_WIDGET_TEXTBOX:
            return velto_widget_textbox(c, t, text, x, y, w, h);
        case VELTO_WIDGET_ICON:
            return velto_widget_icon(c, t, text, x, y, w);
        case VELTO_WIDGET_IMAGE:
            return velto_widget_image(c, t, text, x, y);
        case VELTO_WIDGET_SEPARATOR:
            return velto_widget_separator(c, t, x, y, w);
        case VELTO_WIDGET_CARD:
            return velto_widget_card(c, t, x, y, w, h);
        case VELTO_WIDGET_RADIO:
            return velto_widget_radio(c, t, text, x, y, n);
        case VELTO_WIDGET_DROPDOWN:
            return velto_widget_dropdown(c, t, text, x, y, w, h, n);
        case VELTO_WIDGET_SPINNER:
            return velto_widget_spinner(c, t, x, y, w, v);
        case VELTO_WIDGET_RATING:
            return velto_widget_rating(c, t, x, y, v);
        case VELTO_WIDGET_STEPPER:
            return velto_widget_stepper(c, t, x, y, w, h, n);
        case VELTO_WIDGET_TABS:
            return velto_widget_tabs(c, t, text, x, y, w, h, n);
        case VELTO_WIDGET_AVATAR:
            return velto_widget_avatar(c, t, text, x, y, w);
        case VELTO_WIDGET_BADGE:
            return velto_widget_badge(c, t, x, y, n);
        case VELTO_WIDGET_TITLEBAR:
            return velto_widget_titlebar(c, t, text, x, y, w, h);
        case VELTO_WIDGET_LIST_ITEM:
            return velto_widget_list_item(c, t, text, "star", x, y, w, h, n);
        case VELTO_WIDGET_MENU:
            return velto_widget_menu(c, t, text, x, y, w, h, n);
        case VELTO_WIDGET_BARS:
            return velto_widget_bars(c, t, x, y, w, h);
        case VELTO_WIDGET_SEARCH:
            return velto_widget_search(c, t, text, x, y, w, h);
        case VELTO_WIDGET_TOOLTIP:
            return velto_widget_tooltip(c, t, text, x, y);
        case VELTO_WIDGET_STATUSBAR:
            return velto_widget_statusbar(c, t, text, x, y, w, h);
        default:
            return nullptr;
    }
}

struct WidgetDeleter {
    void operator()(velto_widget *w) const { velto_widget_destroy(w); }
};
using Widget = std::unique_ptr<velto_widget, WidgetDeleter>;

}  // namespace wt
