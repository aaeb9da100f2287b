// Scenes in loaded fonts: texts, text boxes and widgets in a scene's font
// paint exactly what the font calls paint, fallbacks hold, a screen of the
// scene keeps its fonts, the cost covers what a font text paints, and every
// fault of a font, a fallback or a box is named where it stands.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scene/scene.h"
#include "scene/scene_fixtures.h"
#include "text/bdf.h"

namespace {

struct FontDeleter {
    void operator()(velto_font *f) const { velto_font_destroy(f); }
};
using Font = std::unique_ptr<velto_font, FontDeleter>;

constexpr velto_color kInk = {250, 200, 40, 255};  // "#fac828"

// Two misc-fixed fonts of the documentation, and a BDF font of the test's own
// that has only "A" (a 4 x 4 block, advance 5), so that its fallback shows.
const std::string kBody = std::string(VELTO_DOCS_SCENES_DIR) + "/fonts/6x13-ISO8859-1.pcf.gz";
const std::string kTitle = std::string(VELTO_DOCS_SCENES_DIR) + "/fonts/9x15B-ISO8859-1.pcf.gz";

std::string block_font() {
    vt::BdfFont f;
    f.ascent = 6, f.descent = 1;
    f.glyphs.push_back(vt::BdfGlyph{'A', 4, 4, 0, 0, 5, std::vector<std::vector<bool>>(4, std::vector<bool>(4, true))});
    return f.text();
}

// The fonts every case may name: body, title, and block falling back to body.
class Fonts {
public:
    Fonts() {
        const std::string text = block_font();
        vt::write_file(dir_ / "block.bdf", std::vector<uint8_t>(text.begin(), text.end()));
        body_.reset(velto_font_load(kBody.c_str()));
        title_.reset(velto_font_load(kTitle.c_str()));
        block_.reset(velto_font_load((dir_ / "block.bdf").c_str()));
        velto_font_set_fallback(block_.get(), body_.get());
    }
    bool loaded() const { return body_ && title_ && block_; }
    // The scene member naming the three, followed by a comma.
    std::string member() const {
        return "\"fonts\": {\"body\": {\"file\": \"" + kBody + "\"}, \"title\": {\"file\": \"" + kTitle +
               "\"}, \"block\": {\"file\": \"" + dir_ / "block.bdf" + "\", \"fallback\": \"body\"}}, ";
    }
    const velto_font *body() const { return body_.get(); }
    const velto_font *title() const { return title_.get(); }
    const velto_font *block() const { return block_.get(); }

private:
    vt::TempDir dir_;
    Font body_, title_, block_;
};

using C = velto_canvas *;

// A kit built without fonts loads none: the tests that need one skip.
#ifdef VELTO_TEST_HAVE_FONTS
#define SKIP_WITHOUT_FONTS() (void)0
#else
#define SKIP_WITHOUT_FONTS() GTEST_SKIP() << "built without fonts"
#endif

struct Case {
    const char *name;
    std::string elements;
    std::function<void(C, const velto_theme *, const Fonts &)> calls;  // on the theme's background
};

// The scene of c's elements with the fonts, and the calls on a canvas of the
// same size; the two pictures must be equal, and the calls must paint.
void expect_same(const Case &c, const Fonts &fonts) {
    SCOPED_TRACE(c.name);
    const std::string text = st::scene_text(c.elements, fonts.member(), 96, 64);
    st::Scene scene = st::parse(text);
    ASSERT_NE(scene, nullptr) << velto_last_error() << "\n" << text;
    vt::Canvas got(velto_scene_render(scene.get()));
    ASSERT_NE(got, nullptr) << velto_last_error();
    velto_theme theme;
    velto_theme_default(&theme);
    vt::Canvas want = vt::make_canvas(96, 64);
    velto_canvas_clear(want.get(), theme.background);
    vt::Canvas plain(velto_canvas_copy(want.get()));
    c.calls(want.get(), &theme, fonts);
    EXPECT_EQ(velto_canvas_compare(got.get(), want.get(), nullptr), 0);
    EXPECT_GT(velto_canvas_compare(want.get(), plain.get(), nullptr), 0);
}

TEST(SceneFonts, TextsInAFontPaintAsTheFontCalls) {
    SKIP_WITHOUT_FONTS();
    const Fonts fonts;
    ASSERT_TRUE(fonts.loaded()) << velto_last_error();
    const Case cases[] = {
        {"a font text", R"({"type": "text", "text": "Héllo", "x": 3, "y": 2, "font": "body", "color": "#fac828"})",
         [](C c, const velto_theme *, const Fonts &f) { velto_font_draw(c, f.body(), "Héllo", 3, 2, 1, kInk); }},
        {"two lines at scale 2, past the left edge",
         R"({"type": "text", "text": "Ab\ncd", "x": -5, "y": 1, "scale": 2, "font": "title", "color": "#fac828"})",
         [](C c, const velto_theme *, const Fonts &f) { velto_font_draw(c, f.title(), "Ab\ncd", -5, 1, 2, kInk); }},
        {"a glyph from the fallback", R"({"type": "text", "text": "AB", "x": 2, "y": 2, "font": "block",
                                          "color": "#fac828"})",
         [](C c, const velto_theme *, const Fonts &f) { velto_font_draw(c, f.block(), "AB", 2, 2, 1, kInk); }},
        {"a box in the built-in font, centred, with an ellipsis",
         R"({"type": "text", "text": "one two three four five", "x": 4, "y": 4, "w": 40, "h": 20,
             "align": "center", "valign": "middle", "ellipsis": true, "color": "#fac828"})",
         [](C c, const velto_theme *, const Fonts &) {
             velto_font_draw_box(c, velto_font_builtin(), "one two three four five", 4, 4, 40, 20, 1,
                                 VELTO_ALIGN_CENTER | VELTO_ALIGN_MIDDLE | VELTO_TEXT_ELLIPSIS, kInk);
         }},
        {"a box in a font, right and bottom",
         R"({"type": "text", "text": "wrap me here", "x": 10, "y": 6, "w": 50, "h": 40, "font": "body",
             "align": "right", "valign": "bottom", "color": "text"})",
         [](C c, const velto_theme *t, const Fonts &f) {
             velto_font_draw_box(c, f.body(), "wrap me here", 10, 6, 50, 40, 1, VELTO_ALIGN_RIGHT | VELTO_ALIGN_BOTTOM,
                                 t->text);
         }},
        {"a box at scale 2, left and top by default, cut without an ellipsis",
         R"({"type": "text", "text": "big words wrap", "x": 0, "y": 0, "w": 60, "h": 30, "scale": 2, "font": "block",
             "color": "accent"})",
         [](C c, const velto_theme *t, const Fonts &f) {
             velto_font_draw_box(c, f.block(), "big words wrap", 0, 0, 60, 30, 2, 0, t->accent);
         }},
        {"a font text in a view, cut to it",
         R"({"type": "view", "x": 20, "y": 10, "w": 30, "h": 9, "elements": [
               {"type": "text", "text": "clipped text", "x": -2, "y": -3, "font": "title", "color": "#fac828"}]})",
         [](C c, const velto_theme *, const Fonts &f) {
             vt::Canvas view(velto_canvas_view(c, 20, 10, 30, 9));
             velto_font_draw(view.get(), f.title(), "clipped text", -2, -3, 1, kInk);
         }},
    };
    for (const Case &c : cases) expect_same(c, fonts);
}

