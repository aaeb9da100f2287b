// The widget record's constructors, setters, destroy, the paint entry and the
// box, all driven by the table of kinds.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>

#include "core/error.h"
#include "raster/pen.h"
#include "widgets/kinds.h"
#include "widgets/recipes.h"
#include "widgets/widget.h"

namespace {

using velto::widgets::Kind;
using velto::widgets::kKinds;
using velto::widgets::Role;

// Clamped to [0, 1]; a value that is not a number becomes 0, so that
// painting never converts it to an int.
double clamp_value(double v) {
    // Tested first because both comparisons below are false for NaN, so it would fall through and
    // be returned as it is. Infinities need no such test: they end at 1 or 0.
    if (std::isnan(v)) return 0;
    return v > 1 ? 1 : v < 0 ? 0 : v;
}

// Every nonzero int becomes 1, so the setters can compare a stored flag with a new one: setting
// hover to 5 on a widget already hovered is no change.
int flag(int v) { return v != 0 ? 1 : 0; }

// The stored text's width in the widget's font (the 5x7 one without a
// loaded font) plus extra, saturated at INT_MAX for texts too long to
// measure in an int.
int text_width_plus(const velto_widget &wd, int extra) {
    const velto_font *font = velto::widgets::loaded_font(wd);
    const char *text = wd.label.c_str();
    // The sum is made in 64 bits, since a width of INT_MAX - 2 plus 8 would overflow an int before
    // the test on the next line could see it.
    const int64_t w = int64_t{font != nullptr ? velto_font_text_width(font, text, 1) : velto_text_width(text)} + extra;
    return w > INT_MAX ? INT_MAX : static_cast<int>(w);
}

// The width of the kinds whose width follows their text, from the stored
// text; the stored width for the others.
int fitted_width(const Kind &k, const velto_widget &w) {
    // Any fit other than kNoFit is the number of columns added to the text. This reads the label
    // and font stored in the widget, so it must run after either of them changes.
    return k.fit == velto::widgets::kNoFit ? w.w : text_width_plus(w, k.fit);
}

// The kind's value as the caller passed it, read without assuming that it
// is one of the enumeration's: C callers may pass any int.
int raw_kind(const velto_widget_kind &kind) {
    // The memcpy below copies sizeof(int) bytes out of the enumeration object; with a smaller
    // enumeration it would read past its end.
    static_assert(sizeof(velto_widget_kind) == sizeof(int), "the kind travels as an int");
    int v;
    std::memcpy(&v, &kind, sizeof v);
    return v;
}

// The kind as an index into the table, or -1 when it is no kind.
int kind_index(const velto_widget_kind &kind) {
    // With 28 kinds, 0 to 27 pass and both -1 and 28 give -1, which the callers hand to find_kind
    // as no kind.
    const int v = raw_kind(kind);
    return v >= 0 && v < velto::widgets::kKindCount ? v : -1;
}

// A constructor's failure: null, with the reason naming the constructor.
velto_widget *refuse(const char *who, const char *cause) {
    core_set_error("%s: %s", who, cause);
    return nullptr;
}

// A widget of kind k made from its constructor's arguments, in the table's
// order; who names the function in a failure's reason. Null when canvas or
// theme is null or memory runs out; nothing is left allocated then.
velto_widget *build(const Kind &k, velto_canvas *canvas, const velto_theme *theme, const velto_widget_arg *args,
                    const char *who) {
    if (canvas == nullptr) return refuse(who, "canvas is NULL");
    if (theme == nullptr) return refuse(who, "theme is NULL");
    // The nothrow form turns a failed allocation into the null tested below instead of an
    // exception, which must not cross the C functions that call this.
    velto_widget *w = new (std::nothrow) velto_widget();
    if (w == nullptr) return refuse(who, "out of memory for the widget");
    w->kind = k.kind;
    w->canvas = canvas;
    // Kept as a pointer and read at every paint or measurement, so the theme must outlive those
    // uses; changes to its colours show at the next paint.
    w->theme = theme;
    // Stored before the arguments are read, so that a null text below leaves this one in place.
    w->label = k.null_text;  // fits the small-string buffer: no allocation
    // args must hold param_count entries. Nothing is checked here: construct proves it at compile
    // time and velto_widget_create compares its count first.
    for (int i = 0; i < k.param_count; ++i) {
        const velto_widget_arg &a = args[i];
        // The role picks the field to fill and also the member of the argument to read, so a new
        // role needs a case here that agrees with its type in the table. The first three share the
        // label, which is where the recipes look for icon and bitmap names too.
        switch (k.params[i].role) {
        case Role::Text:
        case Role::IconName:
        case Role::Picture:
        case Role::ListIcon:
            // This leaves the switch, not the loop, so the later parameters are still read. A list
            // item with a null icon keeps an empty icon name, draws no icon and starts its text at
            // x + 4 instead of x + 22.
            if (a.s == nullptr) break;
            try {
                (k.params[i].role == Role::ListIcon ? w->icon : w->label) = a.s;
            } catch (...) {
                // Nothing else owns the half-made widget yet, so it has to be freed before the
                // failure is returned.
                delete w;
                return refuse(who, k.params[i].role == Role::ListIcon ? "out of memory for a copy of the icon name"
                                                                      : "out of memory for a copy of the text");
            }
            break;
        case Role::X: w->x = a.i; break;
        case Role::Y: w->y = a.i; break;
        case Role::W: w->w = a.i; break;
        case Role::H: w->h = a.i; break;
        // One argument fills both sides because a recipe may read either: the spinner takes its
        // radius from w and its centre row from h.
        case Role::Size: w->w = w->h = a.i; break;
        case Role::Flag: w->active = flag(a.i); break;
        // The clamp keeps filled() between 0 and w for a width that is not negative: 1.5 on a
        // slider 80 wide is stored as 1 and fills 80 columns, not 120.
        case Role::Value: w->value = clamp_value(a.d); break;
        // Stored without limits. Where it selects a tab or menu item it is compared with the index
        // from 0, so 9 among three items selects none.
        case Role::Amount: w->amount = a.i; break;
        }
    }
    // After the loop, so that a fixed size in the table wins over anything an argument stored;
    // kGiven leaves the stored size alone.
    if (k.fixed_w != velto::widgets::kGiven) w->w = k.fixed_w;
    if (k.fixed_h != velto::widgets::kGiven) w->h = k.fixed_h;
    // Last, because it measures the label the loop stored and, for a kind that follows its text,
    // replaces whatever width was set before.
    w->w = fitted_width(k, *w);
    // The caller now owns the widget and releases it with velto_widget_destroy.
    return w;
}

// The table's type of a C parameter type: 's', 'i' or 'd'.
template <typename T>
constexpr char c_type() {
    // The match is exact: an unsigned or a float parameter ends at '?', which equals no type of
    // the table, and the assertion in construct then fails.
    if constexpr (std::is_same_v<T, const char *>) return 's';
    if constexpr (std::is_same_v<T, int>) return 'i';
    if constexpr (std::is_same_v<T, double>) return 'd';
    return '?';
}

template <typename... A>
constexpr bool same_types(const Kind &k) {
    // The closing 0 keeps the array from being empty when there are no parameters.
    const char given[] = {c_type<A>()..., 0};
    for (int i = 0; i < k.param_count; ++i) {
        const char want = velto::widgets::type_of(k.params[i].role);
        // A 'b' in the table travels as a C int, so it is compared as 'i'; the other types must be
        // equal.
        if (given[i] != (want == 'b' ? 'i' : want)) return false;
    }
    return true;
}

// One overload for each C type that c_type knows. Overload resolution in construct thus fills the
// member that build reads for the parameter's role.
velto_widget_arg arg(const char *s) {
    velto_widget_arg a;
    a.s = s;
    return a;
}
velto_widget_arg arg(int i) {
    velto_widget_arg a;
    a.i = i;
    return a;
}
velto_widget_arg arg(double d) {
    velto_widget_arg a;
    a.d = d;
    return a;
}

// The body of every C constructor: the compiler checks that the header's
// parameters are the table's, in count and type.
template <velto_widget_kind K, typename... A>
velto_widget *construct(const char *who, velto_canvas *canvas, const velto_theme *theme, A... a) {
    // K is used directly as the index into kKinds, so the rows must stand in the order of the
    // enumeration's values.
    static_assert(sizeof...(A) == static_cast<std::size_t>(kKinds[K].param_count), "the table's parameter count");
    static_assert(same_types<A...>(kKinds[K]), "the table's parameter types");
    // The array lives only for this call; build copies the strings, so the caller may release its
    // own afterwards.
    const velto_widget_arg args[] = {arg(a)...};
    return build(kKinds[K], canvas, theme, args, who);
}

// The columns (or rows) lo..hi as a start and a length that fit an int:
// the end, start + length, held at INT_MAX and the length at most INT_MAX
// by moving the start up, never past 0. No pixel of a canvas (0 to
// INT_MAX - 1) is lost; an empty range (hi < lo) gives length 0.
void narrow_range(velto::Coord lo, velto::Coord hi, int *start, int *length) {
    // hi is the last column inside, end the first one outside: 10..19 gives end 20, start 10 and
    // length 10.
    const velto::Coord end = std::clamp<velto::Coord>(hi + 1, INT_MIN, INT_MAX);
    // Holding the start at or below end keeps the length from going negative when the range is
    // empty.
    velto::Coord first = std::clamp<velto::Coord>(lo, INT_MIN, end);
    // For lo = -100 and hi beyond INT_MAX, end is INT_MAX and the start moves up to 0, giving
    // length INT_MAX. As end is never more than INT_MAX, this bound is never above 0.
    first = std::max<velto::Coord>(first, end - INT_MAX);
    // Either result may be null, which lets callers of velto_widget_bounds ask for only some of
    // the four numbers.
    if (start != nullptr) *start = static_cast<int>(first);
    if (length != nullptr) *length = static_cast<int>(end - first);
}

// The widget's box as narrow_range gives it; false when memory ran out on
// the way (the box may lack an image's picture or a chart's items).
bool box_of(const velto_widget &widget, int *x, int *y, int *w, int *h) {
    velto::widgets::Extent e;
    try {
        velto::widgets::bounds(widget, e);
    } catch (...) {  // the steps allocate nothing; this only keeps the boundary noexcept
        e.complete = false;
    }
    // A recipe that paints nothing, such as bars without data, still gets a position: its own x
    // and y with size 0. The subtraction is done in Coord, so an x of INT_MIN does not overflow.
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

namespace velto {
namespace widgets {

// Looks up the kind's row and calls its recipe through a member pointer; an unknown kind paints
// nothing. The Recipe is made afresh from the record each time, so changes made by the setters
// appear at the next paint.
void paint(const velto_widget &widget, Pen &pen) {
    const Kind *k = find_kind(static_cast<int>(widget.kind));
    if (k == nullptr) return;
    const Recipe r(widget, pen);
    (r.*(k->paint))();
}

// Runs the recipe paint would run, with the Extent as its pen and every state on. The box
// therefore does not follow hover, active or value, and the setters of those three leave
// box_revision alone.
void bounds(const velto_widget &widget, Extent &e) {
    const Kind *k = find_kind(static_cast<int>(widget.kind));
    if (k == nullptr) return;
    const Recipe r(widget, e, true);
    (r.*(k->paint))();
    // Only ever lowered, never set to true, so a failure the Extent has noted itself is kept.
    if (!r.complete()) e.complete = false;
}

}  // namespace widgets
}  // namespace velto

// Has to be a macro: __func__ must expand inside the C function for a failure to read
// "velto_widget_panel: theme is NULL". It also expects parameters called canvas and theme there.
#define VELTO_CONSTRUCT(KIND, ...) construct<KIND>(__func__, canvas, theme, __VA_ARGS__)

extern "C" {

// The order of the arguments must be the table's. The compile-time check sees only count and
// types, so swapping x with y, or w with h, would still compile and fill the wrong fields.
VELTO_API velto_widget *velto_widget_window(velto_canvas *canvas, const velto_theme *theme, const char *title, int x, int y, int w, int h) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_WINDOW, title, x, y, w, h);
}
VELTO_API velto_widget *velto_widget_panel(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w, int h) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_PANEL, x, y, w, h);
}
VELTO_API velto_widget *velto_widget_label(velto_canvas *canvas, const velto_theme *theme, const char *text, int x, int y) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_LABEL, text, x, y);
}
VELTO_API velto_widget *velto_widget_button(velto_canvas *canvas, const velto_theme *theme, const char *text, int x, int y, int w, int h) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_BUTTON, text, x, y, w, h);
}
// With w = 40 and h = 20 the knob has radius 8 and its centre at x + 10 when off and x + 30 when
// on.
VELTO_API velto_widget *velto_widget_toggle(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w, int h, int on) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_TOGGLE, x, y, w, h, on);
}
VELTO_API velto_widget *velto_widget_checkbox(velto_canvas *canvas, const velto_theme *theme, const char *text, int x, int y, int checked) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_CHECKBOX, text, x, y, checked);
}
VELTO_API velto_widget *velto_widget_slider(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w, double value) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_SLIDER, x, y, w, value);
}
VELTO_API velto_widget *velto_widget_progress(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w, int h, double value) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_PROGRESS, x, y, w, h, value);
}
VELTO_API velto_widget *velto_widget_textbox(velto_canvas *canvas, const velto_theme *theme, const char *text, int x, int y, int w, int h) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_TEXTBOX, text, x, y, w, h);
}
VELTO_API velto_widget *velto_widget_icon(velto_canvas *canvas, const velto_theme *theme, const char *name, int x, int y, int size) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_ICON, name, x, y, size);
}
VELTO_API velto_widget *velto_widget_image(velto_canvas *canvas, const velto_theme *theme, const char *name, int x, int y) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_IMAGE, name, x, y);
}
VELTO_API velto_widget *velto_widget_separator(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_SEPARATOR, x, y, w);
}
VELTO_API velto_widget *velto_widget_card(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w, int h) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_CARD, x, y, w, h);
}
VELTO_API velto_widget *velto_widget_radio(velto_canvas *canvas, const velto_theme *theme, const char *text, int x, int y, int selected) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_RADIO, text, x, y, selected);
}
VELTO_API velto_widget *velto_widget_dropdown(velto_canvas *canvas, const velto_theme *theme, const char *text, int x, int y, int w, int h, int open) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_DROPDOWN, text, x, y, w, h, open);
}
// A size of 24 gives a ring of radius 10 and a dot of radius 4; value 0.25 puts the dot straight
// below the centre, as rows grow downward.
VELTO_API velto_widget *velto_widget_spinner(velto_canvas *canvas, const velto_theme *theme, int x, int y, int size, double value) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_SPINNER, x, y, size, value);
}
// The value is a share of five stars, not a number of stars: 0.5 makes 2.5, which rounds to 3 lit
// ones.
VELTO_API velto_widget *velto_widget_rating(velto_canvas *canvas, const velto_theme *theme, int x, int y, double value) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_RATING, x, y, value);
}
VELTO_API velto_widget *velto_widget_stepper(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w, int h, int amount) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_STEPPER, x, y, w, h, amount);
}
// Three items in w = 100 get 33 columns each, which leaves the last column unpainted; an empty
// piece between two delimiters still takes a cell.
VELTO_API velto_widget *velto_widget_tabs(velto_canvas *canvas, const velto_theme *theme, const char *items, int x, int y, int w, int h, int selected) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_TABS, items, x, y, w, h, selected);
}
VELTO_API velto_widget *velto_widget_avatar(velto_canvas *canvas, const velto_theme *theme, const char *initials, int x, int y, int size) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_AVATAR, initials, x, y, size);
}
// The pill is measured from the number at each paint: 42 is 11 columns wide in the 5x7 font and
// puts the right end's centre at x + 14.
VELTO_API velto_widget *velto_widget_badge(velto_canvas *canvas, const velto_theme *theme, int x, int y, int count) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_BADGE, x, y, count);
}
VELTO_API velto_widget *velto_widget_titlebar(velto_canvas *canvas, const velto_theme *theme, const char *title, int x, int y, int w, int h) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_TITLEBAR, title, x, y, w, h);
}
VELTO_API velto_widget *velto_widget_list_item(velto_canvas *canvas, const velto_theme *theme, const char *text, const char *icon, int x, int y, int w, int h, int selected) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_LIST_ITEM, text, icon, x, y, w, h, selected);
}
VELTO_API velto_widget *velto_widget_menu(velto_canvas *canvas, const velto_theme *theme, const char *items, int x, int y, int w, int h, int selected) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_MENU, items, x, y, w, h, selected);
}
// Takes no values: until velto_widget_set_data supplies some, the widget paints nothing and its
// box is empty.
VELTO_API velto_widget *velto_widget_bars(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w, int h) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_BARS, x, y, w, h);
}
VELTO_API velto_widget *velto_widget_search(velto_canvas *canvas, const velto_theme *theme, const char *text, int x, int y, int w, int h) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_SEARCH, text, x, y, w, h);
}
VELTO_API velto_widget *velto_widget_tooltip(velto_canvas *canvas, const velto_theme *theme, const char *text, int x, int y) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_TOOLTIP, text, x, y);
}
VELTO_API velto_widget *velto_widget_statusbar(velto_canvas *canvas, const velto_theme *theme, const char *text, int x, int y, int w, int h) {
    return VELTO_CONSTRUCT(VELTO_WIDGET_STATUSBAR, text, x, y, w, h);
}

