// A scene's faults told together: every fault in document order, a line
// each, what a fault skips (its element, its row, its top-level key) told no
// further, the cap of 20; the names a slip is for; the JSON slips of other
// notations at their place; and the warnings a scene that reads keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scene/scene_fixtures.h"

namespace {

// Feeds whole scene texts, most of them faulty, to the scene reader and compares its complete
// report with an expected string, so wording, order, line and column are all pinned. A refused
// text gives a null scene and leaves its faults in velto_last_error(); an accepted one is queried
// through velto_scene_warnings(). Most texts are built by s() and go through table loops, those
// for refused texts ending in expect_refused(). Tests that need a path in the report write the
// scene to a temporary directory first and load it from there. The last error is shared state, so
// it has to be read right after the call that set it.
struct Broken {
    const char *name;
    // The full document handed to the parser, not just its elements, so that a case can also be
    // broken as JSON.
    std::string text;
    std::string reason;  // every line of it
};

// Writes the bytes of the text as they are, with no newline added, so the places expected in a
// loaded file match those of the string.
void write_text(const std::string &path, const std::string &text) {
    vt::write_file(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// The expected places depend on the wrapper this adds: 41 characters stand before the first
// element, which therefore begins at 1:42. The members in more come ahead of "elements" and must
// end in a comma; they push the first line's columns right by their length, so a "vars" member of
// 23 characters moves the first element to 1:65.
std::string s(const std::string &elements, const std::string &more = "") { return st::scene_text(elements, more); }

// Compares the whole message rather than searching in it, so a fault too many, one too few or a
// changed order fails as well. The checks are EXPECT, not ASSERT, so one wrong case does not hide
// those after it.
void expect_refused(const Broken &b) {
    SCOPED_TRACE(b.name);
    EXPECT_EQ(st::parse(b.text), nullptr);
    EXPECT_EQ(std::string(velto_last_error()), b.reason) << b.text;
}

// Order is by place in the text: "width" and "backgrund" follow the elements in the first case,
// and so do their lines. Several cases also hold a fault that must stay untold. The third element
// of the faulty row lacks its "w", which is not reported because the row is not laid out, and the
// font "bdoy" is passed over once the fonts themselves have failed.
TEST(SceneFaultList, EveryFaultIsToldInDocumentOrder) {
    // Columns count the indentation inside the raw strings, so reindenting a continuation line
    // breaks its expected place. With 17 spaces, 22 characters of type and 5 of "w": ahead of it,
    // the value "a" stands at 2:45. A wrong value is told at the value, a missing key at the
    // opening brace of its object, and an unknown key at its value, not at its name: "X" itself is
    // at column 64, but its fault is at 69.
    const Broken cases[] = {
        {"faults at the top and in elements, read out of the text's order",
         "{\"elements\": [\n"
         " {\"type\": \"rect\", \"x\": 0, \"y\": 0, \"w\": 1, \"h\": 1, \"color\": \"txt\"},\n"
         " {\"type\": \"pixel\", \"x\": 0, \"y\": 0, \"color\": \"text\"},\n"
         " {\"widget\": \"buton\", \"x\": 0, \"y\": 0, \"w\": 9, \"h\": 9},\n"
         " {\"type\": \"fill_rect\", \"x\": \"a\", \"y\": 0, \"w\": 1, \"h\": 1, \"color\": \"text\"}],\n"
         " \"width\": 0, \"height\": 48, \"backgrund\": \"text\"}",
         "2:60 elements[0].color: expected a colour (\"#rrggbb\", \"#rrggbbaa\" or a theme colour name); "
         "did you mean \"text\"?\n"
         "4:13 elements[2].widget: unknown widget kind \"buton\"; did you mean \"button\"?\n"
         "5:29 elements[3].x: expected an integer\n"
         "6:11 width: expected an integer from 1 to 65535\n"
         "6:41 scene: unknown key \"backgrund\"; did you mean \"background\"?"},
        {"one fault an element: the first its reading meets",
         s(R"({"type": "rect", "x": "a", "y": "b", "w": -1, "h": 1, "color": "none"})"),
         "1:64 elements[0].x: expected an integer"},
        {"a row's faulty elements told, its layout not tried",
         s(R"({"type": "row", "x": 0, "y": 0, "elements": [
                 {"type": "fill_rect", "w": "a", "h": 2, "color": "text"},
                 {"type": "pixel", "color": "text"},
                 {"type": "fill_rect", "h": 2, "color": "text"}]},
              {"type": "pixel", "x": 0, "y": "z", "color": "text"})"),
         "2:45 elements[0].elements[0].w: expected an integer\n"
         "3:27 elements[0].elements[1].type: a \"pixel\" has no box, so a row cannot place it\n"
         "5:46 elements[1].y: expected an integer"},
        {"a row's elements read, then each one's missing size",
         s(R"({"type": "column", "x": 0, "y": 0, "elements": [
                 {"type": "fill_rect", "w": 2, "color": "text"},
                 {"type": "fill_rect", "h": 2, "color": "text"},
                 {"type": "fill_rect", "w": 2, "color": "text"}]})"),
         "2:18 elements[0].elements[0].h: missing (or \"grow\" for a share of the column)\n"
         "3:18 elements[0].elements[1].w: missing (or \"align\": \"stretch\" on the column)\n"
         "4:18 elements[0].elements[2].h: missing (or \"grow\" for a share of the column)"},
        {"a view's faulty element and one after the view",
         s(R"({"type": "view", "x": 0, "y": 0, "w": 9, "h": 9, "elements": [
                 {"type": "pixel", "x": 0, "y": 0, "color": "text"},
                 {"type": "pixel", "x": 0, "y": 0, "color": 5}]},
              {"type": "circle", "cx": 0, "cy": 0, "r": -1, "color": "text"})"),
         "3:61 elements[0].elements[1].color: expected a colour (\"#rrggbb\", \"#rrggbbaa\" or a theme colour name)\n"
         "4:57 elements[1].r: expected an integer from 0 to 2147483647"},
        {"a theme that does not read leaves its colour names to the default theme",
         s(R"({"type": "pixel", "x": 0, "y": 0, "color": "accent"}, {"type": "pixel", "x": 0})",
           R"("theme": {"base": "drak"}, "background": "surface", )"),
         "1:47 theme.base: expected \"dark\" or \"light\"; did you mean \"dark\"?\n"
         "1:148 elements[1].y: missing"},
        {"fonts that do not read: a font they would name is told no more",
         s(R"({"type": "text", "text": "a", "x": 0, "y": 0, "font": "body", "color": "text"},
              {"type": "text", "text": "a", "x": 0, "y": 0, "font": "bdoy", "color": "text"})",
           R"("fonts": {"body": {"file": "f.pcf.gz", "szie": 9}}, )"),
         "1:76 fonts.body: unknown key \"szie\"; did you mean \"size\"?"},
        {"an id used again after a faulty element",
         s(R"({"widget": "panel", "id": "a", "x": 0, "y": 0, "w": 1, "h": 1},
              {"widget": "panel", "x": 0, "y": 0, "w": 1},
              {"widget": "card", "id": "a", "x": 0, "y": 0, "w": 1, "h": 1})"),
         "2:15 elements[1].h: missing\n"
         "3:40 elements[2].id: the id \"a\" is already used by widget 0"},
        {"every unknown key of one object",
         s(R"({"type": "fill_rect", "X": 0, "y": 0, "hh": 1, "h": 1, "color": "text", "zz": 1})"),
         "1:69 elements[0]: unknown key \"X\"; did you mean \"x\"?\n"
         "1:86 elements[0]: unknown key \"hh\"; did you mean \"h\"?\n"
         "1:120 elements[0]: unknown key \"zz\" (valid here: type, color, x, y, w, h, id)"},
    };
    for (const Broken &b : cases) expect_refused(b);
}