TEST(SceneFonts, WidgetsInAFontPaintAsSetFontAndDraw) {
    SKIP_WITHOUT_FONTS();
    const Fonts fonts;
    ASSERT_TRUE(fonts.loaded()) << velto_last_error();
    // The widget as the application makes it: the constructor, its font,
    // then its state.
    auto in = [](velto_widget *w, const velto_font *font, int hover = 0) {
        velto_widget_set_font(w, font);
        velto_widget_set_hover(w, hover);
        velto_widget_draw(w);
        velto_widget_destroy(w);
    };
    const Case cases[] = {
        {"label", R"({"widget": "label", "text": "Label", "x": 3, "y": 3, "font": "body"})",
         [&](C c, const velto_theme *t, const Fonts &f) { in(velto_widget_label(c, t, "Label", 3, 3), f.body()); }},
        {"button hovered", R"({"widget": "button", "text": "Go", "x": 4, "y": 20, "w": 40, "h": 20, "hover": true,
                               "font": "title"})",
         [&](C c, const velto_theme *t, const Fonts &f) {
             in(velto_widget_button(c, t, "Go", 4, 20, 40, 20), f.title(), 1);
         }},
        {"textbox cut to its field", R"({"widget": "textbox", "text": "a long typed text", "x": 2, "y": 44, "w": 50,
                                        "h": 16, "font": "block"})",
         [&](C c, const velto_theme *t, const Fonts &f) {
             in(velto_widget_textbox(c, t, "a long typed text", 2, 44, 50, 16), f.block());
         }},
        {"checkbox", R"({"widget": "checkbox", "text": "Yes", "x": 50, "y": 4, "checked": true, "font": "title"})",
         [&](C c, const velto_theme *t, const Fonts &f) {
             in(velto_widget_checkbox(c, t, "Yes", 50, 4, 1), f.title());
         }},
    };
    for (const Case &c : cases) expect_same(c, fonts);
}

