// A screen's partial repaint against a full one: random screens of every
// kind, with random geometry, fonts and views, under random input. After
// every step the canvas must equal a full repaint of the state, and every
// pixel that changed must lie in the rectangles the render gave.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/random.h"
#include "support/test_support.h"
#include "veltosdk.h"

namespace {

// Drives seeded random screens through random steps and checks each partial repaint. One test
// fills a screen from random_widget, the other builds it from the JSON of random_scene; both then
// loop over random_step and render_and_check. The canvas carries the state between steps: each
// check ends with a full repaint, which is the frame the next step is compared with. In both tests
// the Screen is declared after its canvas, so it is destroyed first.
struct ScreenDeleter {
    void operator()(velto_screen *s) const { velto_screen_destroy(s); }
};
using Screen = std::unique_ptr<velto_screen, ScreenDeleter>;

// The literal is split before the last "e" because e is a hex digit and would otherwise be read as
// part of the \x9f escape.
const char *const kTexts[] = {"", "OK", "Zo\xc3\xab Stra\xc3\x9f" "e", "a|b|c", "Wi-Fi|Sound", "x\xe2\x82\xac!", "1234567890"};

std::string pick_text(vt::Random &r) { return kTexts[r.in(0, sizeof kTexts / sizeof kTexts[0] - 1)]; }

// A widget of a random kind, box and state on canvas.
velto_widget *random_widget(vt::Random &r, velto_canvas *c, const velto_theme *t, int width, int height) {
    const int kind = static_cast<int>(r.in(0, velto_widget_kind_count() - 1));
    const int n = velto_widget_param_count(static_cast<velto_widget_kind>(kind));
    // texts owns the strings that args points into. It is sized once and not grown, so the c_str
    // pointers hold until velto_widget_create has run.
    std::vector<std::string> texts(static_cast<std::size_t>(n));
    std::vector<velto_widget_arg> args(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const std::string name = velto_widget_param_name(static_cast<velto_widget_kind>(kind), i);
        // The type letter picks the member of velto_widget_arg to fill: s for a text, d for a
        // fraction from 0 to 1, and i for both flags and integers.
        switch (velto_widget_param_type(static_cast<velto_widget_kind>(kind), i)) {
        case 's':
            texts[static_cast<std::size_t>(i)] = name == "name" ? "home" : name == "icon" ? "star" : pick_text(r);
            args[static_cast<std::size_t>(i)].s = texts[static_cast<std::size_t>(i)].c_str();
            break;
        case 'd': args[static_cast<std::size_t>(i)].d = static_cast<double>(r.in(0, 100)) / 100; break;
        case 'b': args[static_cast<std::size_t>(i)].i = static_cast<int>(r.in(0, 1)); break;
        default: {
            int v = 0;
            // Boxes may start left of or above the canvas and may have no width or height.
            // Integers with other names can be negative, so out-of-range values are tried too.
            if (name == "x") v = r.coord(-20, width);
            else if (name == "y") v = r.coord(-10, height);
            else if (name == "w") v = r.coord(0, width / 2);
            else if (name == "h") v = r.coord(0, 30);
            else if (name == "size") v = r.coord(0, 40);
            else v = r.coord(-2, 4);
            args[static_cast<std::size_t>(i)].i = v;
        }
        }
    }
    velto_widget *w = velto_widget_create(c, t, static_cast<velto_widget_kind>(kind), args.data(), n);
    if (w != nullptr && kind == VELTO_WIDGET_BARS) {
        const double data[] = {0.2, 0.9, 0.5};
        velto_widget_set_data(w, data, 3);
    }
    return w;
}

// One random input, or a change made straight to a widget.
void random_step(vt::Random &r, velto_screen *s, int width, int height) {
    // Ten equal chances: three for the pointer, two for a random key, and one each for text, Tab,
    // a value, a widget's text and an invalidated area.
    switch (r.in(0, 9)) {
    case 0:
    case 1:
    case 2: velto_screen_pointer(s, r.coord(-5, width + 5), r.coord(-5, height + 5), static_cast<int>(r.in(0, 1))); break;
    case 3:
    case 4: velto_screen_key(s, static_cast<int>(r.in(VELTO_KEY_TAB, VELTO_KEY_DELETE))); break;
    case 5: velto_screen_text(s, pick_text(r).c_str()); break;
    // Tab has a case of its own besides its share of the random keys, since typed text does
    // nothing until a field has the focus.
    case 6: velto_screen_key(s, VELTO_KEY_TAB); break;
    case 7: {
        const int n = velto_screen_widget_count(s);
        // The widget is changed without telling the screen, so the next render has to find the
        // change itself.
        if (n > 0) velto_widget_set_value(velto_screen_widget(s, static_cast<int>(r.in(0, n - 1))), 0.5);
        break;
    }
    case 8: {
        const int n = velto_screen_widget_count(s);
        if (n > 0) velto_widget_set_text(velto_screen_widget(s, static_cast<int>(r.in(0, n - 1))), pick_text(r).c_str());
        break;
    }
    default: {
        // The area may be empty or reach past the canvas. No state changes here, so the repaint
        // must give the same pixels again.
        const velto_rect area{r.coord(-10, width), r.coord(-10, height), r.coord(0, 40), r.coord(0, 40)};
        velto_screen_invalidate(s, &area);
    }
    }
}

// Whether every pixel that differs between before and after lies in one of
// the n rectangles.
::testing::AssertionResult changes_covered(const velto_canvas *before, const velto_canvas *after,
                                           const velto_rect *rects, int n) {
    // Both canvases must have the same size; only that of after is read.
    const int w = velto_canvas_width(after), h = velto_canvas_height(after);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const velto_color a = velto_canvas_pixel_get(before, x, y), b = velto_canvas_pixel_get(after, x, y);
            if (vt::operator_eq(a, b)) continue;
            bool inside = false;
            // Right and bottom edges are exclusive: x 10 with w 20 covers columns 10 to 29. With n
            // 0, one changed pixel is enough to fail.
            for (int i = 0; i < n && !inside; ++i)
                inside = x >= rects[i].x && x < rects[i].x + rects[i].w && y >= rects[i].y && y < rects[i].y + rects[i].h;
            if (!inside) return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " changed outside the rectangles";
        }
    return ::testing::AssertionSuccess();
}

