// A scene paints exactly what its elements' public calls paint: every widget
// kind with state, every shape, text, icons, pictures, views and themes,
// each as a scene and as the calls an application would make.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "scene/scene_fixtures.h"

namespace {

using C = velto_canvas *;
using T = const velto_theme *;

// Draws a widget and ends its life in one step, so the calls of a case can be a single expression.
// Any state such as hover or amount must be set before, and the pointer must not be used
// afterwards.
void paint(velto_widget *w) {
    velto_widget_draw(w);
    velto_widget_destroy(w);
}

constexpr velto_color kRed = {255, 0, 0, 255};        // "#ff0000"
// The scene writes alpha as the last pair of digits: 0x11, 0x22, 0x33, 0x44 are 17, 34, 51, 68.
// Being partly transparent, it shows whether a scene keeps the alpha it was given.
constexpr velto_color kSeeThrough = {17, 34, 51, 68};  // "#11223344"
constexpr velto_color kGreen = {0, 200, 0, 255};       // "#00c800"

// One picture described twice, as scene text and as library calls. expect_same builds both and
// compares them, so a change to one side needs the same change to the other.
struct Case {
    // Labels failures, and is also read by expect_same: a name that contains "paints nothing"
    // lifts the demand that the calls change the canvas.
    const char *name;
    // The inside of the scene's element list, without its brackets. Several elements are separated
    // by commas.
    std::string elements;
    std::function<void(C, T)> calls;  // on a canvas cleared to the theme's background
    std::string more = "";            // scene members before "elements"
    std::function<void(velto_theme &)> theme = nullptr;  // applied to the dark palette
};

// The scene's picture and the calls' picture of one case; the scene must
// parse and the two must be equal.
void expect_same(const Case &c) {
    SCOPED_TRACE(c.name);
    const std::string text = st::scene_text(c.elements, c.more);
    st::Scene scene = st::parse(text);
    // A scene that does not parse ends the case here, with the library's reason and the full text,
    // since there is nothing to render.
    ASSERT_NE(scene, nullptr) << velto_last_error() << "\n" << text;
    vt::Canvas got(velto_scene_render(scene.get()));
    ASSERT_NE(got, nullptr);

    velto_theme theme;
    velto_theme_default(&theme);
    // Runs before the canvas is made ready, because the background comes from the theme and a case
    // may swap the whole palette.
    if (c.theme) c.theme(theme);
    // Has to match the size the scene text asks for, 64 x 48, or the two pictures could not be
    // equal.
    vt::Canvas want = vt::make_canvas(64, 48);
    velto_canvas_clear(want.get(), theme.background);
    // Keeps the bare background, taken before the calls run, to tell afterwards whether they
    // painted anything at all.
    vt::Canvas plain(velto_canvas_copy(want.get()));
    c.calls(want.get(), &theme);
    // 0 means the pictures are equal. Equality alone is not enough: if the scene and the calls
    // both left the background alone they would match too, hence the second comparison with the
    // bare copy.
    EXPECT_EQ(velto_canvas_compare(got.get(), want.get(), nullptr), 0);
    // A case that paints nothing would prove nothing, unless it says so.
    if (std::string(c.name).find("paints nothing") == std::string::npos)
        EXPECT_GT(velto_canvas_compare(want.get(), plain.get(), nullptr), 0);
}

TEST(SceneEquivalence, EveryWidgetKindWithStatePaintsAsItsConstructorAndSetters) {
    // Must outlive the loop at the end: the image case names the picture "pic", which is looked up
    // only when the scene is read and when the calls run.
    const st::Resources resources;
    const Case cases[] = {
        {"window", R"({"widget": "window", "title": "Files", "x": 2, "y": 2, "w": 56, "h": 40, "hover": true})",
         [](C c, T t) {
             // The title, place and size are constructor arguments while hover is a setter, so the
             // scene's one flat object has to be split between the two. The setter comes before
             // paint, which destroys the widget.
             velto_widget *w = velto_widget_window(c, t, "Files", 2, 2, 56, 40);
             velto_widget_set_hover(w, 1);
             paint(w);
         }},
        {"panel", R"({"widget": "panel", "x": -4, "y": 3, "w": 30, "h": 20})",
         [](C c, T t) { paint(velto_widget_panel(c, t, -4, 3, 30, 20)); }},
        {"label", R"({"widget": "label", "text": "Hello", "x": 3, "y": 4})",
         [](C c, T t) { paint(velto_widget_label(c, t, "Hello", 3, 4)); }},
        {"label without text paints nothing", R"({"widget": "label", "x": 3, "y": 4})",
         [](C c, T t) { paint(velto_widget_label(c, t, nullptr, 3, 4)); }},
        {"button hovered", R"({"widget": "button", "text": "OK", "x": 4, "y": 4, "w": 40, "h": 16, "hover": true})",
         [](C c, T t) {
             velto_widget *w = velto_widget_button(c, t, "OK", 4, 4, 40, 16);
             velto_widget_set_hover(w, 1);
             paint(w);
         }},
        {"toggle on", R"({"widget": "toggle", "x": 4, "y": 4, "w": 24, "h": 12, "on": true})",
         [](C c, T t) { paint(velto_widget_toggle(c, t, 4, 4, 24, 12, 1)); }},
        {"toggle on, made inactive", R"({"widget": "toggle", "x": 4, "y": 4, "w": 24, "h": 12, "on": true,
                                         "active": false})",
         [](C c, T t) {
             // The toggle is created on and then made inactive, so "on" and "active" in the scene
             // must stay two separate things, with the state applied after construction.
             velto_widget *w = velto_widget_toggle(c, t, 4, 4, 24, 12, 1);
             velto_widget_set_active(w, 0);
             paint(w);
         }},
        {"checkbox checked", R"({"widget": "checkbox", "text": "Wi-Fi", "x": 2, "y": 2, "checked": true})",
         [](C c, T t) { paint(velto_widget_checkbox(c, t, "Wi-Fi", 2, 2, 1)); }},
        {"slider hovered", R"({"widget": "slider", "x": 2, "y": 10, "w": 50, "value": 0.4, "hover": true})",
         [](C c, T t) {
             // The value 0.4 goes to the constructor here. The status bar below has no such
             // argument, and there the same scene member turns into a setter call.
             velto_widget *w = velto_widget_slider(c, t, 2, 10, 50, 0.4);
             velto_widget_set_hover(w, 1);
             paint(w);
         }},
        {"progress", R"({"widget": "progress", "x": 2, "y": 10, "w": 50, "h": 8, "value": 0.6})",
         [](C c, T t) { paint(velto_widget_progress(c, t, 2, 10, 50, 8, 0.6)); }},
        {"textbox hovered", R"({"widget": "textbox", "text": "name", "x": 2, "y": 2, "w": 50, "h": 14,
                                "hover": true})",
         [](C c, T t) {
             velto_widget *w = velto_widget_textbox(c, t, "name", 2, 2, 50, 14);
             velto_widget_set_hover(w, 1);
             paint(w);
         }},
        {"icon", R"({"widget": "icon", "name": "home", "x": 4, "y": 4, "size": 24})",
         [](C c, T t) { paint(velto_widget_icon(c, t, "home", 4, 4, 24)); }},
        {"image", R"({"widget": "image", "name": "pic", "x": -10, "y": 5})",
         [](C c, T t) { paint(velto_widget_image(c, t, "pic", -10, 5)); }},
        {"separator", R"({"widget": "separator", "x": 2, "y": 20, "w": 40})",
         [](C c, T t) { paint(velto_widget_separator(c, t, 2, 20, 40)); }},
        {"card", R"({"widget": "card", "x": 2, "y": 2, "w": 40, "h": 30})",
         [](C c, T t) { paint(velto_widget_card(c, t, 2, 2, 40, 30)); }},
        {"radio selected", R"({"widget": "radio", "text": "A", "x": 2, "y": 2, "selected": true})",
         [](C c, T t) { paint(velto_widget_radio(c, t, "A", 2, 2, 1)); }},
        {"dropdown open", R"({"widget": "dropdown", "text": "One", "x": 2, "y": 2, "w": 50, "h": 14, "open": true})",
         [](C c, T t) { paint(velto_widget_dropdown(c, t, "One", 2, 2, 50, 14, 1)); }},
        {"spinner", R"({"widget": "spinner", "x": 4, "y": 4, "size": 30, "value": 0.25})",
         [](C c, T t) { paint(velto_widget_spinner(c, t, 4, 4, 30, 0.25)); }},
        {"rating", R"({"widget": "rating", "x": 4, "y": 4, "value": 0.6})",
         [](C c, T t) { paint(velto_widget_rating(c, t, 4, 4, 0.6)); }},
        {"stepper", R"({"widget": "stepper", "x": 2, "y": 2, "w": 50, "h": 12, "amount": -3})",
         [](C c, T t) { paint(velto_widget_stepper(c, t, 2, 2, 50, 12, -3)); }},
        {"tabs", R"({"widget": "tabs", "items": "A|B|C", "x": 2, "y": 2, "w": 60, "h": 14, "selected": 1})",
         [](C c, T t) { paint(velto_widget_tabs(c, t, "A|B|C", 2, 2, 60, 14, 1)); }},
        {"avatar", R"({"widget": "avatar", "initials": "AB", "x": 4, "y": 4, "size": 24})",
         [](C c, T t) { paint(velto_widget_avatar(c, t, "AB", 4, 4, 24)); }},
        {"avatar without initials", R"({"widget": "avatar", "x": 4, "y": 4, "size": 24})",
         [](C c, T t) { paint(velto_widget_avatar(c, t, nullptr, 4, 4, 24)); }},
        {"badge", R"({"widget": "badge", "x": 4, "y": 4, "count": 7})",
         [](C c, T t) { paint(velto_widget_badge(c, t, 4, 4, 7)); }},
        {"badge with a later amount", R"({"widget": "badge", "x": 4, "y": 4, "count": 7, "amount": 1234})",
         [](C c, T t) {
             // "count" is the constructor's argument and "amount" a setter called later, so a
             // scene that gives both must apply them in this order: 7 first, then 1234.
             velto_widget *w = velto_widget_badge(c, t, 4, 4, 7);
             velto_widget_set_amount(w, 1234);
             paint(w);
         }},
        {"titlebar", R"({"widget": "titlebar", "title": "App", "x": 0, "y": 0, "w": 64, "h": 12})",
         [](C c, T t) { paint(velto_widget_titlebar(c, t, "App", 0, 0, 64, 12)); }},
        {"list item selected", R"({"widget": "list_item", "text": "Music", "icon": "music", "x": 2, "y": 2,
                                   "w": 60, "h": 20, "selected": true})",
         [](C c, T t) { paint(velto_widget_list_item(c, t, "Music", "music", 2, 2, 60, 20, 1)); }},
        {"list item without icon", R"({"widget": "list_item", "text": "Music", "x": 2, "y": 2, "w": 60, "h": 20})",
         [](C c, T t) { paint(velto_widget_list_item(c, t, "Music", nullptr, 2, 2, 60, 20, 0)); }},
        {"menu", R"({"widget": "menu", "items": "File|Edit", "x": 0, "y": 0, "w": 64, "h": 12, "selected": 0,
                     "amount": 1})",
         [](C c, T t) {
             // The last argument, 0, is the scene's "selected". The amount has no place in the
             // constructor and follows as a setter.
             velto_widget *w = velto_widget_menu(c, t, "File|Edit", 0, 0, 64, 12, 0);
             velto_widget_set_amount(w, 1);
             paint(w);
         }},
        {"bars", R"({"widget": "bars", "x": 2, "y": 2, "w": 40, "h": 30, "data": [0.2, 0.9, 0.5, -1, 7]})",
         [](C c, T t) {
             velto_widget *w = velto_widget_bars(c, t, 2, 2, 40, 30);
             // -1 and 7 lie outside the range of the other values on purpose. The scene has to
             // accept them and hand them on as they are, so that both sides treat them alike.
             const double data[] = {0.2, 0.9, 0.5, -1, 7};
             // The count must match the array, as the callee can't see its length. The array stays
             // in scope until paint has drawn the widget.
             velto_widget_set_data(w, data, 5);
             paint(w);
         }},
        {"search active", R"({"widget": "search", "text": "find", "x": 2, "y": 2, "w": 60, "h": 16, "active": true})",
         [](C c, T t) {
             velto_widget *w = velto_widget_search(c, t, "find", 2, 2, 60, 16);
             velto_widget_set_active(w, 1);
             paint(w);
         }},
        {"tooltip", R"({"widget": "tooltip", "text": "Tip", "x": 4, "y": 4})",
         [](C c, T t) { paint(velto_widget_tooltip(c, t, "Tip", 4, 4)); }},
        {"statusbar with a value", R"({"widget": "statusbar", "text": "Ready", "x": 0, "y": 36, "w": 64, "h": 12,
                                       "value": 0.5})",
         [](C c, T t) {
             velto_widget *w = velto_widget_statusbar(c, t, "Ready", 0, 36, 64, 12);
             // The constructor takes no value, so this call is what makes it a bar with a value.
             // Without it the scene's 0.5 would have nothing to match.
             velto_widget_set_value(w, 0.5);
             paint(w);
         }},
    };
    // Every case gets its own canvases and theme inside expect_same, so the order of the table
    // does not matter and one failure does not disturb the next case.
    for (const Case &c : cases) expect_same(c);
}