// Checks both sides of the limit: exactly 20 faults get no closing line, while 21 and 100 get the
// same one, which does not say how many were left out.
TEST(SceneFaultList, AtMostTwentyFaultsAndALineForTheRest) {
    // Puts each element on a line of its own, so that element i stands on line i + 1, and gives
    // each a single fault, so that n elements make n faults.
    auto bad = [](int n) {
        std::string elements;
        for (int i = 0; i < n; ++i)
            elements += std::string(i > 0 ? ",\n" : "") + R"({"type": "pixel", "x": 0, "y": "a", "color": "text"})";
        return s(elements);
    };
    // The value "a" is the 32nd character of its element. On the first line the 41 characters of
    // the wrapper come before it, hence column 73; later lines begin with the element itself.
    auto line = [](int i) {
        return std::to_string(i + 1) + ":" + (i == 0 ? "73" : "32") + " elements[" + std::to_string(i) +
               "].y: expected an integer";
    };
    std::string twenty;
    // The lines are joined by newlines with none at the end, as the reader's message is; the
    // closing line of the longer cases therefore brings its own newline.
    for (int i = 0; i < 20; ++i) twenty += (i > 0 ? "\n" : "") + line(i);
    expect_refused({"twenty faults", bad(20), twenty});
    expect_refused({"twenty-one faults", bad(21), twenty + "\nmore than 20 faults: the rest are left out"});
    expect_refused({"a hundred faults", bad(100), twenty + "\nmore than 20 faults: the rest are left out"});
}

