// The texts the theme scanner is tested with, each with the fields it
// changes over the dark palette: read from a file by velto_theme_load and
// handed to velto_theme_parse, which must agree.
#pragma once

#include <vector>

#include "veltosdk.h"

namespace theme_cases {

using Field = velto_color velto_theme::*;

struct Change {
    Field field;
    velto_color color;
};

struct Case {
    const char *name;
    const char *file;
    std::vector<Change> changes;  // over the dark palette
};

inline std::vector<Case> scanner_cases() {
    const Change err{&velto_theme::error, {1, 2, 3, 255}}, acc{&velto_theme::accent, {0x10, 0x20, 0x30, 255}};
    return {
        {"one key line only", "  \"error\":        \"#010203\"\n", {err}},
        {"reordered, other spacing, no braces or commas",
         "\"error\"\n:\t\"#010203\" junk \"accent\"   :\"#102030\"",
         {err, acc}},
        {"quoted number is read as hex digits", "{\"accent\": \"102030\"}", {acc}},
        // The next quoted text is the key "border": b o r d e r -> b0 0d e0.
        {"number value takes the next quoted text",
         "{\"accent\": 5, \"border\": \"#010203\"}",
         {{&velto_theme::accent, {0xb0, 0x0d, 0xe0, 255}}, {&velto_theme::border, {1, 2, 3, 255}}}},
        {"empty value leaves the field", "{\"accent\": \"\", \"error\": \"#010203\"}", {err}},
        {"short value is white", "{\"accent\": \"#abc\"}", {{&velto_theme::accent, {255, 255, 255, 255}}}},
        {"key in another case is not found", "{\"Accent\": \"#102030\", \"ERROR\": \"#010203\"}", {}},
        {"key in single quotes is not found", "{'accent': '#102030'}", {}},
        {"no colon after the key", "\"accent\" \"#102030\"", {}},
        {"no closing quote", "\"accent\": \"#102030", {}},
        {"first occurrence counts", "\"accent\": \"#102030\", \"accent\": \"#ffffff\"", {acc}},
        {"keys inside longer keys are not found",  // "button" in "button_hover", "text" in "button_text"
         "{\"button_hover\": \"#010101\", \"button_text\": \"#020202\"}",
         {{&velto_theme::button_hover, {1, 1, 1, 255}}, {&velto_theme::button_text, {2, 2, 2, 255}}}},
    };
}

}  // namespace theme_cases