TEST(SceneEquivalence, EveryShapeTextIconAndPicturePaintsAsItsCall) {
    // Needed by the case that draws "pic" by its resource name, and kept until the loop has run.
    const st::Resources resources;
    // Colours given by name in a scene are read from the theme in the calls, those in hex from the
    // constants above. Several shapes leave the 64 x 48 canvas, such as the line from column -5 to
    // 70 and the circle of radius 40, so cutting at the edges is compared as well.
    const Case cases[] = {
        {"pixel", R"({"type": "pixel", "x": 3, "y": 4, "color": "#ff0000"})",
         [](C c, T) { velto_canvas_pixel(c, 3, 4, kRed); }},
        {"line", R"({"type": "line", "x0": -5, "y0": 2, "x1": 70, "y1": 40, "color": "accent"})",
         [](C c, T t) { velto_canvas_line(c, -5, 2, 70, 40, t->accent); }},
        {"thick line", R"({"type": "thick_line", "x0": 2, "y0": 40, "x1": 60, "y1": 5, "thickness": 4,
                           "color": "#11223344"})",
         [](C c, T) { velto_canvas_thick_line(c, 2, 40, 60, 5, 4, kSeeThrough); }},
        {"rect", R"({"type": "rect", "x": 2, "y": 3, "w": 20, "h": 10, "color": "border"})",
         [](C c, T t) { velto_canvas_rect(c, 2, 3, 20, 10, t->border); }},
        {"fill rect", R"({"type": "fill_rect", "x": 2, "y": 3, "w": 20, "h": 10, "color": "#00c800"})",
         [](C c, T) { velto_canvas_fill_rect(c, 2, 3, 20, 10, kGreen); }},
        {"rounded rect", R"({"type": "rounded_rect", "x": 2, "y": 3, "w": 40, "h": 30, "radius": 6,
                             "color": "surface"})",
         [](C c, T t) { velto_canvas_fill_rounded_rect(c, 2, 3, 40, 30, 6, t->surface); }},
        {"rounded rect, largest radius", R"({"type": "rounded_rect", "x": 2, "y": 3, "w": 40, "h": 30,
                                             "radius": -1, "color": "surface"})",
         [](C c, T t) { velto_canvas_fill_rounded_rect(c, 2, 3, 40, 30, -1, t->surface); }},
        {"circle", R"({"type": "circle", "cx": 30, "cy": 20, "r": 15, "color": "text"})",
         [](C c, T t) { velto_canvas_circle(c, 30, 20, 15, t->text); }},
        {"fill circle", R"({"type": "fill_circle", "cx": 30, "cy": 20, "r": 40, "color": "error"})",
         [](C c, T t) { velto_canvas_fill_circle(c, 30, 20, 40, t->error); }},
        {"fill triangle", R"({"type": "fill_triangle", "x0": 2, "y0": 40, "x1": 30, "y1": 2, "x2": 60, "y2": 44,
                              "color": "button"})",
         [](C c, T t) { velto_canvas_fill_triangle(c, 2, 40, 30, 2, 60, 44, t->button); }},
        {"clear", R"({"type": "clear", "color": "#11223344"})", [](C c, T) { velto_canvas_clear(c, kSeeThrough); }},
        {"text", R"({"type": "text", "text": "Hi there", "x": 2, "y": 2, "color": "text"})",
         [](C c, T t) { velto_text_draw_scaled(c, "Hi there", 2, 2, 1, t->text); }},
        {"scaled text", R"({"type": "text", "text": "Big\n", "x": -3, "y": 10, "scale": 3, "color": "accent"})",
         [](C c, T t) { velto_text_draw_scaled(c, "Big\n", -3, 10, 3, t->accent); }},
        {"icon in one colour", R"({"type": "icon", "name": "wifi", "x": 4, "y": 4, "size": 32, "color": "accent"})",
         [](C c, T t) { velto_draw_icon(c, "wifi", 4, 4, 32, t->accent); }},
        {"icon in three colours", R"({"type": "icon", "name": "folder", "x": 4, "y": 4, "size": 32,
                                      "body": "accent", "detail": "#ff0000", "cutout": "background"})",
         [](C c, T t) { velto_draw_icon_ex(c, "folder", 4, 4, 32, t->accent, kRed, t->background); }},
        {"picture by resource", R"({"type": "picture", "resource": "pic", "x": -20, "y": 3})",
         [](C c, T) { velto_icon_draw_bitmap(c, "pic", -20, 3); }},
        {"BMP picture by file", R"({"type": "picture", "file": ")" + st::fixture(st::kBmp) + R"(", "x": 5, "y": -7})",
         [](C c, T) {
             // The calls load the file themselves instead of sharing anything with the scene, so
             // the scene's own reading of the picture is tested too.
             vt::Canvas p(velto_canvas_load(st::fixture(st::kBmp).c_str()));
             // Copies the whole picture, from its (0, 0) over its full width and height. Placed at
             // row -7, its top seven rows fall off the canvas.
             velto_canvas_blit_keyed(c, 5, -7, p.get(), 0, 0, velto_canvas_width(p.get()),
                                     velto_canvas_height(p.get()));
         }},