TEST(SceneFaultList, ALoadedScenesPathStartsEveryLine) {
    const vt::TempDir dir;
    const std::string path = dir / "s.json";
    // The second element sits behind 30 spaces of indentation, and its colour is the 44th
    // character after them, which gives 2:74 below.
    write_text(path, s(R"({"type": "pixel", "x": 0, "y": "a", "color": "text"},
                              {"type": "pixel", "x": 0, "y": 0, "color": "txet"})"));
    EXPECT_EQ(velto_scene_load(path.c_str()), nullptr);
    // The path is repeated before the second fault too, so each line can be read alone as
    // path:line:column.
    EXPECT_EQ(std::string(velto_last_error()),
              path + ":1:73 elements[0].y: expected an integer\n" + path +
                  ":2:74 elements[1].color: expected a colour (\"#rrggbb\", \"#rrggbbaa\" or a theme colour name); "
                  "did you mean \"text\"?");
}

// A name two edits or fewer from a valid one (a byte added, left out,
// changed, or two swapped) is suggested; a name that would have to be typed
// again whole is not, and an unknown key then has the keys of its place.
TEST(SceneFaultList, ASlipIsToldWithTheNameItIsFor) {
    // The near misses matter as much as the hits. "q" is one change from "x" yet gets the list of
    // valid keys, though "X" in the first test is matched to "x", from which it differs only in
    // case. "#text" is one byte from "text" but gets no suggestion, as the leading # marks it as
    // hexadecimal. Keys are compared with those valid at their place, so "grwo" finds "grow" on an
    // element inside a row.
    const Broken cases[] = {
        {"swapped", s(R"({"type": "fill_rect", "x": 0, "y": 0, "w": 1, "h": 1, "colro": "text"})"),
         "1:105 elements[0]: unknown key \"colro\"; did you mean \"color\"?"},
        {"two edits", s(R"({"type": "tetx", "txt": "a", "x": 0, "y": 0, "color": "text"})"),
         "1:51 elements[0].type: unknown type \"tetx\"; did you mean \"text\"?"},
        {"three edits", s(R"({"type": "rectangle", "x": 0, "y": 0, "w": 1, "h": 1, "color": "text"})"),
         "1:51 elements[0].type: unknown type \"rectangle\""},
        {"letter case alone", s(R"({"widget": "Button", "x": 0, "y": 0, "w": 9, "h": 9})"),
         "1:53 elements[0].widget: unknown widget kind \"Button\"; did you mean \"button\"?"},
        {"a one-letter key is no slip for another", s(R"({"type": "pixel", "x": 0, "q": 0, "color": "text"})"),
         "1:73 elements[0]: unknown key \"q\" (valid here: type, color, x, y, id)"},
        {"an icon name", s(R"({"type": "icon", "name": "serach", "x": 0, "y": 0, "size": 8, "color": "text"})"),
         "1:67 elements[0].name: unknown icon \"serach\"; did you mean \"search\"?"},
        {"a theme colour name", s(R"({"type": "pixel", "x": 0, "y": 0, "color": "acccent"})"),
         "1:85 elements[0].color: expected a colour (\"#rrggbb\", \"#rrggbbaa\" or a theme colour name); "
         "did you mean \"accent\"?"},
        {"a hexadecimal colour is not taken for a name", s(R"({"type": "pixel", "x": 0, "y": 0, "color": "#text"})"),
         "1:85 elements[0].color: expected a colour (\"#rrggbb\", \"#rrggbbaa\" or a theme colour name)"},
        {"a theme name", R"({"width": 64, "height": 48, "theme": "lihgt", "elements": []})",
         "1:38 theme: expected \"dark\", \"light\" or an object; did you mean \"light\"?"},
        {"a row's justify",
         s(R"({"type": "row", "x": 0, "y": 0, "justify": "space-betwen", "elements": []})"),
         "1:85 elements[0].justify: expected \"start\", \"center\", \"end\" or \"space-between\"; "
         "did you mean \"space-between\"?"},
        {"the keys at the top", R"({"width": 64, "height": 48, "elements": [], "pictures": 1})",
         "1:57 scene: unknown key \"pictures\" (valid here: $schema, width, height, theme, background, fonts, "
         "elements, vars)"},
        {"a key inside a row may be grow", s(R"({"type": "row", "x": 0, "y": 0, "elements": [
                 {"type": "fill_rect", "w": 1, "h": 1, "color": "text", "grwo": 1}]})"),
         "2:81 elements[0].elements[0]: unknown key \"grwo\"; did you mean \"grow\"?"},
    };
    for (const Broken &b : cases) expect_refused(b);
}