// The scene's picture equals text drawn in font at (2, 2) in kInk on the
// dark theme's background.
void expect_drawn_in(const st::Scene &scene, const velto_font *font, const char *text) {
    ASSERT_NE(scene, nullptr) << velto_last_error();
    const vt::Canvas got(velto_scene_render(scene.get()));
    vt::Canvas want = vt::make_canvas(velto_scene_width(scene.get()), velto_scene_height(scene.get()));
    velto_theme theme;
    velto_theme_default(&theme);
    velto_canvas_clear(want.get(), theme.background);
    velto_font_draw(want.get(), font, text, 2, 2, 1, kInk);
    EXPECT_EQ(velto_canvas_compare(got.get(), want.get(), nullptr), 0);
}

// An outline font at a size, and the font a fontconfig pattern finds (with
// the machine's configuration, read by both), paint as the same fonts loaded
// by the calls.
TEST(SceneFonts, OutlineFontsAndFoundFontsPaintAsTheirLoaders) {
    SKIP_WITHOUT_FONTS();
    const std::string ttf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (vt::exists(ttf)) {
        const Font font(velto_font_load_outline(ttf.c_str(), 16));
        ASSERT_NE(font, nullptr) << velto_last_error();
        expect_drawn_in(st::parse(st::scene_text(
                            R"({"type": "text", "text": "Outline", "x": 2, "y": 2, "font": "ui", "color": "#fac828"})",
                            "\"fonts\": {\"ui\": {\"file\": \"" + ttf + "\", \"size\": 16}}, ")),
                        font.get(), "Outline");
    }
    const std::string pattern = "Fixed:pixelsize=13";
    const st::Scene scene = st::parse(st::scene_text(
        R"({"type": "text", "text": "Found", "x": 2, "y": 2, "font": "f", "color": "#fac828"})",
        "\"fonts\": {\"f\": {\"find\": \"" + pattern + "\"}}, "));
#ifdef VELTO_TEST_HAVE_FONTCONFIG
    const Font font(velto_font_find(pattern.c_str()));
    if (font == nullptr) GTEST_SKIP() << "fontconfig finds no font here: " << velto_last_error();
    expect_drawn_in(scene, font.get(), "Found");
#else
    EXPECT_EQ(scene, nullptr);
    EXPECT_EQ(std::string(velto_last_error()),
              "1:53 fonts.f.find: cannot find font 'Fixed:pixelsize=13': the kit was built without fontconfig "
              "(VELTO_FONTCONFIG=OFF)");
#endif
}

