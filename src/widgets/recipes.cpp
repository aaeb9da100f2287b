// The recipes of the 28 widget kinds, in kind order (see recipes.h).
#include "widgets/recipes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velto {
namespace widgets {
namespace {

// Clamped to [0, 1]; not-a-number counts as 0.
double unit(double v) {
    if (std::isnan(v)) return 0;
    return v > 1 ? 1 : v < 0 ? 0 : v;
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

}  // namespace

// Calls step(i, left, width, title) for each of the equal cells that the
// "|"-separated pieces of the label make across w: k delimiters give k + 1
// pieces, empty ones included. Nothing, and not complete, when memory runs
// out for the pieces.
template <typename Step>
void Recipe::for_each_cell(Step step) const {
    std::vector<std::string> pieces;
    try {
        pieces.assign(1, std::string());
        for (const char *c = label; *c != 0; ++c) {
            if (*c == '|')
                pieces.emplace_back();
            else
                pieces.back() += *c;
        }
    } catch (...) {
        complete_ = false;
        return;
    }
    const Coord n = static_cast<Coord>(pieces.size()), cw = w / n;
    for (Coord i = 0; i < n; ++i) step(i, x + i * cw, cw, pieces[static_cast<std::size_t>(i)]);
}

// window: a surface body with a border and a 12-pixel accent title bar
// carrying the title; the bar is 12 high whatever h is.
void Recipe::window() const {
    p.fill_rect(x, y, w, h, t.surface);
    p.rect(x, y, w, h, t.border);
    p.fill_rect(x, y, w, kWindowBar, t.accent);
    text(label, window_title_at(), t.background);
}

// panel: a bordered surface.
void Recipe::panel() const {
    p.fill_rect(x, y, w, h, t.surface);
    p.rect(x, y, w, h, t.border);
}

// label: plain text; w and h are not used.
void Recipe::label_text() const { text(label, {x, y}, t.text); }

// button: a box whose fill follows hover, the label centred both ways.
void Recipe::button() const {
    p.fill_rect(x, y, w, h, hover ? t.button_hover : t.button);
    p.rect(x, y, w, h, t.border);
    text(label, centred_at(x, w, label), t.button_text);
}

// toggle: a plain rectangular track and a round knob at the left (off)
// or right (on) end.
void Recipe::toggle() const {
    p.fill_rect(x, y, w, h, active ? t.accent : t.border);
    p.rect(x, y, w, h, t.border);
    p.fill_circle(knob_x(active), mid(), knob_radius(), t.background);
    if (all_states) p.fill_circle(knob_x(!active), mid(), knob_radius(), t.background);
}

// checkbox: a 9 by 9 box, a tick when checked, the label to the right.
void Recipe::checkbox() const {
    p.rect(x, y, kMarkSize, kMarkSize, t.border);
    if (active) {
        p.line(x + 1, y + 5, x + 4, y + 8, t.accent);
        p.line(x + 4, y + 8, x + 8, y + 1, t.accent);
    }
    text(label, mark_text_at(), t.text);
}

// slider: a 3-pixel track, its filled part and a knob at the value.
void Recipe::slider() const {
    const Coord cy = mid();
    p.fill_rect(x, cy - 1, w, kTrack, t.border);
    const Coord f = filled();
    if (f >= 1) p.fill_rect(x, cy - 1, f, kTrack, t.accent);
    p.fill_circle(x + std::min(w, f), cy, h / 2, hover ? t.button_hover : t.accent);
    if (all_states) {  // the knob at value 0 and at value 1
        p.fill_circle(x + std::min<Coord>(w, 0), cy, h / 2, t.accent);
        p.fill_circle(x + w, cy, h / 2, t.accent);
    }
}

// progress: an outline filled from the left; at value 1 the fill ends
// on the outline's right column and paints over it.
void Recipe::progress() const {
    p.rect(x, y, w, h, t.border);
    const Coord f = filled();
    if (f < 1) return;
    p.fill_rect(x + 1, y + 1, f - 1, h - 2, t.accent);
}

// textbox: a field whose border turns accent while hovered.
void Recipe::textbox() const {
    p.fill_rect(x, y, w, h, t.surface);
    p.rect(x, y, w, h, hover ? t.accent : t.border);
    field_text(label, line_at(3), t.text);
}

// icon: the built-in icon named by label, inset by one pixel when
// larger than 8; only w is used.
void Recipe::icon() const {
    const Coord s = icon_size(), o = icon_offset();
    p.icon(label, x + o, y + o, s, t.accent);
}

// image: the bitmap named by label at its own size.
void Recipe::image() const { p.bitmap(label, x, y); }

// separator: one line of w + 1 pixels, columns x to x + w.
void Recipe::separator() const { p.line(x, y, x + w, y, t.border); }

// card: a bordered surface with a 3-pixel accent strip at the left.
void Recipe::card() const {
    p.fill_rect(x, y, w, h, t.surface);
    p.rect(x, y, w, h, t.border);
    p.fill_rect(x, y, kCardStrip, h, t.accent);
}

// radio: a ring and an inner dot, always painted (in surface when not
// selected, covering an earlier mark), the label to the right.
void Recipe::radio() const {
    const Coord c = kMarkSize / 2;
    p.circle(x + c, y + c, c, t.border);
    p.fill_circle(x + c, y + c, 2, active ? t.accent : t.surface);
    text(label, mark_text_at(), t.text);
}

// dropdown: a field with the whole label and a downward triangle at
// its right end; the border turns accent while open.
void Recipe::dropdown() const {
    p.fill_rect(x, y, w, h, t.surface);
    p.rect(x, y, w, h, active ? t.accent : t.border);
    field_text(label, line_at(3), t.text);
    const Coord cy = mid();
    p.fill_triangle(x + w - 10, cy - 3, x + w - 4, cy - 3, x + w - 7, cy + 2, t.text);
}

// spinner: a ring and a dot at the angle value * 2 pi, clockwise on
// the screen from 3 o'clock; w sets the size, h places the centre.
void Recipe::spinner() const {
    const Coord cx = dial_x(), cy = mid(), r = dial_r();
    p.circle(cx, cy, r, t.border);
    if (all_states) {
        // The dot's centre lies within r of the ring's on both axes, and
        // reaches r at 0, 1/4, 1/2 and 3/4 of a turn.
        if (dot_r() >= 0) p.fill_circle(cx, cy, (r < 0 ? -r : r) + dot_r(), t.accent);
        return;
    }
    const double a = value * kTwoPi;
    const Coord dx = truncate(std::cos(a) * static_cast<double>(r));
    const Coord dy = truncate(std::sin(a) * static_cast<double>(r));
    p.fill_circle(cx + dx, cy + dy, dot_r(), t.accent);
}

// rating: five stars 10 pixels apart, 5 wide and 7 high, the first n
// in accent; n is value * 5 rounded, halves away from zero.
void Recipe::rating() const {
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
void Recipe::stepper() const {
    p.rect(x, y, h, h, t.border);
    p.rect(x + w - h, y, h, h, t.border);
    const Coord cy = mid();
    p.fill_rect(minus_x() - 3, cy - 1, 7, 2, t.text);  // minus
    const Coord rx = plus_x();
    p.fill_rect(rx - 3, cy - 1, 7, 2, t.text);  // plus
    p.fill_rect(rx - 1, cy - 3, 2, 7, t.text);
    const NumberText s(amount);
    text(s.s, centred_at(x + h, w - 2 * h, s.s), t.text);
}

// tabs: equal cells, one per "|"-separated item; the cell at amount
// is filled, has a 2-pixel accent bar on top and an accent title. Other
// cells are only outlined; columns past n * cw stay unpainted.
void Recipe::tabs() const {
    for_each_cell([this](Coord i, Coord cx, Coord cw, const std::string &title) {
        const bool chosen = selected(i);
        if (chosen) {
            p.fill_rect(cx, y, cw, h, t.surface);
            p.fill_rect(cx, y, cw, 2, t.accent);
        }
        p.rect(cx, y, cw, h, t.border);
        text(title.c_str(), centred_at(cx, cw, title.c_str()), chosen ? t.accent : t.text);
    });
}

// avatar: an accent disc with a border ring and the initials placed
// for one glyph centred on it; w sets the size.
void Recipe::avatar() const {
    const Coord r = avatar_r(), cx = x + r, cy = y + r;
    p.fill_circle(cx, cy, r, t.accent);
    p.circle(cx, cy, r, t.border);
    text(label, {cx - 2, cy - 3}, t.background);
}

// badge: an accent pill as long as the number amount, which it holds
// in the background colour; the stored w is not used.
void Recipe::badge() const {
    const NumberText s(amount);
    const Coord n = width_of(s.s);
    p.fill_circle(x + 5, mid(), kBadgeEnd, t.accent);      // left end
    p.fill_rect(x + 4, y + 1, n, h - 2, t.accent);         // body
    p.fill_circle(x + n + 3, mid(), kBadgeEnd, t.accent);  // right end
    text(s.s, line_at(4), t.background);
}

// titlebar: a bordered surface strip, the title at the left and three
// dots 8 pixels apart at the right end, in colours of their own.
void Recipe::titlebar() const {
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
void Recipe::list_item() const {
    p.fill_rect(x, y, w, h, active ? t.button_hover : t.background);
    p.rect(x, y, w, h, active ? t.accent : t.border);
    if (!icon_name.empty()) p.icon(icon_name.c_str(), x + 3, list_icon_y(), kListIcon, t.accent);
    text(label, line_at(list_text_inset()), t.text);
    p.fill_triangle(x + w - 10, arrow_top(), x + w - 6, arrow_top(), x + w - 8, arrow_tip(), t.border);
}

// menu: a bar of equal items from the "|"-separated label, with no
// background of its own; the item at amount gets a button_hover fill and
// a 2-pixel accent underline. Titles are always in text.
void Recipe::menu() const {
    for_each_cell([this](Coord i, Coord ix, Coord iw, const std::string &title) {
        if (selected(i)) {
            p.fill_rect(ix, y, iw, h, t.button_hover);
            p.fill_rect(ix, y + h - 2, iw, 2, t.accent);
        }
        text(title.c_str(), centred_at(ix, iw, title.c_str()), t.text);
    });
}

// bars: one accent bar per data value, standing on row y + h - 3 and
// s - 1 wide, under an outline drawn last. No data: nothing at all. With
// more values than w / 2 the bars run past the widget's right edge.
void Recipe::bars() const {
    if (data.empty()) return;
    const Coord n = static_cast<Coord>(data.size()), s = bar_step(n);
    for (Coord i = 0; i < n; ++i) {
        const double v = all_states ? 1 : unit(data[static_cast<std::size_t>(i)]);
        const Coord b = std::max<Coord>(truncate(v * static_cast<double>(h - 2)), 0);
        p.fill_rect(x + i * s, y + h - 2 - b, s - 1, b, t.accent);
    }
    p.rect(x, y, w, h, t.border);
}

// search: a field with the built-in "search" icon at its left and
// the text after it; the border turns accent while active.
void Recipe::search() const {
    p.fill_rect(x, y, w, h, t.surface);
    p.rect(x, y, w, h, active ? t.accent : t.border);
    p.icon("search", x + 2, y + 2, h - 4, t.border);
    field_text(label, line_at(h + 2), t.text);
}

// tooltip: a box h - 2 high with a pointer below its middle reaching
// row y + h, and the text inside.
void Recipe::tooltip() const {
    p.fill_rect(x, y, w, h - kPointer, t.surface);
    p.rect(x, y, w, h - kPointer, t.border);
    const Coord cx = x + w / 2;
    p.fill_triangle(cx - 3, y + h - kPointer, cx + 3, y + h - kPointer, cx, y + h, t.surface);
    text(label, tooltip_text_at(), t.text);
}

// statusbar: a surface strip with a line of w + 1 pixels along its
// top and the text at the left.
void Recipe::statusbar() const {
    p.fill_rect(x, y, w, h, t.surface);
    p.line(x, y, x + w, y, t.border);
    text(label, line_at(4), t.text);
}

}  // namespace widgets
}  // namespace velto