// Where jsoncpp stops at a slip of another notation, the slip is named at
// its own place; other syntax faults keep jsoncpp's words.
TEST(SceneFaultList, JsonSlipsAreNamedWhereTheyStand) {
    // Each case expects a single line, since a text that is not JSON has no elements to go on
    // with. A trailing comma is told at the comma, not at the bracket after it, and "70%" at its
    // first digit. Commas, slashes, quotes and percent signs inside a double-quoted text must not
    // count: in that case only the comma at column 31 is a slip. In the last case the missing
    // comma at column 14 comes first, so the trailing one later is not mentioned.
    const Broken cases[] = {
        {"a trailing comma in an object", "{\"width\": 10,\n \"height\": 10, \"elements\": [],\n}",
         "2:30 scene: not valid JSON: a trailing comma before '}'"},
        {"a trailing comma in an array", s(R"({"type": "clear", "color": "text"},  )"),
         "1:76 scene: not valid JSON: a trailing comma before ']'"},
        {"a comment before a value", "{\"width\": /* wide */ 10, \"height\": 10, \"elements\": []}",
         "1:11 scene: not valid JSON: comments are not JSON"},
        {"a comment first", "// a scene\n{\"width\": 10, \"height\": 10, \"elements\": []}",
         "1:1 scene: not valid JSON: comments are not JSON"},
        {"a percentage", s(R"({"widget": "progress", "x": 0, "y": 0, "w": 9, "h": 9, "value": 70%})"),
         "1:106 scene: not valid JSON: 70%: a number cannot end in '%'"},
        {"a single-quoted value", s(R"({"type": "clear", "color": 'text'})"),
         "1:69 scene: not valid JSON: 'text': a text in single quotes (JSON texts are in double quotes)"},
        {"a single-quoted key", "{'width': 10}",
         "1:2 scene: not valid JSON: 'width': a text in single quotes (JSON texts are in double quotes)"},
        {"an unquoted key", "{\"width\": 10,\n height: 10}",
         "2:2 scene: not valid JSON: unquoted key height (JSON keys are texts in double quotes)"},
        {"texts that only look like slips", R"({"a": "x, } // 'y' 5%", "b": 1,})",
         "1:31 scene: not valid JSON: a trailing comma before '}'"},
        {"a slip after the fault jsoncpp stops at", "{\"width\": 10 \"height\": 10,}",
         "1:14 scene: not valid JSON: Missing ',' or '}' in object declaration"},
    };
    for (const Broken &b : cases) expect_refused(b);
}

