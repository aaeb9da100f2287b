// The painting recipes of the 28 widget kinds, in kind order, dispatched by
// kind. Each recipe is its kind's fixed list of drawing steps, one statement
// per step. Geometry is exact 64-bit integer arithmetic on the record's
// fields ("/" truncates toward zero); a double becomes an int by truncation
// unless a step rounds; colours are read from the theme as the steps run.
// Beside them, from the same geometry, the box each kind paints in.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "raster/font.h"
#include "raster/pen.h"
#include "widgets/extent.h"
#include "widgets/widget.h"

namespace velto {
namespace widgets {
namespace {

// The width of a text in the 5x7 font.
Coord tw(std::string_view text) { return text_width(text.size()); }

// The left column that centres inner columns in width columns from left,
// rounding toward zero.
Coord centred_left(Coord left, Coord width, Coord inner) { return left + (width - inner) / 2; }

// Calls f(i, piece) for each piece of text between "|" delimiters, as split
// cuts them, without copying any.
template <typename F>
void for_each_piece(std::string_view text, F f) {
    Coord i = 0;
    for (std::size_t start = 0;; ++i) {
        const std::size_t end = text.find('|', start);
        f(i, text.substr(start, end - start));  // to the end for the last piece
        if (end == std::string_view::npos) return;
        start = end + 1;
    }
}

// Clamped to [0, 1]; not-a-number counts as 0.
double unit(double v) {
    if (std::isnan(v)) return 0;
    return v > 1 ? 1 : v < 0 ? 0 : v;
}

// The pieces of text between "|" delimiters: k delimiters give k + 1
// pieces, empty ones included. false when memory runs out.
bool split(const char *text, std::vector<std::string> &pieces) {
    try {
        pieces.assign(1, std::string());
        for (const char *p = text; *p != 0; ++p) {
            if (*p == '|')
                pieces.emplace_back();
            else
                pieces.back() += *p;
        }
        return true;
    } catch (...) {
        return false;
    }
}

// amount as "%d": decimal digits, a minus sign when negative, no padding.
struct NumberText {
    explicit NumberText(int amount) { std::snprintf(s, sizeof s, "%d", amount); }
    char s[16];
};

// The three dots at the right end of a title bar, in fixed colours.
constexpr velto_color kTitleDots[3] = {
    {243, 139, 168, 255},  // #f38ba8
    {249, 226, 175, 255},  // #f9e2af
    {166, 227, 161, 255},  // #a6e3a1
};

// The fixed sizes that recipes and boxes share.
constexpr Coord kWindowBar = 12;  // a window's title bar, whatever h is
constexpr Coord kCardStrip = 3;   // a card's accent strip
constexpr Coord kTrack = 3;       // a slider's track
constexpr Coord kStars = 5, kStarPitch = 10, kStarWidth = 5, kStarHeight = 7;
constexpr Coord kBadgeEnd = 5;  // the radius of a badge's round ends
constexpr Coord kTitleDot = 3;  // the radius of a title bar's dots
constexpr Coord kListIcon = 16;
constexpr Coord kPointer = 2;  // the rows of a tooltip below its box, the tip excluded

// Where a text step starts: its left column and top row.
struct At {
    Coord x, y;
};

// A widget's record as the recipes name its fields, and the positions that
// its steps and its box share.
struct Shape {
    const Coord x, y, w, h;
    const bool hover, active;
    const int amount;
    const double value;
    const char *const label;
    const std::string &icon_name;
    const std::vector<double> &data;

    explicit Shape(const velto_widget &wd)
        : x(wd.x),
          y(wd.y),
          w(wd.w),
          h(wd.h),
          hover(wd.hover != 0),
          active(wd.active != 0),
          amount(wd.amount),
          value(wd.value),
          label(wd.label.c_str()),
          icon_name(wd.icon),
          data(wd.data) {}

