// The widget record: what each constructor stores, the setters and destroy.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "widgets/widget_fixtures.h"

namespace {

using wt::construct;
using wt::Widget;

// Builds widgets through wt::construct or their own constructors, then reads the record's fields
// directly; no test here paints. The table test fixes what each kind stores, and the next two
// check that a missing canvas or theme gives null and a message. The rest cover how texts, values,
// flags, amounts and data are normalised, and what the setters do with bad arguments. Widgets are
// held in wt::Widget, so they are destroyed before the fixture's theme and canvas.
class WidgetRecord : public ::testing::Test {
protected:
    // Widgets keep the address of this theme, not a copy, so it has to outlive every widget made
    // in a test.
    velto_theme theme_ = wt::distinct_theme();
    // Smaller than many of the widgets made on it, which is enough because only the records are
    // examined.
    vt::Canvas canvas_ = vt::make_canvas(8, 8);
};

// Every constructor given x = 1, y = 2, w = 3, h = 4, the flag, amount or
// count 5, the value 0.25 and the text "ab" (11 pixels wide).
TEST_F(WidgetRecord, EachConstructorStoresItsParametersAndFixedValues) {
    // The numbers show which arguments a kind takes and which it fixes. The shared count 5 becomes
    // active 1 where it is a flag (toggle) and amount 5 where it is a number (badge). A checkbox
    // ignores w = 3 and gets 13 + 11 = 24 from its text.
    struct Want {
        uint32_t kind;
        const char *label;
        int w, h, active, amount;
        double value;
    } wants[] = {
        {VELTO_WIDGET_WINDOW, "ab", 3, 4, 0, 0, 0},    {VELTO_WIDGET_PANEL, "", 3, 4, 0, 0, 0},
        {VELTO_WIDGET_LABEL, "ab", 11, 7, 0, 0, 0},    {VELTO_WIDGET_BUTTON, "ab", 3, 4, 0, 0, 0},
        {VELTO_WIDGET_TOGGLE, "", 3, 4, 1, 0, 0},      {VELTO_WIDGET_CHECKBOX, "ab", 24, 9, 1, 0, 0},
        {VELTO_WIDGET_SLIDER, "", 3, 9, 0, 0, 0.25},   {VELTO_WIDGET_PROGRESS, "", 3, 4, 0, 0, 0.25},
        {VELTO_WIDGET_TEXTBOX, "ab", 3, 4, 0, 0, 0},   {VELTO_WIDGET_ICON, "ab", 3, 3, 0, 0, 0},
        {VELTO_WIDGET_IMAGE, "ab", 0, 0, 0, 0, 0},     {VELTO_WIDGET_SEPARATOR, "", 3, 1, 0, 0, 0},
        {VELTO_WIDGET_CARD, "", 3, 4, 0, 0, 0},        {VELTO_WIDGET_RADIO, "ab", 24, 9, 1, 0, 0},
        {VELTO_WIDGET_DROPDOWN, "ab", 3, 4, 1, 0, 0},  {VELTO_WIDGET_SPINNER, "", 3, 3, 0, 0, 0.25},
        {VELTO_WIDGET_RATING, "", 50, 10, 0, 0, 0.25}, {VELTO_WIDGET_STEPPER, "", 3, 4, 0, 5, 0},
        {VELTO_WIDGET_TABS, "ab", 3, 4, 0, 5, 0},      {VELTO_WIDGET_AVATAR, "ab", 3, 3, 0, 0, 0},
        {VELTO_WIDGET_BADGE, "", 14, 10, 0, 5, 0},     {VELTO_WIDGET_TITLEBAR, "ab", 3, 4, 0, 0, 0},
        {VELTO_WIDGET_LIST_ITEM, "ab", 3, 4, 1, 0, 0}, {VELTO_WIDGET_MENU, "ab", 3, 4, 0, 5, 0},
        {VELTO_WIDGET_BARS, "", 3, 4, 0, 0, 0},        {VELTO_WIDGET_SEARCH, "ab", 3, 4, 0, 0, 0},
        {VELTO_WIDGET_TOOLTIP, "ab", 19, 12, 0, 0, 0}, {VELTO_WIDGET_STATUSBAR, "ab", 3, 4, 0, 0, 0},
    };
    // Stops the test if a row is dropped. A new kind needs a row here, a case in wt::construct and
    // a higher count.
    ASSERT_EQ(std::size(wants), 28u);
    for (const Want &want : wants) {
        SCOPED_TRACE(want.kind);
        Widget w(construct(want.kind, canvas_.get(), &theme_, "ab", 1, 2, 3, 4, 5, 0.25));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->kind, want.kind);
        EXPECT_EQ(w->canvas, canvas_.get());
        EXPECT_EQ(w->theme, &theme_);
        EXPECT_EQ(w->label, want.label);
        // wt::construct passes "star" to the list item alone, so other kinds must leave the icon
        // empty.
        EXPECT_EQ(w->icon, want.kind == VELTO_WIDGET_LIST_ITEM ? "star" : "");
        EXPECT_EQ(w->x, 1);
        EXPECT_EQ(w->y, 2);
        EXPECT_EQ(w->w, want.w);
        EXPECT_EQ(w->h, want.h);
        EXPECT_EQ(w->hover, 0);
        EXPECT_EQ(w->active, want.active);
        EXPECT_EQ(w->amount, want.amount);
        // Exact comparison is sound here, since 0.25 has an exact binary form.
        EXPECT_EQ(w->value, want.value);
        EXPECT_TRUE(w->data.empty());
    }
}

