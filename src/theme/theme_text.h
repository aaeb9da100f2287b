// The theme file's key scanner, shared with the fuzz tests.
#pragma once

#include <string>

#include "veltosdk.h"

namespace velto {

// The name of one theme colour, as theme files and scenes write it, and the
// field it names; kThemeKeys lists the nine in field order.
struct ThemeKey {
    const char *key;
    velto_color velto_theme::*field;
};

inline constexpr ThemeKey kThemeKeys[9] = {
    {"background", &velto_theme::background},
    {"surface", &velto_theme::surface},
    {"text", &velto_theme::text},
    {"accent", &velto_theme::accent},
    {"border", &velto_theme::border},
    {"button", &velto_theme::button},
    {"button_hover", &velto_theme::button_hover},
    {"button_text", &velto_theme::button_text},
    {"error", &velto_theme::error},
};

// Sets each field whose quoted key, a ':' and a quoted value appear in
// content; the others keep their colour. May throw std::bad_alloc.
void apply_theme_text(velto_theme &theme, const std::string &content);

}  // namespace velto
