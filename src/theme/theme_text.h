// The theme file's key scanner, shared with the fuzz tests.
#pragma once

#include <string>

#include "veltosdk.h"

namespace velto {

// Sets each field whose quoted key, a ':' and a quoted value appear in
// content; the others keep their colour. May throw std::bad_alloc.
void apply_theme_text(velto_theme &theme, const std::string &content);

}  // namespace velto