// Relies on the kinds being numbered 0 to 27 without gaps. wt::construct also returns null for a
// number it does not know; the next test's messages show that the constructor itself refused.
TEST_F(WidgetRecord, NullCanvasOrThemeGivesNull) {
    for (uint32_t kind = 0; kind < 28; ++kind) {
        EXPECT_EQ(construct(kind, nullptr, &theme_, "ab", 1, 2, 3, 4, 5, 0.25), nullptr) << kind;
        EXPECT_EQ(construct(kind, canvas_.get(), nullptr, "ab", 1, 2, 3, 4, 5, 0.25), nullptr) << kind;
    }
}

TEST_F(WidgetRecord, ANullCanvasOrThemeIsNamedWithTheConstructor) {
    // Indexed by kind, so the order must follow the numeric values of the VELTO_WIDGET_ constants:
    // entry 0 is the window, entry 27 the status bar.
    const char *const kConstructors[28] = {
        "window",   "panel",     "label",  "button",  "toggle",    "checkbox", "slider",
        "progress", "textbox",   "icon",   "image",   "separator", "card",     "radio",
        "dropdown", "spinner",   "rating", "stepper", "tabs",      "avatar",   "badge",
        "titlebar", "list_item", "menu",   "bars",    "search",    "tooltip",  "statusbar",
    };
    for (uint32_t kind = 0; kind < 28; ++kind) {
        const std::string name = std::string("velto_widget_") + kConstructors[kind];
        EXPECT_EQ(construct(kind, nullptr, &theme_, "ab", 1, 2, 3, 4, 5, 0.25), nullptr) << name;
        // Read straight after the failing call, because the second failure below puts its own
        // message in place of this one.
        EXPECT_EQ(velto_last_error(), name + ": canvas is NULL");
        EXPECT_EQ(construct(kind, canvas_.get(), nullptr, "ab", 1, 2, 3, 4, 5, 0.25), nullptr) << name;
        EXPECT_EQ(velto_last_error(), name + ": theme is NULL");
    }
}

TEST_F(WidgetRecord, TextWidthsFollowTheStoredText) {
    // A text of n characters is 6n - 1 pixels wide and an empty one 0. The ten letters take 59,
    // and the tooltip adds 8 to make 67; a checkbox or radio adds 13.
    struct Case {
        uint32_t kind;
        const char *text;
        int w;
    } cases[] = {
        {VELTO_WIDGET_LABEL, "", 0},       {VELTO_WIDGET_LABEL, nullptr, 0}, {VELTO_WIDGET_CHECKBOX, "", 13},
        {VELTO_WIDGET_RADIO, nullptr, 13}, {VELTO_WIDGET_TOOLTIP, "", 8},    {VELTO_WIDGET_TOOLTIP, "abcdefghij", 67},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // These kinds take no size, so the 99s must not turn up in the record.
        Widget w(construct(c.kind, canvas_.get(), &theme_, c.text, 0, 0, 99, 99, 0, 0));
        EXPECT_EQ(w->w, c.w);
        EXPECT_EQ(w->label, c.text ? c.text : "");
    }
}

TEST_F(WidgetRecord, NullTextsAreStoredEmptyExceptTheAvatars) {
    Widget window(velto_widget_window(canvas_.get(), &theme_, nullptr, 0, 0, 5, 5));
    EXPECT_EQ(window->label, "");
    Widget avatar(velto_widget_avatar(canvas_.get(), &theme_, nullptr, 0, 0, 5));
    // The avatar replaces a null text with a question mark instead of storing it empty.
    EXPECT_EQ(avatar->label, "?");
    Widget item(velto_widget_list_item(canvas_.get(), &theme_, nullptr, nullptr, 0, 0, 5, 5, 0));
    EXPECT_EQ(item->label, "");
    EXPECT_EQ(item->icon, "");
}

TEST_F(WidgetRecord, TextsAreCopied) {
    std::string text = "before";
    Widget w(velto_widget_button(canvas_.get(), &theme_, text.c_str(), 0, 0, 5, 5));
    // Both texts have six characters, so the assignment can reuse the same buffer; a widget that
    // had kept the pointer would then show the new text.
    text = "after!";
    EXPECT_EQ(w->label, "before");
}

