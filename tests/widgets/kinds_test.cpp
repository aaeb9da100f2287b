// The widget kinds described at run time: their count, their names as
// scenes use them, their constructors' parameters, and velto_widget_create,
// which makes the same widget as each kind's own constructor given the same
// values, and refuses what is no call of one.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <iterator>
#include <limits>
#include <set>
#include <string>

#include "widgets/any_kind.h"
#include "widgets/widget_fixtures.h"

namespace {

using wt::Widget;

const int kNoKinds[] = {-1, 28, INT_MAX, INT_MIN};

TEST(WidgetKinds, ThereAre28) { EXPECT_EQ(velto_widget_kind_count(), 28); }

TEST(WidgetKinds, EachNameNamesItsKind) {
    std::set<std::string> names;
    for (int k = 0; k < velto_widget_kind_count(); ++k) {
        const char *name = velto_widget_kind_name(static_cast<velto_widget_kind>(k));
        ASSERT_NE(name, nullptr) << k;
        EXPECT_EQ(velto_widget_kind_from_name(name), k) << name;
        EXPECT_TRUE(names.insert(name).second) << name << " names two kinds";
    }
    const struct {
        velto_widget_kind kind;
        const char *name;
    } as_scenes_name_them[] = {
        {VELTO_WIDGET_WINDOW, "window"}, {VELTO_WIDGET_BUTTON, "button"},       {VELTO_WIDGET_LIST_ITEM, "list_item"},
        {VELTO_WIDGET_BARS, "bars"},     {VELTO_WIDGET_STATUSBAR, "statusbar"},
    };
    for (const auto &c : as_scenes_name_them) {
        EXPECT_STREQ(velto_widget_kind_name(c.kind), c.name);
        EXPECT_EQ(velto_widget_kind_from_name(c.name), c.kind);
    }
}

TEST(WidgetKinds, OtherNamesAreNoKind) {
    EXPECT_EQ(velto_widget_kind_from_name(nullptr), -1);
    for (const char *name : {"", "Button", "BUTTON", "button ", " button", "button\n", "butto", "buttons", "list-item",
                             "listitem", "velto_widget_button", "VELTO_WIDGET_BUTTON", "3"})
        EXPECT_EQ(velto_widget_kind_from_name(name), -1) << '"' << name << '"';
}

TEST(WidgetKinds, ValuesThatAreNoKindHaveNoNameAndNoParameters) {
    for (int k : kNoKinds) {
        EXPECT_EQ(any_kind_name(k), nullptr) << k;
        EXPECT_EQ(any_kind_param_count(k), -1) << k;
        for (int index : {0, 1, -1}) {
            EXPECT_EQ(any_kind_param_name(k, index), nullptr) << k << " parameter " << index;
            EXPECT_EQ(any_kind_param_type(k, index), -1) << k << " parameter " << index;
        }
    }
}

// Parameters 0 to count - 1 have a name and one of the four types; no
// other index has either.
TEST(WidgetKinds, ParametersOutsideTheCountHaveNoNameOrType) {
    for (int k = 0; k < 28; ++k) {
        const velto_widget_kind kind = static_cast<velto_widget_kind>(k);
        const int n = velto_widget_param_count(kind);
        ASSERT_GE(n, 3) << k;
        ASSERT_LE(n, 7) << k;
        for (int i = 0; i < n; ++i) {
            EXPECT_NE(velto_widget_param_name(kind, i), nullptr) << k << " parameter " << i;
            EXPECT_NE(std::string("sidb").find(static_cast<char>(velto_widget_param_type(kind, i))), std::string::npos)
                << k << " parameter " << i;
        }
        for (int i : {-1, n, n + 1, INT_MAX, INT_MIN}) {
            EXPECT_EQ(velto_widget_param_name(kind, i), nullptr) << k << " parameter " << i;
            EXPECT_EQ(velto_widget_param_type(kind, i), -1) << k << " parameter " << i;
        }
    }
}

// The kind's parameters as "name type, ...".
std::string signature(velto_widget_kind kind) {
    std::string s;
    for (int i = 0; i < velto_widget_param_count(kind); ++i) {
        if (i > 0) s += ", ";
        s += velto_widget_param_name(kind, i);
        s += ' ';
        s += static_cast<char>(velto_widget_param_type(kind, i));
    }
    return s;
}

// The constructors' parameter lists in the header, for kinds with each of
// the four types, two texts, a size, and a "selected" that is a flag or an
// index.
TEST(WidgetKinds, ParametersAreTheConstructorsInTheHeader) {
    const struct {
        velto_widget_kind kind;
        const char *params;
    } cases[] = {
        {VELTO_WIDGET_WINDOW, "title s, x i, y i, w i, h i"},
        {VELTO_WIDGET_SLIDER, "x i, y i, w i, value d"},
        {VELTO_WIDGET_TOGGLE, "x i, y i, w i, h i, on b"},
        {VELTO_WIDGET_LIST_ITEM, "text s, icon s, x i, y i, w i, h i, selected b"},
        {VELTO_WIDGET_TABS, "items s, x i, y i, w i, h i, selected i"},
        {VELTO_WIDGET_BADGE, "x i, y i, count i"},
        {VELTO_WIDGET_AVATAR, "initials s, x i, y i, size i"},
        {VELTO_WIDGET_IMAGE, "name s, x i, y i"},
    };
    for (const auto &c : cases) EXPECT_EQ(signature(c.kind), c.params) << velto_widget_kind_name(c.kind);
}

// One set of values for a call, by what each parameter is; every kind takes
// the ones its parameters name.
struct ArgSet {
    const char *text;  // text, title, items, initials
    const char *name;  // an icon's or a picture's name
    const char *icon;  // a list item's icon
    int x, y, w, h, size;
    int flag;    // on, checked, open, and a radio's or list item's selected
    int amount;  // amount, count, and the tabs' or menu's selected
    double value;
};

// The argument set a gives a parameter of this name and type; false for a
// parameter no constructor in the header has.
bool arg_for(const ArgSet &a, const std::string &name, int type, velto_widget_arg *out) {
    if (type == 's' && (name == "text" || name == "title" || name == "items" || name == "initials")) {
        out->s = a.text;
    } else if (type == 's' && (name == "name" || name == "icon")) {
        out->s = name == "name" ? a.name : a.icon;
    } else if (type == 'i' && (name == "x" || name == "y" || name == "w" || name == "h" || name == "size")) {
        out->i = name == "x" ? a.x : name == "y" ? a.y : name == "w" ? a.w : name == "h" ? a.h : a.size;
    } else if (type == 'i' && (name == "amount" || name == "count" || name == "selected")) {
        out->i = a.amount;
    } else if (type == 'b' && (name == "on" || name == "checked" || name == "open" || name == "selected")) {
        out->i = a.flag;
    } else if (type == 'd' && name == "value") {
        out->d = a.value;
    } else {
        return false;
    }
    return true;
}

// The arguments of kind from a, built from its description alone.
bool args_for(velto_widget_kind kind, const ArgSet &a, velto_widget_arg (&args)[8]) {
    for (int i = 0; i < velto_widget_param_count(kind); ++i) {
        const char *name = velto_widget_param_name(kind, i);
        if (!arg_for(a, name, velto_widget_param_type(kind, i), &args[i])) {
            ADD_FAILURE() << velto_widget_kind_name(kind) << ": parameter " << i << " \"" << name << "\" of type "
                          << static_cast<char>(velto_widget_param_type(kind, i));
            return false;
        }
    }
    return true;
}

// Each kind's own constructor, called as the header declares it, with the
// values of an argument set: the reference velto_widget_create is held to.
using Make = velto_widget *(*)(velto_canvas *, const velto_theme *, const ArgSet &);
#define BY_HAND(call) [](velto_canvas *c, const velto_theme *t, const ArgSet &a) -> velto_widget * { return call; }
const struct {
    velto_widget_kind kind;
    Make make;
} kConstructors[] = {
    // clang-format off
    {VELTO_WIDGET_WINDOW,    BY_HAND(velto_widget_window(c, t, a.text, a.x, a.y, a.w, a.h))},
    {VELTO_WIDGET_PANEL,     BY_HAND(velto_widget_panel(c, t, a.x, a.y, a.w, a.h))},
    {VELTO_WIDGET_LABEL,     BY_HAND(velto_widget_label(c, t, a.text, a.x, a.y))},
    {VELTO_WIDGET_BUTTON,    BY_HAND(velto_widget_button(c, t, a.text, a.x, a.y, a.w, a.h))},
    {VELTO_WIDGET_TOGGLE,    BY_HAND(velto_widget_toggle(c, t, a.x, a.y, a.w, a.h, a.flag))},
    {VELTO_WIDGET_CHECKBOX,  BY_HAND(velto_widget_checkbox(c, t, a.text, a.x, a.y, a.flag))},
    {VELTO_WIDGET_SLIDER,    BY_HAND(velto_widget_slider(c, t, a.x, a.y, a.w, a.value))},
    {VELTO_WIDGET_PROGRESS,  BY_HAND(velto_widget_progress(c, t, a.x, a.y, a.w, a.h, a.value))},
    {VELTO_WIDGET_TEXTBOX,   BY_HAND(velto_widget_textbox(c, t, a.text, a.x, a.y, a.w, a.h))},
    {VELTO_WIDGET_ICON,      BY_HAND(velto_widget_icon(c, t, a.name, a.x, a.y, a.size))},
    {VELTO_WIDGET_IMAGE,     BY_HAND(velto_widget_image(c, t, a.name, a.x, a.y))},
    {VELTO_WIDGET_SEPARATOR, BY_HAND(velto_widget_separator(c, t, a.x, a.y, a.w))},
    {VELTO_WIDGET_CARD,      BY_HAND(velto_widget_card(c, t, a.x, a.y, a.w, a.h))},
    {VELTO_WIDGET_RADIO,     BY_HAND(velto_widget_radio(c, t, a.text, a.x, a.y, a.flag))},
    {VELTO_WIDGET_DROPDOWN,  BY_HAND(velto_widget_dropdown(c, t, a.text, a.x, a.y, a.w, a.h, a.flag))},
    {VELTO_WIDGET_SPINNER,   BY_HAND(velto_widget_spinner(c, t, a.x, a.y, a.size, a.value))},
    {VELTO_WIDGET_RATING,    BY_HAND(velto_widget_rating(c, t, a.x, a.y, a.value))},
    {VELTO_WIDGET_STEPPER,   BY_HAND(velto_widget_stepper(c, t, a.x, a.y, a.w, a.h, a.amount))},
    {VELTO_WIDGET_TABS,      BY_HAND(velto_widget_tabs(c, t, a.text, a.x, a.y, a.w, a.h, a.amount))},
    {VELTO_WIDGET_AVATAR,    BY_HAND(velto_widget_avatar(c, t, a.text, a.x, a.y, a.size))},
    {VELTO_WIDGET_BADGE,     BY_HAND(velto_widget_badge(c, t, a.x, a.y, a.amount))},
    {VELTO_WIDGET_TITLEBAR,  BY_HAND(velto_widget_titlebar(c, t, a.text, a.x, a.y, a.w, a.h))},
    {VELTO_WIDGET_LIST_ITEM, BY_HAND(velto_widget_list_item(c, t, a.text, a.icon, a.x, a.y, a.w, a.h, a.flag))},
    {VELTO_WIDGET_MENU,      BY_HAND(velto_widget_menu(c, t, a.text, a.x, a.y, a.w, a.h, a.amount))},
    {VELTO_WIDGET_BARS,      BY_HAND(velto_widget_bars(c, t, a.x, a.y, a.w, a.h))},
    {VELTO_WIDGET_SEARCH,    BY_HAND(velto_widget_search(c, t, a.text, a.x, a.y, a.w, a.h))},
    {VELTO_WIDGET_TOOLTIP,   BY_HAND(velto_widget_tooltip(c, t, a.text, a.x, a.y))},
    {VELTO_WIDGET_STATUSBAR, BY_HAND(velto_widget_statusbar(c, t, a.text, a.x, a.y, a.w, a.h))},
    // clang-format on
};
#undef BY_HAND

const double kInf = std::numeric_limits<double>::infinity();

// Texts, icon and picture names that are there and not, NULL texts; boxes
// inside, across the edge of and partly off the 160 x 100 canvas, empty and
// negative; flags and amounts at and past the ends; values inside and out
// of [0, 1], and not a number.
const ArgSet kArgSets[] = {
    {"ab|cd", "star", "home", 12, 9, 60, 24, 20, 1, 1, 0.3},
    {"Hi", "pic.bmp", nullptr, -5, 30, 33, 13, 9, 7, -7, 1.5},
    {nullptr, nullptr, nullptr, 40, -3, 0, -4, -6, 0, INT_MIN, std::nan("")},
    {"x|y|z", "search", "", 100, 50, 90, 40, 33, INT_MIN, INT_MAX, -kInf},
};

class WidgetCreate : public ::testing::Test {
protected:
    void SetUp() override { wt::put_picture(icons_, "pic.bmp", 4, 3, theme_.accent); }

