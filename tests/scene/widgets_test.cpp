// A scene's widgets: numbered in document order, found by id and by
// position (the last painted whose box, moved by its views and cut to them,
// holds the pixel), and their hover and active state.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "scene/scene_fixtures.h"

namespace {

// velto_scene_widget_at at every pixel: the widget's index as a digit, '.'
// for none.
std::string hit_map(const velto_scene *scene) {
    // Filled row by row without line breaks, so pixel (x, y) is at y * width + x. The expected map
    // is written in the same order, and the comparison is told the width.
    std::string map;
    for (int y = 0; y < velto_scene_height(scene); ++y)
        for (int x = 0; x < velto_scene_width(scene); ++x) {
            const int hit = velto_scene_widget_at(scene, x, y);
            // One character per pixel works for indices 0 to 9; a tenth index would give ':', the
            // character after '9'.
            map += hit < 0 ? '.' : static_cast<char>('0' + hit);
        }
    return map;
}

TEST(SceneWidgets, TheLastPaintedBoxCutToItsViewsWins) {
    // Widget 1 overlaps 0; 2 sticks out of its view's left edge; 3 lies in a
    // view that its parent view cuts to three columns and four rows.
    st::Scene scene = st::parse(st::scene_text(R"(
        {"widget": "panel", "x": 1, "y": 1, "w": 6, "h": 4},
        {"widget": "card", "x": 4, "y": 2, "w": 6, "h": 4},
        {"type": "view", "x": 10, "y": 0, "w": 6, "h": 8, "elements": [
            {"widget": "panel", "x": -2, "y": 1, "w": 5, "h": 3},
            {"type": "view", "x": 3, "y": 4, "w": 10, "h": 10, "elements": [
                {"widget": "panel", "x": 0, "y": 0, "w": 9, "h": 9}]}]})",
                                               "", 16, 8));
    ASSERT_NE(scene, nullptr) << velto_last_error();
    // Widget 2 would cover columns 8 to 12, since its view starts at 10 and its x is -2; only 10
    // to 12 remain, so columns 8 and 9 of row 1 stay empty. Widget 3 starts at column 10 + 3 = 13
    // and row 4, and its parent view ends it at column 15 and row 7.
    EXPECT_TRUE(vt::same_map(hit_map(scene.get()),
                             "................"
                             ".000000...222..."
                             ".000111111222..."
                             ".000111111222..."
                             ".000111111...333"
                             "....111111...333"
                             ".............333"
                             ".............333",
                             16));
    // Points just outside the scene. Uncut, widget 3 would span columns 13 to 21 and rows 4 to 12,
    // so (16, 4) and (14, 8) would hit it if the cut were left out.
    EXPECT_EQ(velto_scene_widget_at(scene.get(), -1, 2), -1);
    EXPECT_EQ(velto_scene_widget_at(scene.get(), 16, 4), -1);
    EXPECT_EQ(velto_scene_widget_at(scene.get(), 14, 8), -1);
}

// One widget of a hit test: its scene element and the same constructor call.
struct Placed {
    // Has to describe the same widget as make, argument for argument; the test compares the two
    // and cannot tell which one is wrong.
    std::string json;
    // Returns a new widget that the caller destroys.
    std::function<velto_widget *(velto_canvas *, const velto_theme *)> make;
    int frame;  // 0: the scene, 1: view A, 2: view B inside A
};