// Warnings: what reading finds that does not stop the scene from painting.
TEST(SceneWarnings, WhatDoesNotStopAPaintIsKeptWithTheScene) {
    const struct {
        const char *name;
        std::string text;
        std::string warnings;
    } cases[] = {
        {"nothing to warn of", s(R"({"widget": "button", "text": "OK", "x": 40, "y": 30, "w": 30, "h": 30})"), ""},
        {"a button at x 500 on a scene 100 wide",
         st::scene_text(R"({"widget": "button", "text": "OK", "x": 500, "y": 10, "w": 40, "h": 20})", "", 100, 100),
         "1:44 elements[0]: wholly outside the 100 x 100 canvas (its box: 40 x 20 at 500, 10)"},
        {"off each side; touching an edge is on it",
         s(R"({"type": "fill_rect", "x": -4, "y": 0, "w": 4, "h": 4, "color": "text"},
              {"type": "fill_rect", "x": 0, "y": 48, "w": 4, "h": 4, "color": "text"},
              {"type": "fill_circle", "cx": 70, "cy": 10, "r": 5, "color": "text"},
              {"type": "line", "x0": 0, "y0": -1, "x1": 63, "y1": -1, "color": "text"},
              {"type": "fill_rect", "x": -3, "y": 47, "w": 4, "h": 4, "color": "text"})"),
         "1:42 elements[0]: wholly outside the 64 x 48 canvas (its box: 4 x 4 at -4, 0)\n"
         "2:15 elements[1]: wholly outside the 64 x 48 canvas (its box: 4 x 4 at 0, 48)\n"
         "3:15 elements[2]: wholly outside the 64 x 48 canvas (its box: 11 x 11 at 65, 5)\n"
         "4:15 elements[3]: wholly outside the 64 x 48 canvas (its box: 64 x 1 at 0, -1)"},
        {"an element a row places off the canvas",
         s(R"({"type": "row", "x": 60, "y": 0, "gap": 2, "elements": [
                 {"type": "fill_rect", "w": 4, "h": 4, "color": "text"},
                 {"type": "fill_rect", "w": 4, "h": 4, "color": "text"}]})"),
         "3:18 elements[0].elements[1]: wholly outside the 64 x 48 canvas (its box: 4 x 4 at 66, 0)"},
        {"inside a view, coordinates are the view's", s(R"({"type": "view", "x": 0, "y": 0, "w": 9, "h": 9,
              "elements": [{"type": "fill_rect", "x": 100, "y": 0, "w": 4, "h": 4, "color": "text"}]})"),
         ""},
        {"an empty text and a clear are nowhere",
         s(R"({"type": "text", "text": "", "x": 900, "y": 0, "color": "text"}, {"type": "clear", "color": "text"})"),
         ""},
        {"a character the built-in font lacks",
         s(R"({"type": "text", "text": "H\u00e9llo", "x": 0, "y": 0, "color": "text"},
              {"widget": "label", "text": "caf\u00e9 \u20ac", "x": 0, "y": 10},
              {"widget": "button", "text": "new\nline", "x": 0, "y": 20, "w": 9, "h": 9})"),
         "1:67 elements[0].text: the built-in font has no glyph for U+00E9 in \"H\u00e9llo\"\n"
         "2:43 elements[1].text: the built-in font has no glyph for U+00E9 in \"caf\u00e9 \u20ac\""},
        {"a value the setter clamps",
         s(R"({"widget": "slider", "x": 0, "y": 0, "w": 40, "value": 1.5},
              {"widget": "progress", "x": 0, "y": 10, "w": 40, "h": 6, "value": 0.25},
              {"widget": "panel", "x": 0, "y": 20, "w": 40, "h": 6, "value": -0.125},
              {"widget": "rating", "x": 0, "y": 30, "value": 1})"),
         "1:97 elements[0].value: 1.5 is clamped to 1 (a value is from 0 to 1)\n"
         "3:78 elements[2].value: -0.125 is clamped to 0 (a value is from 0 to 1)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        st::Scene scene = st::parse(c.text);
        // Stops the test at the first scene that is refused, because the next line needs a scene
        // to ask; the last error then tells why it was refused.
        ASSERT_NE(scene, nullptr) << velto_last_error();
        EXPECT_EQ(std::string(velto_scene_warnings(scene.get())), c.warnings);
    }
    // Without a scene the result is an empty string, not a null pointer.
    EXPECT_STREQ(velto_scene_warnings(nullptr), "");
}

