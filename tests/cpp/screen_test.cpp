// velto::Screen against the C screen calls it wraps: who owns the widgets,
// the same events, pixels and dirty rectangles for the same input, empty
// results with their reasons.
#include "veltosdk.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// A Screen frees the C screen it holds, so a copy would free it twice. The noexcept move is what
// hands a screen from one owner to another in the tests below.
static_assert(!std::is_copy_constructible_v<velto::Screen> && std::is_nothrow_move_constructible_v<velto::Screen>);
static_assert(std::is_copy_assignable_v<velto::WidgetRef> && !std::is_convertible_v<velto::Widget &, velto::WidgetRef &>,
              "a widget reference is a plain handle, and no handle assigned through one changes what a Widget frees");
// The steps below mix velto::Key values with plain VELTO_KEY_ constants on the same overload set,
// which gives equal results only while the numbers agree.
static_assert(static_cast<int>(velto::Key::tab) == VELTO_KEY_TAB && static_cast<int>(velto::Key::del) == VELTO_KEY_DELETE &&
                  static_cast<int>(velto::Key::backspace) == VELTO_KEY_BACKSPACE,
              "the keys are numbered as the C ones, from the first to the last");
static_assert(static_cast<int>(velto::EventKind::focus) == VELTO_EVENT_FOCUS, "events numbered as the C ones");

// EXPECT is used because gtest's ASSERT macros return void and cannot stand in a function with a
// result. A failed create is recorded and gives an empty canvas, so the empty optional is not
// dereferenced.
velto::Canvas canvas_of(int w, int h) {
    auto c = velto::Canvas::create(w, h);
    EXPECT_TRUE(c.has_value());
    return c ? std::move(*c) : velto::Canvas();
}

// One line per event, so that a whole queue can be joined and compared as a string. %g keeps six
// significant digits, so values that differ later than that count as equal. Three ints and a %g
// number stay well below 96 characters.
std::string text_of(const velto_event &e) {
    char line[96];
    std::snprintf(line, sizeof line, "%d %d %g %d\n", e.kind, e.widget, e.value, e.index);
    return line;
}

// {50, 20, 30, 30} becomes "50,20 30x30;". An n of zero or less gives an empty string without
// reading r, so the data() of an empty vector may be passed.
std::string rects_of(const velto_rect *r, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += std::to_string(r[i].x) + "," + std::to_string(r[i].y) + " " + std::to_string(r[i].w) + "x" +
               std::to_string(r[i].h) + ";";
    return out;
}

// The widgets of the comparison, made on canvas by the C++ factories.
void add_widgets(velto::Screen &screen, velto::Canvas &canvas, const velto::Theme &theme) {
    // The temporary optional lives to the end of the full expression, so add takes the widget out
    // before its holder goes away. The index returned is the position in the order of adding, and
    // the steps address the toggle as 1 and the slider as 2. A failed ASSERT ends this helper, not
    // the test that called it.
    ASSERT_EQ(screen.add(std::move(*velto::Widget::button(canvas, theme, "OK", 4, 4, 40, 14)), "ok"), 0);
    ASSERT_EQ(screen.add(std::move(*velto::Widget::toggle(canvas, theme, 60, 4, 24, 12, 0))), 1);
    ASSERT_EQ(screen.add(std::move(*velto::Widget::slider(canvas, theme, 4, 30, 80, 0.25)), "volume"), 2);
    ASSERT_EQ(screen.add(std::move(*velto::Widget::textbox(canvas, theme, "ab", 4, 46, 80, 14)), "name"), 3);
    ASSERT_EQ(screen.add(std::move(*velto::Widget::tabs(canvas, theme, "A|B|C", 4, 66, 90, 12, 0))), 4);
}

