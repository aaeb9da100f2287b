// The built-in palettes and the hexadecimal colour texts. The parser is seen
// through velto_theme_load, the one place where a caller's text reaches it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

struct Rgb {
    const char *field;
    unsigned char r, g, b;
};

const velto_color *field_of(const velto_theme &t, const std::string &name) {
    static const char *const kFields[9] = {"background", "surface",      "text",        "accent", "border",
                                           "button",     "button_hover", "button_text", "error"};
    for (int i = 0; i < 9; ++i)
        if (name == kFields[i]) return &t.background + i;
    return nullptr;
}

void expect_palette(const velto_theme &t, const Rgb (&want)[9]) {
    for (const Rgb &w : want) {
        SCOPED_TRACE(w.field);
        EXPECT_EQ(*field_of(t, w.field), (velto_color{w.r, w.g, w.b, 255}));
    }
}

velto_theme garbage() {
    velto_theme t;
    velto_color *f = &t.background;
    for (int i = 0; i < 9; ++i) f[i] = velto_color{7, 7, 7, 0};
    return t;
}

TEST(ThemePalette, DarkFillsEveryFieldOpaque) {
    velto_theme_default(nullptr);  // ignored
    velto_theme t = garbage();
    velto_theme_default(&t);
    expect_palette(t, {{"background", 30, 30, 46},
                       {"surface", 40, 40, 58},
                       {"text", 205, 214, 244},
                       {"accent", 137, 180, 250},
                       {"border", 69, 71, 90},
                       {"button", 49, 50, 68},
                       {"button_hover", 69, 71, 90},
                       {"button_text", 205, 214, 244},
                       {"error", 243, 139, 168}});
}

TEST(ThemePalette, LightFillsEveryFieldOpaque) {
    velto_theme_light(nullptr);  // ignored
    velto_theme t = garbage();
    velto_theme_light(&t);
    expect_palette(t, {{"background", 239, 241, 245},
                       {"surface", 230, 233, 239},
                       {"text", 76, 79, 105},
                       {"accent", 30, 102, 245},
                       {"border", 204, 208, 218},
                       {"button", 220, 224, 232},
                       {"button_hover", 204, 208, 218},
                       {"button_text", 76, 79, 105},
                       {"error", 210, 15, 57}});
}

// Parses text the way a theme file's value is parsed: the one-key file
// {"accent": "<text>"} loaded over a theme whose accent is a marker.
class ThemeHexText : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(velto_set_resource_path(dir_.path().c_str()), 0);
        std::filesystem::create_directory(dir_ / "UI");
    }

    velto_color parse(const std::string &text) {
        const std::string file = "{\"accent\": \"" + text + "\"}";
        vt::write_file(dir_ / "UI/hex.json", std::vector<uint8_t>(file.begin(), file.end()));
        velto_theme t = garbage();
        EXPECT_EQ(velto_theme_load(&t, "hex.json"), 0);
        return t.accent;
    }

    vt::RootGuard root_;
    vt::TempDir dir_;
};

TEST_F(ThemeHexText, Cases) {
    const velto_color white{255, 255, 255, 255};
    struct Case {
        const char *text;
        velto_color want;
    } cases[] = {
        {"#", white},                                     // a lone "#"
        {"#12345", white},                                // five digits are too few
        {"12345", white},                                 // also without "#"
        {"123456", {18, 52, 86, 255}},                    // "#" is optional
        {"#ABCDEF", {171, 205, 239, 255}},                // upper case
        {"#abcdef", {171, 205, 239, 255}},                // lower case
        {"#aB0f9C", {171, 15, 156, 255}},                 // mixed, each pair high digit first
        {"#zz0000", {0, 0, 0, 255}},                      // invalid digits count 0
        {"#g0G0ff", {0, 0, 255, 255}},                    // letters past F are invalid
        {"##123456", {1, 35, 69, 255}},                   // only one "#" is skipped; the second counts 0
        {"#1e1e2eff", {30, 30, 46, 255}},                 // alpha digits are ignored
        {"#1e1e2e00", {30, 30, 46, 255}},                 // so every colour is opaque
        {" #123456", {0, 18, 52, 255}},                   // "#" not first: a digit worth 0
        {"#\xe1\xe2\x31\x32\x33\x34", {0, 18, 52, 255}},  // bytes above 127 count 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse(c.text), c.want);
    }
}

}  // namespace