// revision goes up only when the stored flag really changes. Hover alters nothing but colours in
// the recipes.
VELTO_API void velto_widget_set_hover(velto_widget *widget, int hover) {
    if (widget != nullptr && widget->hover != flag(hover)) {
        widget->hover = flag(hover);
        ++widget->revision;
    }
}

// Tabs and menus do not use this flag for their selection; theirs is amount.
VELTO_API void velto_widget_set_active(velto_widget *widget, int active) {
    if (widget != nullptr && widget->active != flag(active)) {
        widget->active = flag(active);
        ++widget->revision;
    }
}

VELTO_API void velto_widget_set_value(velto_widget *widget, double value) {
    // Compares the clamped value, so 3.0 on a widget already at 1 is no change. It also keeps NaN
    // out of the comparison, where it would count as different every time.
    if (widget != nullptr && widget->value != clamp_value(value)) {
        widget->value = clamp_value(value);
        ++widget->revision;
    }
}

VELTO_API void velto_widget_set_amount(velto_widget *widget, int amount) {
    if (widget != nullptr && widget->amount != amount) {
        widget->amount = amount;
        ++widget->revision;
        ++widget->box_revision;  // a badge's or stepper's number
    }
}

VELTO_API void velto_widget_set_data(velto_widget *widget, const double *values, int count) {
    // A null values is refused even with count 0, so clearing the data takes a non-null pointer
    // and a count of 0.
    if (widget == nullptr || values == nullptr || count < 0) return;
    try {
        // The copy is complete before the swap, which cannot fail, so the widget holds either all
        // the old values or all the new. They are kept as given; the bars recipe clamps each one
        // when painting.
        std::vector<double> copy(values, values + count);
        widget->data.swap(copy);
        ++widget->revision;
        ++widget->box_revision;
    } catch (...) {
        // Out of memory: the old data stays.
    }
}

