// What the pointer, the keys and typed text do to a screen's widgets, kind
// by kind (the table in docs/screens.md).

#include <cmath>
#include <cstring>
#include <string>

#include "core/error.h"
#include "screen/screen.h"
#include "text/font.h"
#include "widgets/recipes.h"
#include "widgets/widget.h"

namespace velto {
namespace screen {
namespace {

// How a kind answers input.
enum class Act {
    None,      // hover only
    Button,    // clicks
    Flip,      // toggle, checkbox: a click flips active
    Choose,    // radio, list item: a click selects it and unselects the rest of its run
    Slider,    // follows the pointer from the press; steps with the arrows
    Field,     // textbox, search: focus, caret, typed text
    Open,      // dropdown: a click opens or closes it
    Rating,    // a click sets the stars up to the one under the pointer
    Stepper,   // the minus and plus boxes
    Items,     // tabs, menu: a click selects the item under the pointer
};

Act act_of(velto_widget_kind kind) {
    switch (kind) {
    case VELTO_WIDGET_BUTTON: return Act::Button;
    case VELTO_WIDGET_TOGGLE:
    case VELTO_WIDGET_CHECKBOX: return Act::Flip;
    case VELTO_WIDGET_RADIO:
    case VELTO_WIDGET_LIST_ITEM: return Act::Choose;
    case VELTO_WIDGET_SLIDER: return Act::Slider;
    case VELTO_WIDGET_TEXTBOX:
    case VELTO_WIDGET_SEARCH: return Act::Field;
    case VELTO_WIDGET_DROPDOWN: return Act::Open;
    case VELTO_WIDGET_RATING: return Act::Rating;
    case VELTO_WIDGET_STEPPER: return Act::Stepper;
    case VELTO_WIDGET_TABS:
    case VELTO_WIDGET_MENU: return Act::Items;
    default: return Act::None;
    }
}

velto_widget &widget(velto_screen &s, int i) { return *s.slots[static_cast<std::size_t>(i)].widget; }
Act act(velto_screen &s, int i) { return act_of(widget(s, i).kind); }

// The widget's pointer position in its own canvas's pixels.
int64_t local_x(const velto_screen &s, int i, int64_t x) {
    const Slot &slot = s.slots[static_cast<std::size_t>(i)];
    return x - s.surfaces[static_cast<std::size_t>(slot.surface)].x;
}

// The number of "|"-separated items of tabs or a menu.
int item_count(const velto_widget &w) {
    int n = 1;
    for (char c : w.label) n += c == '|';
    return n;
}

// The state a CHANGE event carries as its value.
double state(const velto_widget &w) {
    switch (act_of(w.kind)) {
    case Act::Slider:
    case Act::Rating: return w.value;
    case Act::Stepper:
    case Act::Items: return w.amount;
    case Act::Field: {
        double n = 0;
        for (const unsigned char *p = reinterpret_cast<const unsigned char *>(w.label.c_str()); *p != 0;) {
            text::decode_utf8(p);
            ++n;
        }
        return n;
    }
    default: return w.active;
    }
}

int changed(velto_screen &s, int i, int index = -1) {
    queue(s, VELTO_EVENT_CHANGE, i, state(widget(s, i)), index);
    return 1;
}

// The slider's value that puts its knob's centre (x + trunc(value * w))
// on column lx, clamped to the track's ends.
double slider_value(const velto_widget &w, int64_t lx) {
    if (w.w <= 0) return 0;
    const int64_t d = lx - w.x;
    if (d <= 0) return 0;
    if (d >= w.w) return 1;
    double v = static_cast<double>(d) / w.w;
    while (static_cast<int64_t>(v * w.w) < d) v = std::nextafter(v, 2.0);
    return v;
}

int set_value(velto_screen &s, int i, double v) {
    velto_widget &w = widget(s, i);
    if (w.value == v) return 0;
    velto_widget_set_value(&w, v);
    return changed(s, i);
}

// index: the item selected, for tabs and menus.
int set_amount(velto_screen &s, int i, int amount, int index = -1) {
    velto_widget &w = widget(s, i);
    if (w.amount == amount) return 0;
    velto_widget_set_amount(&w, amount);
    return changed(s, i, index);
}

// The first and one past the last index of the run of widgets of i's kind
// that holds i.
void run_of(velto_screen &s, int i, int &first, int &end) {
    const velto_widget_kind k = widget(s, i).kind;
    first = i;
    end = i + 1;
    while (first > 0 && widget(s, first - 1).kind == k) --first;
    while (static_cast<std::size_t>(end) < s.slots.size() && widget(s, end).kind == k) ++end;
}

// Selects radio or list item i and unselects the others of its run.
int choose(velto_screen &s, int i) {
    int first = 0, end = 0, n = 0;
    run_of(s, i, first, end);
    for (int j = first; j < end; ++j) {
        velto_widget &w = widget(s, j);
        const int want = j == i;
        if (w.active == want) continue;
        velto_widget_set_active(&w, want);
        if (want) n += changed(s, j);
    }
    return n;
}

// The byte offsets of the codepoint boundaries of text, in order.
std::vector<std::size_t> boundaries(const std::string &text) {
    std::vector<std::size_t> at{0};
    const unsigned char *start = reinterpret_cast<const unsigned char *>(text.c_str());
    for (const unsigned char *p = start; *p != 0;) {
        text::decode_utf8(p);
        at.push_back(static_cast<std::size_t>(p - start));
    }
    return at;
}

// The caret on a boundary at or after it, within the text.
std::size_t snapped(const std::string &text, std::size_t caret) {
    for (std::size_t b : boundaries(text))
        if (b >= caret) return b;
    return text.size();
}

// The boundary whose caret column is nearest to lx (the first of two as near).
std::size_t caret_at(const velto_widget &w, int64_t lx) {
    std::size_t best = 0;
    int64_t best_d = INT64_MAX;
    for (std::size_t b : boundaries(w.label)) {
        Caret c{};
        if (!caret_of(w, b, c)) return 0;
        const int64_t d = c.x > lx ? c.x - lx : lx - c.x;
        if (d < best_d) best_d = d, best = b;
    }
    return best;
}

int replace_text(velto_screen &s, int i, std::string text, std::size_t caret) {
    Slot &slot = s.slots[static_cast<std::size_t>(i)];
    slot.caret = caret;
    if (text == slot.widget->label) return 0;
    if (velto_widget_set_text(slot.widget, text.c_str()) != 0) throw std::bad_alloc();
    const std::vector<std::size_t> at = boundaries(slot.widget->label);
    int index = 0;
    while (static_cast<std::size_t>(index) + 1 < at.size() && at[static_cast<std::size_t>(index)] < caret) ++index;
    return changed(s, i, index);
}

// A click on widget i (a release inside it, or Enter or Space); with_pointer
// when the pointer's column and row say where.
int click(velto_screen &s, int i, bool with_pointer, int64_t x) {
    velto_widget &w = widget(s, i);
    int index = -1;
    if (with_pointer && act_of(w.kind) == Act::Items) {
        const int n = item_count(w);
        const int64_t cw = w.w / n, lx = local_x(s, i, x) - w.x;
        if (cw > 0 && lx >= 0 && lx / cw < n) index = static_cast<int>(lx / cw);
    }
    queue(s, VELTO_EVENT_CLICK, i, 0, index);
    int n = 1;
    switch (act_of(w.kind)) {
    case Act::Flip:
    case Act::Open:
        velto_widget_set_active(&w, !w.active);
        n += changed(s, i);
        break;
    case Act::Choose: n += choose(s, i); break;
    case Act::Items:
        if (index >= 0) n += set_amount(s, i, index, index);
        break;
    case Act::Rating:
        if (with_pointer) {
            const int64_t star = (local_x(s, i, x) - w.x) / 10 + 1;
            n += set_value(s, i, static_cast<double>(star < 1 ? 1 : star > 5 ? 5 : star) / 5);
        }
        break;
    case Act::Stepper:
        if (with_pointer) {
            const int64_t lx = local_x(s, i, x);
            if (lx >= w.x && lx < int64_t{w.x} + w.h && w.amount > INT32_MIN) n += set_amount(s, i, w.amount - 1);
            else if (lx >= int64_t{w.x} + w.w - w.h && lx < int64_t{w.x} + w.w && w.amount < INT32_MAX)
                n += set_amount(s, i, w.amount + 1);
        }
        break;
    default: break;
    }
    return n;
}

// The topmost widget whose box holds (x, y), or -1.
int top_at(const velto_screen &s, int64_t x, int64_t y) {
    for (std::size_t i = s.slots.size(); i-- > 0;)
        if (s.slots[i].hit.contains(x, y)) return static_cast<int>(i);
    return -1;
}

// The slider's value one tenth up (dir 1) or down (-1), on the tenths.
double tenth_step(double v, int dir) {
    const double t = v * 10;
    double k = dir > 0 ? std::floor(t + 1e-9) + 1 : std::ceil(t - 1e-9) - 1;
    k = k < 0 ? 0 : k > 10 ? 10 : k;
    return k / 10;
}

int field_key(velto_screen &s, int i, int k) {
    Slot &slot = s.slots[static_cast<std::size_t>(i)];
    const std::string &text = slot.widget->label;
    const std::vector<std::size_t> at = boundaries(text);
    std::size_t pos = 0;
    while (pos + 1 < at.size() && at[pos] < slot.caret) ++pos;
    switch (k) {
    case VELTO_KEY_LEFT: slot.caret = at[pos > 0 ? pos - 1 : 0]; return 0;
    case VELTO_KEY_RIGHT: slot.caret = at[pos + 1 < at.size() ? pos + 1 : pos]; return 0;
    case VELTO_KEY_HOME: slot.caret = 0; return 0;
    case VELTO_KEY_END: slot.caret = text.size(); return 0;
    case VELTO_KEY_BACKSPACE:
        if (pos == 0) return 0;
        return replace_text(s, i, text.substr(0, at[pos - 1]) + text.substr(at[pos]), at[pos - 1]);
    case VELTO_KEY_DELETE:
        if (pos + 1 >= at.size()) return 0;
        return replace_text(s, i, text.substr(0, at[pos]) + text.substr(at[pos + 1]), at[pos]);
    default: return 0;
    }
}

// Moves the selection of a run of radios or list items to j (focus too).
int choose_in_run(velto_screen &s, int i, int j) {
    if (j == i) return 0;
    int n = set_focus(s, j, true);
    n += choose(s, j);
    return n;
}

int arrow_key(velto_screen &s, int i, int k) {
    velto_widget &w = widget(s, i);
    const bool up = k == VELTO_KEY_RIGHT || k == VELTO_KEY_UP, down = k == VELTO_KEY_LEFT || k == VELTO_KEY_DOWN;
    switch (act_of(w.kind)) {
    case Act::Field: return field_key(s, i, k);
    case Act::Slider:
        if (k == VELTO_KEY_HOME) return set_value(s, i, 0);
        if (k == VELTO_KEY_END) return set_value(s, i, 1);
        if (up || down) return set_value(s, i, tenth_step(w.value, up ? 1 : -1));
        return 0;
    case Act::Rating: {
        const long stars = std::lround(w.value * 5);
        long to = stars;
        if (k == VELTO_KEY_HOME) to = 0;
        else if (k == VELTO_KEY_END) to = 5;
        else if (up) to = stars + 1;
        else if (down) to = stars - 1;
        to = to < 0 ? 0 : to > 5 ? 5 : to;
        return to == stars ? 0 : set_value(s, i, static_cast<double>(to) / 5);
    }
    case Act::Stepper:
        if (up && w.amount < INT32_MAX) return set_amount(s, i, w.amount + 1);
        if (down && w.amount > INT32_MIN) return set_amount(s, i, w.amount - 1);
        return 0;
    case Act::Items: {
        // An amount that selects no item counts as before the first
        // (stepping on) or past the last (stepping back).
        const int n = item_count(w);
        int to = w.amount;
        if (k == VELTO_KEY_HOME) to = 0;
        else if (k == VELTO_KEY_END) to = n - 1;
        else if (k == VELTO_KEY_LEFT || k == VELTO_KEY_UP) to = w.amount >= n ? n - 1 : w.amount > 0 ? w.amount - 1 : 0;
        else if (k == VELTO_KEY_RIGHT || k == VELTO_KEY_DOWN) to = w.amount < 0 ? 0 : w.amount < n - 1 ? w.amount + 1 : n - 1;
        return set_amount(s, i, to, to);
    }
    case Act::Choose: {
        int first = 0, end = 0;
        run_of(s, i, first, end);
        if (k == VELTO_KEY_HOME) return choose_in_run(s, i, first);
        if (k == VELTO_KEY_END) return choose_in_run(s, i, end - 1);
        if (k == VELTO_KEY_UP || k == VELTO_KEY_LEFT) return choose_in_run(s, i, i > first ? i - 1 : i);
        if (k == VELTO_KEY_DOWN || k == VELTO_KEY_RIGHT) return choose_in_run(s, i, i + 1 < end ? i + 1 : i);
        return 0;
    }
    default: return 0;
    }
}

}  // namespace

bool is_field(velto_widget_kind kind) { return act_of(kind) == Act::Field; }

void snap_caret(Slot &slot) {
    if (is_field(slot.widget->kind)) slot.caret = snapped(slot.widget->label, slot.caret);
}

bool caret_of(const velto_widget &w, std::size_t caret, Caret &out) {
    if (!is_field(w.kind)) return false;
    const widgets::Shape shape(w);
    const widgets::At at = shape.line_at(w.kind == VELTO_WIDGET_SEARCH ? shape.h + 2 : 3);
    const std::string prefix = w.label.substr(0, caret);
    int64_t advance = 0;
    if (shape.font != nullptr) {
        advance = velto_font_text_width(shape.font, prefix.c_str(), 1);
        out.rows = int64_t{shape.font->ascent} + shape.font->descent;
    } else {
        advance = int64_t{VELTO_CELL_WIDTH} * static_cast<int64_t>(prefix.size());
        out.rows = VELTO_GLYPH_HEIGHT;
    }
    out.x = at.x + advance - 1;
    out.top = at.y;
    out.field = Box{shape.x + 1, shape.y + 1, shape.x + shape.w - 1, shape.y + shape.h - 1};
    return true;
}

bool focusable(const velto_screen &s, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= s.slots.size()) return false;
    const Slot &slot = s.slots[static_cast<std::size_t>(index)];
    return act_of(slot.widget->kind) != Act::None && !slot.hit.empty();
}

int set_focus(velto_screen &s, int index, bool caret_at_end) {
    if (index >= 0 && caret_at_end) {
        Slot &slot = s.slots[static_cast<std::size_t>(index)];
        slot.caret = slot.widget->label.size();
    }
    if (index == s.focus) return 0;
    const int before = s.focus;
    s.focus = index;
    queue(s, VELTO_EVENT_FOCUS, index, 0, before);
    return 1;
}

int pointer(velto_screen &s, int x, int y, bool down) {
    refresh_boxes(s);
    const int top = top_at(s, x, y);
    if (!s.pointer_seen || top != s.hovered) {
        for (std::size_t i = 0; i < s.slots.size(); ++i)
            if (!s.pointer_seen || static_cast<int>(i) == s.hovered || static_cast<int>(i) == top)
                velto_widget_set_hover(s.slots[i].widget, static_cast<int>(i) == top);
        s.hovered = top;
        s.pointer_seen = true;
    }
    int n = 0;
    if (down && !s.down) {  // a press
        s.pressed = top >= 0 && act(s, top) != Act::None ? top : -1;
        n += set_focus(s, focusable(s, top) ? top : -1, false);
        if (s.pressed >= 0) {
            velto_widget &w = widget(s, s.pressed);
            if (act(s, s.pressed) == Act::Button) velto_widget_set_active(&w, 1);
            if (act(s, s.pressed) == Act::Field) s.slots[static_cast<std::size_t>(s.pressed)].caret = caret_at(w, local_x(s, s.pressed, x));
        }
    }
    if (down && s.pressed >= 0 && act(s, s.pressed) == Act::Slider)
        n += set_value(s, s.pressed, slider_value(widget(s, s.pressed), local_x(s, s.pressed, x)));
    if (!down && s.down && s.pressed >= 0) {  // a release
        const int pressed = s.pressed;
        s.pressed = -1;
        if (act(s, pressed) == Act::Button) velto_widget_set_active(&widget(s, pressed), 0);
        if (top == pressed) n += click(s, pressed, true, x);
    }
    s.down = down;
    return n;
}

int key(velto_screen &s, int k) {
    refresh_boxes(s);
    const int count = static_cast<int>(s.slots.size());
    if (k == VELTO_KEY_TAB || k == VELTO_KEY_BACKTAB) {
        const int dir = k == VELTO_KEY_TAB ? 1 : -1;
        int i = s.focus;
        for (int tried = 0; tried < count; ++tried) {
            i = i < 0 ? (dir > 0 ? 0 : count - 1) : (i + dir + count) % count;
            if (focusable(s, i)) return set_focus(s, i, true);
        }
        return 0;
    }
    const int f = s.focus;
    if (k == VELTO_KEY_ESCAPE) {
        if (f >= 0 && act(s, f) == Act::Open && widget(s, f).active) {
            velto_widget_set_active(&widget(s, f), 0);
            return changed(s, f);
        }
        return set_focus(s, -1, false);
    }
    if (f < 0) return 0;
    if (k == VELTO_KEY_ENTER || k == VELTO_KEY_SPACE) return act(s, f) == Act::Field ? 0 : click(s, f, false, 0);
    return arrow_key(s, f, k);
}

int text(velto_screen &s, const char *utf8) {
    refresh_boxes(s);
    const int f = s.focus;
    if (f < 0 || act(s, f) != Act::Field) return 0;
    // Well-formed codepoints only, control characters left out.
    std::string typed;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(utf8); *p != 0;) {
        const unsigned char *start = p;
        const uint32_t cp = text::decode_utf8(p);
        if (cp < 0x20 || (cp >= 0x7f && cp < 0xa0)) continue;
        // An ill-formed subpart is typed as U+FFFD, the rest as it came.
        if (cp == 0xfffd)
            typed += "\xef\xbf\xbd";
        else
            typed.append(reinterpret_cast<const char *>(start), static_cast<std::size_t>(p - start));
    }
    if (typed.empty()) return 0;
    Slot &slot = s.slots[static_cast<std::size_t>(f)];
    const std::string &old = slot.widget->label;
    if (old.size() + typed.size() > kMaxFieldText) {
        core_set_error("velto_screen_text: the field's text would pass %zu bytes", kMaxFieldText);
        return -1;
    }
    const std::size_t at = snapped(old, slot.caret);
    return replace_text(s, f, old.substr(0, at) + typed + old.substr(at), at + typed.size());
}

}  // namespace screen
}  // namespace velto
