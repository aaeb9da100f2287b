// The drawing steps of the widget kinds, recorded as data and held against
// step lists worked out by hand for chosen boxes and states: where a centred
// text lands, which colour a state picks, what a degenerate size gives.
// The pictures of every kind are in pictures_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "widgets/widget_fixtures.h"

namespace {

using wt::recipe;
using wt::Widget;

// One row of the table: a widget to build and the exact steps its paint has to record. The local
// struct of the same name in the rating test hides this one inside that test.
struct Case {
    const char *name;
    // Takes the canvas and the theme as parameters because kCases is built once for the program,
    // while the fixture makes a new canvas and theme for each test. The caller owns the widget it
    // returns.
    std::function<velto_widget *(velto_canvas *, const velto_theme *)> make;
    // Has to match RecordingPen::str() character for character: a line break after the last step
    // too, theme colours by field name, and any other colour as hex, such as the title bar's
    // #f38ba8.
    const char *steps;
};

velto_widget *hovered(velto_widget *w) {
    velto_widget_set_hover(w, 1);
    return w;
}

// Puts numbers into a widget that was just built and hands the same pointer back, so it can wrap a
// constructor call inside a table row. The vector is gone before recipe() paints the widget, so
// the bars rows depend on velto_widget_set_data keeping its own copy of the numbers.
velto_widget *with_data(velto_widget *w, std::vector<double> values) {
    velto_widget_set_data(w, values.data(), static_cast<int>(values.size()));
    return w;
}

// Button, stepper, tabs and menu centre a text by (box - text) / 2, with n characters counted as
// 6n - 1 wide and 7 high: "ab" in the button gives 10 + (61 - 11) / 2 = 35 and 10 + (21 - 7) / 2 =
// 17. Halves are cut towards zero, also below zero: in the textbox of h = 4, (4 - 7) / 2 is -1 and
// not -2, so the row is 9. Cells are cut the same way: 100 / 3 is 33, so the three tabs start at
// 0, 33 and 66 and end before column 99.
const Case kCases[] = {
    {"window: the bar is 12 high even below a short body",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_window(c, t, "Hi", 5, 6, 50, 8); },
     "fill_rect(5, 6, 50, 8, surface)\n"
     "rect(5, 6, 50, 8, border)\n"
     "fill_rect(5, 6, 50, 12, accent)\n"
     "text(\"Hi\", 9, 9, background)\n"},
    {"button: label centred at (35, 17)",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_button(c, t, "ab", 10, 10, 61, 21); },
     "fill_rect(10, 10, 61, 21, button)\n"
     "rect(10, 10, 61, 21, border)\n"
     "text(\"ab\", 35, 17, button_text)\n"},
    {"toggle off: knob radius 8 at (x + 10, y + 10)",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_toggle(c, t, 100, 50, 40, 20, 0); },
     "fill_rect(100, 50, 40, 20, border)\n"
     "rect(100, 50, 40, 20, border)\n"
     "fill_circle(110, 60, 8, background)\n"},
    {"toggle on: knob at (x + 30, y + 10)",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_toggle(c, t, 100, 50, 40, 20, 7); },
     "fill_rect(100, 50, 40, 20, accent)\n"
     "rect(100, 50, 40, 20, border)\n"
     "fill_circle(130, 60, 8, background)\n"},
    {"checkbox checked",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_checkbox(c, t, "ok", 5, 5, 1); },
     "rect(5, 5, 9, 9, border)\n"
     "line(6, 10, 9, 13, accent)\n"
     "line(9, 13, 13, 6, accent)\n"
     "text(\"ok\", 18, 6, text)\n"},
    {"checkbox unchecked",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_checkbox(c, t, "ok", 5, 5, 0); },
     "rect(5, 5, 9, 9, border)\n"
     "text(\"ok\", 18, 6, text)\n"},
    {"slider at 0: no accent track, knob radius 4 at (x, y + 4)",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_slider(c, t, 20, 30, 100, 0.0); },
     "fill_rect(20, 33, 100, 3, border)\n"
     "fill_circle(20, 34, 4, accent)\n"},
    {"slider at 0.5: 50 pixels of accent, knob at (x + 50, y + 4)",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_slider(c, t, 20, 30, 100, 0.5); },
     "fill_rect(20, 33, 100, 3, border)\n"
     "fill_rect(20, 33, 50, 3, accent)\n"
     "fill_circle(70, 34, 4, accent)\n"},
    {"progress at 0.5 fills (x + 1, y + 1, 49, h - 2)",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_progress(c, t, 10, 20, 100, 8, 0.5); },
     "rect(10, 20, 100, 8, border)\n"
     "fill_rect(11, 21, 49, 6, accent)\n"},
    {"progress at 0 is only the outline",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_progress(c, t, 10, 20, 100, 8, 0.0); },
     "rect(10, 20, 100, 8, border)\n"},
    {"progress at 1 fills 99 columns",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_progress(c, t, 10, 20, 100, 8, 1.0); },
     "rect(10, 20, 100, 8, border)\n"
     "fill_rect(11, 21, 99, 6, accent)\n"},
    {"textbox with h = 4: the centred text row is y - 1",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_textbox(c, t, "abc", 0, 10, 30, 4); },
     "fill_rect(0, 10, 30, 4, surface)\n"
     "rect(0, 10, 30, 4, border)\n"
     "text(\"abc\", 3, 9, text)\n"},
    {"icon of size 8 is not inset",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_icon(c, t, "heart", 10, 10, 8); },
     "icon(\"heart\", 10, 10, 8, accent)\n"},
    {"icon of size 9 is inset to 7",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_icon(c, t, "heart", 10, 10, 9); },
     "icon(\"heart\", 11, 11, 7, accent)\n"},
    {"icon of size 32 is inset to 30",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_icon(c, t, "heart", 10, 10, 32); },
     "icon(\"heart\", 11, 11, 30, accent)\n"},
    {"separator of w = 10 covers 11 pixels",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_separator(c, t, 5, 6, 10); },
     "line(5, 6, 15, 6, border)\n"},
    {"dropdown open: text at (3, 6), triangle (110, 7) (116, 7) (113, 12)",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_dropdown(c, t, "Pick|not split", 0, 0, 120, 20, 1); },
     "fill_rect(0, 0, 120, 20, surface)\n"
     "rect(0, 0, 120, 20, accent)\n"
     "text(\"Pick|not split\", 3, 6, text)\n"
     "fill_triangle(110, 7, 116, 7, 113, 12, text)\n"},
    {"dropdown closed",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_dropdown(c, t, "Pick", 0, 0, 120, 20, 0); },
     "fill_rect(0, 0, 120, 20, surface)\n"
     "rect(0, 0, 120, 20, border)\n"
     "text(\"Pick\", 3, 6, text)\n"
     "fill_triangle(110, 7, 116, 7, 113, 12, text)\n"},
    {"spinner at 0: dot at 3 o'clock",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_spinner(c, t, 0, 0, 24, 0.0); },
     "circle(12, 12, 10, border)\n"
     "fill_circle(22, 12, 4, accent)\n"},
    {"spinner at 0.25: dot at the bottom",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_spinner(c, t, 0, 0, 24, 0.25); },
     "circle(12, 12, 10, border)\n"
     "fill_circle(12, 22, 4, accent)\n"},
    {"spinner at 0.5: dot at 9 o'clock",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_spinner(c, t, 0, 0, 24, 0.5); },
     "circle(12, 12, 10, border)\n"
     "fill_circle(2, 12, 4, accent)\n"},
    {"rating at 0.5: 2.5 rounds to 3 stars",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_rating(c, t, 100, 5, 0.5); },
     "fill_triangle(102, 5, 104, 8, 100, 8, accent)\n"
     "fill_rect(100, 8, 5, 2, accent)\n"
     "fill_rect(101, 10, 3, 2, accent)\n"
     "fill_triangle(112, 5, 114, 8, 110, 8, accent)\n"
     "fill_rect(110, 8, 5, 2, accent)\n"
     "fill_rect(111, 10, 3, 2, accent)\n"
     "fill_triangle(122, 5, 124, 8, 120, 8, accent)\n"
     "fill_rect(120, 8, 5, 2, accent)\n"
     "fill_rect(121, 10, 3, 2, accent)\n"
     "fill_triangle(132, 5, 134, 8, 130, 8, border)\n"
     "fill_rect(130, 8, 5, 2, border)\n"
     "fill_rect(131, 10, 3, 2, border)\n"
     "fill_triangle(142, 5, 144, 8, 140, 8, border)\n"
     "fill_rect(140, 8, 5, 2, border)\n"
     "fill_rect(141, 10, 3, 2, border)\n"},
    {"stepper: boxes, bars and 42 at (44, 6)",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_stepper(c, t, 0, 0, 100, 20, 42); },
     "rect(0, 0, 20, 20, border)\n"
     "rect(80, 0, 20, 20, border)\n"
     "fill_rect(7, 9, 7, 2, text)\n"
     "fill_rect(87, 9, 7, 2, text)\n"
     "fill_rect(89, 7, 2, 7, text)\n"
     "text(\"42\", 44, 6, text)\n"},
    {"stepper prints a negative amount with its sign",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_stepper(c, t, 0, 0, 100, 20, -123); },
     "rect(0, 0, 20, 20, border)\n"
     "rect(80, 0, 20, 20, border)\n"
     "fill_rect(7, 9, 7, 2, text)\n"
     "fill_rect(87, 9, 7, 2, text)\n"
     "fill_rect(89, 7, 2, 7, text)\n"
     "text(\"-123\", 38, 6, text)\n"},
    {"tabs: three cells of 30, the middle one selected",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_tabs(c, t, "One|Two|Three", 0, 0, 90, 20, 1); },
     "rect(0, 0, 30, 20, border)\n"
     "text(\"One\", 6, 6, text)\n"
     "fill_rect(30, 0, 30, 20, surface)\n"
     "fill_rect(30, 0, 30, 2, accent)\n"
     "rect(30, 0, 30, 20, border)\n"
     "text(\"Two\", 36, 6, accent)\n"
     "rect(60, 0, 30, 20, border)\n"
     "text(\"Three\", 60, 6, text)\n"},
    {"tabs with amount 3 highlight nothing; the last column of w = 100 stays free",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_tabs(c, t, "a|b|c", 0, 0, 100, 20, 3); },
     "rect(0, 0, 33, 20, border)\n"
     "text(\"a\", 14, 6, text)\n"
     "rect(33, 0, 33, 20, border)\n"
     "text(\"b\", 47, 6, text)\n"
     "rect(66, 0, 33, 20, border)\n"
     "text(\"c\", 80, 6, text)\n"},
    {"tabs with amount -1 highlight nothing; two delimiters in a row make an empty piece",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_tabs(c, t, "a||b", 0, 0, 90, 20, -1); },
     "rect(0, 0, 30, 20, border)\n"
     "text(\"a\", 12, 6, text)\n"
     "rect(30, 0, 30, 20, border)\n"
     "text(\"\", 45, 6, text)\n"
     "rect(60, 0, 30, 20, border)\n"
     "text(\"b\", 72, 6, text)\n"},
    {"tabs with an empty label: one cell of full width",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_tabs(c, t, "", 0, 0, 90, 20, 0); },
     "fill_rect(0, 0, 90, 20, surface)\n"
     "fill_rect(0, 0, 90, 2, accent)\n"
     "rect(0, 0, 90, 20, border)\n"
     "text(\"\", 45, 6, accent)\n"},
    {"avatar of size 32: disc at (16, 16) radius 16, text at (14, 13)",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_avatar(c, t, "AB", 0, 0, 32); },
     "fill_circle(16, 16, 16, accent)\n"
     "circle(16, 16, 16, border)\n"
     "text(\"AB\", 14, 13, background)\n"},
    {"badge with 7", [](velto_canvas *c, const velto_theme *t) { return velto_widget_badge(c, t, 0, 0, 7); },
     "fill_circle(5, 5, 5, accent)\n"
     "fill_rect(4, 1, 5, 8, accent)\n"
     "fill_circle(8, 5, 5, accent)\n"
     "text(\"7\", 4, 1, background)\n"},
    {"badge with 123 grows to 17", [](velto_canvas *c, const velto_theme *t) { return velto_widget_badge(c, t, 0, 0, 123); },
     "fill_circle(5, 5, 5, accent)\n"
     "fill_rect(4, 1, 17, 8, accent)\n"
     "fill_circle(20, 5, 5, accent)\n"
     "text(\"123\", 4, 1, background)\n"},

    {"titlebar: title at (3, 8), dots in their own colours",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_titlebar(c, t, "Title", 0, 0, 200, 24); },
     "fill_rect(0, 0, 200, 24, surface)\n"
     "rect(0, 0, 200, 24, border)\n"
     "text(\"Title\", 3, 8, text)\n"
     "fill_circle(180, 12, 3, #f38ba8)\n"
     "fill_circle(188, 12, 3, #f9e2af)\n"
     "fill_circle(196, 12, 3, #a6e3a1)\n"},
    {"list item without icon",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_list_item(c, t, "Item", nullptr, 0, 0, 200, 24, 0); },
     "fill_rect(0, 0, 200, 24, background)\n"
     "rect(0, 0, 200, 24, border)\n"
     "text(\"Item\", 4, 8, text)\n"
     "fill_triangle(190, 9, 194, 9, 192, 14, border)\n"},
    {"list item with icon, selected",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_list_item(c, t, "Item", "star", 0, 0, 200, 24, 1); },
     "fill_rect(0, 0, 200, 24, button_hover)\n"
     "rect(0, 0, 200, 24, accent)\n"
     "icon(\"star\", 3, 4, 16, accent)\n"
     "text(\"Item\", 22, 8, text)\n"
     "fill_triangle(190, 9, 194, 9, 192, 14, border)\n"},
    {"menu: four items of 50, the third selected",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_menu(c, t, "File|Edit|View|Help", 10, 5, 200, 16, 2); },
     "text(\"File\", 23, 9, text)\n"
     "text(\"Edit\", 73, 9, text)\n"
     "fill_rect(110, 5, 50, 16, button_hover)\n"
     "fill_rect(110, 19, 50, 2, accent)\n"
     "text(\"View\", 123, 9, text)\n"
     "text(\"Help\", 173, 9, text)\n"},
    {"menu with amount 4 highlights nothing",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_menu(c, t, "File|Edit|View|Help", 10, 5, 200, 16, 4); },
     "text(\"File\", 23, 9, text)\n"
     "text(\"Edit\", 73, 9, text)\n"
     "text(\"View\", 123, 9, text)\n"
     "text(\"Help\", 173, 9, text)\n"},
    {"bars 0.5, 1, -1, 2 are clamped, outline last",
     [](velto_canvas *c, const velto_theme *t) {
         // Four values share w = 40, so a bar starts every 10 pixels and is 9 wide, which leaves a
         // gap column. Full height is h - 2 = 20: 0.5 gives 10 rows from y = 10, -1 counts as 0
         // and gives height 0 at y = 20, and 2 counts as 1.
         return with_data(velto_widget_bars(c, t, 0, 0, 40, 22), {0.5, 1, -1, 2});
     },
     "fill_rect(0, 10, 9, 10, accent)\n"
     "fill_rect(10, 0, 9, 20, accent)\n"
     "fill_rect(20, 20, 9, 0, accent)\n"
     "fill_rect(30, 0, 9, 20, accent)\n"
     "rect(0, 0, 40, 22, border)\n"},
    {"bars without data draw nothing, not even the outline",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_bars(c, t, 0, 0, 40, 22); }, ""},
    {"bars: ten values in w = 10 are 1 pixel wide, 2 apart",
     [](velto_canvas *c, const velto_theme *t) {
         // 10 / 10 would leave a step of 1 and no width for a bar beside its gap, so the step
         // stays at 2 and the last bar starts at 9 * 2 = 18, beyond the outline of w = 10. The
         // round brackets make ten values of 1.0; braces would make the two values 10 and 1.
         return with_data(velto_widget_bars(c, t, 0, 0, 10, 12), std::vector<double>(10, 1.0));
     },
     "fill_rect(0, 0, 1, 10, accent)\n"
     "fill_rect(2, 0, 1, 10, accent)\n"
     "fill_rect(4, 0, 1, 10, accent)\n"
     "fill_rect(6, 0, 1, 10, accent)\n"
     "fill_rect(8, 0, 1, 10, accent)\n"
     "fill_rect(10, 0, 1, 10, accent)\n"
     "fill_rect(12, 0, 1, 10, accent)\n"
     "fill_rect(14, 0, 1, 10, accent)\n"
     "fill_rect(16, 0, 1, 10, accent)\n"
     "fill_rect(18, 0, 1, 10, accent)\n"
     "rect(0, 0, 10, 12, border)\n"},
    {"search active: icon at (2, 2) size 16, text at (22, 6)",
     [](velto_canvas *c, const velto_theme *t) {
         // The constructor has no parameter for the active state, so the row sets it afterwards,
         // which turns the outline from border to accent. The icon size is h - 4 = 16 and the text
         // starts at 2 + 16 + 4 = 22; with h = 4 in the next row the same sums give 0 and 6.
         velto_widget *w = velto_widget_search(c, t, "find", 0, 0, 100, 20);
         velto_widget_set_active(w, 1);
         return w;
     },
     "fill_rect(0, 0, 100, 20, surface)\n"
     "rect(0, 0, 100, 20, accent)\n"
     "icon(\"search\", 2, 2, 16, border)\n"
     "text(\"find\", 22, 6, text)\n"},
    {"search with h = 4: icon size 0",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_search(c, t, "find", 0, 0, 100, 4); },
     "fill_rect(0, 0, 100, 4, surface)\n"
     "rect(0, 0, 100, 4, border)\n"
     "icon(\"search\", 2, 2, 0, border)\n"
     "text(\"find\", 6, -1, text)\n"},
    {"tooltip: box (0, 0, 19, 10), pointer (6, 10) (12, 10) (9, 12)",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_tooltip(c, t, "ab", 0, 0); },
     "fill_rect(0, 0, 19, 10, surface)\n"
     "rect(0, 0, 19, 10, border)\n"
     "fill_triangle(6, 10, 12, 10, 9, 12, surface)\n"
     "text(\"ab\", 4, 2, text)\n"},
    {"statusbar: top line from (x, y) to (x + 100, y)",
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_statusbar(c, t, "Ready", 5, 50, 100, 12); },
     "fill_rect(5, 50, 100, 12, surface)\n"
     "line(5, 50, 105, 50, border)\n"
     "text(\"Ready\", 9, 52, text)\n"},
};

