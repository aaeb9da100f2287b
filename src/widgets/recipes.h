// The painting recipes of the 28 widget kinds and the geometry they share.
// Each recipe is its kind's fixed list of drawing steps, one statement per
// step. Geometry is exact 64-bit integer arithmetic on the record's fields
// ("/" truncates toward zero); a double becomes an int by truncation unless a
// step rounds; colours are read from the theme as the steps run.
//
// The box a widget paints in is the same recipe run on the extent pen with
// every state at once (all_states): both places of a toggle's knob, a
// slider's knob at both ends, a spinner's dot anywhere on its ring, every
// tab or menu item selected and every bar full. Painting and box cannot
// disagree, since there is only the recipe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "raster/font.h"
#include "raster/pen.h"
#include "text/font.h"
#include "widgets/widget.h"

namespace velto {
namespace widgets {

// The width of a text in the 5x7 font.
inline Coord tw(std::string_view text) { return text_width(text.size()); }

// The left column that centres inner columns in width columns from left,
// rounding toward zero.
inline Coord centred_left(Coord left, Coord width, Coord inner) { return left + (width - inner) / 2; }

// The fixed sizes of the recipes.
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

// A loaded font the widget's texts are drawn in; null for the built-in 5x7
// text, which keeps its own steps and numbers.
inline const velto_font *loaded_font(const velto_widget &wd) {
    return wd.font != nullptr && !wd.font->builtin ? wd.font : nullptr;
}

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
    const velto_font *const font;  // see loaded_font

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
          data(wd.data),
          font(loaded_font(wd)) {}

    Coord mid() const { return y + h / 2; }  // the middle row
    // The width of a text: 6n - 1 in the 5x7 font, the sum of advances of
    // its widest line in a loaded font.
    Coord width_of(const char *s) const { return font != nullptr ? velto_font_text_width(font, s, 1) : tw(s); }
    // The top row of one line of text centred in height rows from top: the
    // 5x7 glyph's 7 rows, or a loaded font's line height.
    Coord line_top(Coord top, Coord height) const {
        if (font == nullptr) return centred_text_top(top, height);
        return top + (height - (Coord{font->ascent} + font->descent)) / 2;
    }
    // One line of text centred in the widget's height, left starting at x + inset.
    At line_at(Coord inset) const { return {x + inset, line_top(y, h)}; }
    // A text centred both ways in the cell of width cw from column cx, the widget's rows.
    At centred_at(Coord cx, Coord cw, const char *s) const {
        return {centred_left(cx, cw, width_of(s)), line_top(y, h)};
    }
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
};


// One paint of one widget: the shape and the pen and theme it paints with.
class Recipe : public Shape {
public:
    // all_states: every state at once, for the widget's box (see above).
    Recipe(const velto_widget &wd, Pen &pen, bool every_state = false)
        : Shape(wd), p(pen), t(*wd.theme), all_states(every_state) {}

    // False after a step that ran out of memory and painted nothing.
    bool complete() const { return complete_; }

    // The recipes, in kind order.
    void window() const;
    void panel() const;
    void label_text() const;
    void button() const;
    void toggle() const;
    void checkbox() const;
    void slider() const;
    void progress() const;
    void textbox() const;
    void icon() const;
    void image() const;
    void separator() const;
    void card() const;
    void radio() const;
    void dropdown() const;
    void spinner() const;
    void rating() const;
    void stepper() const;
    void tabs() const;
    void avatar() const;
    void badge() const;
    void titlebar() const;
    void list_item() const;
    void menu() const;
    void bars() const;
    void search() const;
    void tooltip() const;
    void statusbar() const;

private:
    Pen &p;
    const velto_theme &t;  // read at each step, never copied
    const bool all_states;
    mutable bool complete_ = true;

    void text(const char *s, At at, velto_color c) const {
        if (font != nullptr)
            p.font_text(font, s, at.x, at.y, c);
        else
            p.text(s, at.x, at.y, c);
    }
    // A field's text: in a loaded font cut to the field inside its border,
    // so that a long text stays in the field; 5x7 text as it always was.
    void field_text(const char *s, At at, velto_color c) const {
        if (font != nullptr)
            p.font_text_in(font, s, at.x, at.y, x + 1, y + 1, w - 2, h - 2, c);
        else
            p.text(s, at.x, at.y, c);
    }
    // The equal cells of tabs and menus, one per "|"-separated piece of
    // the label (defined beside the two recipes).
    template <typename Step>
    void for_each_cell(Step step) const;
    // Whether item i of tabs or a menu is drawn selected.
    bool selected(Coord i) const { return all_states || i == amount; }
};

}  // namespace widgets
}  // namespace velto
