// The widget record seen from outside: what each constructor keeps shows in
// the widget's picture and box, the setters change what the kind shows and
// nothing else, texts and data are copies, and NULL is refused or ignored.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "widgets/widget_fixtures.h"

namespace {

using wt::bounds;
using wt::Box;
using wt::Widget;

constexpr velto_color kPictureInk = {123, 45, 67, 255};  // the image kind's picture: no theme colour
constexpr int kW = 160, kH = 100;

// Whether every pixel of c is the marker: nothing was painted on it.
bool blank(const velto_canvas *c) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (velto_canvas_pixel_get(c, x, y) != wt::kMarker) return false;
    return true;
}

// The nine colours of a theme, in field order.
const velto_color *fields(const velto_theme &t) { return &t.background; }

class WidgetRecord : public ::testing::Test {
protected:
    void SetUp() override { wt::put_picture(icons_, "pic.bmp", 4, 3, kPictureInk); }

    // A text each kind shows: an icon's name, a picture's, two items, or
    // two letters.
    static const char *text_for(uint32_t kind) {
        switch (kind) {
        case VELTO_WIDGET_ICON: return "star";
        case VELTO_WIDGET_IMAGE: return "pic.bmp";
        case VELTO_WIDGET_TABS:
        case VELTO_WIDGET_MENU: return "ab|cd";
        default: return "ab";
        }
    }

    // The kind at (x, y), 40 x 24 (or 40 square), with flag, amount or count
    // n and value v.
    Widget make(uint32_t kind, int n = 0, double v = 0.5, int x = 30, int y = 20) {
        Widget w(wt::construct(kind, canvas_.get(), &theme_, text_for(kind), x, y, 40, 24, n, v));
        EXPECT_NE(w, nullptr) << "kind " << kind;
        return w;
    }

    vt::Canvas picture(velto_widget *w) { return wt::picture(canvas_.get(), w); }

    ::testing::AssertionResult same(velto_widget *a, velto_widget *b) { return wt::same_widgets(canvas_.get(), a, b); }

    velto_theme theme_ = wt::distinct_theme();
    vt::Canvas canvas_ = vt::make_canvas(kW, kH);
    vt::IconsFolder icons_;
};

// The canvas and the theme are kept by pointer: a widget paints on its own
// canvas only, and in the colours its theme holds when it paints. Every
// pixel that was theme field i is field i of the changed theme; the others
// (a title bar's dots, an image's picture) keep their colour.
TEST_F(WidgetRecord, EveryKindPaintsOnItsCanvasInItsThemesColoursOfTheMoment) {
    vt::Canvas other = vt::make_canvas(kW, kH);
    for (uint32_t kind = 0; kind < 28; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        theme_ = wt::distinct_theme();
        Widget w = make(kind, 1, 0.5);
        const double values[] = {0.5, 1};
        velto_widget_set_data(w.get(), values, 2);
        velto_canvas_clear(other.get(), wt::kMarker);
        const vt::Canvas before = picture(w.get());
        EXPECT_FALSE(blank(before.get()));
        EXPECT_TRUE(blank(other.get()));

        const velto_theme old = theme_;
        velto_color *colours = &theme_.background;
        for (int i = 0; i < 9; ++i) colours[i].r = static_cast<unsigned char>(colours[i].r + 100);
        const vt::Canvas after = picture(w.get());
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const velto_color was = velto_canvas_pixel_get(before.get(), x, y);
                velto_color want = was;
                for (int i = 0; i < 9; ++i)
                    if (fields(old)[i] == was) want = fields(theme_)[i];
                ASSERT_EQ(velto_canvas_pixel_get(after.get(), x, y), want) << x << ", " << y;
            }
    }
}