VELTO_API int velto_widget_set_text(velto_widget *widget, const char *text) {
    if (widget == nullptr || text == nullptr) {
        core_set_error("velto_widget_set_text: %s is NULL", widget == nullptr ? "widget" : "text");
        return -1;
    }
    const Kind *k = velto::widgets::find_kind(static_cast<int>(widget->kind));
    if (k == nullptr || velto::widgets::text_index(*k) < 0) {
        core_set_error("velto_widget_set_text: a widget of kind %d has no text", static_cast<int>(widget->kind));
        return -1;
    }
    try {
        // Copying first keeps the old label on failure, and also lets text point into this
        // widget's own label, which is not released until the swap is done.
        std::string copy(text);
        widget->label.swap(copy);
    } catch (...) {
        core_set_error("velto_widget_set_text: out of memory for a copy of the text");
        return -1;
    }
    // Must follow the swap, since it measures the stored label; a kind that does not follow its
    // text gets its own width back.
    widget->w = fitted_width(*k, *widget);
    ++widget->revision;
    ++widget->box_revision;
    return 0;
}

VELTO_API int velto_widget_set_font(velto_widget *widget, const velto_font *font) {
    if (widget == nullptr) {
        core_set_error("velto_widget_set_font: widget is NULL");
        return -1;
    }
    // Null is allowed and returns to the built-in text. The font is kept by pointer, so it must
    // stay alive while the widget uses it, and it is stored before the width below is measured
    // with it.
    widget->font = font;
    if (const Kind *k = velto::widgets::find_kind(static_cast<int>(widget->kind))) widget->w = fitted_width(*k, *widget);
    ++widget->revision;
    ++widget->box_revision;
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
    // The outputs may already have been written when this fails, so a caller must not use them
    // after -1.
    if (!box_of(*widget, x, y, w, h)) {
        core_set_error("velto_widget_bounds: out of memory while measuring the widget");
        return -1;
    }
    return 0;
}