    Coord mid() const { return y + h / 2; }  // the middle row
    // One line of text centred in the widget's height, left starting at x + inset.
    At line_at(Coord inset) const { return {x + inset, centred_text_top(y, h)}; }
    At window_title_at() const { return {x + 4, y + 3}; }
    At mark_text_at() const { return {x + kMarkTextLeft, y + 1}; }  // checkbox, radio
    At tooltip_text_at() const { return {x + kTooltipInset, y + 2}; }
    // The columns value fills of w, for slider and progress.
    Coord filled() const { return truncate(value * static_cast<double>(w)); }

    // toggle: the knob's radius and its centre column at the left (off) or
    // right (on) end.
    Coord knob_radius() const { return (h - 4) / 2; }
    Coord knob_x(bool on) const { return (on ? x + w - h : x) + 2 + knob_radius(); }

    // icon: the drawn size, inset by one pixel when larger than 8.
    Coord icon_size() const { return w > 8 ? w - 2 : w; }
    Coord icon_offset() const { return (w - icon_size()) / 2; }

    // spinner: the ring's centre and radius, and the dot's radius.
    Coord dial_x() const { return x + w / 2; }
    Coord dial_r() const { return w / 2 - 2; }
    Coord dot_r() const { return dial_r() / 3 + 1; }

    // stepper: the centre columns of the minus and the plus sign.
    Coord minus_x() const { return x + h / 2; }
    Coord plus_x() const { return x + w - h / 2; }

    // avatar: the disc's radius and centre.
    Coord avatar_r() const { return w / 2; }

    // titlebar: the centre column of dot i (0 to 2), 8 pixels apart.
    Coord title_dot_x(Coord i) const { return x + w - 20 + 8 * i; }

    // list item: the icon's top row, the text's inset and the arrow's rows.
    Coord list_icon_y() const { return y + (h - kListIcon) / 2; }
    Coord list_text_inset() const { return icon_name.empty() ? 4 : 22; }
    Coord arrow_top() const { return y + (h - 6) / 2; }
    Coord arrow_tip() const { return y + (h + 4) / 2; }

    // bars: the column step of n bars, at least 2.
    Coord bar_step(Coord n) const { return w / n > 2 ? w / n : 2; }

    // A box that holds every pixel the recipe of kind may set, for any
    // hover, active, value, selected item and bar heights: a knob or dot at
    // every place it can take, every tab or menu item as if selected. It
    // follows the geometry, the texts, the number a badge or stepper shows
    // and the count of a chart's values.
    void bounds(velto_widget_kind kind, Extent &e) const;
};

// One paint of one widget: the shape and the pen and theme it paints with.
struct Recipe : Shape {
    Pen &p;
    const velto_theme &t;  // read at each step, never copied

    Recipe(const velto_widget &wd, Pen &pen) : Shape(wd), p(pen), t(*wd.theme) {}

    void text(const char *s, At at, velto_color c) const { p.text(s, at.x, at.y, c); }

    // ---- containers, text and basic controls ----

    // window: a surface body with a border and a 12-pixel accent title bar
    // carrying the title; the bar is 12 high whatever h is.
    void window() const {
        p.fill_rect(x, y, w, h, t.surface);
        p.rect(x, y, w, h, t.border);
        p.fill_rect(x, y, w, kWindowBar, t.accent);
        text(label, window_title_at(), t.background);
    }

    // panel: a bordered surface.
    void panel() const {
        p.fill_rect(x, y, w, h, t.surface);
        p.rect(x, y, w, h, t.border);
    }

    // label: plain text; w and h are not used.
    void label_text() const { p.text(label, x, y, t.text); }

    // button: a box whose fill follows hover, the label centred both ways.
    void button() const {
        p.fill_rect(x, y, w, h, hover ? t.button_hover : t.button);
        p.rect(x, y, w, h, t.border);
        p.text(label, centred_left(x, w, tw(label)), centred_text_top(y, h), t.button_text);
    }

    // toggle: a plain rectangular track and a round knob at the left (off)
    // or right (on) end.
    void toggle() const {
        p.fill_rect(x, y, w, h, active ? t.accent : t.border);
        p.rect(x, y, w, h, t.border);
        p.fill_circle(knob_x(active), mid(), knob_radius(), t.background);
    }