// A widget made d pixels further right and down paints the same picture d
// further on, in a box moved by d.
TEST_F(WidgetRecord, EveryKindMovesWithItsPosition) {
    const struct { int dx, dy; } moves[] = {{7, 0}, {0, 5}, {-3, 4}};
    for (uint32_t kind = 0; kind < 28; ++kind) {
        Widget at = make(kind, 1, 0.3);
        const Box box = bounds(at.get());
        const vt::Canvas here = picture(at.get());
        for (const auto &m : moves) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " moved " << m.dx << ", " << m.dy);
            Widget moved = make(kind, 1, 0.3, 30 + m.dx, 20 + m.dy);
            EXPECT_EQ(bounds(moved.get()), (Box{box.x + m.dx, box.y + m.dy, box.w, box.h}));
            const vt::Canvas there = picture(moved.get());
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const int fx = x - m.dx, fy = y - m.dy;
                    const velto_color want = fx >= 0 && fx < kW && fy >= 0 && fy < kH
                                                 ? velto_canvas_pixel_get(here.get(), fx, fy)
                                                 : wt::kMarker;
                    ASSERT_EQ(velto_canvas_pixel_get(there.get(), x, y), want) << x << ", " << y;
                }
        }
    }
}

// Every kind at (10, 20) given w = 40 and h = 24 (size 40), flag, amount or
// count 1 and value 0.5: the box shows which sizes the constructor takes
// from its parameters, which it fixes, and which follow the text ("ab", 11
// pixels wide; "ab|cd" for tabs and menu, a 4 x 3 picture for the image).
TEST_F(WidgetRecord, TheBoxShowsTheSizesEachConstructorKeeps) {
    const Box boxes[28] = {
        {10, 20, 40, 24},  // window
        {10, 20, 40, 24},  // panel
        {10, 20, 11, 7},   // label: the text's width x 7
        {10, 20, 40, 24},  // button
        {10, 20, 40, 24},  // toggle
        {10, 20, 24, 9},   // checkbox: the 9 x 9 box, 13 pixels to the text, and the text
        {6, 20, 49, 9},    // slider: 9 high, its knob of radius 4 at either end of w
        {10, 20, 40, 24},  // progress
        {10, 20, 40, 24},  // textbox
        {11, 21, 38, 38},  // icon: size square inset by one
        {10, 20, 4, 3},    // image: the picture's own size
        {10, 20, 41, 1},   // separator: w + 1 pixels, 1 high
        {10, 20, 40, 24},  // card
        {10, 20, 24, 9},   // radio, as checkbox
        {10, 20, 40, 24},  // dropdown
        {5, 15, 51, 51},   // spinner: a ring of radius 18 round the square's middle, its dot of radius 7 past it
        {10, 20, 45, 7},   // rating: five stars 10 apart, whatever is given
        {10, 20, 40, 24},  // stepper
        {10, 20, 40, 24},  // tabs
        {10, 20, 41, 41},  // avatar: a disc of diameter size + 1
        {10, 20, 14, 11},  // badge: one digit
        {10, 20, 40, 24},  // titlebar
        {10, 20, 40, 24},  // list item
        {10, 20, 40, 24},  // menu
        {10, 20, 0, 0},    // bars: no data yet, nothing to paint
        {10, 20, 40, 24},  // search
        {10, 20, 19, 13},  // tooltip: the text's width + 8, and its pointer below 12 rows
        {10, 20, 41, 24},  // statusbar: its top line is w + 1 pixels
    };
    for (uint32_t kind = 0; kind < 28; ++kind) {
        Widget w = make(kind, 1, 0.5, 10, 20);
        EXPECT_EQ(bounds(w.get()), boxes[kind]) << "kind " << kind;
    }
}

// The kinds whose width follows their text, with texts of 0, 2 and 10
// letters. A checkbox's or radio's box is its 9 x 9 mark and the text 13
// pixels on; with no text, the mark alone.
TEST_F(WidgetRecord, TextWidthsAreSeenInTheBox) {
    const struct {
        uint32_t kind;
        const char *text;
        Box box;
    } cases[] = {
        {VELTO_WIDGET_LABEL, "", {5, 6, 0, 0}},
        {VELTO_WIDGET_LABEL, nullptr, {5, 6, 0, 0}},
        {VELTO_WIDGET_LABEL, "abcdefghij", {5, 6, 59, 7}},
        {VELTO_WIDGET_CHECKBOX, "", {5, 6, 9, 9}},
        {VELTO_WIDGET_CHECKBOX, "abcdefghij", {5, 6, 72, 9}},
        {VELTO_WIDGET_RADIO, nullptr, {5, 6, 9, 9}},
        {VELTO_WIDGET_RADIO, "ab", {5, 6, 24, 9}},
        {VELTO_WIDGET_TOOLTIP, "", {5, 6, 8, 13}},
        {VELTO_WIDGET_TOOLTIP, nullptr, {5, 6, 8, 13}},
        {VELTO_WIDGET_TOOLTIP, "abcdefghij", {5, 6, 67, 13}},
    };
    for (const auto &c : cases) {
        Widget w(wt::construct(c.kind, canvas_.get(), &theme_, c.text, 5, 6, 99, 99, 1, 0));
        EXPECT_EQ(bounds(w.get()), c.box) << "kind " << c.kind << " \"" << (c.text ? c.text : "NULL") << "\"";
    }
}

