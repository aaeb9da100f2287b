// Variables in scenes and keys set from code: a scene with "vars" paints as the
// same scene with the values written in; bad uses are told at their line and
// column; velto_scene_set and velto_scene_set_var read the scene again with the
// change, checked as any scene is, and a failed set leaves the scene as it was.
#include <gtest/gtest.h>

#include <string>

#include "scene/scene_fixtures.h"

namespace {

// One case of the substitution test: name only labels a failure through SCOPED_TRACE, with_vars is
// a whole scene text that uses variables, and written_in is the same scene without them. Both must
// parse by themselves.
struct SameAs {
    const char *name;
    std::string with_vars, written_in;
};

// Both texts read, and paint the same pixels.
void expect_same(const SameAs &c) {
    SCOPED_TRACE(c.name);
    st::Scene a = st::parse(c.with_vars);
    // A failed ASSERT returns from this helper alone, so the loop that calls it still runs the
    // remaining cases. It also keeps a NULL scene from being rendered below.
    ASSERT_NE(a, nullptr) << velto_last_error();
    st::Scene b = st::parse(c.written_in);
    ASSERT_NE(b, nullptr) << velto_last_error();
    vt::Canvas pa(velto_scene_render(a.get())), pb(velto_scene_render(b.get()));
    EXPECT_TRUE(vt::same_pixels(pa.get(), pb.get()));
}

TEST(SceneVars, AWholeStringTakesTheValueAndItsTypeAndAPartTakesItsText) {
    // A string that is nothing but "${left}" turns into the integer 12, which x needs; with quotes
    // kept it would be a text. Inside a longer text the value goes in as it was spelled, so 0.50
    // stays "0.50" and not "0.5". "$ $$" comes through unchanged because no brace follows, and a
    // variable that is never used, even a null one, is no error.
    const SameAs cases[] = {
        {"an integer", st::scene_text(R"({"type": "fill_rect", "x": "${left}", "y": 2, "w": 9, "h": 4, "color": "text"})",
                                      R"("vars": {"left": 12}, )"),
         st::scene_text(R"({"type": "fill_rect", "x": 12, "y": 2, "w": 9, "h": 4, "color": "text"})")},
        {"a colour and a theme",
         st::scene_text(R"({"type": "fill_rect", "x": 1, "y": 2, "w": 9, "h": 4, "color": "${ink}"})",
                        R"("vars": {"ink": "#ff8000", "mode": "light"}, "theme": "${mode}", )"),
         st::scene_text(R"({"type": "fill_rect", "x": 1, "y": 2, "w": 9, "h": 4, "color": "#ff8000"})",
                        R"("theme": "light", )")},
        {"an array and an object",
         st::scene_text(R"({"widget": "bars", "x": 2, "y": 2, "w": 40, "h": 20, "data": "${bars}"}, "${dot}")",
                        R"("vars": {"bars": [1, 3, 2], "dot": {"type": "pixel", "x": 0, "y": 0, "color": "text"}}, )"),
         st::scene_text(R"({"widget": "bars", "x": 2, "y": 2, "w": 40, "h": 20, "data": [1, 3, 2]},
                           {"type": "pixel", "x": 0, "y": 0, "color": "text"})")},
        {"texts inside a text: a string, a number as written, a boolean",
         st::scene_text(R"({"type": "text", "x": 1, "y": 1, "text": "${who}: ${n}/${f} ${b} $ $$", "color": "text"})",
                        R"("vars": {"who": "Ann", "n": 12, "f": 0.50, "b": true}, )"),
         st::scene_text(R"({"type": "text", "x": 1, "y": 1, "text": "Ann: 12/0.50 true $ $$", "color": "text"})")},
        {"a variable used twice and one not used",
         st::scene_text(R"({"type": "line", "x0": "${a}", "y0": "${a}", "x1": 30, "y1": 20, "color": "text"})",
                        R"("vars": {"a": 3, "unused": null}, )"),
         st::scene_text(R"({"type": "line", "x0": 3, "y0": 3, "x1": 30, "y1": 20, "color": "text"})")},
    };
    for (const SameAs &c : cases) expect_same(c);
}

// "$${" is a literal "${", whatever follows it: the text drawn is the one the
// C call draws.
TEST(SceneVars, DollarDollarBraceIsALiteralDollarBrace) {
    // who has a value and nobody has none, so the one text shows both that "$${who}" is not
    // replaced by "Ann" and that "$${nobody}" is not looked up. The colours are written as hex
    // values so that the C calls below can give the same ones without a theme.
    st::Scene scene = st::parse(st::scene_text(
        R"({"type": "text", "x": 1, "y": 1, "text": "$${who} $${nobody} ${who}", "color": "#ffffff"})",
        R"("vars": {"who": "Ann"}, "background": "#000000", )"));
    ASSERT_NE(scene, nullptr) << velto_last_error();
    vt::Canvas got(velto_scene_render(scene.get()));
    // 64 x 48 is the size scene_text gives when none is passed; the two canvases must agree in
    // size and background before the text can be compared.
    vt::Canvas want = vt::make_canvas(64, 48);
    velto_canvas_clear(want.get(), velto_color{0, 0, 0, 255});
    velto_text_draw(want.get(), "${who} ${nobody} Ann", 1, 1, velto_color{255, 255, 255, 255});
    EXPECT_TRUE(vt::same_pixels(got.get(), want.get()));
}

// A scene text that must be refused, with the complete error expected for it, position and path
// included.
struct Broken {
    const char *name;
    std::string text, reason;
};

TEST(SceneVars, BadUsesAreToldAtTheirLineAndColumn) {
    const Broken cases[] = {
        {"an unknown name", "{\"width\": 9, \"height\": 9, \"vars\": {\"title\": \"x\"},\n \"elements\": [\n"
                            "  {\"type\": \"text\", \"text\": \"${titel}\", \"x\": 0, \"y\": 0, \"color\": \"text\"}]}",
         "3:28 elements[0].text: unknown variable \"titel\""},
        {"an unknown name inside a text",
         st::scene_text(R"({"type": "text", "text": "a ${b", "x": 0, "y": 0, "color": "text"})", R"("vars": {}, )"),
         "1:79 elements[0].text: a \"${\" without its \"}\" (\"$${\" is a literal \"${\")"},
        {"the result checked: a text where an integer goes",
         st::scene_text(R"({"type": "pixel", "x": "${p}", "y": 0, "color": "text"})", R"("vars": {"p": "left"}, )"),
         "1:88 elements[0].x: expected an integer"},
        {"the result checked: a size below 0",
         st::scene_text(R"({"type": "rect", "x": 0, "y": 0, "w": "${w}", "h": 2, "color": "text"})",
                        R"("vars": {"w": -3}, )"),
         "1:99 elements[0].w: expected an integer from 0 to 2147483647"},
        {"an array inside a text",
         st::scene_text(R"({"type": "text", "text": "n ${a}", "x": 0, "y": 0, "color": "text"})",
                        R"("vars": {"a": [1]}, )"),
         "1:87 elements[0].text: the variable \"a\" is an array, which can only stand for a whole string"},
        {"vars not an object", st::scene_text("", R"("vars": [1], )"), "1:37 vars: expected an object"},
        {"a name with a dot", st::scene_text("", R"("vars": {"a.b": 1}, )"),
         "1:45 vars.a.b: a variable's name is letters, digits, '_' and '-'"},
        {"no vars at all", st::scene_text(R"({"type": "pixel", "x": "${x}", "y": 0, "color": "text"})"),
         "1:65 elements[0].x: unknown variable \"x\""},
    };
    for (const Broken &b : cases) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(st::parse(b.text), nullptr);
        // The whole message is compared, so any change to a case's text ahead of the faulty value
        // moves the expected column too.
        EXPECT_EQ(std::string(velto_last_error()), b.reason) << b.text;
    }
}

// A text of 2^20 bytes used 17 times inside one string is past the limit of a
// scene's text; so is the same spread over many strings.
TEST(SceneVars, SubstitutionCannotGrowTheTextPast16MiB) {
    // 16 MiB is 16 x 2^20 bytes, so 16 uses would just reach it and the 17th goes past. The text
    // handed to the parser is only a little over 1 MiB; the excess comes from substitution alone.
    const std::string big(std::size_t{1} << 20, 'a');
    std::string many;
    for (int i = 0; i < 17; ++i) many += "${big}";
    const std::string vars = "\"vars\": {\"big\": \"" + big + "\"}, ";
    EXPECT_EQ(st::parse(st::scene_text(R"({"type": "text", "text": ")" + many + R"(", "x": 0, "y": 0, "color": "text"})", vars)),
              nullptr);
    // Only the path and the start of the reason are looked for, which leaves the line and column
    // out of the check.
    EXPECT_NE(std::string(velto_last_error()).find("elements[0].text: the variables make it longer than 16 MiB"),
              std::string::npos)
        << velto_last_error();
    std::string elements;
    // The dot after "${big}" makes the variable part of a longer text instead of the whole string.
    // Each string grows to 2^20 + 1 bytes, far below the limit for one string, so only the total
    // over all the strings can refuse this scene.
    for (int i = 0; i < 17; ++i)
        elements += std::string(i ? ", " : "") + R"({"type": "text", "text": "${big}.", "x": 0, "y": 0, "color": "text"})";
    EXPECT_EQ(st::parse(st::scene_text(elements, vars)), nullptr);
    // Index 16 is the seventeenth and last element: the sixteen before it are accepted.
    EXPECT_NE(std::string(velto_last_error()).find("elements[16].text: the variables make the scene's texts longer"),
              std::string::npos)
        << velto_last_error();
}

// The form shared by the set tests. Its elements have the paths elements[0],
// elements[1].elements[0] and elements[2], which the expected errors name. The tests edit this
// text by search and replace, so a piece they look for should stay unique here, or the first match
// is the one changed.
const std::string kForm = st::scene_text(
    R"({"widget": "slider", "id": "volume", "x": 2, "y": 2, "w": 40, "value": 0.25},
       {"type": "view", "x": 0, "y": 20, "w": 64, "h": 28, "elements": [
         {"type": "fill_rect", "id": "${box}", "x": 1, "y": 1, "w": 5, "h": 5, "color": "accent"}]},
       {"widget": "button", "id": "ok", "x": 2, "y": 30, "w": 30, "h": 12, "text": "${label}"})",
    R"("vars": {"box": "mark", "label": "OK"}, )");

// The scene after the set paints as kForm with the change written in.
struct GoodSet {
    // An id of NULL or "" means the scene object itself. json is JSON text, so a string value
    // carries its own quotes: "\"light\"", not "light".
    const char *id, *key, *json;
    std::string from, to;  // the text in kForm, and what it becomes
};

TEST(SceneSet, AGoodSetPaintsAsTheSceneWithTheChangeWrittenIn) {
    // A value that is set may use variables as well: "Send ${box}" becomes "Send mark". theme and
    // background are not in kForm, so their cases put the new member in front of "vars" instead of
    // replacing one.
    const GoodSet cases[] = {
        {"volume", "value", "0.75", R"("value": 0.25)", R"("value": 0.75)"},
        {"mark", "color", "\"#00ff00\"", R"("color": "accent")", R"("color": "#00ff00")"},
        {"mark", "w", "9", R"("w": 5,)", R"("w": 9,)"},
        {"ok", "text", "\"Send ${box}\"", R"("text": "${label}")", R"("text": "Send mark")"},
        {nullptr, "theme", "\"light\"", R"("vars")", R"("theme": "light", "vars")"},
        {"", "background", "\"#123456\"", R"("vars")", R"("background": "#123456", "vars")"},
    };
    for (const GoodSet &c : cases) {
        // The check for NULL is needed because a std::string must not be built from a null
        // pointer.
        SCOPED_TRACE(std::string(c.id ? c.id : "NULL") + "." + c.key + "=" + c.json);
        st::Scene scene = st::parse(kForm);
        ASSERT_NE(scene, nullptr) << velto_last_error();
        ASSERT_EQ(velto_scene_set(scene.get(), c.id, c.key, c.json), 0) << velto_last_error();
        std::string expected = kForm;
        // from has to occur in kForm: if find returned npos, replace would throw
        // std::out_of_range.
        expected.replace(expected.find(c.from), c.from.size(), c.to);
        st::Scene written = st::parse(expected);
        ASSERT_NE(written, nullptr) << velto_last_error();
        vt::Canvas got(velto_scene_render(scene.get())), want(velto_scene_render(written.get()));
        EXPECT_TRUE(vt::same_pixels(got.get(), want.get()));
    }
}

// A set that must fail, with its whole error text. The variable test below uses it too, with key
// as the variable's name and id left unused.
struct BadSet {
    const char *id, *key, *json, *reason;
};

TEST(SceneSet, AFailedSetKeepsTheOldSceneAndSaysWhy) {
    // These errors give the element's path but no line and column, unlike those of a parse. The id
    // "mark" exists only through "${box}", yet it is found, at elements[1].elements[0].
    const BadSet cases[] = {
        {"volume", "value", "\"loud\"", "velto_scene_set: elements[0].value: expected a number"},
        {"volume", "w", "-1", "velto_scene_set: elements[0].w: expected an integer from 0 to 2147483647"},
        {"mark", "colour", "\"text\"",
         "velto_scene_set: elements[1].elements[0]: unknown key \"colour\"; did you mean \"color\"?"},
        {"ok", "text", "\"${nope}\"", "velto_scene_set: elements[2].text: unknown variable \"nope\""},
        {"volume", "value", "0.5 0.6", "velto_scene_set: the value is not JSON: Extra non-whitespace after JSON value."},
        {"nobody", "x", "1", "velto_scene_set: no element has the id 'nobody'"},
        {nullptr, "width", "0", "velto_scene_set: width: expected an integer from 1 to 65535"},
    };
    st::Scene before = st::parse(kForm);
    // The picture of the form with no set and no hover, which each case has to come back to.
    vt::Canvas old(velto_scene_render(before.get()));
    for (const BadSet &c : cases) {
        SCOPED_TRACE(std::string(c.id ? c.id : "NULL") + "." + c.key + "=" + c.json);
        st::Scene scene = st::parse(kForm);
        ASSERT_NE(scene, nullptr);
        // Hover is on while the set fails and is taken off afterwards with the same index. The
        // scene must still accept that call and then paint exactly as the untouched form.
        velto_scene_set_hover(scene.get(), 1, 1);
        EXPECT_EQ(velto_scene_set(scene.get(), c.id, c.key, c.json), -1);
        EXPECT_STREQ(velto_last_error(), c.reason);
        velto_scene_set_hover(scene.get(), 1, 0);
        vt::Canvas now(velto_scene_render(scene.get()));
        EXPECT_TRUE(vt::same_pixels(now.get(), old.get()));
        // Guards the case that tries a width of 0: the old width must still be reported.
        EXPECT_EQ(velto_scene_width(scene.get()), 64);
    }
    EXPECT_EQ(velto_scene_set(nullptr, "ok", "x", "1"), -1);
    EXPECT_STREQ(velto_last_error(), "velto_scene_set: scene is NULL");
    EXPECT_EQ(velto_scene_set(before.get(), "ok", nullptr, "1"), -1);
    EXPECT_STREQ(velto_last_error(), "velto_scene_set: key is NULL");
}

// The state an application gave the widgets, and the budget, outlive a set
// of another key; a set of "hover" itself wins.
TEST(SceneSet, TheApplicationsStateOutlivesASet) {
    st::Scene scene = st::parse(kForm);
    ASSERT_NE(scene, nullptr);
    velto_scene_set_active(scene.get(), 1, 1);
    // A budget of 10 is far below the 3072 pixels of the 64 x 48 background alone, so rendering
    // has to fail for as long as this budget is kept.
    velto_scene_set_budget(scene.get(), 10);
    ASSERT_EQ(velto_scene_set(scene.get(), "mark", "x", "3"), 0) << velto_last_error();
    // The set read the scene anew from its text, which says nothing of active; the flag is still 1
    // only because it was carried over.
    EXPECT_EQ(velto_scene_get_active(scene.get(), 1), 1);
    EXPECT_EQ(velto_scene_render(scene.get()), nullptr);  // still over its budget of 10
    // Raises the budget to 2^32, the default, so that the comparison at the end can render.
    velto_scene_set_budget(scene.get(), uint64_t{1} << 32);
    velto_scene_set_hover(scene.get(), 1, 1);
    // The key set on "ok" replaces the hover given through index 1, while the active flag, which
    // this set does not name, stays.
    ASSERT_EQ(velto_scene_set(scene.get(), "ok", "hover", "false"), 0) << velto_last_error();
    // The same active flag and the same x, but hover never touched: equal pixels show that the
    // hover is gone and that active outlived both sets.
    st::Scene plain = st::parse(kForm);
    velto_scene_set_active(plain.get(), 1, 1);
    velto_scene_set(plain.get(), "mark", "x", "3");
    vt::Canvas a(velto_scene_render(scene.get())), b(velto_scene_render(plain.get()));
    EXPECT_TRUE(vt::same_pixels(a.get(), b.get()));
}

TEST(SceneSet, AVariableSetOverridesItsDefaultEverywhereItIsUsed) {
    st::Scene scene = st::parse(kForm);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(velto_scene_set_var(scene.get(), "label", "\"Go\""), 0) << velto_last_error();
    // box is used as an element's id, so setting it renames that element: "square" is found
    // afterwards and "mark" no longer is.
    ASSERT_EQ(velto_scene_set_var(scene.get(), "box", "\"square\""), 0) << velto_last_error();
    velto_rect box{};
    EXPECT_EQ(velto_scene_element_box(scene.get(), "square", &box), 0);
    EXPECT_EQ(velto_scene_element_box(scene.get(), "mark", &box), -1);
    // A key set on the element whose id is a variable finds it by its value.
    ASSERT_EQ(velto_scene_set(scene.get(), "square", "w", "7"), 0) << velto_last_error();
    std::string expected = kForm;
    // The counts 8 and 6 are the lengths of the pieces replaced. The vars member keeps its old
    // defaults in this text, which does no harm since nothing refers to them any more.
    expected.replace(expected.find("${label}"), 8, "Go");
    expected.replace(expected.find("${box}"), 6, "square");
    expected.replace(expected.find(R"("w": 5)"), 6, R"("w": 7)");
    st::Scene written = st::parse(expected);
    vt::Canvas a(velto_scene_render(scene.get())), b(velto_scene_render(written.get()));
    EXPECT_TRUE(vt::same_pixels(a.get(), b.get()));

    // 7 is valid JSON and fails only once it stands as the id, which must be a text; the error
    // therefore names the element that uses box. "oops" without inner quotes is not JSON at all.
    const BadSet cases[] = {
        {nullptr, "titel", "\"x\"", "velto_scene_set_var: the scene has no variable 'titel'"},
        {nullptr, "box", "7", "velto_scene_set_var: elements[1].elements[0].id: expected a text"},
        {nullptr, "label", "oops", "velto_scene_set_var: the value is not JSON: Syntax error: value, object or array expected."},
    };
    for (const BadSet &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(velto_scene_set_var(scene.get(), c.key, c.json), -1);
        EXPECT_STREQ(velto_last_error(), c.reason);
    }
    // The failed calls must also leave the earlier successful sets in place, so the picture is
    // compared with the changed form, not with kForm.
    vt::Canvas c(velto_scene_render(scene.get()));
    EXPECT_TRUE(vt::same_pixels(c.get(), b.get()));
}

}  // namespace