// Every pixel of the scene against a plain reference: each widget's
// velto_widget_bounds box for the same constructor call, moved to its view's
// origin and cut to the view's rectangle, the last one holding the pixel.
TEST(SceneWidgets, BoxesAreThoseOfVeltoWidgetBoundsForTheSameCall) {
    // Rows of the three frames are mixed, so the order in this table is not the order of the
    // widget indices. Several boxes overlap or reach past their view, which tests both the cutting
    // and the rule that the last one wins.
    const std::vector<Placed> widgets = {
        {R"({"widget": "button", "text": "OK", "x": 3, "y": 3, "w": 30, "h": 14})",
         [](velto_canvas *c, const velto_theme *t) { return velto_widget_button(c, t, "OK", 3, 3, 30, 14); }, 0},
        {R"({"widget": "label", "text": "Name", "x": 40, "y": 2})",
         [](velto_canvas *c, const velto_theme *t) { return velto_widget_label(c, t, "Name", 40, 2); }, 0},
        {R"({"widget": "checkbox", "text": "On", "x": 2, "y": 2, "checked": true})",
         [](velto_canvas *c, const velto_theme *t) { return velto_widget_checkbox(c, t, "On", 2, 2, 1); }, 1},
        {R"({"widget": "tooltip", "text": "Tip", "x": 8, "y": 12})",
         [](velto_canvas *c, const velto_theme *t) { return velto_widget_tooltip(c, t, "Tip", 8, 12); }, 1},
        {R"({"widget": "slider", "x": -3, "y": 20, "w": 30, "value": 0.5})",
         [](velto_canvas *c, const velto_theme *t) { return velto_widget_slider(c, t, -3, 20, 30, 0.5); }, 1},
        {R"({"widget": "rating", "x": 2, "y": 2, "value": 0.4})",
         [](velto_canvas *c, const velto_theme *t) { return velto_widget_rating(c, t, 2, 2, 0.4); }, 2},
        {R"({"widget": "badge", "x": 1, "y": 10, "count": 42})",
         [](velto_canvas *c, const velto_theme *t) { return velto_widget_badge(c, t, 1, 10, 42); }, 2},
        {R"({"widget": "separator", "x": 40, "y": 30, "w": 20})",
         [](velto_canvas *c, const velto_theme *t) { return velto_widget_separator(c, t, 40, 30, 20); }, 0},
        {R"({"widget": "avatar", "initials": "V", "x": 44, "y": 12, "size": 16})",
         [](velto_canvas *c, const velto_theme *t) { return velto_widget_avatar(c, t, "V", 44, 12, 16); }, 0},
        {R"({"widget": "dropdown", "text": "Pick", "x": 5, "y": 5, "w": 40, "h": 12, "open": true})",
         [](velto_canvas *c, const velto_theme *t) { return velto_widget_dropdown(c, t, "Pick", 5, 5, 40, 12, 1); },
         2},
    };
    // View A at (-5, 10), 40 x 30, starts at the scene's column 0 and is 35
    // wide; view B at (20, -4) of A, 30 x 20, is cut to A's columns 20..34
    // and rows 0..15.
    struct Frame {
        // The part of the view left after cutting, in scene coordinates. Its corner is also the
        // origin for the widgets inside: x = 2 in view A is column 2, not -3, although the view
        // was placed at -5. For B the top is 10 - 4 = 6, cut to A's row 10, and the bottom 6 + 20
        // = 26 leaves 16 rows.
        int x, y, w, h;
    } const frames[3] = {{0, 0, 64, 48}, {0, 10, 35, 30}, {20, 10, 15, 16}};
    std::string in[3];
    // Puts a comma before each element except the first of its frame. The literals below begin
    // with a comma after in[0] and in[1], so both of those frames need at least one widget.
    for (const Placed &p : widgets) in[p.frame] += (in[p.frame].empty() ? "" : ",") + p.json;
    const std::string text = st::scene_text(in[0] + R"(, {"type": "view", "x": -5, "y": 10, "w": 40, "h": 30,
        "elements": [)" + in[1] + R"(, {"type": "view", "x": 20, "y": -4, "w": 30, "h": 20, "elements": [)" + in[2] +
                                            "]}]}");
    st::Scene scene = st::parse(text);
    ASSERT_NE(scene, nullptr) << velto_last_error();

    // Document order: the scene's own widgets, then A's, then B's.
    std::vector<const Placed *> order;
    // Goes through the frames outermost first because each view is written after the widgets of
    // its parent. The scene's four widgets become 0 to 3, A's three 4 to 6 and B's three 7 to 9.
    for (int f = 0; f < 3; ++f)
        for (const Placed &p : widgets)
            if (p.frame == f) order.push_back(&p);
    // Stops the test on a wrong count, since the comparison below uses positions in this list as
    // widget indices.
    ASSERT_EQ(velto_scene_widget_count(scene.get()), static_cast<int>(order.size()));

    velto_theme theme;
    velto_theme_default(&theme);
    vt::Canvas canvas = vt::make_canvas(64, 48);
    struct Box {
        // The right and bottom edges are exclusive: a box from 25 to 35 holds columns 25 to 34.
        int left, top, right, bottom;
    };
    std::vector<Box> boxes;
    for (const Placed *p : order) {
        // Built only to ask for its bounds and never drawn. The default theme matches the scene,
        // which names none.
        velto_widget *w = p->make(canvas.get(), &theme);
        int x, y, bw, bh;
        ASSERT_EQ(velto_widget_bounds(w, &x, &y, &bw, &bh), 0);
        velto_widget_destroy(w);
        const Frame &f = frames[p->frame];
        // Moves the box by the frame's corner, then keeps what lies inside the frame. In B, a box
        // with x = 5 and a width of 40 runs from 20 + 5 = 25 to the smaller of 65 and 20 + 15 =
        // 35. A box wholly outside ends with an edge past its opposite one and so holds no pixel.
        boxes.push_back({std::max(f.x + x, f.x), std::max(f.y + y, f.y), std::min(f.x + x + bw, f.x + f.w),
                         std::min(f.y + y + bh, f.y + f.h)});
    }
    int hits = 0;
    // Starts at -1 and runs through 48 and 64, one pixel beyond the scene on each side, where no
    // widget may be found.
    for (int y = -1; y <= 48; ++y)
        for (int x = -1; x <= 64; ++x) {
            int want = -1;
            // Runs to the end without a break, so that a later box replaces an earlier one, as
            // painting does.
            for (std::size_t i = 0; i < boxes.size(); ++i)
                if (x >= boxes[i].left && x < boxes[i].right && y >= boxes[i].top && y < boxes[i].bottom)
                    want = static_cast<int>(i);
            hits += want >= 0;
            // ASSERT rather than EXPECT: one misplaced box would otherwise report a failure for
            // each of its pixels.
            ASSERT_EQ(velto_scene_widget_at(scene.get(), x, y), want) << x << ", " << y;
        }
    // Guards against a test that passes because nothing is hit anywhere, for instance when all the
    // boxes come out empty.
    EXPECT_GT(hits, 500);
}

TEST(SceneWidgets, WidgetsAreNumberedInDocumentOrderAndFoundById) {
    st::Scene scene = st::parse(st::scene_text(R"(
        {"widget": "panel", "id": "back", "x": 0, "y": 0, "w": 64, "h": 48},
        {"type": "fill_rect", "x": 0, "y": 0, "w": 4, "h": 4, "color": "text"},
        {"type": "view", "x": 4, "y": 4, "w": 40, "h": 30, "elements": [
            {"widget": "button", "id": "ok", "text": "OK", "x": 0, "y": 0, "w": 20, "h": 10},
            {"type": "view", "x": 0, "y": 12, "w": 30, "h": 10, "elements": [
                {"widget": "label", "text": "no id", "x": 0, "y": 0}]}]},
        {"widget": "toggle", "id": "wifi", "x": 50, "y": 2, "w": 12, "h": 8, "on": true})"));
    ASSERT_NE(scene, nullptr) << velto_last_error();
    EXPECT_EQ(velto_scene_width(scene.get()), 64);
    EXPECT_EQ(velto_scene_height(scene.get()), 48);
    // The fill_rect and the two views take no number. The panel is 0, the button 1, the label 2
    // and the toggle 3, although the last two are at different depths.
    EXPECT_EQ(velto_scene_widget_count(scene.get()), 4);
    EXPECT_EQ(velto_scene_find(scene.get(), "back"), 0);
    EXPECT_EQ(velto_scene_find(scene.get(), "ok"), 1);
    EXPECT_EQ(velto_scene_find(scene.get(), "wifi"), 3);
    // This is the label's text and not an id, so it must not be found. Nor does an empty id match
    // the label, which has none.
    EXPECT_EQ(velto_scene_find(scene.get(), "no id"), -1);
    EXPECT_STREQ(velto_last_error(), "velto_scene_find: no widget has the id 'no id'");
    EXPECT_EQ(velto_scene_find(scene.get(), ""), -1);
    const int kinds[] = {VELTO_WIDGET_PANEL, VELTO_WIDGET_BUTTON, VELTO_WIDGET_LABEL, VELTO_WIDGET_TOGGLE};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(velto_scene_widget_kind(scene.get(), i), kinds[i]) << i;
    // The nearest indices on either side of the valid range 0 to 3.
    for (int bad : {-1, 4}) {
        EXPECT_EQ(velto_scene_widget_kind(scene.get(), bad), -1);
        EXPECT_EQ(velto_scene_set_hover(scene.get(), bad, 1), -1);
        EXPECT_EQ(velto_scene_set_active(scene.get(), bad, 1), -1);
        EXPECT_EQ(velto_scene_get_active(scene.get(), bad), -1);
        EXPECT_EQ(std::string(velto_last_error()),
                  "velto_scene_get_active: no widget " + std::to_string(bad) + " (the scene has 4)");
    }
}

// The state a scene gives and the state set later paint as the setters do.
TEST(SceneWidgets, HoverAndActiveStatePaintAsTheSetters) {
    st::Scene scene = st::parse(st::scene_text(R"(
        {"widget": "button", "text": "OK", "x": 2, "y": 2, "w": 30, "h": 14},
        {"type": "view", "x": 34, "y": 2, "w": 30, "h": 40, "elements": [
            {"widget": "toggle", "x": 2, "y": 2, "w": 20, "h": 10, "on": true},
            {"widget": "checkbox", "text": "x", "x": 2, "y": 16, "active": true},
            {"widget": "textbox", "text": "t", "x": 2, "y": 28, "w": 26, "h": 12, "hover": true}]})"));
    ASSERT_NE(scene, nullptr) << velto_last_error();
    // The constructors' flags and the scene's "active" are the starting state.
    const int active[] = {0, 1, 1, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(velto_scene_get_active(scene.get(), i), active[i]) << i;

    // Paints the same picture with direct widget calls. The parameters are the states the test
    // changes later; the checkbox stays active throughout. Widgets are drawn in document order,
    // and each setter comes before its draw, since it could not affect pixels already painted.
    auto calls = [](int button_hover, int toggle_active, int textbox_hover) {
        velto_theme theme;
        velto_theme_default(&theme);
        vt::Canvas c = vt::make_canvas(64, 48);
        velto_canvas_clear(c.get(), theme.background);
        velto_widget *button = velto_widget_button(c.get(), &theme, "OK", 2, 2, 30, 14);
        velto_widget_set_hover(button, button_hover);
        velto_widget_draw(button);
        velto_widget_destroy(button);
        // Widgets drawn through this view use its coordinates, like the children of the scene's
        // view. It is destroyed after the last of them and before the canvas it looks into is
        // handed back.
        velto_canvas *view = velto_canvas_view(c.get(), 34, 2, 30, 40);
        velto_widget *toggle = velto_widget_toggle(view, &theme, 2, 2, 20, 10, 1);
        velto_widget_set_active(toggle, toggle_active);
        velto_widget_draw(toggle);
        velto_widget_destroy(toggle);
        // Built unchecked and then set active, the way the scene text gives it, so the two routes
        // to the same state are compared.
        velto_widget *check = velto_widget_checkbox(view, &theme, "x", 2, 16, 0);
        velto_widget_set_active(check, 1);
        velto_widget_draw(check);
        velto_widget_destroy(check);
        velto_widget *box = velto_widget_textbox(view, &theme, "t", 2, 28, 26, 12);
        velto_widget_set_hover(box, textbox_hover);
        velto_widget_draw(box);
        velto_widget_destroy(box);
        velto_canvas_destroy(view);
        return c;
    };
    auto same = [&](const vt::Canvas &want) {
        // Renders afresh on each call, so the picture shows the state the scene has at that
        // moment.
        vt::Canvas got(velto_scene_render(scene.get()));
        return velto_canvas_compare(got.get(), want.get(), nullptr) == 0;
    };
    // The starting state: no hover on the button, the toggle on, and hover on the textbox from the
    // scene text.
    EXPECT_TRUE(same(calls(0, 1, 1)));
    // A nonzero value such as 7 turns hover on and must paint like 1. The next two calls clear
    // states that came from the scene text, which shows that a setter can override them.
    EXPECT_EQ(velto_scene_set_hover(scene.get(), 0, 7), 0);
    EXPECT_EQ(velto_scene_set_active(scene.get(), 1, 0), 0);
    EXPECT_EQ(velto_scene_set_hover(scene.get(), 3, 0), 0);
    EXPECT_EQ(velto_scene_get_active(scene.get(), 1), 0);
    EXPECT_TRUE(same(calls(1, 0, 0)));
    // A negative value is nonzero as well: -2 switches the toggle back on, and reading the state
    // gives 1, not the number that was passed.
    EXPECT_EQ(velto_scene_set_active(scene.get(), 1, -2), 0);
    EXPECT_EQ(velto_scene_get_active(scene.get(), 1), 1);
    EXPECT_TRUE(same(calls(1, 1, 0)));
}

}  // namespace