// A NULL text is painted as the empty text, an avatar's as "?", and a
// list item's NULL icon as none.
TEST_F(WidgetRecord, NullTextsPaintAsEmptyExceptTheAvatars) {
    for (uint32_t kind = 0; kind < 28; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        Widget null_text(wt::construct(kind, canvas_.get(), &theme_, nullptr, 30, 20, 40, 24, 1, 0.5));
        Widget empty(wt::construct(kind, canvas_.get(), &theme_, "", 30, 20, 40, 24, 1, 0.5));
        if (kind != VELTO_WIDGET_AVATAR) {
            EXPECT_TRUE(same(null_text.get(), empty.get()));
            continue;
        }
        Widget question(wt::construct(kind, canvas_.get(), &theme_, "?", 30, 20, 40, 24, 1, 0.5));
        EXPECT_TRUE(same(null_text.get(), question.get()));
        EXPECT_FALSE(same(null_text.get(), empty.get()));
    }
    velto_canvas *c = canvas_.get();
    Widget no_icon(velto_widget_list_item(c, &theme_, "ab", nullptr, 30, 20, 40, 24, 0));
    Widget empty_icon(velto_widget_list_item(c, &theme_, "ab", "", 30, 20, 40, 24, 0));
    Widget star(velto_widget_list_item(c, &theme_, "ab", "star", 30, 20, 40, 24, 0));
    EXPECT_TRUE(same(no_icon.get(), empty_icon.get()));
    EXPECT_FALSE(same(no_icon.get(), star.get()));
}

// Changing the caller's text after construction changes nothing: the
// widget paints the text it was given, not the one the buffer now holds.
TEST_F(WidgetRecord, TextsAreCopied) {
    for (const uint32_t kind : wt::kTextKinds) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        const bool image = kind == VELTO_WIDGET_IMAGE;
        const char *given = image ? "pic.bmp" : "star", *later = image ? "xyz.bmp" : "home";
        char buffer[8];
        std::strcpy(buffer, given);
        Widget w(wt::construct(kind, canvas_.get(), &theme_, buffer, 30, 20, 40, 24, 0, 0));
        std::strcpy(buffer, later);
        Widget as_given(wt::construct(kind, canvas_.get(), &theme_, given, 30, 20, 40, 24, 0, 0));
        Widget as_later(wt::construct(kind, canvas_.get(), &theme_, later, 30, 20, 40, 24, 0, 0));
        EXPECT_TRUE(same(w.get(), as_given.get()));
        EXPECT_FALSE(same(w.get(), as_later.get()));
    }
    char icon[] = "star";
    Widget item(velto_widget_list_item(canvas_.get(), &theme_, "ab", icon, 30, 20, 40, 24, 0));
    std::strcpy(icon, "home");
    Widget star(velto_widget_list_item(canvas_.get(), &theme_, "ab", "star", 30, 20, 40, 24, 0));
    Widget home(velto_widget_list_item(canvas_.get(), &theme_, "ab", "home", 30, 20, 40, 24, 0));
    EXPECT_TRUE(same(item.get(), star.get()));
    EXPECT_FALSE(same(item.get(), home.get()));
}

