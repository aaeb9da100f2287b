// Shared by the widget tests: a theme whose nine colours all differ, and a
// pen that records the drawing steps of a recipe as data, prints them in the
// recipes' notation and can replay them through the public primitives.
#pragma once

#include <climits>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"
#include "widgets/widget_private.h"

namespace wt {

using velto::widgets::Coord;

// Nine different colours, none of them the new canvas's black or a title bar
// dot colour, so a step painting with the wrong field shows.
inline velto_theme distinct_theme() {
    // Field number n, counted from 1, gets red 11n with green and blue n, so a raw colour tells
    // its field: 44, 4, 4 is the fourth, accent. t has no initializer, so a field added to the
    // theme has to be set here too.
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

// One step as the recipe asked for it, before any narrowing. args holds the numbers in the order
// of the pen method's parameters; the colour stands apart so that a test can compare it alone.
struct Call {
    std::string op;
    std::vector<Coord> args;
    velto_color color{0, 0, 0, 0};
    std::string text;  // the text, icon or bitmap name
};

class RecordingPen final : public velto::widgets::Pen {
public:
    // The theme is held by reference and read when the steps are printed, not when they are
    // recorded. It must outlive the pen, and a theme changed in between would make the old colours
    // print as hex.
    explicit RecordingPen(const velto_theme &theme) : theme_(theme) {}

    std::vector<Call> calls;

    void rect(Coord x, Coord y, Coord w, Coord h, velto_color c) override { add("rect", {x, y, w, h}, c); }
    void fill_rect(Coord x, Coord y, Coord w, Coord h, velto_color c) override { add("fill_rect", {x, y, w, h}, c); }
    void line(Coord x0, Coord y0, Coord x1, Coord y1, velto_color c) override { add("line", {x0, y0, x1, y1}, c); }
    void circle(Coord cx, Coord cy, Coord r, velto_color c) override { add("circle", {cx, cy, r}, c); }
    void fill_circle(Coord cx, Coord cy, Coord r, velto_color c) override { add("fill_circle", {cx, cy, r}, c); }
    void fill_triangle(Coord x0, Coord y0, Coord x1, Coord y1, Coord x2, Coord y2, velto_color c) override {
        add("fill_triangle", {x0, y0, x1, y1, x2, y2}, c);
    }
    // The string is copied into the Call, so the record stays valid when the recipe's own buffer
    // is gone. It must not be null, since a std::string is built from it.
    void text(const char *t, Coord x, Coord y, velto_color c) override { add("text", {x, y}, c, t); }
    void icon(const char *name, Coord x, Coord y, Coord s, velto_color c) override { add("icon", {x, y, s}, c, name); }
    void bitmap(const char *name, Coord x, Coord y) override { add("bitmap", {x, y}, {0, 0, 0, 0}, name); }

    // The calls one per line, e.g. text("ab", 35, 17, button_text).
    std::string str() const {
        std::string out;
        for (const Call &c : calls) {
            out += c.op + "(";
            if (c.op == "text" || c.op == "icon" || c.op == "bitmap") out += "\"" + c.text + "\", ";
            for (Coord a : c.args) out += std::to_string(a) + ", ";
            // Each item adds its own comma and space, and the resize below cuts the last pair. A
            // bitmap has no colour, so there the cut falls on the pair after its y.
            out += c.op == "bitmap" ? "" : color_name(c.color) + ", ";
            out.resize(out.size() - 2);
            out += ")\n";
        }
        return out;
    }

    std::string color_name(velto_color c) const {
        static const char *const kNames[9] = {"background", "surface",      "text",        "accent", "border",
                                              "button",     "button_hover", "button_text", "error"};
        // Steps through the nine fields from background on, so kNames has to keep the order in
        // which the theme declares them. The first equal field wins, so names are only certain
        // with a theme whose colours all differ.
        const velto_color *fields = &theme_.background;
        for (int i = 0; i < 9; ++i)
            if (fields[i] == c) return kNames[i];
        // Room for the #, six hex digits and the closing zero. Alpha is not printed, so two such
        // colours that differ only in alpha look the same.
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", c.r, c.g, c.b);
        return hex;
    }

private:
    void add(const char *op, std::vector<Coord> args, velto_color c, const char *text = "") {
        calls.push_back(Call{op, std::move(args), c, text});
    }
    const velto_theme &theme_;
};

// The recorded steps of one paint of w.
inline std::string recipe(const velto_widget *w) {
    // Colours are named by the widget's own theme, so a test needs to pass no theme, but w must
    // not be null and its theme must still exist.
    RecordingPen pen(*w->theme);
    velto::widgets::paint(*w, pen);
    return pen.str();
}

// Clamps instead of wrapping: INT_MAX + 10 becomes INT_MAX, where a plain cast could turn a
// coordinate far to the right into a negative one.
inline int narrow(Coord v) { return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v); }

// Runs recorded calls through the primitives themselves; only meaningful
// for calls whose arguments fit an int.
inline void replay(const std::vector<Call> &calls, velto_canvas *c) {
    for (const Call &k : calls) {
        // Each op is recorded with a fixed number of arguments, from 2 for a text to 6 for a
        // triangle, which keeps the indexes below in range. An op that matches no line is skipped
        // silently, so a new pen method needs its own line here.
        std::vector<int> a;
        for (Coord v : k.args) a.push_back(narrow(v));
        if (k.op == "rect") velto_canvas_rect(c, a[0], a[1], a[2], a[3], k.color);
        if (k.op == "fill_rect") velto_canvas_fill_rect(c, a[0], a[1], a[2], a[3], k.color);
        if (k.op == "line") velto_canvas_line(c, a[0], a[1], a[2], a[3], k.color);
        if (k.op == "circle") velto_canvas_circle(c, a[0], a[1], a[2], k.color);
        if (k.op == "fill_circle") velto_canvas_fill_circle(c, a[0], a[1], a[2], k.color);
        if (k.op == "fill_triangle") velto_canvas_fill_triangle(c, a[0], a[1], a[2], a[3], a[4], a[5], k.color);
        if (k.op == "text") velto_text_draw(c, k.text.c_str(), a[0], a[1], k.color);
        if (k.op == "icon") velto_draw_icon(c, k.text.c_str(), a[0], a[1], a[2], k.color);
        if (k.op == "bitmap") velto_icon_draw_bitmap(c, k.text.c_str(), a[0], a[1]);
    }
}

// Any kind through its own constructor, from one set of arguments: text is
// the kind's text (a list item's icon is "star"), n its flag, amount or
// count, v its value; each constructor takes the ones it has.
inline velto_widget *construct(uint32_t kind, velto_canvas *c, const velto_theme *t, const char *text, int x, int y,
                               int w, int h, int n, double v) {
    // Icon, spinner and avatar take w as their size and ignore h. The caller owns the widget that
    // comes back.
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
            // Neither n nor v reaches the bars. They have no data until the caller passes some to
            // velto_widget_set_data, and without data they draw nothing.
            return velto_widget_bars(c, t, x, y, w, h);
        case VELTO_WIDGET_SEARCH:
            return velto_widget_search(c, t, text, x, y, w, h);
        case VELTO_WIDGET_TOOLTIP:
            return velto_widget_tooltip(c, t, text, x, y);
        case VELTO_WIDGET_STATUSBAR:
            return velto_widget_statusbar(c, t, text, x, y, w, h);
        default:
            // An unknown kind gives null, which a Widget can hold, as unique_ptr does not call its
            // deleter on null.
            return nullptr;
    }
}

struct WidgetDeleter {
    void operator()(velto_widget *w) const { velto_widget_destroy(w); }
};
using Widget = std::unique_ptr<velto_widget, WidgetDeleter>;

}  // namespace wt