    // checkbox: a 9 by 9 box, a tick when checked, the label to the right.
    void checkbox() const {
        p.rect(x, y, kMarkSize, kMarkSize, t.border);
        if (active) {
            p.line(x + 1, y + 5, x + 4, y + 8, t.accent);
            p.line(x + 4, y + 8, x + 8, y + 1, t.accent);
        }
        text(label, mark_text_at(), t.text);
    }

    // slider: a 3-pixel track, its filled part and a knob at the value.
    void slider() const {
        const Coord cy = mid();
        p.fill_rect(x, cy - 1, w, kTrack, t.border);
        const Coord f = filled();
        if (f >= 1) p.fill_rect(x, cy - 1, f, kTrack, t.accent);
        p.fill_circle(x + std::min(w, f), cy, h / 2, hover ? t.button_hover : t.accent);
    }

    // progress: an outline filled from the left; at value 1 the fill ends
    // on the outline's right column and paints over it.
    void progress() const {
        p.rect(x, y, w, h, t.border);
        const Coord f = filled();
        if (f < 1) return;
        p.fill_rect(x + 1, y + 1, f - 1, h - 2, t.accent);
    }

    // textbox: a field whose border turns accent while hovered.
    void textbox() const {
        p.fill_rect(x, y, w, h, t.surface);
        p.rect(x, y, w, h, hover ? t.accent : t.border);
        text(label, line_at(3), t.text);
    }

    // icon: the built-in icon named by label, inset by one pixel when
    // larger than 8; only w is used.
    void icon() const {
        const Coord s = icon_size(), o = icon_offset();
        p.icon(label, x + o, y + o, s, t.accent);
    }

    // image: the bitmap named by label at its own size.
    void image() const { p.bitmap(label, x, y); }

    // separator: one line of w + 1 pixels, columns x to x + w.
    void separator() const { p.line(x, y, x + w, y, t.border); }

    // card: a bordered surface with a 3-pixel accent strip at the left.
    void card() const {
        p.fill_rect(x, y, w, h, t.surface);
        p.rect(x, y, w, h, t.border);
        p.fill_rect(x, y, kCardStrip, h, t.accent);
    }

    // ---- selection and indicators ----

    // radio: a ring and an inner dot, always painted (in surface when not
    // selected, covering an earlier mark), the label to the right.
    void radio() const {
        const Coord c = kMarkSize / 2;
        p.circle(x + c, y + c, c, t.border);
        p.fill_circle(x + c, y + c, 2, active ? t.accent : t.surface);
        text(label, mark_text_at(), t.text);
    }

    // dropdown: a field with the whole label and a downward triangle at
    // its right end; the border turns accent while open.
    void dropdown() const {
        p.fill_rect(x, y, w, h, t.surface);
        p.rect(x, y, w, h, active ? t.accent : t.border);
        text(label, line_at(3), t.text);
        const Coord cy = mid();
        p.fill_triangle(x + w - 10, cy - 3, x + w - 4, cy - 3, x + w - 7, cy + 2, t.text);
    }

    // spinner: a ring and a dot at the angle value * 2 pi, clockwise on
    // the screen from 3 o'clock; w sets the size, h places the centre.
    void spinner() const {
        const Coord cx = dial_x(), cy = mid(), r = dial_r();
        p.circle(cx, cy, r, t.border);
        const double a = value * kTwoPi;
        const Coord dx = truncate(std::cos(a) * static_cast<double>(r));
        const Coord dy = truncate(std::sin(a) * static_cast<double>(r));
        p.fill_circle(cx + dx, cy + dy, dot_r(), t.accent);
    }

    // rating: five stars 10 pixels apart, 5 wide and 7 high, the first n
    // in accent; n is value * 5 rounded, halves away from zero.
    void rating() const {
        const Coord n = truncate(std::round(value * kStars));
        for (Coord i = 0; i < kStars; ++i) {
            const velto_color c = i < n ? t.accent : t.border;
            const Coord sx = x + kStarPitch * i;
            p.fill_triangle(sx + 2, y, sx + 4, y + 3, sx, y + 3, c);  // point
            p.fill_rect(sx, y + 3, kStarWidth, 2, c);                 // arms
            p.fill_rect(sx + 1, y + 5, 3, 2, c);                      // foot, down to row y + kStarHeight - 1
        }
    }