// The same widgets through the C calls.
void add_widgets(velto_screen *screen, velto_canvas *canvas, const velto_theme *theme) {
    // Order, geometry, texts and ids must stay equal to those of the C++ overload above, since
    // indices, events and pixels are compared one to one. Where the C++ call leaves the id out,
    // the C call passes nullptr.
    ASSERT_EQ(velto_screen_add(screen, velto_widget_button(canvas, theme, "OK", 4, 4, 40, 14), "ok"), 0);
    ASSERT_EQ(velto_screen_add(screen, velto_widget_toggle(canvas, theme, 60, 4, 24, 12, 0), nullptr), 1);
    ASSERT_EQ(velto_screen_add(screen, velto_widget_slider(canvas, theme, 4, 30, 80, 0.25), "volume"), 2);
    ASSERT_EQ(velto_screen_add(screen, velto_widget_textbox(canvas, theme, "ab", 4, 46, 80, 14), "name"), 3);
    ASSERT_EQ(velto_screen_add(screen, velto_widget_tabs(canvas, theme, "A|B|C", 4, 66, 90, 12, 0), nullptr), 4);
}

// One input given to both screens.
struct Step {
    const char *name;
    // Returns the number of events queued. A plain function pointer is enough because the lambdas
    // capture nothing.
    int (*c)(velto_screen *);
    // The optional keeps a refused call apart from one that queued nothing: nullopt differs from
    // 0. Calls without a count are turned into 0 by the lambdas, or into -1 where set_focus fails,
    // to match the C side.
    std::optional<int> (*cpp)(velto::Screen &);
};

// The steps run in order on one pair of screens, and each starts from the hover, focus and values
// the earlier ones left. Coordinates rely on the layout of add_widgets: (10, 8) is in the button
// at 4, 4 of 40 x 14, (40, 34) on the slider at 4, 30, and (20, 70) in the tabs at 4, 66. Moving a
// widget there means changing the points here.
const Step kSteps[] = {
    {"hover the button", [](velto_screen *s) { return velto_screen_pointer(s, 10, 8, 0); },
     [](velto::Screen &s) { return s.pointer(10, 8, false); }},
    {"press it", [](velto_screen *s) { return velto_screen_pointer(s, 10, 8, 1); },
     [](velto::Screen &s) { return s.pointer(10, 8, true); }},
    {"release it", [](velto_screen *s) { return velto_screen_pointer(s, 10, 8, 0); },
     [](velto::Screen &s) { return s.pointer(10, 8, false); }},
    {"drag the slider", [](velto_screen *s) { return velto_screen_pointer(s, 40, 34, 1) + velto_screen_pointer(s, 70, 34, 1); },
     [](velto::Screen &s) { return std::optional<int>(*s.pointer(40, 34, true) + *s.pointer(70, 34, true)); }},
    {"let go", [](velto_screen *s) { return velto_screen_pointer(s, 70, 34, 0); },
     [](velto::Screen &s) { return s.pointer(70, 34, false); }},
    {"tab to the text", [](velto_screen *s) { return velto_screen_key(s, VELTO_KEY_TAB); },
     [](velto::Screen &s) { return s.key(velto::Key::tab); }},
    {"type", [](velto_screen *s) { return velto_screen_text(s, "c\xC3\xA9"); },
     [](velto::Screen &s) { return s.text("c\xC3\xA9"); }},
    {"backspace as a C constant", [](velto_screen *s) { return velto_screen_key(s, VELTO_KEY_BACKSPACE); },
     [](velto::Screen &s) { return s.key(VELTO_KEY_BACKSPACE); }},
    {"focus the toggle", [](velto_screen *s) { return velto_screen_set_focus(s, 1); },
     [](velto::Screen &s) { return std::optional<int>(s.set_focus(1) ? 0 : -1); }},
    {"space on it", [](velto_screen *s) { return velto_screen_key(s, VELTO_KEY_SPACE); },
     [](velto::Screen &s) { return s.key(velto::Key::space); }},
    {"clear the focus", [](velto_screen *s) { return velto_screen_set_focus(s, -1); },
     [](velto::Screen &s) { return std::optional<int>(s.set_focus(std::nullopt) ? 0 : -1); }},
    {"a setter through widget()", [](velto_screen *s) { velto_widget_set_value(velto_screen_widget(s, 2), 0.9); return 0; },
     [](velto::Screen &s) { s.widget(2).set_value(0.9); return std::optional<int>(0); }},
    {"part invalidated", [](velto_screen *s) { velto_rect r{50, 20, 30, 30}; velto_screen_invalidate(s, &r); return 0; },
     [](velto::Screen &s) { s.invalidate(velto_rect{50, 20, 30, 30}); return std::optional<int>(0); }},
    {"all invalidated", [](velto_screen *s) { velto_screen_invalidate(s, nullptr); return 0; },
     [](velto::Screen &s) { s.invalidate(); return std::optional<int>(0); }},
#ifdef VELTO_TEST_HAVE_SCENES
    {"a script", [](velto_screen *s) { return velto_screen_play(s, R"([{"pointer": [20, 70], "down": true}, {"pointer": [20, 70], "down": false}, {"key": "end"}])"); },
     [](velto::Screen &s) { return s.play(R"([{"pointer": [20, 70], "down": true}, {"pointer": [20, 70], "down": false}, {"key": "end"}])"); }},
#endif
};