// Warnings change nothing the scene paints: a scene with them paints as the
// same calls would.
TEST(SceneWarnings, AScenePaintsAsItWouldWithoutThem) {
    // Two of the three elements cause a warning: the green rectangle at x 90 lies beyond the 32
    // columns, and the slider's value 7 is above 1.
    st::Scene scene = st::parse(st::scene_text(
        R"({"type": "fill_rect", "x": 2, "y": 2, "w": 5, "h": 5, "color": "#ff0000"},
           {"type": "fill_rect", "x": 90, "y": 2, "w": 5, "h": 5, "color": "#00ff00"},
           {"widget": "slider", "x": 0, "y": 10, "w": 20, "value": 7})",
        "", 32, 24));
    ASSERT_NE(scene, nullptr) << velto_last_error();
    // Makes sure the scene does carry warnings; without them the comparison of pictures would
    // prove nothing about their effect.
    EXPECT_NE(std::string(velto_scene_warnings(scene.get())), "");
    vt::Canvas got(velto_scene_render(scene.get()));
    // The canvas needs the scene's own size, 32 x 24, for the two pictures to be comparable.
    vt::Canvas want = vt::make_canvas(32, 24);
    velto_theme theme;
    velto_theme_default(&theme);
    // The scene names neither a theme nor a background, so the default theme's background is what
    // it is expected to start from.
    velto_canvas_clear(want.get(), theme.background);
    // The green rectangle has no call of its own here, so the pictures are equal only if it leaves
    // no pixel in the rendered scene.
    velto_canvas_fill_rect(want.get(), 2, 2, 5, 5, {255, 0, 0, 255});
    // Gets the unclamped 7, just as the scene does, so both sides depend on the widget's own
    // handling of a value past its range.
    velto_widget *slider = velto_widget_slider(want.get(), &theme, 0, 10, 20, 7);
    velto_widget_draw(slider);
    velto_widget_destroy(slider);
    // Has to come before the comparison, which needs both canvases; a failed render ends the test
    // here.
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(vt::same_pixels(got.get(), want.get()));
}

