// What the pointer, keys and typed text do on a screen, kind by kind; the
// events they queue; focus and how it shows; event scripts; bad arguments.

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "veltosdk.h"

namespace {

struct ScreenDeleter {
    void operator()(velto_screen *s) const { velto_screen_destroy(s); }
};
using Screen = std::unique_ptr<velto_screen, ScreenDeleter>;

class ScreenInput : public ::testing::Test {
protected:
    void SetUp() override {
        velto_theme_default(&theme);
        canvas = vt::make_canvas(240, 160);
        screen.reset(velto_screen_create(canvas.get(), &theme));
        ASSERT_TRUE(screen);
    }
    int add(velto_widget *w, const char *id = nullptr) { return velto_screen_add(screen.get(), w, id); }
    velto_widget *widget(int i) { return velto_screen_widget(screen.get(), i); }
    void click(int x, int y) {
        velto_screen_pointer(screen.get(), x, y, 1);
        velto_screen_pointer(screen.get(), x, y, 0);
    }
    // The queued events as "KIND widget value index" lines.
    std::string events() {
        std::string out;
        velto_event e;
        while (velto_screen_poll(screen.get(), &e) == 1) {
            const char *kind = e.kind == VELTO_EVENT_CLICK ? "click" : e.kind == VELTO_EVENT_CHANGE ? "change" : "focus";
            char line[96];
            std::snprintf(line, sizeof line, "%s %d %g %d\n", kind, e.widget, e.value, e.index);
            out += line;
        }
        return out;
    }
    void render() {
        velto_rect r[4];
        ASSERT_GE(velto_screen_render(screen.get(), r, 4), 0);
    }