#ifdef VELTO_TEST_HAVE_PNG
        {"PNG picture by file", R"({"type": "picture", "file": ")" + st::fixture(st::kPng) + R"(", "x": 20, "y": 9})",
         [](C c, T) {
             // The same steps as for the BMP, in a case that exists only in builds with PNG
             // support: elsewhere the scene could not be expected to load the file.
             vt::Canvas p(velto_canvas_load(st::fixture(st::kPng).c_str()));
             velto_canvas_blit_keyed(c, 20, 9, p.get(), 0, 0, velto_canvas_width(p.get()),
                                     velto_canvas_height(p.get()));
         }},
#endif
    };
    for (const Case &c : cases) expect_same(c);
}

TEST(SceneEquivalence, ViewsPaintTheirElementsInTheirOwnCoordinatesClippedToThem) {
    const Case cases[] = {
        {"view", R"({"type": "view", "x": 10, "y": 8, "w": 30, "h": 20, "elements": [
                      {"type": "clear", "color": "surface"},
                      {"type": "fill_circle", "cx": 0, "cy": 0, "r": 12, "color": "accent"},
                      {"widget": "button", "text": "Go", "x": 20, "y": 10, "w": 30, "h": 14}]})",
         [](C c, T t) {
             // From here on coordinates count from the view's corner: its (0, 0) is (10, 8) on the
             // canvas.
             velto_canvas *v = velto_canvas_view(c, 10, 8, 30, 20);
             velto_canvas_clear(v, t->surface);
             // Centred on the view's corner, so only the quarter to the lower right is seen. The
             // rest would land on the canvas outside the view, where nothing may change.
             velto_canvas_fill_circle(v, 0, 0, 12, t->accent);
             // The button reaches column 20 + 30 = 50 and row 10 + 14 = 24 of a view that is 30 x
             // 20, so it is cut on the right and at the bottom.
             paint(velto_widget_button(v, t, "Go", 20, 10, 30, 14));
             // The view goes last, after the widget that draws on it has been destroyed by paint.
             // The pixels stay, as they belong to the canvas below.
             velto_canvas_destroy(v);
         }},
        {"view off the left edge starts at column 0",
         R"({"type": "view", "x": -6, "y": 4, "w": 20, "h": 20, "elements": [
              {"type": "rect", "x": 0, "y": 0, "w": 20, "h": 20, "color": "#ff0000"}]})",
         [](C c, T) {
             // Six of the 20 columns lie left of the canvas, so the view is 14 wide and its column
             // 0 is the canvas's column 0, not -6.
             velto_canvas *v = velto_canvas_view(c, -6, 4, 20, 20);
             // The left side of the frame is therefore visible at the canvas's edge, while the
             // right side, at column 19, falls outside the 14 columns. A scene that kept the asked
             // origin would show the opposite.
             velto_canvas_rect(v, 0, 0, 20, 20, kRed);
             velto_canvas_destroy(v);
         }},
        {"nested views", R"({"type": "view", "x": 4, "y": 4, "w": 50, "h": 36, "elements": [
                              {"type": "clear", "color": "border"},
                              {"type": "view", "x": 30, "y": -5, "w": 40, "h": 20, "elements": [
                                {"type": "clear", "color": "surface"},
                                {"widget": "checkbox", "text": "Clipped", "x": 2, "y": 8, "checked": true}]},
                              {"type": "line", "x0": 0, "y0": 35, "x1": 49, "y1": 0, "color": "#00c800"}]})",
         [](C c, T t) {
             velto_canvas *outer = velto_canvas_view(c, 4, 4, 50, 36);
             velto_canvas_clear(outer, t->border);
             // Cut by the outer view, not by the canvas: of 40 x 20 asked at (30, -5), 20 columns
             // and 15 rows are left. Its corner is (30, 0) in the outer view and (34, 4) on the
             // canvas.
             velto_canvas *inner = velto_canvas_view(outer, 30, -5, 40, 20);
             velto_canvas_clear(inner, t->surface);
             paint(velto_widget_checkbox(inner, t, "Clipped", 2, 8, 1));
             velto_canvas_destroy(inner);
             // Drawn after the inner view is finished, and in the outer view's coordinates. The
             // line crosses the inner view's area, so painting it earlier would let the inner
             // clear wipe part of it: elements must be painted in the order they are listed.
             velto_canvas_line(outer, 0, 35, 49, 0, kGreen);
             velto_canvas_destroy(outer);
         }},
        {"a view off the canvas paints nothing",
         R"({"type": "view", "x": 64, "y": 0, "w": 10, "h": 10, "elements": [{"type": "clear", "color": "#ff0000"}]},
            {"type": "view", "x": 0, "y": 0, "w": 0, "h": 10, "elements": [{"type": "clear", "color": "#ff0000"}]})",
         [](C, T) {}},
    };
    // The last case has no calls at all. One of its views starts at column 64, the first one past
    // the canvas, and the other is 0 wide. Both must be accepted and their elements skipped,
    // leaving the bare background.
    for (const Case &c : cases) expect_same(c);
}