    // stepper: square minus and plus boxes as wide as the widget is
    // high, and amount centred between them.
    void stepper() const {
        p.rect(x, y, h, h, t.border);
        p.rect(x + w - h, y, h, h, t.border);
        const Coord cy = mid();
        p.fill_rect(minus_x() - 3, cy - 1, 7, 2, t.text);  // minus
        const Coord rx = plus_x();
        p.fill_rect(rx - 3, cy - 1, 7, 2, t.text);  // plus
        p.fill_rect(rx - 1, cy - 3, 2, 7, t.text);
        const NumberText s(amount);
        p.text(s.s, centred_left(x + h, w - 2 * h, tw(s.s)), centred_text_top(y, h), t.text);
    }

    // tabs: equal cells, one per "|"-separated item; the cell at amount
    // is filled, has a 2-pixel accent bar on top and an accent title. Other
    // cells are only outlined; columns past n * cw stay unpainted.
    void tabs() const {
        std::vector<std::string> pieces;
        if (!split(label, pieces)) return;
        const Coord n = static_cast<Coord>(pieces.size()), cw = w / n;
        for (Coord i = 0; i < n; ++i) {
            const Coord cx = x + i * cw;
            const bool selected = i == amount;
            if (selected) {
                p.fill_rect(cx, y, cw, h, t.surface);
                p.fill_rect(cx, y, cw, 2, t.accent);
            }
            p.rect(cx, y, cw, h, t.border);
            const std::string &title = pieces[static_cast<std::size_t>(i)];
            p.text(title.c_str(), centred_left(cx, cw, tw(title)), centred_text_top(y, h),
                   selected ? t.accent : t.text);
        }
    }

    // avatar: an accent disc with a border ring and the initials placed
    // for one glyph centred on it; w sets the size.
    void avatar() const {
        const Coord r = avatar_r(), cx = x + r, cy = y + r;
        p.fill_circle(cx, cy, r, t.accent);
        p.circle(cx, cy, r, t.border);
        p.text(label, cx - 2, cy - 3, t.background);
    }

    // badge: an accent pill as long as the number amount, which it holds
    // in the background colour; the stored w is not used.
    void badge() const {
        const NumberText s(amount);
        const Coord n = tw(s.s);
        p.fill_circle(x + 5, mid(), kBadgeEnd, t.accent);      // left end
        p.fill_rect(x + 4, y + 1, n, h - 2, t.accent);         // body
        p.fill_circle(x + n + 3, mid(), kBadgeEnd, t.accent);  // right end
        text(s.s, line_at(4), t.background);
    }

    // ---- chrome, lists and charts ----

    // titlebar: a bordered surface strip, the title at the left and three
    // dots 8 pixels apart at the right end, in colours of their own.
    void titlebar() const {
        p.fill_rect(x, y, w, h, t.surface);
        p.rect(x, y, w, h, t.border);
        text(label, line_at(3), t.text);
        const Coord cy = mid();
        p.fill_circle(title_dot_x(0), cy, kTitleDot, kTitleDots[0]);
        p.fill_circle(title_dot_x(1), cy, kTitleDot, kTitleDots[1]);
        p.fill_circle(title_dot_x(2), cy, kTitleDot, kTitleDots[2]);
    }

    // list item: a row with an optional 16-pixel icon, the text, and a
    // small downward triangle near the right end; selection changes its
    // fill and border.
    void list_item() const {
        p.fill_rect(x, y, w, h, active ? t.button_hover : t.background);
        p.rect(x, y, w, h, active ? t.accent : t.border);
        if (!icon_name.empty()) p.icon(icon_name.c_str(), x + 3, list_icon_y(), kListIcon, t.accent);
        text(label, line_at(list_text_inset()), t.text);
        p.fill_triangle(x + w - 10, arrow_top(), x + w - 6, arrow_top(), x + w - 8, arrow_tip(), t.border);
    }