TEST_F(WidgetRecord, ValuesAreClampedAndNotANumberIsZero) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double given, kept;
    } cases[] = {{1.5, 1}, {-0.2, 0}, {0.75, 0.75}, {inf, 1}, {-inf, 0}, {std::nan(""), 0}, {-0.0, 0}};
    for (uint32_t kind : {VELTO_WIDGET_SLIDER, VELTO_WIDGET_PROGRESS, VELTO_WIDGET_SPINNER, VELTO_WIDGET_RATING}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        EXPECT_FALSE(same(make(kind, 0, 0).get(), make(kind, 0, 0.5).get()));  // the value shows
        for (const auto &c : cases) {
            SCOPED_TRACE(c.given);
            Widget given = make(kind, 0, c.given), kept = make(kind, 0, c.kept);
            EXPECT_TRUE(same(given.get(), kept.get()));
            if (kind == VELTO_WIDGET_SLIDER) EXPECT_EQ(bounds(given.get()).h, 9);
            Widget set = make(kind, 0, 0.5);
            velto_widget_set_value(set.get(), c.given);
            EXPECT_TRUE(same(set.get(), kept.get()));
        }
    }
}

// Any flag that is not 0 is on, from the constructor and from the setters.
TEST_F(WidgetRecord, FlagsAreOnOrOff) {
    const int ons[] = {7, -3, 2, INT_MIN, INT_MAX};
    for (uint32_t kind : {VELTO_WIDGET_TOGGLE, VELTO_WIDGET_CHECKBOX, VELTO_WIDGET_RADIO, VELTO_WIDGET_DROPDOWN,
                          VELTO_WIDGET_LIST_ITEM}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        Widget on = make(kind, 1), off = make(kind, 0);
        EXPECT_FALSE(same(on.get(), off.get()));
        for (int given : ons) {
            EXPECT_TRUE(same(make(kind, given).get(), on.get())) << given;
            Widget set = make(kind, 0);
            velto_widget_set_active(set.get(), given);
            EXPECT_TRUE(same(set.get(), on.get())) << given;
            velto_widget_set_active(set.get(), 0);
            EXPECT_TRUE(same(set.get(), off.get())) << given;
        }
    }
    for (uint32_t kind : {VELTO_WIDGET_BUTTON, VELTO_WIDGET_SLIDER, VELTO_WIDGET_TEXTBOX}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        Widget plain = make(kind), hovered = make(kind);
        velto_widget_set_hover(hovered.get(), 1);
        EXPECT_FALSE(same(plain.get(), hovered.get()));
        for (int given : ons) {
            Widget set = make(kind);
            velto_widget_set_hover(set.get(), given);
            EXPECT_TRUE(same(set.get(), hovered.get())) << given;
            velto_widget_set_hover(set.get(), 0);
            EXPECT_TRUE(same(set.get(), plain.get())) << given;
        }
    }
}

// The amount is kept as given, whatever its sign or size: a stepper shows
// -7, and a badge's pill holds every digit of the ends of the int range.
TEST_F(WidgetRecord, AmountIsKeptAsGiven) {
    vt::Canvas small = vt::make_canvas(39, 13);
    Widget stepper(velto_widget_stepper(small.get(), &theme_, 1, 1, 37, 11, 3));
    velto_widget_set_amount(stepper.get(), -7);
    velto_widget_draw(stepper.get());
    // '+' border, '#' text.
    EXPECT_TRUE(vt::same_map(vt::map(small.get(), {{theme_.border, '+'}, {theme_.text, '#'}}),
                             "......................................."
                             ".+++++++++++...............+++++++++++."
                             ".+.........+...............+.........+."
                             ".+.........+........#####..+....##...+."
                             ".+.........+............#..+....##...+."
                             ".+.#######.+...........#...+..#######+."
                             ".+.#######.+..#####...#....+..#######+."
                             ".+.........+.........#.....+....##...+."
                             ".+.........+.........#.....+....##...+."
                             ".+.........+.........#.....+....##...+."
                             ".+.........+...............+.........+."
                             ".+++++++++++...............+++++++++++."
                             ".......................................",
                             39));
    for (int given : {-7, INT_MIN, INT_MAX, 0}) {
        SCOPED_TRACE(given);
        for (uint32_t kind : {VELTO_WIDGET_STEPPER, VELTO_WIDGET_BADGE}) {
            Widget set = make(kind, 3);
            velto_widget_set_amount(set.get(), given);
            EXPECT_TRUE(same(set.get(), make(kind, given).get())) << "kind " << kind;
        }
        Widget badge(velto_widget_badge(canvas_.get(), &theme_, 10, 20, 3));
        velto_widget_set_amount(badge.get(), given);
        const std::string digits = std::to_string(given);
        EXPECT_EQ(bounds(badge.get()), (Box{10, 20, velto_text_width(digits.c_str()) + 9, 11}));
    }
}