TEST(SceneWarnings, ALoadedScenesPathStartsEveryLine) {
    const vt::TempDir dir;
    const std::string path = dir / "w.json";
    // Both pixels are the first ones past an edge: on a 64 x 48 canvas the last column is 63 and
    // the last row 47.
    write_text(path, s(R"({"type": "pixel", "x": 64, "y": 0, "color": "text"},
                              {"type": "pixel", "x": 0, "y": 48, "color": "text"})"));
    st::Scene scene(velto_scene_load(path.c_str()));
    ASSERT_NE(scene, nullptr) << velto_last_error();
    EXPECT_EQ(std::string(velto_scene_warnings(scene.get())),
              path + ":1:42 elements[0]: wholly outside the 64 x 48 canvas (its box: 1 x 1 at 64, 0)\n" + path +
                  ":2:31 elements[1]: wholly outside the 64 x 48 canvas (its box: 1 x 1 at 0, 48)");
}

// A scene read again by velto_scene_set or velto_scene_set_var tells every
// fault after the call's name, and keeps its warnings after the file's.
TEST(SceneWarnings, AReadAgainSceneKeepsTheFormOfItsFaultsAndWarnings) {
    const vt::TempDir dir;
    const std::string path = dir / "v.json";
    // Both colours come from the one variable c, so a single bad value for it makes a fault in
    // each of the two elements.
    write_text(path, s(R"({"type": "pixel", "id": "p", "x": 0, "y": 0, "color": "${c}"},
                          {"type": "fill_rect", "x": 0, "y": 0, "w": 2, "h": 2, "color": "${c}"})",
                       R"("vars": {"c": "text"}, )"));
    st::Scene scene(velto_scene_load(path.c_str()));
    ASSERT_NE(scene, nullptr) << velto_last_error();
    EXPECT_STREQ(velto_scene_warnings(scene.get()), "");
    // The value is passed as JSON, so a text needs its own double quotes inside the C++ string;
    // the number 64 further down goes without.
    EXPECT_EQ(velto_scene_set_var(scene.get(), "c", "\"txet\""), -1);
    // The part both faults share. It follows the element's path directly, as these messages carry
    // the call's name where a loaded file's have path, line and column.
    const std::string colour =
        ": expected a colour (\"#rrggbb\", \"#rrggbbaa\" or a theme colour name); did you mean \"text\"?";
    EXPECT_EQ(std::string(velto_last_error()), "velto_scene_set_var: elements[0].color" + colour +
                                                   "\nvelto_scene_set_var: elements[1].color" + colour);
    // Succeeds only if the refused "txet" was not kept: both colours still name c, so a scene left
    // with that value could not be read again. Moving p to x 64 puts it one column off the canvas,
    // which gives the scene its first warning.
    ASSERT_EQ(velto_scene_set(scene.get(), "p", "x", "64"), 0) << velto_last_error();
    // The new warning has the place of p in the file, 1:65, although the x that caused it came
    // from the call.
    EXPECT_EQ(std::string(velto_scene_warnings(scene.get())),
              path + ":1:65 elements[0]: wholly outside the 64 x 48 canvas (its box: 1 x 1 at 64, 0)");
}

// Goes two past the limit, with one warning for each pixel, as x 99 is off the 64 columns.
TEST(SceneWarnings, AtMostTwentyAndALineForTheRest) {
    std::string elements;
    for (int i = 0; i < 22; ++i)
        elements += std::string(i > 0 ? ",\n" : "") + R"({"type": "pixel", "x": 99, "y": 0, "color": "text"})";
    st::Scene scene = st::parse(s(elements));
    ASSERT_NE(scene, nullptr) << velto_last_error();
    const std::string warnings = velto_scene_warnings(scene.get());
    // Twenty-one lines, 20 warnings and the closing one, are joined by 20 newlines, with none
    // after the last.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 20) << warnings;
    // The text after the last newline is the closing line; the check below takes what stands
    // before the first newline, so the list is seen to keep its earliest warnings.
    EXPECT_EQ(warnings.substr(warnings.rfind('\n') + 1), "more than 20 warnings: the rest are left out");
    EXPECT_EQ(warnings.substr(0, warnings.find('\n')),
              "1:42 elements[0]: wholly outside the 64 x 48 canvas (its box: 1 x 1 at 99, 0)");
}

}  // namespace
