// The painting recipes of the 28 widget kinds, in kind order, dispatched by
// kind. Each recipe is its kind's fixed list of drawing steps, one statement
// per step. Geometry is exact 64-bit integer arithmetic on the record's
// fields ("/" truncates toward zero); a double becomes an int by truncation
// unless a step rounds; colours are read from the theme as the steps run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "raster/font.h"
#include "raster/pen.h"
#include "widgets/widget.h"

namespace velto {
namespace widgets {
namespace {

// The width of a text in the 5x7 font.
Coord tw(std::string_view text) { return text_width(text.size()); }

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

// One paint of one widget: the record's fields as the recipes name them.
struct Recipe {
    Pen &p;
    const velto_theme &t;  // read at each step, never copied
    const Coord x, y, w, h;
    const bool hover, active;
    const int amount;
    const double value;
    const char *const label;
    const std::string &icon_name;
    const std::vector<double> &data;

    Recipe(const velto_widget &wd, Pen &pen)
        : p(pen),
          t(*wd.theme),
          x(wd.x),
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

    // ---- containers, text and basic controls ----

    // window: a surface body with a border and a 12-pixel accent title bar
    // carrying the title; the bar is 12 high whatever h is.
    void window() const {
        p.fill_rect(x, y, w, h, t.surface);
        p.rect(x, y, w, h, t.border);
        p.fill_rect(x, y, w, 12, t.accent);
        p.text(label, x + 4, y + 3, t.background);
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
        p.text(label, x + (w - tw(label)) / 2, centred_text_top(y, h), t.button_text);
    }

    // toggle: a plain rectangular track and a round knob at the left (off)
    // or right (on) end.
    void toggle() const {
        p.fill_rect(x, y, w, h, active ? t.accent : t.border);
        p.rect(x, y, w, h, t.border);
        const Coord r = (h - 4) / 2, left = active ? x + w - h : x;
        p.fill_circle(left + 2 + r, y + h / 2, r, t.background);
    }

    // checkbox: a 9 by 9 box, a tick when checked, the label to the right.
    void checkbox() const {
        p.rect(x, y, 9, 9, t.border);
        if (active) {
            p.line(x + 1, y + 5, x + 4, y + 8, t.accent);
            p.line(x + 4, y + 8, x + 8, y + 1, t.accent);
        }
        p.text(label, x + 13, y + 1, t.text);
    }

    // slider: a 3-pixel track, its filled part and a knob at the value.
    void slider() const {
        const Coord cy = y + h / 2;
        p.fill_rect(x, cy - 1, w, 3, t.border);
        const Coord f = truncate(value * static_cast<double>(w));
        if (f >= 1) p.fill_rect(x, cy - 1, f, 3, t.accent);
        p.fill_circle(x + std::min(w, f), cy, h / 2, hover ? t.button_hover : t.accent);
    }

    // progress: an outline filled from the left; at value 1 the fill ends
    // on the outline's right column and paints over it.
    void progress() const {
        p.rect(x, y, w, h, t.border);
        const Coord f = truncate(value * static_cast<double>(w));
        if (f < 1) return;
        p.fill_rect(x + 1, y + 1, f - 1, h - 2, t.accent);
    }

    // textbox: a field whose border turns accent while hovered.
    void textbox() const {
        p.fill_rect(x, y, w, h, t.surface);
        p.rect(x, y, w, h, hover ? t.accent : t.border);
        p.text(label, x + 3, centred_text_top(y, h), t.text);
    }

    // icon: the built-in icon named by label, inset by one pixel when
    // larger than 8; only w is used.
    void icon() const {
        const Coord s = w > 8 ? w - 2 : w, o = (w - s) / 2;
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
        p.fill_rect(x, y, 3, h, t.accent);
    }

    // ---- selection and indicators ----

    // radio: a ring and an inner dot, always painted (in surface when not
    // selected, covering an earlier mark), the label to the right.
    void radio() const {
        p.circle(x + 4, y + 4, 4, t.border);
        p.fill_circle(x + 4, y + 4, 2, active ? t.accent : t.surface);
        p.text(label, x + 13, y + 1, t.text);
    }

    // dropdown: a field with the whole label and a downward triangle at
    // its right end; the border turns accent while open.
    void dropdown() const {
        p.fill_rect(x, y, w, h, t.surface);
        p.rect(x, y, w, h, active ? t.accent : t.border);
        p.text(label, x + 3, centred_text_top(y, h), t.text);
        const Coord cy = y + h / 2;
        p.fill_triangle(x + w - 10, cy - 3, x + w - 4, cy - 3, x + w - 7, cy + 2, t.text);
    }

    // spinner: a ring and a dot at the angle value * 2 pi, clockwise on
    // the screen from 3 o'clock; w sets the size, h places the centre.
    void spinner() const {
        const Coord cx = x + w / 2, cy = y + h / 2, r = w / 2 - 2;
        p.circle(cx, cy, r, t.border);
        const double a = value * kTwoPi;
        const Coord dx = truncate(std::cos(a) * static_cast<double>(r));
        const Coord dy = truncate(std::sin(a) * static_cast<double>(r));
        p.fill_circle(cx + dx, cy + dy, r / 3 + 1, t.accent);
    }