// Renders, then checks the render against the frame before it and against
// a full repaint of the same state.
void render_and_check(velto_screen *s, velto_canvas *canvas, int max, const std::string &where) {
    vt::Canvas before(velto_canvas_copy(canvas));
    // Eight is the largest max a caller passes; raising it there means growing this array.
    velto_rect rects[8];
    const int n = velto_screen_render(s, rects, max);
    ASSERT_GE(n, 0) << where;
    ASSERT_LE(n, max) << where;
    ASSERT_TRUE(changes_covered(before.get(), canvas, rects, n)) << where;
    // The partial result must be copied before the invalidate, because the full repaint goes onto
    // the same canvas.
    vt::Canvas partial(velto_canvas_copy(canvas));
    velto_screen_invalidate(s, nullptr);
    ASSERT_EQ(velto_screen_render(s, rects, 1), 1) << where;
    ASSERT_EQ(velto_canvas_compare(partial.get(), canvas, nullptr), 0) << where << ": the partial repaint differs";
}

TEST(ScreenExact, RandomScreensUnderRandomInput) {
    velto_theme theme;
    velto_theme_default(&theme);
    // The font is optional: if it does not load, the widgets keep the font they were made with. It
    // is destroyed after the loop, when the screens using it are gone.
    velto_font *font = velto_font_load("/usr/share/fonts/X11/misc/6x13.pcf.gz");
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        vt::Random r(seed);
        const int width = r.coord(60, 200), height = r.coord(40, 120);
        vt::Canvas canvas = vt::make_canvas(width, height);
        Screen s(velto_screen_create(canvas.get(), &theme));
        ASSERT_TRUE(s);
        const int count = r.coord(1, 12);
        for (int i = 0; i < count; ++i) {
            velto_widget *w = random_widget(r, canvas.get(), &theme, width, height);
            ASSERT_NE(w, nullptr);
            // one_in is asked only when the font loaded, so a seed can give another sequence on a
            // machine without it.
            if (font != nullptr && r.one_in(3)) velto_widget_set_font(w, font);
            // The screen owns the widget once it is added, and indices follow the order of adding.
            ASSERT_EQ(velto_screen_add(s.get(), w, nullptr), i);
        }
        const int max = r.coord(1, 8);
        for (int step = 0; step < 40; ++step) {
            random_step(r, s.get(), width, height);
            render_and_check(s.get(), canvas.get(), max, "seed " + std::to_string(seed) + " step " + std::to_string(step));
            // A failed ASSERT in render_and_check leaves only that function, so the loop has to
            // look for it here.
            if (HasFatalFailure()) return;
            velto_event e;
            // Empties the event queue so that events do not pile up over the steps; their content
            // is not checked.
            while (velto_screen_poll(s.get(), &e) == 1) {
            }
        }
    }
    velto_font_destroy(font);
}