TEST(Screens, EveryCallAnswersAsItsCFunction) {
    // Theme and canvas are declared before the screen and so destroyed after it, because the
    // screen and its widgets keep pointers to them.
    const velto::Theme theme;
    velto::Canvas canvas = canvas_of(120, 90);
    auto made = velto::Screen::create(canvas, theme);
    ASSERT_TRUE(made) << velto::last_error();
    velto::Screen screen = std::move(*made);
    add_widgets(screen, canvas, theme);

    // The C screen gets a canvas of its own of the same size, so that each side paints its own
    // pixels, but shares the theme, so that colours cannot differ.
    velto_canvas *c_canvas = velto_canvas_create(120, 90);
    velto_screen *c_screen = velto_screen_create(c_canvas, theme.get());
    ASSERT_NE(c_screen, nullptr);
    add_widgets(c_screen, c_canvas, theme.get());

    EXPECT_EQ(screen.widget_count(), 5);
    EXPECT_EQ(screen.find("name"), 3);
    EXPECT_EQ(screen.find("nothing"), std::nullopt);
    // Both screens are rendered once before the loop. That takes away the damage of their
    // creation, and the rectangles seen after a step are then its own.
    std::vector<velto_rect> dirty;
    ASSERT_EQ(screen.render(dirty), 1);  // the first render paints everything
    velto_rect c_dirty[16];
    ASSERT_EQ(velto_screen_render(c_screen, c_dirty, 16), 1);
    int total = 0;
    for (const Step &step : kSteps) {
        SCOPED_TRACE(step.name);
        // The C side sets the expected count. It is wrapped in an optional below, so a C++ call
        // that answers nullopt fails even where the count is 0.
        const int queued = step.c(c_screen);
        total += queued;
        EXPECT_EQ(step.cpp(screen), std::optional<int>(queued));
        std::string c_events, events;
        // Polls until the answer is no longer 1, which empties the queue; events left here would
        // be counted with the next step.
        for (velto_event e; velto_screen_poll(c_screen, &e) == 1;) c_events += text_of(e);
        for (const velto::Event &e : screen.events())
            events += text_of(velto_event{static_cast<int>(e.kind), e.widget, e.value, e.index});
        EXPECT_EQ(events, c_events);
        EXPECT_FALSE(screen.poll());  // the range took every event
        // The C call reports no focus as a negative index, the C++ one as nullopt.
        EXPECT_EQ(screen.focus(), velto_screen_focus(c_screen) < 0 ? std::nullopt : std::optional<int>(velto_screen_focus(c_screen)));
        // Both sides get the same limit of 3, as the limit decides how damage is reported. Both
        // must render before the hashes are compared, since rendering is what brings the canvases
        // up to date.
        const int n = velto_screen_render(c_screen, c_dirty, 3);
        EXPECT_EQ(screen.render(dirty, 3), n);
        EXPECT_EQ(rects_of(dirty.data(), static_cast<int>(dirty.size())), rects_of(c_dirty, n));
        EXPECT_EQ(canvas.hash(), velto_canvas_hash(c_canvas));
    }
    // Without this check two screens that ignore all input would agree at every step and pass.
    EXPECT_GE(total, 8);  // the steps do queue events
    velto_screen_destroy(c_screen);
    velto_canvas_destroy(c_canvas);
}

