// The nine-colour theme: the dark and light palettes, hexadecimal colour
// texts, and the theme file (written in a fixed layout, read by a tolerant
// key scanner that is not a JSON parser).
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/file_read.h"
#include "core/file_write.h"
#include "core/state.h"
#include "theme/theme_text.h"

namespace {

// The largest theme file that is read.
constexpr std::size_t kMaxThemeFile = 64 * 1024;

// One key of the theme file and the field it names, in field order.
struct ThemeKey {
    const char *key;
    velto_color velto_theme::*field;
};

constexpr ThemeKey kThemeKeys[9] = {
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

// The palettes as colour texts, one per field in field order.
constexpr const char *kDark[9] = {
    "#1e1e2e",  // background
    "#28283a",  // surface
    "#cdd6f4",  // text
    "#89b4fa",  // accent
    "#45475a",  // border
    "#313244",  // button
    "#45475a",  // button_hover
    "#cdd6f4",  // button_text
    "#f38ba8",  // error
};

constexpr const char *kLight[9] = {
    "#eff1f5",  // background
    "#e6e9ef",  // surface
    "#4c4f69",  // text
    "#1e66f5",  // accent
    "#ccd0da",  // border
    "#dce0e8",  // button
    "#ccd0da",  // button_hover
    "#4c4f69",  // button_text
    "#d20f39",  // error
};

// 0 to 15 for a hexadecimal digit of either case; any other byte counts 0.
int hex_digit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    const int up = std::toupper(static_cast<unsigned char>(ch));
    if (up >= 'A' && up <= 'F') return up - 'A' + 10;
    return 0;
}

// "#rrggbb" or "rrggbb" (one leading "#" skipped). A text shorter than six
// digits is opaque white; bytes after the sixth, alpha digits included, are
// ignored, so every result is opaque.
velto_color color_from_hex(const char *text) {
    const char *p = text[0] == '#' ? text + 1 : text;
    if (std::strlen(p) < 6) return velto_color{255, 255, 255, 255};
    auto byte = [p](int i) { return static_cast<unsigned char>(16 * hex_digit(p[i]) + hex_digit(p[i + 1])); };
    return velto_color{byte(0), byte(2), byte(4), 255};
}

void fill(velto_theme *theme, const char *const (&palette)[9]) {
    if (theme == nullptr) return;
    for (int i = 0; i < 9; ++i) theme->*kThemeKeys[i].field = color_from_hex(palette[i]);
}

// "{\n", nine key lines of 28 bytes, eight commas and "}\n".
constexpr std::size_t kThemeFileSize = 264;

// The theme file: every key line with its value's opening quote in column 19,
// a comma after every value but the last. Its length, or 0 should a line not
// fit.
std::size_t format_theme(const velto_theme &theme, char (&text)[kThemeFileSize + 1]) {
    std::size_t at = 0;
    bool fits = true;
    auto add = [&](int n) {
        fits = fits && n >= 0 && static_cast<std::size_t>(n) < sizeof text - at;
        if (fits) at += static_cast<std::size_t>(n);
    };
    add(std::snprintf(text, sizeof text, "{\n"));
    for (int i = 0; fits && i < 9; ++i) {
        const velto_color c = theme.*kThemeKeys[i].field;
        const int pad = 13 - static_cast<int>(std::strlen(kThemeKeys[i].key));
        add(std::snprintf(text + at, sizeof text - at, "  \"%s\":%*s\"#%02x%02x%02x\"%s\n", kThemeKeys[i].key, pad, "",
                          c.r, c.g, c.b, i < 8 ? "," : ""));
    }
    if (fits) add(std::snprintf(text + at, sizeof text - at, "}\n"));
    return fits ? at : 0;
}

// The value of key: the next double-quoted text after the first ':' that
// follows the first occurrence of the quoted key. false when a step finds
// nothing or the value is empty.
bool find_value(const std::string &content, const char *key, std::string &value) {
    const std::string needle = std::string("\"") + key + "\"";
    const std::size_t at = content.find(needle);
    if (at == std::string::npos) return false;
    const std::size_t colon = content.find(':', at + needle.size());
    if (colon == std::string::npos) return false;
    const std::size_t open = content.find('"', colon + 1);
    if (open == std::string::npos) return false;
    const std::size_t close = content.find('"', open + 1);
    if (close == std::string::npos || close == open + 1) return false;
    value.assign(content, open + 1, close - open - 1);
    return true;
}

}  // namespace

void velto::apply_theme_text(velto_theme &theme, const std::string &content) {
    std::string value;
    for (const ThemeKey &k : kThemeKeys)
        if (find_value(content, k.key, value)) theme.*k.field = color_from_hex(value.c_str());
}

extern "C" {

VELTO_API void velto_theme_default(velto_theme *theme) { fill(theme, kDark); }

VELTO_API void velto_theme_light(velto_theme *theme) { fill(theme, kLight); }

VELTO_API int velto_theme_save(const velto_theme *theme, const char *name) {
    if (theme == nullptr || name == nullptr) return -1;
    if (!velto::name_stays_inside(name)) {
        errno = EINVAL;
        return -1;
    }
    try {
        const std::string path = velto::resolve_resource("UI", name);
        char text[kThemeFileSize + 1];
        const std::size_t size = format_theme(*theme, text);
        return velto::write_file(path.c_str(), CORE_FILE_REPLACE, [&](core_file_sink &sink) {
            return size > 0 && core_sink_write(&sink, text, size) == 0;
        });
    } catch (...) {
        return -1;
    }
}

VELTO_API int velto_theme_load(velto_theme *theme, const char *name) {
    if (theme == nullptr || name == nullptr) return -1;
    if (!velto::name_stays_inside(name)) {
        errno = EINVAL;
        return -1;
    }
    try {
        const std::string path = velto::resolve_resource("UI", name);
        const int fd = velto::open_regular(path.c_str());
        if (fd < 0) return -1;
        // A theme file is 264 bytes; one larger than kMaxThemeFile is refused,
        // and no more than that is ever read. A read error ends the reading;
        // what arrived before it is scanned.
        std::string content;
        bool too_large = false;
        try {
            char block[4096];
            for (ssize_t n; (n = read(fd, block, sizeof block)) != 0;) {
                if (n < 0) {
                    if (errno == EINTR) continue;
                    break;
                }
                if (content.size() + static_cast<std::size_t>(n) > kMaxThemeFile) {
                    too_large = true;
                    break;
                }
                content.append(block, static_cast<std::size_t>(n));
            }
        } catch (...) {
            close(fd);
            errno = ENOMEM;
            return -1;  // out of memory: the theme stays as it was
        }
        close(fd);
        if (too_large) {
            errno = EFBIG;
            return -1;
        }
        velto::apply_theme_text(*theme, content);
        return 0;
    } catch (...) {
        return -1;
    }
}

}  // extern "C"