VELTO_API int velto_widget_hit(const velto_widget *widget, int x, int y) {
    if (widget == nullptr) return 0;
    int bx = 0, by = 0, bw = 0, bh = 0;
    // A widget that cannot be measured is hit nowhere.
    if (!box_of(*widget, &bx, &by, &bw, &bh)) return 0;
    const int64_t px = x, py = y;
    // The far edges are outside: a box at 10 with width 5 is hit from 10 to 14, and an empty box
    // never. The test is on the whole rectangle, so the corners around an avatar's disc count as
    // hits.
    return px >= bx && px < int64_t{bx} + bw && py >= by && py < int64_t{by} + bh ? 1 : 0;
}

VELTO_API int velto_widget_kind_count(void) { return velto::widgets::kKindCount; }

VELTO_API const char *velto_widget_kind_name(velto_widget_kind kind) {
    const Kind *k = velto::widgets::find_kind(kind_index(kind));
    return k != nullptr ? k->name : nullptr;
}

VELTO_API int velto_widget_kind_from_name(const char *name) {
    if (name == nullptr) return -1;
    for (const Kind &k : kKinds)
        if (std::strcmp(k.name, name) == 0) return static_cast<int>(k.kind);
    return -1;
}

// Canvas and theme are not counted. With the two functions below, a caller can find out at run
// time which args velto_widget_create wants, in order.
VELTO_API int velto_widget_param_count(velto_widget_kind kind) {
    const Kind *k = velto::widgets::find_kind(kind_index(kind));
    return k != nullptr ? k->param_count : -1;
}