    velto_theme theme{};
    vt::Canvas canvas;
    Screen screen;
};

TEST_F(ScreenInput, SliderFollowsThePointerByItsOwnGeometry) {
    const int s = add(velto_widget_slider(canvas.get(), &theme, 20, 50, 100, 0.25));
    velto_screen_pointer(screen.get(), 70, 54, 1);  // the press moves the knob's centre under the pointer
    velto_event e;
    ASSERT_EQ(velto_screen_poll(screen.get(), &e), 1);
    EXPECT_EQ(e.kind, VELTO_EVENT_FOCUS);
    ASSERT_EQ(velto_screen_poll(screen.get(), &e), 1);
    EXPECT_EQ(e.kind, VELTO_EVENT_CHANGE);
    EXPECT_EQ(static_cast<int>(e.value * 100), 50);
    // Every column of the track puts the knob's centre exactly there.
    for (int x = 21; x < 120; ++x) {
        velto_screen_pointer(screen.get(), x, 10, 1);
        velto_event c;
        if (velto_screen_poll(screen.get(), &c) == 1) EXPECT_EQ(20 + static_cast<int>(c.value * 100), x);
    }
    velto_screen_pointer(screen.get(), 500, 10, 1);  // dragged past the end: clamped
    ASSERT_EQ(velto_screen_poll(screen.get(), &e), 1);
    EXPECT_EQ(e.value, 1.0);
    velto_screen_pointer(screen.get(), -50, 10, 1);
    ASSERT_EQ(velto_screen_poll(screen.get(), &e), 1);
    EXPECT_EQ(e.value, 0.0);
    EXPECT_EQ(velto_screen_pointer(screen.get(), -50, 10, 0), 0);  // released outside: no click
    EXPECT_EQ(velto_screen_focus(screen.get()), s);
    EXPECT_EQ(events(), "");
    // The arrows step by tenths, Home and End go to the ends.
    for (int k : {VELTO_KEY_RIGHT, VELTO_KEY_RIGHT, VELTO_KEY_UP, VELTO_KEY_LEFT, VELTO_KEY_END, VELTO_KEY_HOME})
        velto_screen_key(screen.get(), k);
    EXPECT_EQ(events(), "change 0 0.1 -1\nchange 0 0.2 -1\nchange 0 0.3 -1\nchange 0 0.2 -1\nchange 0 1 -1\n"
                        "change 0 0 -1\n");
}

TEST_F(ScreenInput, ClicksFlipChooseAndStep) {
    add(velto_widget_toggle(canvas.get(), &theme, 10, 10, 30, 14, 0));           // 0
    add(velto_widget_checkbox(canvas.get(), &theme, "Wi-Fi", 10, 30, 1));        // 1
    add(velto_widget_radio(canvas.get(), &theme, "A", 10, 50, 1));               // 2
    add(velto_widget_radio(canvas.get(), &theme, "B", 10, 62, 0));               // 3
    add(velto_widget_button(canvas.get(), &theme, "Go", 100, 10, 40, 16));      // 4
    add(velto_widget_radio(canvas.get(), &theme, "C", 10, 80, 1));               // 5: another run
    add(velto_widget_stepper(canvas.get(), &theme, 100, 40, 60, 16, 5));        // 6
    add(velto_widget_tabs(canvas.get(), &theme, "a|b|c", 100, 70, 90, 16, 0));  // 7
    add(velto_widget_dropdown(canvas.get(), &theme, "Pick", 100, 100, 60, 16, 0));  // 8
    events();
    click(15, 15);
    EXPECT_EQ(events(), "focus 0 0 -1\nclick 0 0 -1\nchange 0 1 -1\n");
    click(12, 32);
    EXPECT_EQ(events(), "focus 1 0 0\nclick 1 0 -1\nchange 1 0 -1\n");
    click(12, 64);  // B: A is unselected, C (another run) keeps its dot
    EXPECT_EQ(events(), "focus 3 0 1\nclick 3 0 -1\nchange 3 1 -1\n");
    click(102, 45);   // minus
    click(158, 45);   // plus
    click(158, 45);
    click(130, 45);   // the number: no step
    EXPECT_EQ(events(), "focus 6 0 3\nclick 6 0 -1\nchange 6 4 -1\nclick 6 0 -1\nchange 6 5 -1\nclick 6 0 -1\n"
                        "change 6 6 -1\nclick 6 0 -1\n");
    click(170, 75);  // the third cell
    EXPECT_EQ(events(), "focus 7 0 6\nclick 7 0 2\nchange 7 2 2\n");
    velto_screen_key(screen.get(), VELTO_KEY_LEFT);
    velto_screen_key(screen.get(), VELTO_KEY_HOME);
    velto_screen_key(screen.get(), VELTO_KEY_HOME);
    EXPECT_EQ(events(), "change 7 1 1\nchange 7 0 0\n");
    click(110, 105);
    velto_screen_key(screen.get(), VELTO_KEY_ESCAPE);  // closes the dropdown, keeps the focus
    velto_screen_key(screen.get(), VELTO_KEY_ESCAPE);  // then lets the focus go
    EXPECT_EQ(events(), "focus 8 0 7\nclick 8 0 -1\nchange 8 1 -1\nchange 8 0 -1\nfocus -1 0 8\n");
    // A press that leaves the widget before its release is no click.
    velto_screen_pointer(screen.get(), 110, 15, 1);
    velto_screen_pointer(screen.get(), 5, 150, 0);
    EXPECT_EQ(events(), "focus 4 0 -1\n");
    // Enter and Space click the focused widget.
    velto_screen_set_focus(screen.get(), 0);
    velto_screen_key(screen.get(), VELTO_KEY_SPACE);
    velto_screen_key(screen.get(), VELTO_KEY_ENTER);
    EXPECT_EQ(events(), "focus 0 0 4\nclick 0 0 -1\nchange 0 0 -1\nclick 0 0 -1\nchange 0 1 -1\n");
}

TEST_F(ScreenInput, HoverFollowsTheTopmostWidget) {
    velto_widget *panel = velto_widget_panel(canvas.get(), &theme, 0, 0, 100, 100);
    velto_widget *button = velto_widget_button(canvas.get(), &theme, "Go", 20, 20, 40, 16);
    add(panel);
    add(button);
    render();
    vt::Canvas plain(velto_canvas_copy(canvas.get()));
    velto_screen_pointer(screen.get(), 30, 25, 0);
    velto_rect r[4];
    ASSERT_EQ(velto_screen_render(screen.get(), r, 4), 1);
    // Only the button's fill changed: the hovered fill, inside its box.
    EXPECT_EQ(velto_canvas_pixel_get(canvas.get(), 22, 22).r, theme.button_hover.r);
    EXPECT_TRUE(vt::operator_eq(velto_canvas_pixel_get(canvas.get(), 5, 5), velto_canvas_pixel_get(plain.get(), 5, 5)));
    velto_screen_pointer(screen.get(), 5, 5, 0);  // the panel: the button's hover goes
    velto_screen_pointer(screen.get(), 150, 150, 0);
    ASSERT_GE(velto_screen_render(screen.get(), r, 4), 1);
    EXPECT_EQ(velto_canvas_compare(plain.get(), canvas.get(), nullptr), 0);
    EXPECT_EQ(velto_screen_render(screen.get(), r, 4), 0);  // nothing changed since
}

TEST_F(ScreenInput, TextFieldsEditWholeCodepoints) {
    add(velto_widget_label(canvas.get(), &theme, "Name", 10, 10));            // not focusable
    const int box = add(velto_widget_textbox(canvas.get(), &theme, "", 10, 20, 120, 16), "name");
    add(velto_widget_search(canvas.get(), &theme, "", 10, 50, 120, 16));
    EXPECT_EQ(velto_screen_find(screen.get(), "name"), box);
    EXPECT_EQ(velto_screen_text(screen.get(), "lost"), 0);  // no field has the focus
    velto_screen_key(screen.get(), VELTO_KEY_TAB);
    EXPECT_EQ(velto_screen_focus(screen.get()), box);
    velto_screen_text(screen.get(), "Zo\xc3\xab");
    velto_screen_key(screen.get(), VELTO_KEY_LEFT);
    velto_screen_text(screen.get(), "!");  // before the 2-byte codepoint
    velto_screen_key(screen.get(), VELTO_KEY_END);
    velto_screen_key(screen.get(), VELTO_KEY_BACKSPACE);  // the whole of e-diaeresis
    velto_screen_key(screen.get(), VELTO_KEY_HOME);
    velto_screen_key(screen.get(), VELTO_KEY_DELETE);
    velto_screen_text(screen.get(), "a\n\x01\xff" "b");  // controls left out, the bad byte as U+FFFD
    EXPECT_EQ(events(), "focus 1 0 -1\nchange 1 3 3\nchange 1 4 3\nchange 1 3 3\nchange 1 2 0\nchange 1 5 3\n");
    // The field's text, through what velto_widget_set_text would store.
    vt::Canvas expected = vt::make_canvas(240, 160);
    velto_widget *same = velto_widget_textbox(expected.get(), &theme, "a\xef\xbf\xbd" "bo!", 10, 20, 120, 16);
    velto_widget_set_hover(same, 0);
    render();
    velto_canvas_clear(expected.get(), theme.background);
    velto_widget_draw(same);
    // Compare the field's inside: the caret is the only difference, after "a\ufffdb".
    int differ = 0;
    for (int y = 21; y < 35; ++y)
        for (int x = 11; x < 129; ++x)
            differ += !vt::operator_eq(velto_canvas_pixel_get(expected.get(), x, y), velto_canvas_pixel_get(canvas.get(), x, y));
    // The caret after five cells of the 5x7 font (U+FFFD takes one per byte), in the blank column.
    const int caret_x = 10 + 3 + 6 * 5 - 1;
    for (int y = 20 + (16 - 7) / 2; y < 20 + (16 - 7) / 2 + 7; ++y)
        EXPECT_TRUE(vt::operator_eq(velto_canvas_pixel_get(canvas.get(), caret_x, y), theme.text)) << y;
    EXPECT_EQ(differ, 7);
    velto_widget_destroy(same);
    // A text past 65536 bytes is refused whole.
    const std::string big(70000, 'x');
    EXPECT_EQ(velto_screen_text(screen.get(), big.c_str()), -1);
    EXPECT_NE(std::strstr(velto_last_error(), "65536"), nullptr);
}

TEST_F(ScreenInput, TabMovesFocusThroughFocusableWidgetsAndTheRingShows) {
    add(velto_widget_label(canvas.get(), &theme, "x", 5, 5));                   // 0
    add(velto_widget_button(canvas.get(), &theme, "A", 20, 20, 30, 14));       // 1
    add(velto_widget_progress(canvas.get(), &theme, 20, 40, 50, 8, 0.5));      // 2
    add(velto_widget_button(canvas.get(), &theme, "B", 20, 60, 30, 14));       // 3
    add(velto_widget_button(canvas.get(), &theme, "off", 500, 500, 30, 14));   // 4: off the canvas
    render();
    vt::Canvas unfocused(velto_canvas_copy(canvas.get()));
    for (int k : {VELTO_KEY_TAB, VELTO_KEY_TAB, VELTO_KEY_TAB, VELTO_KEY_BACKTAB, VELTO_KEY_BACKTAB})
        velto_screen_key(screen.get(), k);
    EXPECT_EQ(events(), "focus 1 0 -1\nfocus 3 0 1\nfocus 1 0 3\nfocus 3 0 1\nfocus 1 0 3\n");
    EXPECT_EQ(velto_screen_set_focus(screen.get(), 2), -1);  // a progress bar takes no focus
    EXPECT_EQ(velto_screen_set_focus(screen.get(), 4), -1);  // nor a widget nobody can see
    EXPECT_EQ(velto_screen_set_focus(screen.get(), 9), -1);
    render();
    // The ring: one accent pixel around the button's box, and nothing else changed.
    for (int x = 19; x <= 50; ++x) {
        EXPECT_TRUE(vt::operator_eq(velto_canvas_pixel_get(canvas.get(), x, 19), theme.accent)) << x;
        EXPECT_TRUE(vt::operator_eq(velto_canvas_pixel_get(canvas.get(), x, 34), theme.accent)) << x;
    }
    velto_screen_set_focus(screen.get(), -1);
    render();
    EXPECT_EQ(velto_canvas_compare(unfocused.get(), canvas.get(), nullptr), 0);
    // With no focus the screen paints exactly what the recipes paint.
    velto_canvas_clear(canvas.get(), theme.background);
    for (int i = 0; i < velto_screen_widget_count(screen.get()); ++i) velto_widget_draw(widget(i));
    EXPECT_EQ(velto_canvas_compare(unfocused.get(), canvas.get(), nullptr), 0);
}

TEST_F(ScreenInput, ScriptsPlayAsTheCallsAndReportWhereTheyFail) {
#ifndef VELTO_TEST_HAVE_SCENES
    GTEST_SKIP() << "event scripts are read with the scenes' JSON reader, which the kit was built without";
#endif
    add(velto_widget_textbox(canvas.get(), &theme, "", 10, 20, 120, 16));
    add(velto_widget_toggle(canvas.get(), &theme, 10, 50, 30, 14, 0));
    EXPECT_EQ(velto_screen_play(screen.get(),
                                "[{\"key\": \"tab\"}, {\"text\": \"hi\"}, {\"pointer\": [15, 55], \"down\": true},"
                                " {\"pointer\": [16, 56]}, {\"pointer\": [16, 56], \"down\": false}]"),
              5);
    EXPECT_EQ(events(), "focus 0 0 -1\nchange 0 2 2\nfocus 1 0 0\nclick 1 0 -1\nchange 1 1 -1\n");
    const struct {
        const char *script, *reason;
    } bad[] = {
        {"{}", "1:1 events: expected an array of steps"},
        {"[{\"key\": \"tab\"},\n {\"key\": \"tabb\"}]", "2:10 [1].key: unknown key \"tabb\""},
        {"[{\"pointer\": [1]}]", "1:14 [0].pointer: expected [x, y]"},
        {"[{\"pointer\": [1, 2], \"key\": \"tab\"}]", "1:2 [0]: expected exactly one of"},
        {"[{\"key\": \"tab\", \"down\": true}]", "[0].down: only a pointer step has \"down\""},
        {"[{\"tap\": 1}]", "1:10 [0].tap: unknown member"},
        {"[{\"text\": 5}]", "1:11 [0].text: expected a text"},
        {"[1,]", "events: not valid JSON"},
    };
    for (const auto &c : bad) {
        velto_screen_key(screen.get(), VELTO_KEY_ESCAPE);
        events();
        EXPECT_EQ(velto_screen_play(screen.get(), (std::string("[{\"key\": \"tab\"}, ") + "1]").c_str()), -1);
        EXPECT_EQ(velto_screen_play(screen.get(), c.script), -1) << c.script;
        EXPECT_NE(std::strstr(velto_last_error(), c.reason), nullptr) << velto_last_error();
        EXPECT_EQ(events(), "") << "nothing is played from a script that does not read";
    }
}

TEST(ScreenCalls, RefuseBadArguments) {
    velto_theme theme;
    velto_theme_default(&theme);
    vt::Canvas a = vt::make_canvas(50, 50), b = vt::make_canvas(50, 50);
    EXPECT_EQ(velto_screen_create(nullptr, &theme), nullptr);
    EXPECT_EQ(velto_screen_create(a.get(), nullptr), nullptr);
    Screen s(velto_screen_create(a.get(), &theme));
    // A new screen's canvas is its theme's background already.
    EXPECT_TRUE(vt::operator_eq(velto_canvas_pixel_get(a.get(), 49, 49), theme.background));
    velto_widget *other = velto_widget_button(b.get(), &theme, "x", 0, 0, 10, 10);
    EXPECT_EQ(velto_screen_add(s.get(), other, nullptr), -1);  // made on another canvas: stays the caller's
    velto_widget_destroy(other);
    velto_widget *mine = velto_widget_button(a.get(), &theme, "x", 0, 0, 10, 10);
    EXPECT_EQ(velto_screen_add(s.get(), mine, nullptr), 0);
    EXPECT_EQ(velto_screen_add(s.get(), mine, nullptr), -1);
    EXPECT_EQ(velto_screen_add(s.get(), nullptr, nullptr), -1);
    EXPECT_EQ(velto_screen_add(nullptr, mine, nullptr), -1);
    EXPECT_EQ(velto_screen_find(s.get(), "none"), -1);
    EXPECT_EQ(velto_screen_find(s.get(), nullptr), -1);
    EXPECT_EQ(velto_screen_widget(s.get(), 1), nullptr);
    EXPECT_EQ(velto_screen_widget(s.get(), -1), nullptr);
    EXPECT_EQ(velto_screen_widget_count(nullptr), 0);
    EXPECT_EQ(velto_screen_pointer(nullptr, 0, 0, 0), -1);
    EXPECT_EQ(velto_screen_key(s.get(), 0), -1);
    EXPECT_EQ(velto_screen_key(s.get(), VELTO_KEY_DELETE + 1), -1);
    EXPECT_EQ(velto_screen_text(s.get(), nullptr), -1);
    EXPECT_EQ(velto_screen_poll(nullptr, nullptr), 0);
    EXPECT_EQ(velto_screen_focus(nullptr), -1);
    EXPECT_EQ(velto_screen_set_focus(nullptr, -1), -1);
    velto_rect r[2];
    EXPECT_EQ(velto_screen_render(s.get(), nullptr, 2), -1);
    EXPECT_EQ(velto_screen_render(s.get(), r, 0), -1);
    EXPECT_EQ(velto_screen_render(nullptr, r, 2), -1);
    EXPECT_EQ(velto_screen_play(s.get(), nullptr), -1);
    velto_screen_invalidate(nullptr, nullptr);
    // Extreme coordinates are only pixels off the canvas.
    EXPECT_EQ(velto_screen_pointer(s.get(), INT_MIN, INT_MAX, 1), 0);
    const velto_rect huge{INT_MAX, INT_MIN, INT_MAX, INT_MAX};
    velto_screen_invalidate(s.get(), &huge);
    EXPECT_EQ(velto_screen_render(s.get(), r, 2), 1);
#ifdef VELTO_TEST_HAVE_SCENES
    // A scene screen needs a canvas of the scene's size.
    velto_scene *scene = velto_scene_parse("{\"width\": 40, \"height\": 40, \"elements\": []}");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(velto_scene_screen(scene, a.get()), nullptr);
    EXPECT_NE(std::strstr(velto_last_error(), "40 x 40"), nullptr);
    velto_scene_destroy(scene);
#endif
}

TEST(ScreenRender, RectanglesAreMergedToTheMostAsked) {
    velto_theme theme;
    velto_theme_default(&theme);
    vt::Canvas c = vt::make_canvas(200, 100);
    Screen s(velto_screen_create(c.get(), &theme));
    for (int i = 0; i < 5; ++i) velto_screen_add(s.get(), velto_widget_button(c.get(), &theme, "b", 10 + 38 * i, 40, 20, 12), nullptr);
    velto_rect r[8];
    ASSERT_EQ(velto_screen_render(s.get(), r, 8), 1);
    EXPECT_EQ(r[0].x, 0);
    EXPECT_EQ(r[0].w, 200);  // the first render paints everything
    for (int i = 0; i < 5; ++i) velto_widget_set_hover(velto_screen_widget(s.get(), i), 1);
    ASSERT_EQ(velto_screen_render(s.get(), r, 8), 5);  // five boxes apart: five rectangles
    EXPECT_EQ(r[0].x, 10);                             // the button's box: no focus, no ring
    EXPECT_EQ(r[0].w, 20);
    for (int i = 0; i < 5; ++i) velto_widget_set_hover(velto_screen_widget(s.get(), i), 0);
    ASSERT_EQ(velto_screen_render(s.get(), r, 2), 2);
    EXPECT_EQ(r[0].w + r[1].w, 20 * 5 + 18 * 3);  // the pairs that add the fewest pixels are joined
    // The focused one's area takes in its ring.
    velto_screen_set_focus(s.get(), 0);
    ASSERT_EQ(velto_screen_render(s.get(), r, 8), 1);
    EXPECT_EQ(r[0].x, 9);
    EXPECT_EQ(r[0].w, 22);
}

}  // namespace