// A widget's box is the one it has in its font: a label in the 13-pixel font
// is found on its ninth row, which the 7-pixel built-in label lacks.
TEST(SceneFonts, AWidgetIsHitInItsFontsBox) {
    SKIP_WITHOUT_FONTS();
    const Fonts fonts;
    ASSERT_TRUE(fonts.loaded()) << velto_last_error();
    const st::Scene scene = st::parse(st::scene_text(
        R"({"widget": "label", "text": "Hi", "x": 2, "y": 2}, {"widget": "label", "text": "Hi", "x": 30, "y": 2,
            "font": "body"})",
        fonts.member()));
    ASSERT_NE(scene, nullptr) << velto_last_error();
    EXPECT_EQ(velto_scene_widget_at(scene.get(), 3, 8), 0);
    EXPECT_EQ(velto_scene_widget_at(scene.get(), 3, 10), -1);
    EXPECT_EQ(velto_scene_widget_at(scene.get(), 31, 10), 1);
    EXPECT_EQ(velto_scene_widget_at(scene.get(), 41, 10), 1) << "12 wide, not the built-in 11";
}

// A screen copies the scene; the copy keeps the fonts alive after the scene
// it was made from is destroyed (the valgrind run sees any use after free).
TEST(SceneFonts, AScreenKeepsTheScenesFontsAfterTheSceneIsDestroyed) {
    SKIP_WITHOUT_FONTS();
    const vt::TempDir dir;
    vt::write_file(dir / "f.pcf.gz", vt::read_file(kBody));
    const std::string text = st::scene_text(
        R"({"type": "text", "text": "Fonts", "x": 2, "y": 2, "font": "f", "color": "text"},
           {"type": "text", "text": "in a box", "x": 2, "y": 20, "w": 30, "h": 26, "font": "f", "color": "text"},
           {"widget": "button", "text": "OK", "x": 34, "y": 20, "w": 26, "h": 16, "font": "f"})",
        "\"fonts\": {\"f\": {\"file\": \"" + dir / "f.pcf.gz" + "\"}}, ");
    st::Scene scene = st::parse(text);
    ASSERT_NE(scene, nullptr) << velto_last_error();
    const vt::Canvas want(velto_scene_render(scene.get()));
    vt::Canvas canvas = vt::make_canvas(64, 48);
    velto_screen *screen = velto_scene_screen(scene.get(), canvas.get());
    ASSERT_NE(screen, nullptr) << velto_last_error();
    scene.reset();
    velto_rect dirty[4];
    EXPECT_GE(velto_screen_render(screen, dirty, 4), 1);
    EXPECT_EQ(velto_canvas_compare(canvas.get(), want.get(), nullptr), 0);
    velto_screen_destroy(screen);
}

// Entries of one file, size and fallback are one font, read once, however
// the file is spelt; another size or fallback is a font of its own.
TEST(SceneFonts, AFontFileIsReadOncePerSizeAndFallback) {
    SKIP_WITHOUT_FONTS();
    const vt::TempDir dir;
    vt::write_file(dir / "f.pcf.gz", vt::read_file(kBody));
    const std::string d = dir.path();
    const std::string fonts = "\"fonts\": {\"a\": {\"file\": \"" + d + "/f.pcf.gz\"}, \"b\": {\"file\": \"" + d +
                              "/./f.pcf.gz\"}, \"c\": {\"file\": \"" + d + "//f.pcf.gz\", \"fallback\": \"a\"}}, ";
    const st::Scene scene = st::parse(st::scene_text("", fonts));
    ASSERT_NE(scene, nullptr) << velto_last_error();
    EXPECT_EQ(scene->fonts.size(), 2u);
}