    // menu: a bar of equal items from the "|"-separated label, with no
    // background of its own; the item at amount gets a button_hover fill and
    // a 2-pixel accent underline. Titles are always in text.
    void menu() const {
        std::vector<std::string> pieces;
        if (!split(label, pieces)) return;
        const Coord n = static_cast<Coord>(pieces.size()), iw = w / n;
        for (Coord i = 0; i < n; ++i) {
            const Coord ix = x + i * iw;
            if (i == amount) {
                p.fill_rect(ix, y, iw, h, t.button_hover);
                p.fill_rect(ix, y + h - 2, iw, 2, t.accent);
            }
            const std::string &title = pieces[static_cast<std::size_t>(i)];
            p.text(title.c_str(), centred_left(ix, iw, tw(title)), centred_text_top(y, h), t.text);
        }
    }

    // bars: one accent bar per data value, standing on row y + h - 3 and
    // s - 1 wide, under an outline drawn last. No data: nothing at all. With
    // more values than w / 2 the bars run past the widget's right edge.
    void bars() const {
        if (data.empty()) return;
        const Coord n = static_cast<Coord>(data.size()), s = bar_step(n);
        for (Coord i = 0; i < n; ++i) {
            const double v = unit(data[static_cast<std::size_t>(i)]);
            const Coord b = std::max<Coord>(truncate(v * static_cast<double>(h - 2)), 0);
            p.fill_rect(x + i * s, y + h - 2 - b, s - 1, b, t.accent);
        }
        p.rect(x, y, w, h, t.border);
    }

    // search: a field with the built-in "search" icon at its left and
    // the text after it; the border turns accent while active.
    void search() const {
        p.fill_rect(x, y, w, h, t.surface);
        p.rect(x, y, w, h, active ? t.accent : t.border);
        p.icon("search", x + 2, y + 2, h - 4, t.border);
        text(label, line_at(h + 2), t.text);
    }

    // tooltip: a box h - 2 high with a pointer below its middle reaching
    // row y + h, and the text inside.
    void tooltip() const {
        p.fill_rect(x, y, w, h - kPointer, t.surface);
        p.rect(x, y, w, h - kPointer, t.border);
        const Coord cx = x + w / 2;
        p.fill_triangle(cx - 3, y + h - kPointer, cx + 3, y + h - kPointer, cx, y + h, t.surface);
        text(label, tooltip_text_at(), t.text);
    }