VELTO_API const char *velto_widget_param_name(velto_widget_kind kind, int index) {
    const Kind *k = velto::widgets::find_kind(kind_index(kind));
    return k != nullptr && index >= 0 && index < k->param_count ? k->params[index].name : nullptr;
}

VELTO_API int velto_widget_param_type(velto_widget_kind kind, int index) {
    const Kind *k = velto::widgets::find_kind(kind_index(kind));
    if (k == nullptr || index < 0 || index >= k->param_count) return -1;
    // The type letter as an int; a flag's 'b' is reported as such, although its argument is passed
    // as an int.
    return velto::widgets::type_of(k->params[index].role);
}

VELTO_API velto_widget *velto_widget_create(velto_canvas *canvas, const velto_theme *theme, velto_widget_kind kind,
                                            const velto_widget_arg *args, int count) {
    const int index = kind_index(kind);
    const Kind *k = velto::widgets::find_kind(index);
    if (k == nullptr) {
        // Reports the number as passed, since index is already -1 here.
        core_set_error("velto_widget_create: %d is no widget kind (0 to %d)", raw_kind(kind),
                       velto::widgets::kKindCount - 1);
        return nullptr;
    }
    // The count must match exactly, because build reads param_count entries without looking at
    // count again.
    if (count != k->param_count) {
        core_set_error("velto_widget_create: a %s takes %d arguments after canvas and theme, %d given", k->name,
                       k->param_count, count);
        return nullptr;
    }
    if (args == nullptr) {
        core_set_error("velto_widget_create: args is NULL");
        return nullptr;
    }
    char who[48];  // "velto_widget_create(list_item)" and the like
    // Apart from the name, the text and its final 0 take 22 of the 48 bytes, leaving room for a
    // name of 26 characters; snprintf would cut a longer one.
    std::snprintf(who, sizeof who, "velto_widget_create(%s)", k->name);
    return build(*k, canvas, theme, args, who);
}

}  // extern "C"