// The number in "the scene costs N pixels" with the budget at 0.
uint64_t cost_of(velto_scene *scene) {
    velto_scene_set_budget(scene, 0);
    EXPECT_EQ(velto_scene_render(scene), nullptr);
    unsigned long long cost = 0;
    EXPECT_EQ(std::sscanf(velto_last_error(), "velto_scene_render: the scene costs %llu", &cost), 1);
    return cost;
}

// A font text costs its measured box (the widest line's advances by its
// lines of line height, at its scale) cut to the scene, a box its w x h cut,
// and each its bytes; the background is the scene's 96 x 64. The built-in
// font's 6 x 8 cells would be short for the 9 x 15 font.
TEST(SceneFonts, TheCostCoversTheMeasuredTextOrTheBox) {
    SKIP_WITHOUT_FONTS();
    const Fonts fonts;
    ASSERT_TRUE(fonts.loaded()) << velto_last_error();
    const struct {
        const char *element;
        uint64_t cost;  // less the background
    } cases[] = {
        {R"({"type": "text", "text": "Wide", "x": 0, "y": 0, "scale": 2, "font": "title", "color": "text"})",
         4 + 72 * 30},
        {R"({"type": "text", "text": "Wide\nWid", "x": -10, "y": 4, "font": "title", "color": "text"})",
         8 + 26 * 30},
        {R"({"type": "text", "text": "AB", "x": 90, "y": 60, "scale": 3, "font": "block", "color": "text"})",
         2 + 6 * 4},
        {R"({"type": "text", "text": "a b c", "x": 3, "y": 2, "w": 40, "h": 20, "font": "body", "color": "text"})",
         5 + 40 * 20},
        {R"({"type": "text", "text": "a", "x": 80, "y": -5, "w": 40, "h": 20, "color": "text"})", 1 + 16 * 15},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.element);
        st::Scene scene = st::parse(st::scene_text(c.element, fonts.member(), 96, 64));
        ASSERT_NE(scene, nullptr) << velto_last_error();
        EXPECT_EQ(cost_of(scene.get()), 96 * 64 + c.cost);
    }
}

struct Broken {
    const char *name;
    std::string text;
    std::string reason;
};