TEST(Screens, AnAddedWidgetIsTheScreensAndARefusedOneStaysTheCallers) {
    const velto::Theme theme;
    velto::Canvas canvas = canvas_of(60, 40), other = canvas_of(60, 40);
    auto screen = velto::Screen::create(canvas, theme);
    ASSERT_TRUE(screen);
    auto button = velto::Widget::button(canvas, theme, "B", 2, 2, 30, 12);
    // Taken before the move, because the Widget is empty afterwards. Comparing addresses shows
    // that the same C widget changed owner and was not copied.
    velto_widget *raw = button->get();
    velto::WidgetRef before = button->ref();
    EXPECT_EQ(screen->add(std::move(*button), "b"), 0);
    EXPECT_FALSE(*button);  // given away: the screen frees it
    EXPECT_EQ(screen->widget(0).get(), raw);
    EXPECT_EQ(before.get(), raw);  // a reference taken before still names the record, now the screen's
    // One widget has been added, so 1 is just past the end and -1 just before the start. Both give
    // an empty reference.
    EXPECT_FALSE(screen->widget(1));
    EXPECT_FALSE(screen->widget(-1));
    EXPECT_EQ(screen->widget(0).bounds(), (velto::Box{2, 2, 30, 12}));

    // std::move is only a cast, so a refused add can leave the pointer where it was. This widget
    // belongs to the other canvas and is refused.
    auto stray = velto::Widget::button(other, theme, "S", 2, 2, 30, 12);
    velto_widget *kept = stray->get();
    EXPECT_EQ(screen->add(std::move(*stray)), std::nullopt);
    EXPECT_NE(velto::last_error().find("another canvas"), std::string_view::npos) << velto::last_error();
    EXPECT_EQ(stray->get(), kept);  // still the caller's, freed by its Widget
    EXPECT_EQ(screen->add(velto::Widget()), std::nullopt);
    EXPECT_EQ(screen->widget_count(), 1);

    velto::Screen moved = std::move(*screen);
    // The optional still holds a value, so the star matters: it tests the moved-from Screen and
    // not the optional.
    EXPECT_FALSE(*screen);
    EXPECT_EQ(moved.widget(0).get(), raw);
    moved = velto::Screen();  // frees the screen and its button
    EXPECT_FALSE(moved);
}

TEST(Screens, AnEmptyScreenGivesTheNeutralResults) {
    velto::Screen screen;
    // Starts with three entries, so the check for emptiness shows that a failed render clears what
    // the caller passed in.
    std::vector<velto_rect> dirty(3);
    EXPECT_EQ(screen.render(dirty), std::nullopt);
    EXPECT_TRUE(dirty.empty());
    EXPECT_EQ(screen.pointer(1, 1, true), std::nullopt);
    EXPECT_EQ(screen.key(velto::Key::tab), std::nullopt);
    EXPECT_EQ(screen.text("a"), std::nullopt);
    EXPECT_EQ(screen.play("[]"), std::nullopt);
    EXPECT_EQ(screen.focus(), std::nullopt);
    // Clearing the focus succeeds on a live screen, as a step above shows, but there is no screen
    // here to clear it on.
    EXPECT_FALSE(screen.set_focus(std::nullopt));
    EXPECT_FALSE(screen.poll());
    EXPECT_EQ(screen.events().begin(), screen.events().end());
    EXPECT_FALSE(screen.widget(0));
    EXPECT_EQ(screen.widget_count(), 0);
    screen.invalidate();
    EXPECT_FALSE(screen.add(velto::Widget()));

    const velto::Theme theme;
    velto::Canvas canvas = canvas_of(20, 20);
    velto::Canvas none;
    EXPECT_FALSE(velto::Screen::create(none, theme));
    EXPECT_NE(velto::last_error().find("canvas is NULL"), std::string_view::npos) << velto::last_error();
    auto live = velto::Screen::create(canvas, theme);
    ASSERT_TRUE(live);
    // VELTO_KEY_DELETE is the last key, so the number after it is as unknown as 0. Both are
    // refused with nullopt and not treated as keys that queue nothing.
    EXPECT_EQ(live->key(0), std::nullopt);
    EXPECT_EQ(live->key(VELTO_KEY_DELETE + 1), std::nullopt);
    EXPECT_EQ(live->render(dirty, 0), std::nullopt);
    EXPECT_FALSE(live->set_focus(0));  // no widget 0
}