// The bars show the data given last, as a copy; NULL and a negative count
// leave it, a count of 0 empties it.
TEST_F(WidgetRecord, SetDataCopiesReplacesAndIgnoresBadArguments) {
    auto bars_with = [this](std::vector<double> values) {
        Widget w(velto_widget_bars(canvas_.get(), &theme_, 30, 20, 40, 24));
        velto_widget_set_data(w.get(), values.data(), static_cast<int>(values.size()));
        return w;
    };
    const Widget three = bars_with({2.5, -1, 0.5}), one = bars_with({9}), none = bars_with({});
    EXPECT_FALSE(same(three.get(), one.get()));
    EXPECT_TRUE(blank(picture(none.get()).get()));
    EXPECT_EQ(bounds(none.get()), (Box{30, 20, 0, 0}));

    Widget w(velto_widget_bars(canvas_.get(), &theme_, 30, 20, 40, 24));
    std::vector<double> values = {2.5, -1, 0.5};
    velto_widget_set_data(w.get(), values.data(), 3);
    values[0] = 9;
    EXPECT_TRUE(same(w.get(), three.get()));
    velto_widget_set_data(w.get(), nullptr, 3);
    EXPECT_TRUE(same(w.get(), three.get()));
    velto_widget_set_data(w.get(), values.data(), -1);
    EXPECT_TRUE(same(w.get(), three.get()));
    velto_widget_set_data(w.get(), values.data(), 1);
    EXPECT_TRUE(same(w.get(), one.get()));
    velto_widget_set_data(w.get(), values.data(), 0);
    EXPECT_TRUE(same(w.get(), none.get()));
}

// What each kind's picture shows of the state the setters change.
enum Shows : unsigned { kHover = 1, kActive = 2, kValue = 4, kAmount = 8, kData = 16 };

// Any setter may be used on any widget; it changes the picture and the box
// of only the kinds that show its state. Setting a state to what the
// constructor left (hover off, no data) changes nothing.
TEST_F(WidgetRecord, SettersChangeOnlyWhatTheKindShows) {
    const unsigned shows[28] = {
        0,                // window
        0,                // panel
        0,                // label
        kHover,           // button: the fill
        kActive,          // toggle
        kActive,          // checkbox
        kHover | kValue,  // slider: the knob's colour and place
        kValue,           // progress
        kHover,           // textbox: the border
        0,                // icon
        0,                // image
        0,                // separator
        0,                // card
        kActive,          // radio
        kActive,          // dropdown: the border
        kValue,           // spinner
        kValue,           // rating
        kAmount,          // stepper: the number
        kAmount,          // tabs: the highlighted cell
        0,                // avatar
        kAmount,          // badge: the number
        0,                // titlebar
        kActive,          // list item
        kAmount,          // menu: the highlighted item
        kData,            // bars
        kActive,          // search: the border
        0,                // tooltip
        0,                // statusbar
    };
    const double data[] = {0.5, 1};
    const struct {
        Shows state;
        std::function<void(velto_widget *)> change, keep;
    } setters[] = {
        {kHover, [](velto_widget *w) { velto_widget_set_hover(w, 1); },
         [](velto_widget *w) { velto_widget_set_hover(w, 0); }},
        {kActive, [](velto_widget *w) { velto_widget_set_active(w, 1); },
         [](velto_widget *w) { velto_widget_set_active(w, 0); }},
        {kValue, [](velto_widget *w) { velto_widget_set_value(w, 1); },
         [](velto_widget *w) { velto_widget_set_value(w, 0.5); }},
        {kAmount, [](velto_widget *w) { velto_widget_set_amount(w, 1); },
         [](velto_widget *w) { velto_widget_set_amount(w, 0); }},
        {kData, [&data](velto_widget *w) { velto_widget_set_data(w, data, 2); },
         [&data](velto_widget *w) { velto_widget_set_data(w, data, 0); }},
    };
    for (uint32_t kind = 0; kind < 28; ++kind) {
        const Widget fresh = make(kind, 0, 0.5);
        for (const auto &s : setters) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " state " << s.state);
            Widget changed = make(kind, 0, 0.5), kept = make(kind, 0, 0.5);
            s.change(changed.get());
            s.keep(kept.get());
            EXPECT_EQ(static_cast<bool>(same(changed.get(), fresh.get())), (shows[kind] & s.state) == 0);
            EXPECT_TRUE(same(kept.get(), fresh.get()));
        }
    }
}