TEST(SceneEquivalence, ThemesAndBackgroundsAreThoseOfTheThemeCalls) {
    // Holds the "ocean" theme that the cases below load, either by its resource name or by its
    // path, and must last until they have run.
    const st::Resources resources;
    const std::string file = resources.dir() / "UI/ocean.json";
    // Used by all cases, so that only the theme differs between them. The button takes its colours
    // from the palette and the rectangle names one directly.
    const std::string widgets = R"({"widget": "button", "text": "OK", "x": 4, "y": 4, "w": 40, "h": 16},
                                   {"type": "fill_rect", "x": 50, "y": 30, "w": 10, "h": 10, "color": "accent"})";
    // The calls for those two elements. The background cases wrap this function, putting a clear
    // of their own in front of it.
    const auto calls = [](C c, T t) {
        paint(velto_widget_button(c, t, "OK", 4, 4, 40, 16));
        velto_canvas_fill_rect(c, 50, 30, 10, 10, t->accent);
    };
    // The fourth member is placed in the scene before "elements", which is why each of these
    // strings ends with a comma. The fifth makes the same change to the theme that the string asks
    // for, and is left out where the dark default is meant.
    const Case cases[] = {
        {"dark by default", widgets, calls},
        {"dark", widgets, calls, R"("theme": "dark", )"},
        {"light", widgets, calls, R"("theme": "light", )", [](velto_theme &t) { velto_theme_light(&t); }},
        {"light as a base", widgets, calls, R"("theme": {"base": "light"}, )",
         [](velto_theme &t) { velto_theme_light(&t); }},
        {"resource over light", widgets, calls, R"("theme": {"base": "light", "resource": "ocean"}, )",
         [](velto_theme &t) {
             // The base has to come first: setting the light palette after loading the resource
             // would overwrite what it brought.
             velto_theme_light(&t);
             velto_theme_load(&t, "ocean");
         }},
        {"file over dark", widgets, calls, R"("theme": {"file": ")" + file + R"("}, )",
         [file](velto_theme &t) { velto_theme_load_file(&t, file.c_str()); }},
        {"colours over a file over light",
         widgets, calls,
         R"("theme": {"base": "light", "file": ")" + file +
             R"(", "colors": {"button": "#ff0000", "border": "accent", "accent": "#11223344"}}, )",
         [file](velto_theme &t) {
             // Builds the theme from the widest source to the narrowest: the base, then the file
             // over it, then single colours. Any other order would let a wider source undo a
             // narrower one, for instance the file replacing the red button.
             velto_theme_light(&t);
             velto_theme_load_file(&t, file.c_str());
             t.button = kRed;
             t.border = t.accent;  // the name reads the colour before any of the scene's
             // Has to follow the line above. Swapped, the border would become 17, 34, 51, 68
             // instead of the accent that stood there after the file was loaded.
             t.accent = kSeeThrough;
         }},
        {"background in hex", widgets,
         [calls](C c, T t) {
             // expect_same has already cleared the canvas to the theme's background, and this
             // clear replaces it. The bare copy keeps the theme's colour, so the new background
             // counts as something painted.
             velto_canvas_clear(c, kGreen);
             calls(c, t);
         },
         R"("background": "#00c800", )"},
        {"background by name", widgets,
         [calls](C c, T t) {
             // The name is looked up in the scene's own theme: this is the accent of the light
             // palette, which the case sets before the calls run.
             velto_canvas_clear(c, t->accent);
             calls(c, t);
         },
         R"("theme": "light", "background": "accent", )", [](velto_theme &t) { velto_theme_light(&t); }},
    };
    for (const Case &c : cases) expect_same(c);
}