// gtest builds a new fixture object for each TEST_F, so a test may change theme_ or draw on
// canvas_ without the next one seeing it. Widgets are locals of the test bodies, so they are
// destroyed before the theme and canvas they were given.
class WidgetRecipes : public ::testing::Test {
protected:
    velto_theme theme_ = wt::distinct_theme();
    // The recipe rows can share one canvas without clearing it, since their steps go to a
    // recording pen. Only the tests that call velto_widget_draw look at its pixels.
    vt::Canvas canvas_ = vt::make_canvas(240, 80);
};

TEST_F(WidgetRecipes, StepsForChosenBoxes) {
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        Widget w(c.make(canvas_.get(), &theme_));
        // An assertion and not an expectation, because recipe() reads through the pointer. It
        // returns from the test body, so the rows after a failed constructor are not run.
        ASSERT_NE(w, nullptr);
        // The order of steps is part of the result, since a later step covers an earlier one: the
        // window's accent bar comes after its surface fill, and the outline of the bars comes
        // last. This is an expectation, so a mismatch is reported and the loop goes on to the next
        // row.
        EXPECT_EQ(recipe(w.get()), c.steps);
    }
}

// The number of accent stars is the value times 5, rounded. Halves tell the rounding modes apart:
// 0.1 gives 0.5 and 1 star, 0.5 gives 2.5 and 3 stars, 0.9 gives 4.5 and 5 stars, where rounding
// halves to the even number would give 0, 2 and 4. 0.29 and 0.89 give 1.45 and 4.45, just below a
// half, and go down to 1 and 4.
TEST_F(WidgetRecipes, RatingRoundsHalvesAwayFromZero) {
    struct Case {
        double value;
        int accent_stars;
    } cases[] = {{0.0, 0}, {0.1, 1}, {0.29, 1}, {0.5, 3}, {0.7, 4}, {0.89, 4}, {0.9, 5}, {1.0, 5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        Widget w(velto_widget_rating(canvas_.get(), &theme_, 0, 0, c.value));
        // The pen is kept as an object here, unlike in recipe(), so that colours are compared call
        // by call and not as text. A new one for each value keeps the calls of earlier values out
        // of the count.
        vt::RecordingPen pen = wt::recording_pen(theme_);
        velto::widgets::paint(*w, pen);
        // Five stars of three steps each, a triangle and two rectangles, whatever the value is:
        // stars that are not lit are drawn too, in the border colour. It has to be an assertion,
        // as the loop below indexes up to call 14.
        ASSERT_EQ(pen.calls.size(), 15u);
        // The steps come star by star, so star 2 owns calls 6, 7 and 8. Stars light up from the
        // left: with 3 accent stars, 0 to 2 are accent and 3 and 4 are border.
        for (int star = 0; star < 5; ++star)
            for (int part = 0; part < 3; ++part)
                EXPECT_EQ(pen.calls[static_cast<std::size_t>(3 * star + part)].color,
                          star < c.accent_stars ? theme_.accent : theme_.border)
                    << "star " << star;
    }
}

// If the panel stored its colours when it is built, the two pixels would still be {22, 2, 2} and
// {55, 5, 5} from distinct_theme(). The theme is therefore changed after the constructor and
// before the draw; in another order the test would prove nothing.
TEST_F(WidgetRecipes, ColoursAreReadFromTheThemeAtEachPaint) {
    Widget w(velto_widget_panel(canvas_.get(), &theme_, 0, 0, 10, 10));
    theme_.surface = {1, 2, 3, 255};
    theme_.border = {4, 5, 6, 255};
    velto_widget_draw(w.get());
    // In the 10 by 10 box at the origin, (5, 5) lies inside and shows the surface fill, while (0,
    // 5) lies on the left edge and shows the border. The extra parentheses keep the macro from
    // splitting the braces at their commas.
    EXPECT_EQ(velto_canvas_pixel_get(canvas_.get(), 5, 5), (velto_color{1, 2, 3, 255}));
    EXPECT_EQ(velto_canvas_pixel_get(canvas_.get(), 0, 5), (velto_color{4, 5, 6, 255}));
}

TEST_F(WidgetRecipes, NullDrawsNothing) {
    // The canvas comes straight from the fixture and nothing else here draws on it, so a touched
    // pixel could only come from this call.
    velto_widget_draw(nullptr);
    EXPECT_TRUE(vt::touched(canvas_.get()).empty());
}

}  // namespace