// A constructor's flag, value and amount are the states the setters set:
// made with them is made without them and then set.
TEST_F(WidgetRecord, ConstructorStatesAreTheSettersStates) {
    for (uint32_t kind = 0; kind < 28; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        const velto_widget_kind k = static_cast<velto_widget_kind>(kind);
        Widget made = make(kind, 1, 0.25), set = make(kind, 0, 0);
        for (int i = 0; i < velto_widget_param_count(k); ++i) {
            const std::string name = velto_widget_param_name(k, i);
            const int type = velto_widget_param_type(k, i);
            if (type == 'b') velto_widget_set_active(set.get(), 1);
            if (type == 'd') velto_widget_set_value(set.get(), 0.25);
            if (type == 'i' && name != "x" && name != "y" && name != "w" && name != "h" && name != "size")
                velto_widget_set_amount(set.get(), 1);
        }
        EXPECT_TRUE(same(made.get(), set.get()));
    }
}

TEST_F(WidgetRecord, NullCanvasOrThemeGivesNull) {
    for (uint32_t kind = 0; kind < 28; ++kind) {
        EXPECT_EQ(wt::construct(kind, nullptr, &theme_, "ab", 1, 2, 3, 4, 5, 0.25), nullptr) << kind;
        EXPECT_EQ(wt::construct(kind, canvas_.get(), nullptr, "ab", 1, 2, 3, 4, 5, 0.25), nullptr) << kind;
    }
}

// The reason names the function called: a kind's own constructor (one with
// a text, a list item with two, one without a text) or velto_widget_create.
TEST_F(WidgetRecord, ANullCanvasOrThemeIsNamedWithTheConstructor) {
    const struct {
        const char *name;
        std::function<velto_widget *(velto_canvas *, const velto_theme *)> make;
    } constructors[] = {
        {"velto_widget_button",
         [](velto_canvas *c, const velto_theme *t) { return velto_widget_button(c, t, "ab", 1, 2, 3, 4); }},
        {"velto_widget_list_item",
         [](velto_canvas *c, const velto_theme *t) {
             return velto_widget_list_item(c, t, "ab", "star", 1, 2, 3, 4, 1);
         }},
        {"velto_widget_panel",
         [](velto_canvas *c, const velto_theme *t) { return velto_widget_panel(c, t, 1, 2, 3, 4); }},
        {"velto_widget_create(button)",
         [](velto_canvas *c, const velto_theme *t) {
             return wt::construct(VELTO_WIDGET_BUTTON, c, t, "ab", 1, 2, 3, 4, 1, 0);
         }},
    };
    for (const auto &k : constructors) {
        const std::string name = k.name;
        EXPECT_EQ(k.make(nullptr, &theme_), nullptr) << name;
        EXPECT_EQ(velto_last_error(), name + ": canvas is NULL");
        EXPECT_EQ(k.make(canvas_.get(), nullptr), nullptr) << name;
        EXPECT_EQ(velto_last_error(), name + ": theme is NULL");
    }
}

TEST_F(WidgetRecord, NullWidgetsAreIgnored) {
    const double one = 1;
    velto_canvas_clear(canvas_.get(), wt::kMarker);
    velto_widget_set_hover(nullptr, 1);
    velto_widget_set_active(nullptr, 1);
    velto_widget_set_value(nullptr, 1);
    velto_widget_set_amount(nullptr, 1);
    velto_widget_set_data(nullptr, &one, 1);
    velto_widget_draw(nullptr);
    velto_widget_destroy(nullptr);
    EXPECT_TRUE(blank(canvas_.get()));
}

}  // namespace