TEST(Screens, AnyMaxGivesTheRectanglesTheCCallGives) {
    const velto::Theme theme;
    velto::Canvas canvas = canvas_of(400, 8);
    velto_canvas *c_canvas = velto_canvas_create(400, 8);
    auto screen = velto::Screen::create(canvas, theme);
    velto_screen *c_screen = velto_screen_create(c_canvas, theme.get());
    ASSERT_TRUE(screen && c_screen);
    std::vector<velto_rect> dirty;
    // 300 entries are enough even for the calls with INT_MAX, because no more than 256 areas are
    // kept apart.
    static velto_rect c_dirty[300];
    ASSERT_EQ(screen->render(dirty), 1);
    ASSERT_EQ(velto_screen_render(c_screen, c_dirty, 300), 1);
    // Separate one-pixel areas: up to 256 kept apart, more merged into one.
    for (int areas : {3, 200, 256, 257, 300}) {
        SCOPED_TRACE(areas);
        for (int i = 0; i < areas; ++i) {
            // Places 133 areas in a row, 3 pixels apart, so that no two touch. Area 256 lies at x
            // 369, y 3, and the last, 299, at x 99, y 6, still inside the 400 x 8 canvas.
            const velto_rect r{(i % 133) * 3, (i / 133) * 3, 1, 1};
            screen->invalidate(r);
            velto_screen_invalidate(c_screen, &r);
        }
        for (int max : {INT_MAX, 300, 256}) {
            const int n = velto_screen_render(c_screen, c_dirty, max);
            EXPECT_EQ(screen->render(dirty, max), n);
            EXPECT_EQ(rects_of(dirty.data(), static_cast<int>(dirty.size())), rects_of(c_dirty, n));
            // The render above used up the damage, so the same areas are marked again for the next
            // max.
            for (int i = 0; i < areas; ++i) {
                const velto_rect r{(i % 133) * 3, (i / 133) * 3, 1, 1};
                screen->invalidate(r);
                velto_screen_invalidate(c_screen, &r);
            }
        }
        // The last pass of the loop marked the areas once more. Rendering here keeps them out of
        // the next number of areas.
        velto_screen_render(c_screen, c_dirty, 1);
        screen->render(dirty, 1);
    }
    velto_screen_destroy(c_screen);
    velto_canvas_destroy(c_canvas);
}

#ifdef VELTO_TEST_HAVE_SCENES
TEST(Screens, AScreenOfASceneOutlivesTheScene) {
    // The second canvas is one pixel too wide, which is enough for from_scene to refuse it.
    velto::Canvas canvas = canvas_of(60, 30), wrong = canvas_of(61, 30);
    // Declared outside the block, so that the screen is still in use after the scene has been
    // destroyed at its closing brace.
    std::optional<velto::Screen> screen;
    {
        auto scene = velto::Scene::parse(R"({"width": 60, "height": 30, "elements": [
            {"widget": "button", "id": "go", "text": "Go", "x": 4, "y": 4, "w": 40, "h": 14}]})");
        ASSERT_TRUE(scene) << velto::last_error();
        EXPECT_FALSE(velto::Screen::from_scene(*scene, wrong));
        EXPECT_NE(velto::last_error().find("the canvas is 61 x 30"), std::string_view::npos) << velto::last_error();
        screen = velto::Screen::from_scene(*scene, canvas);
        ASSERT_TRUE(screen) << velto::last_error();
    }
    std::vector<velto_rect> dirty;
    ASSERT_EQ(screen->render(dirty), 1);
    // Hash of the screen before any input, for comparison once the pointer has acted. The point
    // (10, 10) lies in the button at 4, 4 of 40 x 14.
    const std::uint64_t idle = canvas.hash();
    EXPECT_EQ(screen->find("go"), 0);
    EXPECT_EQ(screen->pointer(10, 10, true), 1);  // focus
    EXPECT_EQ(screen->pointer(10, 10, false), 1);  // click
    ASSERT_GE(screen->render(dirty), 1);
    EXPECT_NE(canvas.hash(), idle);  // hovered and focused
    // The key name is misspelt on purpose: a script with an unknown key gives no count, and the
    // reason names the fault.
    EXPECT_EQ(screen->play(R"([{"key": "tabb"}])"), std::nullopt);
    EXPECT_NE(velto::last_error().find("unknown key"), std::string_view::npos) << velto::last_error();
}
#endif

}  // namespace