// A scene of random views, drawings and widgets, as JSON.
std::string random_scene(vt::Random &r, int width, int height) {
    const char *const kinds[] = {"button", "slider", "toggle", "checkbox", "textbox", "tabs", "stepper", "radio", "dropdown", "list_item"};
    std::string out = "{\"width\": " + std::to_string(width) + ", \"height\": " + std::to_string(height) +
                      ", \"background\": \"#102030\", \"elements\": [";
    // A lambda cannot name itself, so it is passed to itself as self to build nested views.
    const auto element = [&](int depth, auto &&self) -> std::string {
        // Only depths 0 and 1 can draw 5, the view, which bounds the recursion. Values 2 to 4 all
        // give a widget.
        const int what = static_cast<int>(r.in(0, depth < 2 ? 5 : 4));
        const std::string x = std::to_string(r.coord(-10, width)), y = std::to_string(r.coord(-10, height));
        switch (what) {
        case 0: return "{\"type\": \"fill_rect\", \"x\": " + x + ", \"y\": " + y + ", \"w\": 30, \"h\": 20, \"color\": \"accent\"}";
        case 1: return "{\"type\": \"text\", \"text\": \"hello\", \"x\": " + x + ", \"y\": " + y + ", \"color\": \"text\"}";
        case 5: {
            // The view's list opens with a clear, so each child can be added with a leading comma.
            std::string v = "{\"type\": \"view\", \"x\": " + x + ", \"y\": " + y + ", \"w\": " +
                            std::to_string(r.coord(1, width)) + ", \"h\": " + std::to_string(r.coord(1, height)) +
                            ", \"elements\": [{\"type\": \"clear\", \"color\": \"surface\"}";
            for (int i = r.coord(0, 4); i > 0; --i) v += ", " + self(depth + 1, self);
            return v + "]}";
        }
        default: {
            const std::string kind = kinds[r.in(0, sizeof kinds / sizeof kinds[0] - 1)];
            std::string wd = "{\"widget\": \"" + kind + "\", \"x\": " + x + ", \"y\": " + y;
            // Members depend on the kind: a slider gets w but no h or text, a radio only a text,
            // and tabs get w, h and items.
            if (kind != "checkbox" && kind != "radio") wd += ", \"w\": " + std::to_string(r.coord(10, 90));
            if (kind != "checkbox" && kind != "radio" && kind != "slider") wd += ", \"h\": " + std::to_string(r.coord(8, 24));
            if (kind != "slider" && kind != "toggle" && kind != "stepper") wd += kind == "tabs" ? ", \"items\": \"a|b|c\"" : ", \"text\": \"Go\"";
            return wd + "}";
        }
        }
    };
    // A trailing "[" marks the empty list, so the first element gets no comma.
    for (int i = r.coord(1, 10); i > 0; --i) out += (out.back() == '[' ? "" : ", ") + element(0, element);
    return out + "]}";
}

TEST(ScreenExact, RandomScenesWithViews) {
#ifndef VELTO_TEST_HAVE_SCENES
    // The skip returns at run time only; the code below is still compiled and linked.
    GTEST_SKIP() << "the kit was built without scenes";
#endif
    for (uint64_t seed = 100; seed < 140; ++seed) {
        vt::Random r(seed);
        const int width = r.coord(40, 160), height = r.coord(30, 100);
        const std::string text = random_scene(r, width, height);
        velto_scene *scene = velto_scene_parse(text.c_str());
        ASSERT_NE(scene, nullptr) << velto_last_error() << "\n" << text;
        vt::Canvas canvas = vt::make_canvas(width, height);
        Screen s(velto_scene_screen(scene, canvas.get()));
        ASSERT_TRUE(s) << velto_last_error();
        // Untouched, the screen paints what the scene paints.
        velto_rect rects[4];
        // A new screen's first render paints the whole canvas, hence exactly one rectangle.
        ASSERT_EQ(velto_screen_render(s.get(), rects, 4), 1);
        vt::Canvas expected(velto_scene_render(scene));
        EXPECT_EQ(velto_canvas_compare(expected.get(), canvas.get(), nullptr), 0) << text;
        velto_scene_destroy(scene);  // the screen keeps what it needs
        for (int step = 0; step < 40; ++step) {
            random_step(r, s.get(), width, height);
            // The rectangle limit is drawn anew for each step, while the test above keeps one per
            // seed.
            render_and_check(s.get(), canvas.get(), static_cast<int>(r.in(1, 4)),
                             "seed " + std::to_string(seed) + " step " + std::to_string(step) + "\n" + text);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
