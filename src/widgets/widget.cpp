// The widget record's constructors, setters, destroy, the paint entry and the box.
#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "core/error.h"
#include "raster/pen.h"
#include "widgets/widget.h"

namespace {

using velto::widgets::kMarkSize;
using velto::widgets::kMarkTextLeft;
using velto::widgets::kTooltipInset;

// Clamped to [0, 1]; a value that is not a number becomes 0, so that
// painting never converts it to an int.
double clamp_value(double v) {
    if (std::isnan(v)) return 0;
    return v > 1 ? 1 : v < 0 ? 0 : v;
}

int flag(int v) { return v != 0 ? 1 : 0; }

// The stored text's width in the 5x7 font plus extra, saturated at INT_MAX
// for texts too long to measure in an int.
int text_width_plus(const std::string &text, int extra) {
    const int64_t w = int64_t{velto_text_width(text.c_str())} + extra;
    return w > INT_MAX ? INT_MAX : static_cast<int>(w);
}

// The width of the kinds whose width follows their text, from the stored
// text: a label's text, a checkbox's or radio's with its mark, a tooltip's
// with its insets. The stored width for the others.
int fitted_width(const velto_widget &w) {
    if (w.kind == VELTO_WIDGET_LABEL) return text_width_plus(w.label, 0);
    if (w.kind == VELTO_WIDGET_CHECKBOX || w.kind == VELTO_WIDGET_RADIO) return text_width_plus(w.label, kMarkTextLeft);
    if (w.kind == VELTO_WIDGET_TOOLTIP) return text_width_plus(w.label, 2 * kTooltipInset);
    return w.w;
}

// Whether the kind's constructor takes a text, the one velto_widget_set_text
// replaces: a title, caption, items, initials, or the name of the icon or
// picture shown. A list item's icon name is not its text.
bool has_text(velto_widget_kind kind) {
    // No default: the compiler reports a kind left out.
    switch (kind) {
    case VELTO_WIDGET_WINDOW:
    case VELTO_WIDGET_LABEL:
    case VELTO_WIDGET_BUTTON:
    case VELTO_WIDGET_CHECKBOX:
    case VELTO_WIDGET_TEXTBOX:
    case VELTO_WIDGET_ICON:
    case VELTO_WIDGET_IMAGE:
    case VELTO_WIDGET_RADIO:
    case VELTO_WIDGET_DROPDOWN:
    case VELTO_WIDGET_TABS:
    case VELTO_WIDGET_AVATAR:
    case VELTO_WIDGET_TITLEBAR:
    case VELTO_WIDGET_LIST_ITEM:
    case VELTO_WIDGET_MENU:
    case VELTO_WIDGET_SEARCH:
    case VELTO_WIDGET_TOOLTIP:
    case VELTO_WIDGET_STATUSBAR: return true;
    case VELTO_WIDGET_PANEL:
    case VELTO_WIDGET_TOGGLE:
    case VELTO_WIDGET_SLIDER:
    case VELTO_WIDGET_PROGRESS:
    case VELTO_WIDGET_SEPARATOR:
    case VELTO_WIDGET_CARD:
    case VELTO_WIDGET_SPINNER:
    case VELTO_WIDGET_RATING:
    case VELTO_WIDGET_STEPPER:
    case VELTO_WIDGET_BADGE:
    case VELTO_WIDGET_BARS: return false;
    }
    return false;
}

// A constructor's failure: null, with the reason naming the constructor.
velto_widget *refuse(const char *constructor, const char *cause) {
    core_set_error("%s: %s", constructor, cause);
    return nullptr;
}

// What every constructor starts with: a zeroed record of this kind holding
// a copy of text (null stored as fallback). Null when canvas or theme is null
// or memory runs out; nothing is left allocated then.
velto_widget *make(const char *constructor, velto_widget_kind kind, velto_canvas *canvas, const velto_theme *theme,
                   const char *text = nullptr, const char *fallback = "") {
    if (canvas == nullptr) return refuse(constructor, "canvas is NULL");
    if (theme == nullptr) return refuse(constructor, "theme is NULL");
    velto_widget *w = new (std::nothrow) velto_widget();
    if (w == nullptr) return refuse(constructor, "out of memory for the widget");
    w->kind = kind;
    w->canvas = canvas;
    w->theme = theme;
    try {
        w->label = text != nullptr ? text : fallback;
    } catch (...) {
        delete w;
        return refuse(constructor, "out of memory for a copy of the text");
    }
    return w;
}

// Stores a box and returns the record, for the constructors that take one.
velto_widget *place(velto_widget *w, int x, int y, int width, int height) {
    if (w == nullptr) return nullptr;
    w->x = x;
    w->y = y;
    w->w = width;
    w->h = height;
    return w;
}

// The columns (or rows) lo..hi as a start and a length that fit an int:
// the end, start + length, held at INT_MAX and the length at most INT_MAX
// by moving the start up, never past 0. No pixel of a canvas (0 to
// INT_MAX - 1) is lost; an empty range (hi < lo) gives length 0.
void narrow_range(velto::Coord lo, velto::Coord hi, int *start, int *length) {
    const velto::Coord end = std::clamp<velto::Coord>(hi + 1, INT_MIN, INT_MAX);
    velto::Coord first = std::clamp<velto::Coord>(lo, INT_MIN, end);
    first = std::max<velto::Coord>(first, end - INT_MAX);
    if (start != nullptr) *start = static_cast<int>(first);
    if (length != nullptr) *length = static_cast<int>(end - first);
}

// The widget's box as narrow_range gives it; false when memory ran out on
// the way (the box may lack an image's picture).
bool box_of(const velto_widget &widget, int *x, int *y, int *w, int *h) {
    velto::widgets::Extent e;
    try {
        velto::widgets::bounds(widget, e);
    } catch (...) {  // the steps allocate nothing; this only keeps the boundary noexcept
        e.complete = false;
    }
    if (e.empty()) {
        narrow_range(widget.x, velto::Coord{widget.x} - 1, x, w);
        narrow_range(widget.y, velto::Coord{widget.y} - 1, y, h);
    } else {
        narrow_range(e.left, e.right, x, w);
        narrow_range(e.top, e.bottom, y, h);
    }
    return e.complete;
}

}  // namespace

