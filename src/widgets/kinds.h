// The one description of the 28 widget kinds: for each, the name scenes use,
// the constructor's parameters after canvas and theme (name and role, in the
// constructor's order), what the constructor stores besides them, and the
// recipe that paints it and, run with every state at once, gives its box.
// The C constructors, velto_widget_create, the introspection functions, the
// scene reader and the language bindings all read this table.
#pragma once

#include <cstddef>

#include "widgets/recipes.h"

namespace velto {
namespace widgets {

// What a constructor's parameter is, and where the record keeps it.
enum class Role : unsigned char {
    Text,      // label; a NULL text stored as the kind's null_text
    IconName,  // label: a built-in icon's name
    Picture,   // label: a BMP picture of the resource folder "Icons"
    ListIcon,  // icon: a built-in icon's name; NULL stored as ""
    X,         // x
    Y,         // y
    W,         // w
    H,         // h
    Size,      // w and h
    Flag,      // active = (v != 0)
    Value,     // value, clamped to [0, 1]
    Amount,    // amount, as given
};

// The C type of a role: 's' a text, 'i' an int, 'd' a double, 'b' an int
// read as a flag.
constexpr char type_of(Role r) {
    switch (r) {
    case Role::Text:
    case Role::IconName:
    case Role::Picture:
    case Role::ListIcon: return 's';
    case Role::Flag: return 'b';
    case Role::Value: return 'd';
    case Role::X:
    case Role::Y:
    case Role::W:
    case Role::H:
    case Role::Size:
    case Role::Amount: return 'i';
    }
    return 'i';
}

struct Param {
    const char *name;
    Role role;
};

constexpr int kMaxParams = 7;
constexpr int kGiven = -1;  // a size taken from the parameters
constexpr int kNoFit = -1;  // a width not taken from the text

struct Kind {
    const char *name;  // as scenes and the bindings name it; the constructor is velto_widget_<name>
    velto_widget_kind kind;
    int param_count;
    Param params[kMaxParams];
    // Sizes the constructor stores whatever the parameters: a fixed width
    // or height (kGiven when a parameter gives it), and the width as the
    // stored text's width plus fit (kNoFit for none).
    int fixed_w, fixed_h, fit;
    const char *null_text;  // what a NULL text is stored as
    void (Recipe::*paint)() const;
};

namespace table {
using R = Role;
constexpr Param kText{"text", R::Text}, kTitle{"title", R::Text}, kItems{"items", R::Text};
constexpr Param kX{"x", R::X}, kY{"y", R::Y}, kW{"w", R::W}, kH{"h", R::H}, kSize{"size", R::Size};
constexpr Param kValue{"value", R::Value}, kSelectedItem{"selected", R::Amount};
}  // namespace table

// In kind order: kKinds[k].kind == k.
inline constexpr Kind kKinds[] = {
    // clang-format off
    // name         kind                     n  parameters                                                              fixed w, h   fit   NULL text  recipe
    {"window",    VELTO_WIDGET_WINDOW,    5, {table::kTitle, table::kX, table::kY, table::kW, table::kH},                   kGiven, kGiven, kNoFit, "", &Recipe::window},
    {"panel",     VELTO_WIDGET_PANEL,     4, {table::kX, table::kY, table::kW, table::kH},                                  kGiven, kGiven, kNoFit, "", &Recipe::panel},
    {"label",     VELTO_WIDGET_LABEL,     3, {table::kText, table::kX, table::kY},                                          kGiven, 7, 0, "", &Recipe::label_text},
    {"button",    VELTO_WIDGET_BUTTON,    5, {table::kText, table::kX, table::kY, table::kW, table::kH},                    kGiven, kGiven, kNoFit, "", &Recipe::button},
    {"toggle",    VELTO_WIDGET_TOGGLE,    5, {table::kX, table::kY, table::kW, table::kH, {"on", Role::Flag}},              kGiven, kGiven, kNoFit, "", &Recipe::toggle},
    {"checkbox",  VELTO_WIDGET_CHECKBOX,  4, {table::kText, table::kX, table::kY, {"checked", Role::Flag}},                 kGiven, kMarkSize, kMarkTextLeft, "", &Recipe::checkbox},
    {"slider",    VELTO_WIDGET_SLIDER,    4, {table::kX, table::kY, table::kW, table::kValue},                              kGiven, 9, kNoFit, "", &Recipe::slider},
    {"progress",  VELTO_WIDGET_PROGRESS,  5, {table::kX, table::kY, table::kW, table::kH, table::kValue},                   kGiven, kGiven, kNoFit, "", &Recipe::progress},
    {"textbox",   VELTO_WIDGET_TEXTBOX,   5, {table::kText, table::kX, table::kY, table::kW, table::kH},                    kGiven, kGiven, kNoFit, "", &Recipe::textbox},
    {"icon",      VELTO_WIDGET_ICON,      4, {{"name", Role::IconName}, table::kX, table::kY, table::kSize},                kGiven, kGiven, kNoFit, "", &Recipe::icon},
    {"image",     VELTO_WIDGET_IMAGE,     3, {{"name", Role::Picture}, table::kX, table::kY},                               0, 0, kNoFit, "", &Recipe::image},
    {"separator", VELTO_WIDGET_SEPARATOR, 3, {table::kX, table::kY, table::kW},                                             kGiven, 1, kNoFit, "", &Recipe::separator},
    {"card",      VELTO_WIDGET_CARD,      4, {table::kX, table::kY, table::kW, table::kH},                                  kGiven, kGiven, kNoFit, "", &Recipe::card},
    {"radio",     VELTO_WIDGET_RADIO,     4, {table::kText, table::kX, table::kY, {"selected", Role::Flag}},                kGiven, kMarkSize, kMarkTextLeft, "", &Recipe::radio},
    {"dropdown",  VELTO_WIDGET_DROPDOWN,  6, {table::kText, table::kX, table::kY, table::kW, table::kH, {"open", Role::Flag}}, kGiven, kGiven, kNoFit, "", &Recipe::dropdown},
    {"spinner",   VELTO_WIDGET_SPINNER,   4, {table::kX, table::kY, table::kSize, table::kValue},                           kGiven, kGiven, kNoFit, "", &Recipe::spinner},
    {"rating",    VELTO_WIDGET_RATING,    3, {table::kX, table::kY, table::kValue},                                         50, 10, kNoFit, "", &Recipe::rating},
    {"stepper",   VELTO_WIDGET_STEPPER,   5, {table::kX, table::kY, table::kW, table::kH, {"amount", Role::Amount}},        kGiven, kGiven, kNoFit, "", &Recipe::stepper},
    {"tabs",      VELTO_WIDGET_TABS,      6, {table::kItems, table::kX, table::kY, table::kW, table::kH, table::kSelectedItem}, kGiven, kGiven, kNoFit, "", &Recipe::tabs},
    {"avatar",    VELTO_WIDGET_AVATAR,    4, {{"initials", Role::Text}, table::kX, table::kY, table::kSize},                kGiven, kGiven, kNoFit, "?", &Recipe::avatar},
    {"badge",     VELTO_WIDGET_BADGE,     3, {table::kX, table::kY, {"count", Role::Amount}},                               14, 10, kNoFit, "", &Recipe::badge},
    {"titlebar",  VELTO_WIDGET_TITLEBAR,  5, {table::kTitle, table::kX, table::kY, table::kW, table::kH},                   kGiven, kGiven, kNoFit, "", &Recipe::titlebar},
    {"list_item", VELTO_WIDGET_LIST_ITEM, 7, {table::kText, {"icon", Role::ListIcon}, table::kX, table::kY, table::kW, table::kH, {"selected", Role::Flag}}, kGiven, kGiven, kNoFit, "", &Recipe::list_item},
    {"menu",      VELTO_WIDGET_MENU,      6, {table::kItems, table::kX, table::kY, table::kW, table::kH, table::kSelectedItem}, kGiven, kGiven, kNoFit, "", &Recipe::menu},
    {"bars",      VELTO_WIDGET_BARS,      4, {table::kX, table::kY, table::kW, table::kH},                                  kGiven, kGiven, kNoFit, "", &Recipe::bars},
    {"search",    VELTO_WIDGET_SEARCH,    5, {table::kText, table::kX, table::kY, table::kW, table::kH},                    kGiven, kGiven, kNoFit, "", &Recipe::search},
    {"tooltip",   VELTO_WIDGET_TOOLTIP,   3, {table::kText, table::kX, table::kY},                                          kGiven, 12, 2 * kTooltipInset, "", &Recipe::tooltip},
    {"statusbar", VELTO_WIDGET_STATUSBAR, 5, {table::kText, table::kX, table::kY, table::kW, table::kH},                    kGiven, kGiven, kNoFit, "", &Recipe::statusbar},
    // clang-format on
};

constexpr int kKindCount = static_cast<int>(sizeof kKinds / sizeof kKinds[0]);

constexpr bool in_kind_order() {
    for (int k = 0; k < kKindCount; ++k)
        if (static_cast<int>(kKinds[k].kind) != k) return false;
    return true;
}
static_assert(kKindCount == 28 && in_kind_order(), "one row per kind, in kind order");

// The row of kind k; nullptr when k is no kind.
inline const Kind *find_kind(int k) { return k >= 0 && k < kKindCount ? &kKinds[k] : nullptr; }

// The index of the parameter that is the widget's text (the one
// velto_widget_set_text replaces), or -1 for a kind without one. A list
// item's icon name is not its text.
constexpr int text_index(const Kind &k) {
    for (int i = 0; i < k.param_count; ++i) {
        const Role r = k.params[i].role;
        if (r == Role::Text || r == Role::IconName || r == Role::Picture) return i;
    }
    return -1;
}

}  // namespace widgets
}  // namespace velto
