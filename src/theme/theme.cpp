// The nine-colour theme: the dark and light palettes, hexadecimal colour
// texts, and the theme file (written in a fixed layout, read by a tolerant
// key scanner that is not a JSON parser).
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/error.h"
#include "core/file_read.h"
#include "core/file_write.h"
#include "core/state.h"
#include "theme/theme_text.h"

namespace {

using velto::kThemeKeys;
using velto::ThemeKey;

// The largest theme file that is read.
constexpr std::size_t kMaxThemeFile = 64 * 1024;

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

// What a theme call refuses: a NULL argument, named in the reason.
int refuse_null(const char *call, const char *argument) {
    core_set_error("%s: %s is NULL", call, argument);
    return -1;
}

// Theme files by name stay inside the resource folder.
bool name_allowed(const char *action, const char *name) {
    if (velto::name_stays_inside(name)) return true;
    core_set_error("cannot %s theme %s: the name leaves the resource folder", action, velto::quoted(name).c_str());
    errno = EINVAL;
    return false;
}

// Scans content into theme: true with the fields of the keys it holds set,
// or false (out of memory, errno ENOMEM) with theme as it was. The one
// scanner behind every way of loading a theme.
bool scan_theme(velto_theme &theme, const std::string &content) {
    velto_theme scanned = theme;
    try {
        velto::apply_theme_text(scanned, content);
    } catch (...) {
        errno = ENOMEM;
        return false;
    }
    theme = scanned;
    return true;
}

// Loads the theme file at path into theme: 0, or -1 with the reason set and
// theme as it was.
int load_theme_file(velto_theme &theme, const char *path) {
    char cap[64];
    std::snprintf(cap, sizeof cap, "the %zu bytes a theme file may have", kMaxThemeFile);
    std::string content;
    if (velto::read_capped_file(path, kMaxThemeFile, "load", cap, content) != velto::FileRead::Done) return -1;
    if (!scan_theme(theme, content)) {
        core_set_error_errno("load", path, ENOMEM);
        return -1;
    }
    return 0;
}

// Writes the theme file of theme at path, through the one file writer (which
// sets the reason of a failure).
int save_theme_file(const velto_theme &theme, const char *path) {
    char text[kThemeFileSize + 1];
    const std::size_t size = format_theme(theme, text);
    return velto::write_file(path, CORE_FILE_REPLACE, [&](core_byte_sink &sink) {
        return size > 0 && core_byte_sink_write(&sink, text, size) == 0;
    });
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
    if (theme == nullptr) return refuse_null("velto_theme_save", "theme");
    if (name == nullptr) return refuse_null("velto_theme_save", "name");
    try {
        if (!name_allowed("save", name)) return -1;
        const std::string path = velto::resolve_resource("UI", name);
        return save_theme_file(*theme, path.c_str());
    } catch (...) {
        core_set_error("velto_theme_save: out of memory");
        return -1;
    }
}

VELTO_API int velto_theme_load(velto_theme *theme, const char *name) {
    if (theme == nullptr) return refuse_null("velto_theme_load", "theme");
    if (name == nullptr) return refuse_null("velto_theme_load", "name");
    try {
        if (!name_allowed("load", name)) return -1;
        const std::string path = velto::resolve_resource("UI", name);
        return load_theme_file(*theme, path.c_str());
    } catch (...) {
        core_set_error("velto_theme_load: out of memory");
        return -1;
    }
}

VELTO_API int velto_theme_save_file(const velto_theme *theme, const char *path) {
    if (theme == nullptr) return refuse_null("velto_theme_save_file", "theme");
    if (path == nullptr) return refuse_null("velto_theme_save_file", "path");
    return save_theme_file(*theme, path);
}

VELTO_API int velto_theme_load_file(velto_theme *theme, const char *path) {
    if (theme == nullptr) return refuse_null("velto_theme_load_file", "theme");
    if (path == nullptr) return refuse_null("velto_theme_load_file", "path");
    try {
        return load_theme_file(*theme, path);
    } catch (...) {
        core_set_error("velto_theme_load_file: out of memory");
        return -1;
    }
}

VELTO_API int velto_theme_parse(velto_theme *theme, const char *text) {
    if (theme == nullptr) return refuse_null("velto_theme_parse", "theme");
    if (text == nullptr) return refuse_null("velto_theme_parse", "text");
    // The bound of a theme file, found without reading past it.
    const std::size_t length = strnlen(text, kMaxThemeFile + 1);
    if (length > kMaxThemeFile) {
        core_set_error("velto_theme_parse: the text is longer than the %zu bytes a theme file may have", kMaxThemeFile);
        errno = EFBIG;
        return -1;
    }
    try {
        if (scan_theme(*theme, std::string(text, length))) return 0;
    } catch (...) {  // out of memory for the copy
        errno = ENOMEM;
    }
    core_set_error("velto_theme_parse: out of memory");
    return -1;
}

VELTO_API int velto_theme_format(const velto_theme *theme, char *buf, size_t size) {
    if (theme == nullptr) return refuse_null("velto_theme_format", "theme");
    if (buf == nullptr) return refuse_null("velto_theme_format", "buf");
    if (size < kThemeFileSize + 1) {
        core_set_error("velto_theme_format: a buffer of %zu bytes cannot hold the %zu of the text and its NUL", size,
                       kThemeFileSize + 1);
        return -1;
    }
    char text[kThemeFileSize + 1];
    if (format_theme(*theme, text) != kThemeFileSize) {  // every colour fits its line: never taken
        core_set_error("velto_theme_format: the text does not fit its layout");
        return -1;
    }
    std::memcpy(buf, text, sizeof text);
    return 0;
}

}  // extern "C"