extern "C" {

VELTO_API velto_widget *velto_widget_window(velto_canvas *canvas, const velto_theme *theme, const char *title, int x,
                                            int y, int w, int h) {
    return place(make(__func__, VELTO_WIDGET_WINDOW, canvas, theme, title), x, y, w, h);
}

VELTO_API velto_widget *velto_widget_panel(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w, int h) {
    return place(make(__func__, VELTO_WIDGET_PANEL, canvas, theme), x, y, w, h);
}

VELTO_API velto_widget *velto_widget_label(velto_canvas *canvas, const velto_theme *theme, const char *text, int x,
                                           int y) {
    velto_widget *wd = make(__func__, VELTO_WIDGET_LABEL, canvas, theme, text);
    return wd ? place(wd, x, y, fitted_width(*wd), 7) : nullptr;
}

VELTO_API velto_widget *velto_widget_button(velto_canvas *canvas, const velto_theme *theme, const char *text, int x,
                                            int y, int w, int h) {
    return place(make(__func__, VELTO_WIDGET_BUTTON, canvas, theme, text), x, y, w, h);
}

VELTO_API velto_widget *velto_widget_toggle(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w, int h,
                                            int on) {
    velto_widget *wd = place(make(__func__, VELTO_WIDGET_TOGGLE, canvas, theme), x, y, w, h);
    if (wd) wd->active = flag(on);
    return wd;
}

VELTO_API velto_widget *velto_widget_checkbox(velto_canvas *canvas, const velto_theme *theme, const char *text, int x,
                                              int y, int checked) {
    velto_widget *wd = make(__func__, VELTO_WIDGET_CHECKBOX, canvas, theme, text);
    if (wd == nullptr) return nullptr;
    place(wd, x, y, fitted_width(*wd), kMarkSize);
    wd->active = flag(checked);
    return wd;
}

VELTO_API velto_widget *velto_widget_slider(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w,
                                            double value) {
    velto_widget *wd = place(make(__func__, VELTO_WIDGET_SLIDER, canvas, theme), x, y, w, 9);
    if (wd) wd->value = clamp_value(value);
    return wd;
}

VELTO_API velto_widget *velto_widget_progress(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w,
                                              int h, double value) {
    velto_widget *wd = place(make(__func__, VELTO_WIDGET_PROGRESS, canvas, theme), x, y, w, h);
    if (wd) wd->value = clamp_value(value);
    return wd;
}

VELTO_API velto_widget *velto_widget_textbox(velto_canvas *canvas, const velto_theme *theme, const char *text, int x,
                                             int y, int w, int h) {
    return place(make(__func__, VELTO_WIDGET_TEXTBOX, canvas, theme, text), x, y, w, h);
}

VELTO_API velto_widget *velto_widget_icon(velto_canvas *canvas, const velto_theme *theme, const char *name, int x,
                                          int y, int size) {
    return place(make(__func__, VELTO_WIDGET_ICON, canvas, theme, name), x, y, size, size);
}

VELTO_API velto_widget *velto_widget_image(velto_canvas *canvas, const velto_theme *theme, const char *name, int x,
                                           int y) {
    return place(make(__func__, VELTO_WIDGET_IMAGE, canvas, theme, name), x, y, 0, 0);
}

VELTO_API velto_widget *velto_widget_separator(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w) {
    return place(make(__func__, VELTO_WIDGET_SEPARATOR, canvas, theme), x, y, w, 1);
}

VELTO_API velto_widget *velto_widget_card(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w, int h) {
    return place(make(__func__, VELTO_WIDGET_CARD, canvas, theme), x, y, w, h);
}

VELTO_API velto_widget *velto_widget_radio(velto_canvas *canvas, const velto_theme *theme, const char *text, int x,
                                           int y, int selected) {
    velto_widget *wd = make(__func__, VELTO_WIDGET_RADIO, canvas, theme, text);
    if (wd == nullptr) return nullptr;
    place(wd, x, y, fitted_width(*wd), kMarkSize);
    wd->active = flag(selected);
    return wd;
}

VELTO_API velto_widget *velto_widget_dropdown(velto_canvas *canvas, const velto_theme *theme, const char *text, int x,
                                              int y, int w, int h, int open) {
    velto_widget *wd = place(make(__func__, VELTO_WIDGET_DROPDOWN, canvas, theme, text), x, y, w, h);
    if (wd) wd->active = flag(open);
    return wd;
}

VELTO_API velto_widget *velto_widget_spinner(velto_canvas *canvas, const velto_theme *theme, int x, int y, int size,
                                             double value) {
    velto_widget *wd = place(make(__func__, VELTO_WIDGET_SPINNER, canvas, theme), x, y, size, size);
    if (wd) wd->value = clamp_value(value);
    return wd;
}

VELTO_API velto_widget *velto_widget_rating(velto_canvas *canvas, const velto_theme *theme, int x, int y,
                                            double value) {
    velto_widget *wd = place(make(__func__, VELTO_WIDGET_RATING, canvas, theme), x, y, 50, 10);
    if (wd) wd->value = clamp_value(value);
    return wd;
}

VELTO_API velto_widget *velto_widget_stepper(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w, int h,
                                             int amount) {
    velto_widget *wd = place(make(__func__, VELTO_WIDGET_STEPPER, canvas, theme), x, y, w, h);
    if (wd) wd->amount = amount;
    return wd;
}

VELTO_API velto_widget *velto_widget_tabs(velto_canvas *canvas, const velto_theme *theme, const char *items, int x,
                                          int y, int w, int h, int selected) {
    velto_widget *wd = place(make(__func__, VELTO_WIDGET_TABS, canvas, theme, items), x, y, w, h);
    if (wd) wd->amount = selected;
    return wd;
}

VELTO_API velto_widget *velto_widget_avatar(velto_canvas *canvas, const velto_theme *theme, const char *initials, int x,
                                            int y, int size) {
    return place(make(__func__, VELTO_WIDGET_AVATAR, canvas, theme, initials, "?"), x, y, size, size);
}

VELTO_API velto_widget *velto_widget_badge(velto_canvas *canvas, const velto_theme *theme, int x, int y, int count) {
    velto_widget *wd = place(make(__func__, VELTO_WIDGET_BADGE, canvas, theme), x, y, 14, 10);
    if (wd) wd->amount = count;
    return wd;
}

VELTO_API velto_widget *velto_widget_titlebar(velto_canvas *canvas, const velto_theme *theme, const char *title, int x,
                                              int y, int w, int h) {
    return place(make(__func__, VELTO_WIDGET_TITLEBAR, canvas, theme, title), x, y, w, h);
}

VELTO_API velto_widget *velto_widget_list_item(velto_canvas *canvas, const velto_theme *theme, const char *text,
                                               const char *icon, int x, int y, int w, int h, int selected) {
    velto_widget *wd = place(make(__func__, VELTO_WIDGET_LIST_ITEM, canvas, theme, text), x, y, w, h);
    if (wd == nullptr) return nullptr;
    try {
        if (icon != nullptr) wd->icon = icon;
    } catch (...) {
        delete wd;
        return refuse(__func__, "out of memory for a copy of the icon name");
    }
    wd->active = flag(selected);
    return wd;
}

VELTO_API velto_widget *velto_widget_menu(velto_canvas *canvas, const velto_theme *theme, const char *items, int x,
                                          int y, int w, int h, int selected) {
    velto_widget *wd = place(make(__func__, VELTO_WIDGET_MENU, canvas, theme, items), x, y, w, h);
    if (wd) wd->amount = selected;
    return wd;
}

VELTO_API velto_widget *velto_widget_bars(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w, int h) {
    return place(make(__func__, VELTO_WIDGET_BARS, canvas, theme), x, y, w, h);
}

VELTO_API velto_widget *velto_widget_search(velto_canvas *canvas, const velto_theme *theme, const char *text, int x,
                                            int y, int w, int h) {
    return place(make(__func__, VELTO_WIDGET_SEARCH, canvas, theme, text), x, y, w, h);
}

VELTO_API velto_widget *velto_widget_tooltip(velto_canvas *canvas, const velto_theme *theme, const char *text, int x,
                                             int y) {
    velto_widget *wd = make(__func__, VELTO_WIDGET_TOOLTIP, canvas, theme, text);
    return wd ? place(wd, x, y, fitted_width(*wd), 12) : nullptr;
}

VELTO_API velto_widget *velto_widget_statusbar(velto_canvas *canvas, const velto_theme *theme, const char *text, int x,
                                               int y, int w, int h) {
    return place(make(__func__, VELTO_WIDGET_STATUSBAR, canvas, theme, text), x, y, w, h);
}

VELTO_API void velto_widget_set_hover(velto_widget *widget, int hover) {
    if (widget != nullptr) widget->hover = flag(hover);
}

VELTO_API void velto_widget_set_active(velto_widget *widget, int active) {
    if (widget != nullptr) widget->active = flag(active);
}

VELTO_API void velto_widget_set_value(velto_widget *widget, double value) {
    if (widget != nullptr) widget->value = clamp_value(value);
}

VELTO_API void velto_widget_set_amount(velto_widget *widget, int amount) {
    if (widget != nullptr) widget->amount = amount;
}

VELTO_API void velto_widget_set_data(velto_widget *widget, const double *values, int count) {
    if (widget == nullptr || values == nullptr || count < 0) return;
    try {
        std::vector<double> copy(values, values + count);
        widget->data.swap(copy);
    } catch (...) {
        // Out of memory: the old data stays.
    }
}

VELTO_API int velto_widget_set_text(velto_widget *widget, const char *text) {
    if (widget == nullptr || text == nullptr) {
        core_set_error("velto_widget_set_text: %s is NULL", widget == nullptr ? "widget" : "text");
        return -1;
    }
    if (!has_text(widget->kind)) {
        core_set_error("velto_widget_set_text: a widget of kind %d has no text", static_cast<int>(widget->kind));
        return -1;
    }
    try {
        std::string copy(text);
        widget->label.swap(copy);
    } catch (...) {
        core_set_error("velto_widget_set_text: out of memory for a copy of the text");
        return -1;
    }
    widget->w = fitted_width(*widget);
    return 0;
}

VELTO_API void velto_widget_destroy(velto_widget *widget) { delete widget; }

VELTO_API void velto_widget_draw(velto_widget *widget) {
    if (widget == nullptr) return;
    try {
        velto::CanvasPen pen(widget->canvas);
        velto::widgets::paint(*widget, pen);
    } catch (...) {
        // Painting reports nothing; the recipes catch their own allocation
        // failures, this only keeps any other exception inside the library.
    }
}

VELTO_API int velto_widget_bounds(const velto_widget *widget, int *x, int *y, int *w, int *h) {
    if (widget == nullptr) {
        core_set_error("velto_widget_bounds: widget is NULL");
        return -1;
    }
    if (!box_of(*widget, x, y, w, h)) {
        core_set_error("velto_widget_bounds: out of memory while looking up the picture");
        return -1;
    }
    return 0;
}

VELTO_API int velto_widget_hit(const velto_widget *widget, int x, int y) {
    if (widget == nullptr) return 0;
    int bx = 0, by = 0, bw = 0, bh = 0;
    if (!box_of(*widget, &bx, &by, &bw, &bh)) return 0;
    const int64_t px = x, py = y;
    return px >= bx && px < int64_t{bx} + bw && py >= by && py < int64_t{by} + bh ? 1 : 0;
}

}  // extern "C"