TEST_F(WidgetRecord, ValuesAreClampedAndNotANumberIsZero) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        // Infinities clamp to the nearer end like other out-of-range numbers, while NaN, which
        // compares false with both ends, has to come out as 0. Negative zero compares equal to 0,
        // so its sign is not checked.
        double given, stored;
    } cases[] = {{1.5, 1}, {-0.2, 0}, {0.75, 0.75}, {inf, 1}, {-inf, 0}, {std::nan(""), 0}, {-0.0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given);
        for (uint32_t kind : {VELTO_WIDGET_SLIDER, VELTO_WIDGET_PROGRESS, VELTO_WIDGET_SPINNER, VELTO_WIDGET_RATING}) {
            Widget w(construct(kind, canvas_.get(), &theme_, "", 0, 0, 10, 10, 0, c.given));
            EXPECT_EQ(w->value, c.stored) << kind;
            // The slider is fixed at 9 and the rating at 10; the progress bar takes the given
            // height, and the spinner uses its width for both sides.
            EXPECT_EQ(w->h, kind == VELTO_WIDGET_SLIDER ? 9 : 10);
        }
        Widget w(velto_widget_panel(canvas_.get(), &theme_, 0, 0, 1, 1));
        // Starting from 0.5 makes a stored 0 prove that the second call wrote it, since a new
        // panel already holds 0.
        velto_widget_set_value(w.get(), 0.5);
        velto_widget_set_value(w.get(), c.given);
        EXPECT_EQ(w->value, c.stored);
    }
}

TEST_F(WidgetRecord, FlagsAreStoredAsZeroOrOne) {
    Widget toggle(velto_widget_toggle(canvas_.get(), &theme_, 0, 0, 10, 10, 7));
    EXPECT_EQ(toggle->active, 1);
    // Any nonzero number counts as set, negative ones included.
    for (int given : {-3, 1, 2, INT_MIN}) {
        velto_widget_set_hover(toggle.get(), given);
        velto_widget_set_active(toggle.get(), given);
        EXPECT_EQ(toggle->hover, 1) << given;
        EXPECT_EQ(toggle->active, 1) << given;
        // Clearing the flags also means that the next round's 1 must come from its own call.
        velto_widget_set_hover(toggle.get(), 0);
        velto_widget_set_active(toggle.get(), 0);
        EXPECT_EQ(toggle->hover, 0);
        EXPECT_EQ(toggle->active, 0);
    }
}

TEST_F(WidgetRecord, AmountIsStoredAsGiven) {
    Widget w(velto_widget_badge(canvas_.get(), &theme_, 0, 0, 3));
    // Unlike values, amounts are not clamped, even at the ends of int.
    for (int given : {-7, INT_MIN, INT_MAX, 0}) {
        velto_widget_set_amount(w.get(), given);
        EXPECT_EQ(w->amount, given);
    }
}

TEST_F(WidgetRecord, SetDataCopiesReplacesAndIgnoresBadArguments) {
    Widget w(velto_widget_bars(canvas_.get(), &theme_, 0, 0, 10, 10));
    std::vector<double> values = {2.5, -1, 0.5};
    velto_widget_set_data(w.get(), values.data(), 3);
    values[0] = 9;
    EXPECT_EQ(w->data, (std::vector<double>{2.5, -1, 0.5}));  // a copy, unclamped
    // A null pointer or a negative count leaves the earlier data in place; neither one clears it.
    velto_widget_set_data(w.get(), nullptr, 3);
    velto_widget_set_data(w.get(), values.data(), -1);
    EXPECT_EQ(w->data, (std::vector<double>{2.5, -1, 0.5}));
    velto_widget_set_data(w.get(), values.data(), 1);
    EXPECT_EQ(w->data, (std::vector<double>{9}));
    // A count of 0 with a valid pointer is a proper request, and it empties the data.
    velto_widget_set_data(w.get(), values.data(), 0);
    EXPECT_TRUE(w->data.empty());
}

TEST_F(WidgetRecord, SettersWorkOnAnyKindAndIgnoreNull) {
    Widget label(velto_widget_label(canvas_.get(), &theme_, "x", 0, 0));
    const double one = 1;
    velto_widget_set_data(label.get(), &one, 1);
    velto_widget_set_amount(label.get(), 4);
    EXPECT_EQ(label->data.size(), 1u);
    EXPECT_EQ(label->amount, 4);
    // Nothing can be read back from a null widget, so these calls pass simply by returning.
    velto_widget_set_hover(nullptr, 1);
    velto_widget_set_active(nullptr, 1);
    velto_widget_set_value(nullptr, 1);
    velto_widget_set_amount(nullptr, 1);
    velto_widget_set_data(nullptr, &one, 1);
    velto_widget_destroy(nullptr);
}

}  // namespace