// Pictures are read with the scene: files removed afterwards still show.
TEST(SceneEquivalence, PicturesAreReadWhenTheSceneIsRead) {
    const st::Resources resources;
    const std::string file = resources.dir() / "copy.bmp";
    // A copy is used because the test deletes the file later, and the fixture itself is needed by
    // other tests.
    vt::write_file(file, vt::read_file(st::fixture(st::kBmp)));
    st::Scene scene = st::parse(st::scene_text(R"({"type": "picture", "resource": "pic", "x": 2, "y": 3},
        {"type": "picture", "file": ")" + file + R"(", "x": 30, "y": 20})"));
    ASSERT_NE(scene, nullptr) << velto_last_error();
    // Rendered while both files exist, as the picture to compare with.
    vt::Canvas before(velto_scene_render(scene.get()));
    // Both ways of naming a picture are tested: this removes the one found by resource name, the
    // next line the one given by path.
    std::filesystem::remove(resources.dir() / "Icons/pic.bmp");
    std::filesystem::remove(file);
    // The same scene object is rendered again, without being parsed anew. If rendering went back
    // to the files, the pictures would now be missing.
    vt::Canvas after(velto_scene_render(scene.get()));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(velto_canvas_compare(before.get(), after.get(), nullptr), 0);
    vt::Canvas plain = vt::make_canvas(64, 48);
    velto_theme theme;
    velto_theme_default(&theme);
    velto_canvas_clear(plain.get(), theme.background);
    // Two renders without any picture would be equal too, so the result must also differ clearly
    // from the bare background.
    EXPECT_GT(velto_canvas_compare(after.get(), plain.get(), nullptr), 1000);
}

// On a larger canvas the scene paints its own rectangle at (0, 0) and
// nothing else; on a smaller one, what fits.
TEST(SceneEquivalence, DrawPaintsTheScenesRectangleOfAnyCanvas) {
    // The button is meant to reach column 30 + 60 = 90 and row 20 + 40 = 60, past the scene's 64 x
    // 48. On a larger canvas there is room for that part, so it would show if the scene were not
    // held to its own rectangle.
    st::Scene scene = st::parse(st::scene_text(R"({"type": "clear", "color": "#ff0000"},
        {"widget": "button", "text": "OK", "x": 30, "y": 20, "w": 60, "h": 40})"));
    ASSERT_NE(scene, nullptr) << velto_last_error();
    // The scene on a canvas of its own size, from which the expected pixels of both draws are
    // taken.
    vt::Canvas whole(velto_scene_render(scene.get()));
    ASSERT_NE(whole, nullptr);
    // The first size is larger than the scene in both directions and the second smaller in both,
    // so one tests what is left alone and the other what is cut off.
    for (const auto &size : {std::pair<int, int>{100, 70}, std::pair<int, int>{40, 30}}) {
        vt::Canvas canvas = vt::make_canvas(size.first, size.second);
        // Green differs from the red the scene clears to, so both a pixel painted outside the
        // rectangle and one left out inside it are noticed.
        velto_canvas_fill_rect(canvas.get(), 0, 0, size.first, size.second, kGreen);
        ASSERT_EQ(velto_scene_draw(scene.get(), canvas.get()), 0);
        for (int y = 0; y < size.second; ++y)
            for (int x = 0; x < size.first; ++x) {
                // On the 100 x 70 canvas (63, 47) must come from the scene and (64, 47) must still
                // be green. On the 40 x 30 one the condition holds for every pixel, so the result
                // is simply the scene's upper left part, neither shifted nor scaled.
                const velto_color want = x < 64 && y < 48 ? velto_canvas_pixel_get(whole.get(), x, y) : kGreen;
                ASSERT_EQ(velto_canvas_pixel_get(canvas.get(), x, y), want) << x << ", " << y;
            }
    }
}

}  // namespace