// Each broken scene is a file beside the fonts f.pcf.gz (6x13) and
// g.pcf.gz (9x15 bold), which it names by relative paths; the reason after
// the file's "PATH:".
TEST(SceneFontErrors, EachFaultIsNamedWhereItStands) {
    SKIP_WITHOUT_FONTS();
    const vt::TempDir dir;
    vt::write_file(dir / "f.pcf.gz", vt::read_file(kBody));
    vt::write_file(dir / "g.pcf.gz", vt::read_file(kTitle));
    auto with = [&](const std::string &fonts, const std::string &elements) {
        return st::scene_text(elements, "\"fonts\": " + fonts + ", ");
    };
    const std::string two = R"({"body": {"file": "f.pcf.gz"}, "title": {"file": "g.pcf.gz"}})";
    // Names past 64 bytes are not compared for a slip (the table of edits
    // would grow with the square of their lengths).
    const std::string long_name(65, 'f');
    const Broken cases[] = {
        {"a slip of a name past 64 bytes",
         with("{\"" + long_name + "\": {\"file\": \"f.pcf.gz\"}}",
              R"({"type": "text", "text": "a", "x": 0, "y": 0, "font": ")" + long_name + "g\", \"color\": \"text\"}"),
         "1:198 elements[0].font: unknown font \"" + std::string(60, 'f') + "...\"; the scene's fonts are \"" +
             std::string(60, 'f') + "...\""},
        {"an unknown font on a text",
         with(two, R"({"type": "text", "text": "a", "x": 0, "y": 0, "font": "bdy", "color": "text"})"),
         "1:168 elements[0].font: unknown font \"bdy\"; did you mean \"body\"?"},
        {"an unknown font on a widget", with(two, R"({"widget": "label", "text": "a", "x": 0, "y": 0, "font": "x"})"),
         "1:171 elements[0].font: unknown font \"x\"; the scene's fonts are \"body\", \"title\""},
        {"a font in a scene without fonts",
         st::scene_text(R"({"type": "text", "text": "a", "x": 0, "y": 0, "font": "body", "color": "text"})"),
         "1:96 elements[0].font: unknown font \"body\"; the scene has no \"fonts\""},
        {"a font name that is no text", with(two, R"({"widget": "label", "x": 0, "y": 0, "font": 1})"),
         "1:158 elements[0].font: expected a text"},
        {"an unknown fallback", with(R"({"a": {"file": "f.pcf.gz", "fallback": "b"}})", ""),
         "1:77 fonts.a.fallback: unknown font \"b\"; the scene's fonts are \"a\""},
        {"a fallback cycle",
         with(R"({"a": {"file": "f.pcf.gz", "fallback": "b"},
                  "b": {"file": "g.pcf.gz", "fallback": "a"}})",
              ""),
         "1:77 fonts.a.fallback: the fallbacks come back to \"a\" (a -> b -> a)"},
        {"a font its own fallback", with(R"({"a": {"file": "f.pcf.gz", "fallback": "a"}})", ""),
         "1:77 fonts.a.fallback: the fallbacks come back to \"a\" (a -> a)"},
        {"a missing file", with(R"({"body": {"file": "no/such.pcf.gz"}})", ""),
         "1:56 fonts.body.file: cannot load font '" + dir / "no/such.pcf.gz': No such file or directory"},
        {"file and find", with(R"({"a": {"file": "a.pcf", "find": "Fixed"}})", ""),
         "1:44 fonts.a: \"file\" and \"find\" exclude each other"},
        {"neither file nor find", with(R"({"a": {"fallback": "a"}})", ""),
         "1:44 fonts.a: expected a \"file\" or a \"find\" key"},
        {"a size for a pattern", with(R"({"a": {"find": "Fixed", "size": 12}})", ""),
         "1:70 fonts.a.size: a \"find\" pattern gives its own size (\"Fixed:pixelsize=18\")"},
        {"a size past 256", with(R"({"a": {"file": "a.ttf", "size": 257}})", ""),
         "1:70 fonts.a.size: expected an integer from 1 to 256"},
        {"an unknown key of a font", with(R"({"a": {"file": "a.ttf", "sise": 12}})", ""),
         "1:70 fonts.a: unknown key \"sise\"; did you mean \"size\"?"},
        {"fonts not an object", with("[]", ""), "1:38 fonts: expected an object"},
        {"a font not an object", with(R"({"a": "a.pcf"})", ""), "1:44 fonts.a: expected an object"},
        {"align without a box",
         st::scene_text(R"({"type": "text", "text": "a", "x": 0, "y": 0, "align": "center", "color": "text"})"),
         "1:97 elements[0].align: only a text box (a text with \"w\" and \"h\") takes \"align\""},
        {"ellipsis without a box",
         st::scene_text(R"({"type": "text", "text": "a", "x": 0, "y": 0, "ellipsis": false, "color": "text"})"),
         "1:100 elements[0].ellipsis: only a text box (a text with \"w\" and \"h\") takes \"ellipsis\""},
        {"w without h", st::scene_text(R"({"type": "text", "text": "a", "x": 0, "y": 0, "w": 9, "color": "text"})"),
         "1:42 elements[0].h: missing"},
        {"a bad align",
         st::scene_text(
             R"({"type": "text", "text": "a", "x": 0, "y": 0, "w": 9, "h": 9, "align": "centre", "color": "text"})"),
         "1:113 elements[0].align: expected \"left\", \"center\" or \"right\"; did you mean \"center\"?"},
        {"a bad valign",
         st::scene_text(
             R"({"type": "text", "text": "a", "x": 0, "y": 0, "w": 9, "h": 9, "valign": "center", "color": "text"})"),
         "1:114 elements[0].valign: expected \"top\", \"middle\" or \"bottom\""},
        {"an ellipsis that is no flag",
         st::scene_text(
             R"({"type": "text", "text": "a", "x": 0, "y": 0, "w": 9, "h": 9, "ellipsis": 1, "color": "text"})"),
         "1:116 elements[0].ellipsis: expected true or false"},
    };
    const std::string file = dir / "s.json";
    for (const Broken &b : cases) {
        SCOPED_TRACE(b.name);
        vt::write_file(file, std::vector<uint8_t>(b.text.begin(), b.text.end()));
        const st::Scene scene(velto_scene_load(file.c_str()));
        EXPECT_EQ(scene, nullptr);
        EXPECT_EQ(std::string(velto_last_error()), file + ":" + b.reason) << b.text;
    }
}