    // statusbar: a surface strip with a line of w + 1 pixels along its
    // top and the text at the left.
    void statusbar() const {
        p.fill_rect(x, y, w, h, t.surface);
        p.line(x, y, x + w, y, t.border);
        text(label, line_at(4), t.text);
    }
};

// Each case adds the boxes of its recipe's steps, in the recipe's order;
// steps that stay inside an earlier box (a fill under its outline, a tick
// in its box) are left out.
void Shape::bounds(velto_widget_kind kind, Extent &e) const {
    const auto add_text = [&e](std::string_view s, At at) { e.add_text(s, at.x, at.y); };
    // No default: the compiler reports a kind without a box.
    switch (kind) {
    case VELTO_WIDGET_WINDOW:
        e.add_box(x, y, w, h);
        e.add_box(x, y, w, kWindowBar);
        return add_text(label, window_title_at());
    case VELTO_WIDGET_PANEL: return e.add_box(x, y, w, h);
    case VELTO_WIDGET_LABEL: return e.add_text(label, x, y);
    case VELTO_WIDGET_BUTTON:
        e.add_box(x, y, w, h);
        return e.add_text(label, centred_left(x, w, tw(label)), centred_text_top(y, h));
    case VELTO_WIDGET_TOGGLE:
        e.add_box(x, y, w, h);
        e.add_disc(knob_x(false), mid(), knob_radius());
        return e.add_disc(knob_x(true), mid(), knob_radius());
    case VELTO_WIDGET_CHECKBOX:
    case VELTO_WIDGET_RADIO:  // the ring fills the same 9 x 9 box
        e.add_box(x, y, kMarkSize, kMarkSize);
        return add_text(label, mark_text_at());
    case VELTO_WIDGET_SLIDER: {
        e.add_box(x, mid() - 1, w, kTrack);
        // The knob's centre runs from x (value 0) to x + w (value 1); for a
        // negative w it stays at x + w.
        const Coord r = h / 2;
        if (r >= 0) e.add_span(x + std::min<Coord>(w, 0) - r, mid() - r, x + w + r, mid() + r);
        return;
    }
    case VELTO_WIDGET_PROGRESS: return e.add_box(x, y, w, h);
    case VELTO_WIDGET_TEXTBOX:
        e.add_box(x, y, w, h);
        return add_text(label, line_at(3));
    case VELTO_WIDGET_ICON: return e.add_icon(label, x + icon_offset(), y + icon_offset(), icon_size());
    case VELTO_WIDGET_IMAGE: return e.add_picture(label, x, y);
    case VELTO_WIDGET_SEPARATOR: return e.add_span(x, y, x + w, y);
    case VELTO_WIDGET_CARD:
        e.add_box(x, y, w, h);
        return e.add_box(x, y, kCardStrip, h);
    case VELTO_WIDGET_DROPDOWN:
        e.add_box(x, y, w, h);
        add_text(label, line_at(3));
        return e.add_triangle(x + w - 10, mid() - 3, x + w - 4, mid() - 3, x + w - 7, mid() + 2);
    case VELTO_WIDGET_SPINNER: {
        // The dot's centre lies within r of the ring's on both axes, and
        // reaches r at 0, 1/4, 1/2 and 3/4 of a turn.
        const Coord r = dial_r(), reach = (r < 0 ? -r : r) + dot_r();
        e.add_disc(dial_x(), mid(), r);
        if (dot_r() >= 0) e.add_disc(dial_x(), mid(), reach);
        return;
    }
    case VELTO_WIDGET_RATING: return e.add_box(x, y, kStarPitch * (kStars - 1) + kStarWidth, kStarHeight);
    case VELTO_WIDGET_STEPPER: {
        e.add_box(x, y, h, h);
        e.add_box(x + w - h, y, h, h);
        e.add_box(minus_x() - 3, mid() - 1, 7, 2);
        e.add_box(plus_x() - 3, mid() - 1, 7, 2);
        e.add_box(plus_x() - 1, mid() - 3, 2, 7);
        const NumberText s(amount);
        return e.add_text(s.s, centred_left(x + h, w - 2 * h, tw(s.s)), centred_text_top(y, h));
    }
    case VELTO_WIDGET_TABS:
    case VELTO_WIDGET_MENU: {
        // Every item as if selected: a tab's bar covers its top two rows, a
        // menu item's underline its bottom two, either past a low widget.
        Coord n = 0;
        for_each_piece(label, [&n](Coord, std::string_view) { ++n; });
        const Coord cw = w / n;
        for_each_piece(label, [&](Coord i, std::string_view title) {
            const Coord cx = x + i * cw;
            e.add_box(cx, y, cw, h);
            e.add_box(cx, kind == VELTO_WIDGET_TABS ? y : y + h - 2, cw, 2);
            e.add_text(title, centred_left(cx, cw, tw(title)), centred_text_top(y, h));
        });
        return;
    }
    case VELTO_WIDGET_AVATAR: {
        const Coord r = avatar_r();
        e.add_disc(x + r, y + r, r);
        return e.add_text(label, x + r - 2, y + r - 3);
    }
    case VELTO_WIDGET_BADGE: {
        const NumberText s(amount);
        const Coord n = tw(s.s);
        e.add_disc(x + 5, mid(), kBadgeEnd);
        e.add_box(x + 4, y + 1, n, h - 2);
        e.add_disc(x + n + 3, mid(), kBadgeEnd);
        return add_text(s.s, line_at(4));
    }
    case VELTO_WIDGET_TITLEBAR:
        e.add_box(x, y, w, h);
        add_text(label, line_at(3));
        for (Coord i = 0; i < 3; ++i) e.add_disc(title_dot_x(i), mid(), kTitleDot);
        return;
    case VELTO_WIDGET_LIST_ITEM:
        e.add_box(x, y, w, h);
        if (!icon_name.empty()) e.add_icon(icon_name.c_str(), x + 3, list_icon_y(), kListIcon);
        add_text(label, line_at(list_text_inset()));
        return e.add_triangle(x + w - 10, arrow_top(), x + w - 6, arrow_top(), x + w - 8, arrow_tip());
    case VELTO_WIDGET_BARS: {
        if (data.empty()) return;
        // Bars of any height: columns x to x + n * s - 2, rows y to y + h - 3.
        const Coord n = static_cast<Coord>(data.size());
        e.add_box(x, y, n * bar_step(n) - 1, h - 2);
        return e.add_box(x, y, w, h);
    }
    case VELTO_WIDGET_SEARCH:
        e.add_box(x, y, w, h);
        e.add_icon("search", x + 2, y + 2, h - 4);
        return add_text(label, line_at(h + 2));
    case VELTO_WIDGET_TOOLTIP: {
        const Coord cx = x + w / 2;
        e.add_box(x, y, w, h - kPointer);
        e.add_triangle(cx - 3, y + h - kPointer, cx + 3, y + h - kPointer, cx, y + h);
        return add_text(label, tooltip_text_at());
    }
    case VELTO_WIDGET_STATUSBAR:
        e.add_box(x, y, w, h);
        e.add_span(x, y, x + w, y);
        return add_text(label, line_at(4));
    }
}

}  // namespace

void paint(const velto_widget &wd, Pen &pen) {
    const Recipe r(wd, pen);
    // No default: the compiler reports a kind without a recipe.
    switch (static_cast<velto_widget_kind>(wd.kind)) {
    case VELTO_WIDGET_WINDOW: return r.window();
    case VELTO_WIDGET_PANEL: return r.panel();
    case VELTO_WIDGET_LABEL: return r.label_text();
    case VELTO_WIDGET_BUTTON: return r.button();
    case VELTO_WIDGET_TOGGLE: return r.toggle();
    case VELTO_WIDGET_CHECKBOX: return r.checkbox();
    case VELTO_WIDGET_SLIDER: return r.slider();
    case VELTO_WIDGET_PROGRESS: return r.progress();
    case VELTO_WIDGET_TEXTBOX: return r.textbox();
    case VELTO_WIDGET_ICON: return r.icon();
    case VELTO_WIDGET_IMAGE: return r.image();
    case VELTO_WIDGET_SEPARATOR: return r.separator();
    case VELTO_WIDGET_CARD: return r.card();
    case VELTO_WIDGET_RADIO: return r.radio();
    case VELTO_WIDGET_DROPDOWN: return r.dropdown();
    case VELTO_WIDGET_SPINNER: return r.spinner();
    case VELTO_WIDGET_RATING: return r.rating();
    case VELTO_WIDGET_STEPPER: return r.stepper();
    case VELTO_WIDGET_TABS: return r.tabs();
    case VELTO_WIDGET_AVATAR: return r.avatar();
    case VELTO_WIDGET_BADGE: return r.badge();
    case VELTO_WIDGET_TITLEBAR: return r.titlebar();
    case VELTO_WIDGET_LIST_ITEM: return r.list_item();
    case VELTO_WIDGET_MENU: return r.menu();
    case VELTO_WIDGET_BARS: return r.bars();
    case VELTO_WIDGET_SEARCH: return r.search();
    case VELTO_WIDGET_TOOLTIP: return r.tooltip();
    case VELTO_WIDGET_STATUSBAR: return r.statusbar();
    }
}

void bounds(const velto_widget &wd, Extent &e) { Shape(wd).bounds(static_cast<velto_widget_kind>(wd.kind), e); }

}  // namespace widgets
}  // namespace velto