    velto_theme theme_ = wt::distinct_theme();
    vt::Canvas canvas_ = vt::make_canvas(160, 100);
    vt::IconsFolder icons_;
};

// For every kind and argument set: the same box and pixels, made, hovered,
// active and with data, and the same refusal of a NULL canvas or theme, each
// reason naming the function called.
TEST_F(WidgetCreate, MakesWhatEachKindsOwnConstructorMakes) {
    ASSERT_EQ(std::size(kConstructors), 28u);
    velto_canvas *c = canvas_.get();
    const double data[] = {0.2, 0.9, 0.5};
    for (int k = 0; k < 28; ++k) {
        const velto_widget_kind kind = kConstructors[k].kind;
        ASSERT_EQ(kind, k) << "the table is in kind order";
        const std::string name = velto_widget_kind_name(kind);
        for (const ArgSet &set : kArgSets) {
            SCOPED_TRACE(testing::Message() << name << " with x " << set.x);
            velto_widget_arg args[8] = {};
            ASSERT_TRUE(args_for(kind, set, args));
            const int n = velto_widget_param_count(kind);
            Widget created(velto_widget_create(c, &theme_, kind, args, n));
            Widget by_hand(kConstructors[k].make(c, &theme_, set));
            ASSERT_NE(created, nullptr);
            ASSERT_NE(by_hand, nullptr);
            EXPECT_TRUE(wt::same_widgets(c, created.get(), by_hand.get()));
            for (velto_widget *w : {created.get(), by_hand.get()}) {
                velto_widget_set_hover(w, 1);
                velto_widget_set_active(w, 1);
                velto_widget_set_data(w, data, 3);
            }
            EXPECT_TRUE(wt::same_widgets(c, created.get(), by_hand.get()));

            EXPECT_EQ(kConstructors[k].make(nullptr, &theme_, set), nullptr);
            EXPECT_EQ(velto_last_error(), "velto_widget_" + name + ": canvas is NULL");
            EXPECT_EQ(velto_widget_create(nullptr, &theme_, kind, args, n), nullptr);
            EXPECT_EQ(velto_last_error(), "velto_widget_create(" + name + "): canvas is NULL");
            EXPECT_EQ(kConstructors[k].make(c, nullptr, set), nullptr);
            EXPECT_EQ(velto_last_error(), "velto_widget_" + name + ": theme is NULL");
            EXPECT_EQ(velto_widget_create(c, nullptr, kind, args, n), nullptr);
            EXPECT_EQ(velto_last_error(), "velto_widget_create(" + name + "): theme is NULL");
        }
    }
}

// Whether the last failure's reason is velto_widget_create's. Before the
// call, clobber_reason leaves another function's reason, so that a call that
// fails without one shows.
void clobber_reason() { EXPECT_EQ(velto_widget_bounds(nullptr, nullptr, nullptr, nullptr, nullptr), -1); }
::testing::AssertionResult refused_by_create(velto_widget *made) {
    if (made != nullptr) {
        velto_widget_destroy(made);
        return ::testing::AssertionFailure() << "a widget was made";
    }
    const std::string reason = velto_last_error(), prefix = "velto_widget_create: ";
    if (reason.compare(0, prefix.size(), prefix) != 0 || reason.size() == prefix.size())
        return ::testing::AssertionFailure() << "the reason is \"" << reason << "\"";
    return ::testing::AssertionSuccess();
}

TEST_F(WidgetCreate, RefusesAWrongCountNullArgumentsAndWhatIsNoKind) {
    velto_canvas *c = canvas_.get();
    for (int k = 0; k < 28; ++k) {
        const velto_widget_kind kind = static_cast<velto_widget_kind>(k);
        velto_widget_arg args[8] = {};  // room for one too many
        ASSERT_TRUE(args_for(kind, kArgSets[0], args));
        const int n = velto_widget_param_count(kind);
        for (int count : {n - 1, n + 1, 0, -1, INT_MIN, INT_MAX}) {
            clobber_reason();
            EXPECT_TRUE(refused_by_create(velto_widget_create(c, &theme_, kind, args, count)))
                << velto_widget_kind_name(kind) << " with " << count << " arguments";
        }
        clobber_reason();
        EXPECT_TRUE(refused_by_create(velto_widget_create(c, &theme_, kind, nullptr, n)))
            << velto_widget_kind_name(kind) << " with NULL arguments";
    }
    velto_widget_arg button[8] = {};
    ASSERT_TRUE(args_for(VELTO_WIDGET_BUTTON, kArgSets[0], button));
    for (int k : kNoKinds) {
        clobber_reason();
        EXPECT_TRUE(refused_by_create(any_kind_create(c, &theme_, k, button, 5))) << "kind " << k;
    }
    Widget made(any_kind_create(c, &theme_, VELTO_WIDGET_BUTTON, button, 5));  // the same call with a kind
    EXPECT_NE(made, nullptr);
}

}  // namespace