// A scene names at most 64 fonts: the 65th, in the text's order, is the
// fault.
TEST(SceneFontErrors, AtMostSixtyFourFonts) {
    SKIP_WITHOUT_FONTS();
    std::string fonts = "{";
    for (int i = 64; i >= 0; --i)
        fonts += (i < 64 ? ", \"f" : "\"f") + std::to_string(i) + "\": {\"file\": \"" + kBody + "\"}";
    const st::Scene scene = st::parse(st::scene_text("", "\"fonts\": " + fonts + "}, "));
    EXPECT_EQ(scene, nullptr);
    EXPECT_EQ(std::string(velto_last_error()).substr(std::string(velto_last_error()).find(' ')),
              " fonts.f0: more than 64 fonts in the scene");
}

}  // namespace

namespace {

// Inside a row, a text and a label in a font take the size of their glyphs,
// and a text box the size it is given.
TEST(SceneFonts, ARowPlacesTextsInAFontByTheirGlyphs) {
    Fonts fonts;
    ASSERT_TRUE(fonts.loaded());
    const std::string text = "{\"width\": 200, \"height\": 40, " + fonts.member() +
                             "\"elements\": [{\"type\": \"row\", \"x\": 0, \"y\": 0, \"elements\": ["
                             "{\"widget\": \"label\", \"text\": \"Hi\", \"font\": \"body\", \"id\": \"label\"},"
                             "{\"type\": \"text\", \"text\": \"Hey\", \"font\": \"title\", \"color\": \"text\", \"id\": \"text\"},"
                             "{\"type\": \"text\", \"text\": \"a b c\", \"w\": 20, \"h\": 9, \"color\": \"text\", \"id\": \"box\"},"
                             "{\"type\": \"fill_rect\", \"w\": 5, \"h\": 5, \"color\": \"text\", \"id\": \"end\"}]}]}";
    velto_scene *scene = velto_scene_parse(text.c_str());
    ASSERT_NE(scene, nullptr) << velto_last_error();
    velto_font_metrics body{}, title{};
    velto_font_get_metrics(fonts.body(), &body);
    velto_font_get_metrics(fonts.title(), &title);
    const int label_w = velto_font_text_width(fonts.body(), "Hi", 1), text_w = velto_font_text_width(fonts.title(), "Hey", 1);
    velto_rect r{};
    ASSERT_EQ(velto_scene_element_box(scene, "label", &r), 0);
    EXPECT_EQ(r.w, label_w);
    ASSERT_EQ(velto_scene_element_box(scene, "text", &r), 0);
    EXPECT_EQ(r.x, label_w);
    EXPECT_EQ(r.w, text_w);
    EXPECT_EQ(r.h, title.line_height);
    ASSERT_EQ(velto_scene_element_box(scene, "box", &r), 0);
    EXPECT_EQ(r.x, label_w + text_w);
    EXPECT_EQ(r.w, 20);
    EXPECT_EQ(r.h, 9);
    ASSERT_EQ(velto_scene_element_box(scene, "end", &r), 0);
    EXPECT_EQ(r.x, label_w + text_w + 20);
    velto_scene_destroy(scene);
}

}  // namespace