    // rating: five stars 10 pixels apart, 5 wide and 7 high, the first n
    // in accent; n is value * 5 rounded, halves away from zero.
    void rating() const {
        const Coord n = truncate(std::round(value * 5));
        for (Coord i = 0; i < 5; ++i) {
            const velto_color c = i < n ? t.accent : t.border;
            const Coord sx = x + 10 * i;
            p.fill_triangle(sx + 2, y, sx + 4, y + 3, sx, y + 3, c);  // point
            p.fill_rect(sx, y + 3, 5, 2, c);                          // arms
            p.fill_rect(sx + 1, y + 5, 3, 2, c);                      // foot
        }
    }

    // stepper: square minus and plus boxes as wide as the widget is
    // high, and amount centred between them.
    void stepper() const {
        p.rect(x, y, h, h, t.border);
        p.rect(x + w - h, y, h, h, t.border);
        const Coord m = h / 2, cy = y + h / 2;
        p.fill_rect(x + m - 3, cy - 1, 7, 2, t.text);  // minus
        const Coord rx = x + w - m;
        p.fill_rect(rx - 3, cy - 1, 7, 2, t.text);  // plus
        p.fill_rect(rx - 1, cy - 3, 2, 7, t.text);
        const NumberText s(amount);
        p.text(s.s, x + h + (w - (tw(s.s) + 2 * h)) / 2, centred_text_top(y, h), t.text);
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
            p.text(title.c_str(), cx + (cw - tw(title)) / 2, centred_text_top(y, h), selected ? t.accent : t.text);
        }
    }

    // avatar: an accent disc with a border ring and the initials placed
    // for one glyph centred on it; w sets the size.
    void avatar() const {
        const Coord r = w / 2, cx = x + r, cy = y + r;
        p.fill_circle(cx, cy, r, t.accent);
        p.circle(cx, cy, r, t.border);
        p.text(label, cx - 2, cy - 3, t.background);
    }

    // badge: an accent pill as long as the number amount, which it holds
    // in the background colour; the stored w is not used.
    void badge() const {
        const NumberText s(amount);
        const Coord n = tw(s.s);
        p.fill_circle(x + 5, y + h / 2, 5, t.accent);      // left end
        p.fill_rect(x + 4, y + 1, n, h - 2, t.accent);     // body
        p.fill_circle(x + n + 3, y + h / 2, 5, t.accent);  // right end
        p.text(s.s, x + 4, centred_text_top(y, h), t.background);
    }

    // ---- chrome, lists and charts ----

    // titlebar: a bordered surface strip, the title at the left and three
    // dots 8 pixels apart at the right end, in colours of their own.
    void titlebar() const {
        p.fill_rect(x, y, w, h, t.surface);
        p.rect(x, y, w, h, t.border);
        p.text(label, x + 3, centred_text_top(y, h), t.text);
        const Coord cy = y + h / 2;
        p.fill_circle(x + w - 20, cy, 3, kTitleDots[0]);
        p.fill_circle(x + w - 12, cy, 3, kTitleDots[1]);
        p.fill_circle(x + w - 4, cy, 3, kTitleDots[2]);
    }

    // list item: a row with an optional 16-pixel icon, the text, and a
    // small downward triangle near the right end; selection changes its
    // fill and border.
    void list_item() const {
        p.fill_rect(x, y, w, h, active ? t.button_hover : t.background);
        p.rect(x, y, w, h, active ? t.accent : t.border);
        Coord offset = 4;
        if (!icon_name.empty()) {
            p.icon(icon_name.c_str(), x + 3, y + (h - 16) / 2, 16, t.accent);
            offset = 22;
        }
        p.text(label, x + offset, centred_text_top(y, h), t.text);
        p.fill_triangle(x + w - 10, y + (h - 6) / 2, x + w - 6, y + (h - 6) / 2, x + w - 8, y + (h + 4) / 2, t.border);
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
            p.text(title.c_str(), ix + (iw - tw(title)) / 2, centred_text_top(y, h), t.text);
        }
    }

    // bars: one accent bar per data value, standing on row y + h - 3 and
    // s - 1 wide, under an outline drawn last. No data: nothing at all. With
    // more values than w / 2 the bars run past the widget's right edge.
    void bars() const {
        if (data.empty()) return;
        const Coord n = static_cast<Coord>(data.size()), s = w / n > 2 ? w / n : 2;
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
        p.text(label, x + h + 2, centred_text_top(y, h), t.text);
    }

    // tooltip: a box h - 2 high with a pointer below its middle reaching
    // row y + h, and the text inside.
    void tooltip() const {
        p.fill_rect(x, y, w, h - 2, t.surface);
        p.rect(x, y, w, h - 2, t.border);
        const Coord cx = x + w / 2;
        p.fill_triangle(cx - 3, y + h - 2, cx + 3, y + h - 2, cx, y + h, t.surface);
        p.text(label, x + 4, y + 2, t.text);
    }

    // statusbar: a surface strip with a line of w + 1 pixels along its
    // top and the text at the left.
    void statusbar() const {
        p.fill_rect(x, y, w, h, t.surface);
        p.line(x, y, x + w, y, t.border);
        p.text(label, x + 4, centred_text_top(y, h), t.text);
    }
};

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

}  // namespace widgets
}  // namespace velto
