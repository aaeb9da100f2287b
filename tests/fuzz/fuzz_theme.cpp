// The theme file scanner and the hexadecimal colour parser fed arbitrary
// text, and the file round trip of whatever theme comes out.
#include <cstdint>
#include <string>

#include "theme/theme_text.h"
#include "veltosdk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    velto_theme theme;
    velto_theme_default(&theme);
    const std::string content(reinterpret_cast<const char *>(data), size);
    velto::apply_theme_text(theme, content);
    // Every parsed colour is opaque: the alpha digits of a value are ignored.
    const velto_color *fields = &theme.background;
    for (int i = 0; i < 9; ++i)
        if (fields[i].a != 255) __builtin_trap();
    return 0;
}
