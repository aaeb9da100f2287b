// The C++ layer against the C interface it wraps: ownership, identical
// pixels, failure results with their reasons, the icon names, constexpr colours.
#include "veltosdk.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace {

// ---- colours, checked while compiling -----------------------------------

constexpr velto::Color kInk(0x89B4FA);
static_assert(kInk.r == 0x89 && kInk.g == 0xB4 && kInk.b == 0xFA && kInk.a == 255, "0xRRGGBB is opaque");
// 0x89, 0xB4 and 0xFA are 137, 180 and 250.
static_assert(kInk == velto::Color(137, 180, 250, 255), "the two constructors agree");
static_assert(velto::Color(1, 2, 3) == velto::Color(1, 2, 3, 255), "alpha defaults to opaque");
static_assert(velto::Color(1, 2, 3, 4) != velto::Color(1, 2, 3, 5), "alpha is compared");
static_assert(velto::Color(0xFF000000u) == velto::Color(0, 0, 0), "bits above 0xFFFFFF are ignored");
static_assert(velto::Color(velto_color{9, 8, 7, 6}) == velto::Color(9, 8, 7, 6), "from velto_color");
static_assert(sizeof(velto::Color) == sizeof(velto_color), "same four bytes");
// Each of these classes frees a C object, so a copy would free it twice. A move has nothing to
// allocate and can promise not to throw.
static_assert(!std::is_copy_constructible_v<velto::Canvas> && std::is_nothrow_move_constructible_v<velto::Canvas>);
static_assert(!std::is_copy_assignable_v<velto::Widget> && std::is_nothrow_move_assignable_v<velto::Widget>);
static_assert(!std::is_copy_constructible_v<velto::Scene> && std::is_nothrow_move_constructible_v<velto::Scene>);
static_assert(std::is_same_v<decltype(*velto::icon_names().begin()), std::string_view>, "names are read only");
static_assert(std::is_same_v<decltype(velto::icon_names()[0]), std::string_view>, "names are read only");

// Canvas for the tests, as an object and not an optional. If create fails the test is marked as
// failed and goes on with an empty canvas, on which the calls do nothing or give empty results.
velto::Canvas make(int w, int h) {
    auto c = velto::Canvas::create(w, h);
    EXPECT_TRUE(c.has_value());
    return c ? std::move(*c) : velto::Canvas();
}

// A seeded pattern, so that every operation starts from busy pixels (alpha included).
void fill_pattern(velto_canvas *c, unsigned seed) {
    // The standard fixes the output of mt19937 for a given seed, so two canvases of one size
    // filled with the same seed start with equal pixels.
    std::mt19937 rng(seed);
    for (int y = 0; y < velto_canvas_height(c); ++y)
        for (int x = 0; x < velto_canvas_width(c); ++x) {
            // One random number makes one pixel: red, green and blue are its three low bytes, and
            // bit 24 chooses alpha 255 or 0. For example 0x01020304 gives red 4, green 3, blue 2
            // and alpha 255. Tests below rely on no other alpha occurring.
            auto v = static_cast<std::uint32_t>(rng());
            velto_color col = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                               static_cast<unsigned char>(v >> 16), static_cast<unsigned char>((v >> 24) & 1 ? 255 : 0)};
            velto_canvas_pixel(c, x, y, col);
        }
}

// ---- ownership ------------------------------------------------------------

TEST(Ownership, MovesLeaveTheSourceEmptyAndFreeOnce) {
    velto::Canvas a = make(8, 6);
    // The address of the C canvas is followed through every move: the C object stays in place and
    // only its owner changes.
    velto_canvas *raw = a.get();
    ASSERT_NE(raw, nullptr);
    velto::Canvas b(std::move(a));
    EXPECT_EQ(a.get(), nullptr);  // NOLINT(bugprone-use-after-move): the moved-from state is what is tested
    EXPECT_FALSE(a);
    // Calls on an emptied canvas are allowed and give neutral answers, here a width of 0.
    EXPECT_EQ(a.width(), 0);
    EXPECT_EQ(b.get(), raw);

    velto::Canvas c = make(3, 3);
    c = std::move(b);  // the 3 x 3 canvas is freed here (the ASan build reports a leak otherwise)
    EXPECT_EQ(c.get(), raw);
    EXPECT_EQ(b.get(), nullptr);
    // The reference names c itself, so the next line is a self-move without the plain form that
    // compilers warn about. An assignment that freed its target first would lose the canvas here.
    velto::Canvas &same = c;
    c = std::move(same);  // a self-move keeps the canvas
    EXPECT_EQ(c.get(), raw);

    // release gives up ownership without freeing, so from here on the caller has to destroy the
    // canvas, as the last line does.
    velto_canvas *taken = c.release();
    EXPECT_EQ(taken, raw);
    EXPECT_FALSE(c);
    velto_canvas_destroy(taken);
}

TEST(Ownership, ViewsAreCanvasesThatOutliveAMoveOfTheirParent) {
    velto::Canvas parent = make(20, 10);
    parent.clear(velto::Color(0x000000));
    auto view = parent.view(5, 2, 4, 3);
    ASSERT_TRUE(view);
    velto::Canvas moved = std::move(parent);  // the C canvas stays where it is: the view is still valid
    view->clear(velto::Color(0xFF0000));
    // The view has its own width but the parent's stride of 20, because its rows lie inside the
    // parent's rows.
    EXPECT_EQ(view->width(), 4);
    EXPECT_EQ(view->stride(), 20);
    // The view starts at 5, 2 and is 4 x 3, so it covers x 5 to 8 and y 2 to 4. (5, 2) and (8, 4)
    // are its opposite corners; (9, 4) and (5, 5) are the first pixels beyond its right and lower
    // edges and must stay black.
    EXPECT_EQ(moved.pixel(5, 2), velto::Color(0xFF0000));
    EXPECT_EQ(moved.pixel(8, 4), velto::Color(0xFF0000));
    EXPECT_EQ(moved.pixel(9, 4), velto::Color(0x000000));
    EXPECT_EQ(moved.pixel(5, 5), velto::Color(0x000000));
    view.reset();  // frees the view's record, not the pixels
    EXPECT_EQ(moved.pixel(5, 2), velto::Color(0xFF0000));

    // Four rows of 12 colours, of which the canvas uses the first 10. The fill differs from the
    // colour cleared to in its alpha alone, 4 against 255, which is how a written entry is told
    // from an untouched one. The vector must outlive the canvas that wraps it.
    std::vector<velto_color> memory(12 * 4, velto_color{1, 2, 3, 4});
    auto wrapped = velto::Canvas::wrap(memory.data(), 10, 4, 12);
    ASSERT_TRUE(wrapped);
    wrapped->clear(velto::Color(0x010203));
    EXPECT_EQ(velto::Color(memory[0]), velto::Color(0x010203));
    EXPECT_EQ(velto::Color(memory[10]), velto::Color(1, 2, 3, 4));  // the stride's tail is left alone
}

TEST(Ownership, WidgetsAndScenesMove) {
    velto::Canvas canvas = make(40, 30);
    velto::Theme theme;
    auto made = velto::Widget::button(canvas, theme, "OK", 1, 1, 20, 10);
    ASSERT_TRUE(made);
    // As with the canvases, the address shows that the C widget itself is handed on. Canvas and
    // theme are declared earlier because the widget keeps pointers to both.
    velto_widget *raw = made->get();
    velto::Widget w = std::move(*made);
    EXPECT_EQ(made->get(), nullptr);
    EXPECT_EQ(w.get(), raw);
    // The temporary optional holds the panel until the end of the expression, and by then it has
    // been moved into other.
    velto::Widget other = std::move(*velto::Widget::panel(canvas, theme, 0, 0, 5, 5));
    other = std::move(w);  // the panel is freed
    EXPECT_EQ(other.get(), raw);
    EXPECT_FALSE(w);
    w.draw();  // an empty widget does nothing
    EXPECT_FALSE(w.bounds());

#ifdef VELTO_TEST_HAVE_SCENES
    auto scene = velto::Scene::parse(R"({"width": 10, "height": 8, "elements": []})");
    ASSERT_TRUE(scene) << velto::last_error();
    // The size is read from the new owner after each move, while the emptied scene answers 0 and
    // has no warnings.
    velto::Scene s = std::move(*scene);
    EXPECT_FALSE(*scene);
    EXPECT_EQ(s.width(), 10);
    velto::Scene t;
    t = std::move(s);
    EXPECT_EQ(t.height(), 8);
    EXPECT_EQ(s.height(), 0);
    EXPECT_EQ(t.warnings(), "");
    EXPECT_EQ(s.warnings(), "");
    // A 10 x 8 canvas has columns 0 to 9, so a pixel at x 10 can never be seen. The scene still
    // parses, and the finding is kept as a warning.
    auto warned = velto::Scene::parse(R"({"width": 10, "height": 8, "elements": [
        {"type": "pixel", "x": 10, "y": 0, "color": "text"}]})");
    ASSERT_TRUE(warned) << velto::last_error();
    // 2:9 is the line and column of the element in the JSON: the raw string's second line, after
    // eight spaces. Indenting that text differently changes the expected message.
    EXPECT_EQ(warned->warnings(), "2:9 elements[0]: wholly outside the 10 x 8 canvas (its box: 1 x 1 at 10, 0)");
#endif
}

// ---- the same pixels as the C calls ----------------------------------------

struct Op {
    // Shown by SCOPED_TRACE when the two canvases differ.
    const char *name;
    // std::function and not a function pointer, because the operations capture colours, themes and
    // the source canvas.
    std::function<void(velto::Canvas &)> cpp;
    // Must have the same effect through the C interface, on a canvas of the same size and content.
    // Whatever it creates it also destroys, as no wrapper does so for it.
    std::function<void(velto_canvas *)> c;
};

TEST(Pixels, EveryCallPaintsAsItsCFunction) {
    // Each colour exists in both types, red as r, blue as b and clear as k, so that the two halves
    // of an operation cannot drift apart in their numbers.
    const velto_color red = {243, 139, 168, 255}, blue = {137, 180, 250, 255}, clear = {10, 20, 30, 0};
    const velto::Color r(red), b(blue), k(clear);
    // Both themes have to be the light one, since the widgets below take theirs from theme on the
    // C++ side and from ct on the C side.
    velto::Theme theme = velto::Theme::light();
    velto_theme ct;
    velto_theme_light(&ct);
    // A text that is not NUL-terminated where the view ends: the layer copies what the view holds.
    const std::string_view hello = std::string_view("hello world").substr(0, 5);
    // Both sides only read from this canvas, so one is enough. Its seed differs from that of the
    // targets, which makes a blit visible.
    velto::Canvas source = make(30, 20);
    fill_pattern(source.get(), 99);

    // The lambdas refer to the locals above, so the list must not outlive them. Many shapes run
    // over the 64 x 48 target, such as the line from -5, 2 to 70, 40, so clipping is compared as
    // well. Operations that fail, such as the unknown icon, must leave the pixels as the C call
    // leaves them.
    const std::vector<Op> ops = {
        {"clear", [&](velto::Canvas &c) { c.clear(r); }, [&](velto_canvas *c) { velto_canvas_clear(c, red); }},
        {"pixel", [&](velto::Canvas &c) { c.pixel(3, 4, r); c.pixel(-1, 2, r); },
         [&](velto_canvas *c) { velto_canvas_pixel(c, 3, 4, red); velto_canvas_pixel(c, -1, 2, red); }},
        {"line", [&](velto::Canvas &c) { c.line(-5, 2, 70, 40, r); },
         [&](velto_canvas *c) { velto_canvas_line(c, -5, 2, 70, 40, red); }},
        {"rect", [&](velto::Canvas &c) { c.rect(2, 3, 30, 20, b); },
         [&](velto_canvas *c) { velto_canvas_rect(c, 2, 3, 30, 20, blue); }},
        {"fill_rect", [&](velto::Canvas &c) { c.fill_rect(-4, 10, 30, 50, k); },
         [&](velto_canvas *c) { velto_canvas_fill_rect(c, -4, 10, 30, 50, clear); }},
        {"circle", [&](velto::Canvas &c) { c.circle(30, 20, 17, r); },
         [&](velto_canvas *c) { velto_canvas_circle(c, 30, 20, 17, red); }},
        {"fill_circle", [&](velto::Canvas &c) { c.fill_circle(60, 5, 12, b); },
         [&](velto_canvas *c) { velto_canvas_fill_circle(c, 60, 5, 12, blue); }},
        {"fill_triangle", [&](velto::Canvas &c) { c.fill_triangle(1, 40, 30, 2, 63, 30, r); },
         [&](velto_canvas *c) { velto_canvas_fill_triangle(c, 1, 40, 30, 2, 63, 30, red); }},
        {"thick_line", [&](velto::Canvas &c) { c.thick_line(0, 0, 50, 30, 4, b); },
         [&](velto_canvas *c) { velto_canvas_thick_line(c, 0, 0, 50, 30, 4, blue); }},
        {"fill_rounded_rect", [&](velto::Canvas &c) { c.fill_rounded_rect(4, 4, 40, 25, 7, r); },
         [&](velto_canvas *c) { velto_canvas_fill_rounded_rect(c, 4, 4, 40, 25, 7, red); }},
        {"text", [&](velto::Canvas &c) { c.text(hello, 2, 2, b); },
         [&](velto_canvas *c) { velto_text_draw(c, "hello", 2, 2, blue); }},
        {"text_scaled", [&](velto::Canvas &c) { c.text_scaled("Hi!\n~", 1, 9, 3, r); },
         [&](velto_canvas *c) { velto_text_draw_scaled(c, "Hi!\n~", 1, 9, 3, red); }},
        {"icon", [&](velto::Canvas &c) { EXPECT_TRUE(c.icon("wifi", 5, 5, 30, b)); },
         [&](velto_canvas *c) { velto_draw_icon(c, "wifi", 5, 5, 30, blue); }},
        {"icon unknown", [&](velto::Canvas &c) { EXPECT_FALSE(c.icon("no-such-icon", 5, 5, 30, b)); },
         [&](velto_canvas *c) { velto_draw_icon(c, "no-such-icon", 5, 5, 30, blue); }},
        {"icon_ex", [&](velto::Canvas &c) { EXPECT_TRUE(c.icon_ex("folder", 20, 2, 40, r, b, k)); },
         [&](velto_canvas *c) { velto_draw_icon_ex(c, "folder", 20, 2, 40, red, blue, clear); }},
        {"bitmap missing", [&](velto::Canvas &c) { EXPECT_FALSE(c.bitmap("no-such.bmp", 0, 0)); },
         [&](velto_canvas *c) { velto_icon_draw_bitmap(c, "no-such.bmp", 0, 0); }},
        {"blit", [&](velto::Canvas &c) { c.blit(-3, 5, source, 2, 1, 25, 30); },
         [&](velto_canvas *c) { velto_canvas_blit(c, -3, 5, source.get(), 2, 1, 25, 30); }},
        {"blit_keyed", [&](velto::Canvas &c) { c.blit_keyed(40, 20, source, 0, 0, 30, 20); },
         [&](velto_canvas *c) { velto_canvas_blit_keyed(c, 40, 20, source.get(), 0, 0, 30, 20); }},
        {"blit onto itself", [&](velto::Canvas &c) { c.blit(3, 2, c, 0, 0, 40, 30); },
         [&](velto_canvas *c) { velto_canvas_blit(c, 3, 2, c, 0, 0, 40, 30); }},
        {"view",
         [&](velto::Canvas &c) {
             // A radius of 15 around 10, 6 overruns the 20 x 12 view on all four sides, so the
             // circle has to be cut at the view's edges and not at those of the canvas.
             auto v = c.view(10, 8, 20, 12);
             ASSERT_TRUE(v);
             v->fill_circle(10, 6, 15, r);
         },
         [&](velto_canvas *c) {
             velto_canvas *v = velto_canvas_view(c, 10, 8, 20, 12);
             velto_canvas_fill_circle(v, 10, 6, 15, red);
             velto_canvas_destroy(v);
         }},
        {"button hovered",
         [&](velto::Canvas &c) {
             auto w = velto::Widget::button(c, theme, "OK", 4, 4, 40, 16);
             ASSERT_TRUE(w);
             // The state is set before draw, because the pixels compared are those that draw
             // paints.
             w->set_hover(true);
             w->draw();
         },
         [&](velto_canvas *c) {
             velto_widget *w = velto_widget_button(c, &ct, "OK", 4, 4, 40, 16);
             velto_widget_set_hover(w, 1);
             velto_widget_draw(w);
             velto_widget_destroy(w);
         }},
        {"bars with data and slider value",
         [&](velto::Canvas &c) {
             auto bars = velto::Widget::bars(c, theme, 0, 0, 40, 30);
             ASSERT_TRUE(bars);
             // The list carries its own length; the C call below gets the same four values with
             // the count 4 passed separately.
             bars->set_data({0.2, 0.9, 0.5, 1.5});
             bars->draw();
             auto s = velto::Widget::slider(c, theme, 2, 35, 50, 0.1);
             ASSERT_TRUE(s);
             s->set_value(0.75);
             s->draw();
         },
         [&](velto_canvas *c) {
             const double data[] = {0.2, 0.9, 0.5, 1.5};
             velto_widget *bars = velto_widget_bars(c, &ct, 0, 0, 40, 30);
             velto_widget_set_data(bars, data, 4);
             velto_widget_draw(bars);
             velto_widget *s = velto_widget_slider(c, &ct, 2, 35, 50, 0.1);
             velto_widget_set_value(s, 0.75);
             velto_widget_draw(s);
             velto_widget_destroy(bars);
             velto_widget_destroy(s);
         }},
        {"text in a font with a fallback",
         [&](velto::Canvas &c) {
             // The built-in font has no glyph for the two bytes C3 A9, which encode U+00E9, so
             // this text goes through the replacement path. What draw returns must equal the width
             // computed beforehand for the same text and scale 2.
             const velto::Font builtin = velto::Font::builtin();
             EXPECT_EQ(builtin.draw(c, "Hi \xc3\xa9!", 1, 2, 2, r), builtin.width("Hi \xc3\xa9!", 2));
         },
         [&](velto_canvas *c) { velto_font_draw(c, velto_font_builtin(), "Hi \xc3\xa9!", 1, 2, 2, red); }},
        {"list items, tabs, checkbox with a new text",
         [&](velto::Canvas &c) {
             auto a = velto::Widget::list_item(c, theme, "Wi-Fi", std::string_view("wifi"), 0, 0, 60, 14, true);
             // No icon is nullopt here and nullptr in the C call, which is not the same as an icon
             // with some name.
             auto n = velto::Widget::list_item(c, theme, "none", std::nullopt, 0, 14, 60, 14, false);
             auto t = velto::Widget::tabs(c, theme, "A|B|C", 0, 28, 60, 12, 1);
             auto x = velto::Widget::checkbox(c, theme, "x", 2, 40, false);
             ASSERT_TRUE(a && n && t && x);
             t->set_amount(2);
             x->set_active(true);
             EXPECT_TRUE(x->set_text("longer"));
             // Widgets cannot be copied into a list, so the loop runs over their addresses. The
             // order matches the C side, where a later widget could paint over an earlier one.
             for (velto::Widget *w : {&*a, &*n, &*t, &*x}) w->draw();
         },
         [&](velto_canvas *c) {
             velto_widget *a = velto_widget_list_item(c, &ct, "Wi-Fi", "wifi", 0, 0, 60, 14, 1);
             velto_widget *n = velto_widget_list_item(c, &ct, "none", nullptr, 0, 14, 60, 14, 0);
             velto_widget *t = velto_widget_tabs(c, &ct, "A|B|C", 0, 28, 60, 12, 1);
             velto_widget *x = velto_widget_checkbox(c, &ct, "x", 2, 40, 0);
             velto_widget_set_amount(t, 2);
             velto_widget_set_active(x, 1);
             velto_widget_set_text(x, "longer");
             // Drawing comes before destroying, in the same order as on the C++ side.
             for (velto_widget *w : {a, n, t, x}) {
                 velto_widget_draw(w);
                 velto_widget_destroy(w);
             }
         }},
#ifdef VELTO_TEST_HAVE_SCENES
        {"scene",
         [&](velto::Canvas &c) {
             // This text must be the same as the one parsed on the C side. Index 0 for the hover
             // is the position of the button in elements.
             auto s = velto::Scene::parse(R"({"width": 50, "height": 40, "theme": "light", "elements": [
                 {"widget": "button", "text": "Go", "x": 2, "y": 2, "w": 30, "h": 14}]})");
             ASSERT_TRUE(s) << velto::last_error();
             EXPECT_TRUE(s->set_hover(0, true));
             EXPECT_TRUE(s->draw(c));
         },
         [&](velto_canvas *c) {
             velto_scene *s = velto_scene_parse(R"({"width": 50, "height": 40, "theme": "light", "elements": [
                 {"widget": "button", "text": "Go", "x": 2, "y": 2, "w": 30, "h": 14}]})");
             velto_scene_set_hover(s, 0, 1);
             velto_scene_draw(s, c);
             velto_scene_destroy(s);
         }},
#endif
    };

    for (const Op &op : ops) {
        SCOPED_TRACE(op.name);
        // Each operation gets a fresh pair of canvases, so a difference cannot come from an
        // earlier one.
        velto::Canvas mine = make(64, 48);
        velto_canvas *theirs = velto_canvas_create(64, 48);
        ASSERT_NE(theirs, nullptr);
        // The same seed on both sides, so any difference afterwards comes from the operation
        // alone.
        fill_pattern(mine.get(), 7);
        fill_pattern(theirs, 7);
        op.cpp(mine);
        op.c(theirs);
        // The result is the number of differing pixels; the null pointer means that no picture of
        // them is wanted. The hash is compared too, which checks the hash call of the wrapper.
        EXPECT_EQ(velto_canvas_compare(mine.get(), theirs, nullptr), 0);
        EXPECT_EQ(mine.hash(), velto_canvas_hash(theirs));
        velto_canvas_destroy(theirs);
    }
}

TEST(Pixels, SeededShapesMatchTheCCalls) {
    // The seed makes the run repeatable with one standard library. Another may map the numbers to
    // ranges differently, which does no harm because both sides get the same values.
    std::mt19937 rng(2024);
    // Coordinates reach past every side of the 50 x 40 canvas, and sizes include zero and negative
    // ones, so clipping and degenerate shapes are covered.
    std::uniform_int_distribution<int> coord(-20, 80), size(-3, 40);
    for (int i = 0; i < 200; ++i) {
        // The declarators are evaluated from left to right, so the draws come in a fixed order. As
        // arguments of one call they would not.
        const int a = coord(rng), bb = coord(rng), c = coord(rng), d = coord(rng), e = size(rng), f = size(rng);
        const velto::Color col(static_cast<std::uint32_t>(rng()) & 0xFFFFFFu);
        velto::Canvas mine = make(50, 40);
        velto_canvas *theirs = velto_canvas_create(50, 40);
        // 200 rounds give each of the five shapes 40 turns. The remainder keeps the sign of its
        // left side: a size of -3 gives a thickness of -3, and a coordinate of -20 gives a corner
        // radius of -2, so negative values are tested too.
        switch (i % 5) {
        case 0: mine.line(a, bb, c, d, col); velto_canvas_line(theirs, a, bb, c, d, col); break;
        case 1: mine.thick_line(a, bb, c, d, e % 7, col); velto_canvas_thick_line(theirs, a, bb, c, d, e % 7, col); break;
        case 2: mine.fill_triangle(a, bb, c, d, e, f, col); velto_canvas_fill_triangle(theirs, a, bb, c, d, e, f, col); break;
        case 3: mine.fill_rounded_rect(a, bb, e, f, c % 9, col); velto_canvas_fill_rounded_rect(theirs, a, bb, e, f, c % 9, col); break;
        default: mine.circle(a, bb, e, col); velto_canvas_circle(theirs, a, bb, e, col); break;
        }
        EXPECT_EQ(velto_canvas_compare(mine.get(), theirs, nullptr), 0) << "case " << i;
        velto_canvas_destroy(theirs);
    }
}

TEST(Pixels, ReadsAndFilesMatchTheCCalls) {
    velto::Canvas c = make(17, 9);
    fill_pattern(c.get(), 3);
    EXPECT_EQ(c.width(), 17);
    EXPECT_EQ(c.height(), 9);
    EXPECT_EQ(c.stride(), 17);
    EXPECT_EQ(c.pixels(), velto_canvas_pixels(c.get()));
    EXPECT_EQ(c.pixel(4, 5), velto::Color(velto_canvas_pixel_get(c.get(), 4, 5)));
    // Reading outside the canvas is no error and gives a colour with all four parts zero.
    EXPECT_EQ(c.pixel(-1, 0), velto::Color(0, 0, 0, 0));

    auto copy = c.copy();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->get(), c.get());
    EXPECT_EQ(c.compare(*copy), 0);
    // The pattern has alpha 0 or 255 and nothing between, so a colour with alpha 1 is certain to
    // differ from the pixel it replaces.
    copy->pixel(0, 0, velto::Color(1, 1, 1, 1));
    auto diff = make(17, 9);
    // The third canvas has the size of the two compared and receives the picture of the
    // differences, in which a differing pixel is opaque red.
    EXPECT_EQ(c.compare(*copy, diff), 1);
    EXPECT_EQ(diff.pixel(0, 0), velto::Color(255, 0, 0));

    // compare_ex: the facts, masks as boxes, the picture, and a refusal.
    copy->pixel(5, 3, velto::Color(1, 1, 1, 1));
    // Two pixels differ by now, (0, 0) and (5, 3). The box encloses both, so it is 5 - 0 + 1 = 6
    // wide and 3 - 0 + 1 = 4 high.
    auto facts = c.compare_ex(*copy);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->pixels, 2);
    EXPECT_EQ(facts->box, (velto::Box{0, 0, 6, 4}));
    velto_compare_result r{};
    const velto_rect mask{0, 0, 1, 1};
    // The C call gives the number of pixels as its result and the other facts through r, from
    // which the expected max_delta is taken.
    EXPECT_EQ(velto_canvas_compare_ex(c.get(), copy->get(), nullptr, 0, &r, nullptr), 2);
    EXPECT_EQ(facts->max_delta, r.max_delta);
    // The mask covers just the pixel at the origin and takes it out of the comparison. What
    // remains is (5, 3), with a box of 1 x 1 around it.
    facts = c.compare_ex(*copy, {velto::Box{0, 0, 1, 1}}, diff);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->pixels, 1);
    EXPECT_EQ(facts->box, (velto::Box{5, 3, 1, 1}));
    // diff was painted by the earlier compare while this canvas is new, so anything left over from
    // the earlier picture would show as a difference between them.
    auto twin = make(17, 9);
    EXPECT_EQ(velto_canvas_compare_ex(c.get(), copy->get(), &mask, 1, nullptr, twin.get()), 1);
    EXPECT_EQ(diff.compare(twin), 0);
    // Canvases of different sizes have no facts to report: the result is empty and not a count.
    EXPECT_FALSE(c.compare_ex(make(3, 3)));

    struct Encoding {
        const char *name;
        // An empty optional stands for a failed encoding.
        std::function<std::optional<std::vector<unsigned char>>()> cpp;
        // Returns 0 on success and then hands over the bytes and their number through the two
        // pointers.
        std::function<int(unsigned char **, size_t *)> c;
    };
    const std::vector<Encoding> encodings = {
        {"bmp", [&] { return c.encode_bmp(); }, [&](unsigned char **d, size_t *n) { return velto_canvas_encode_bmp(c.get(), 0, d, n); }},
        {"bmp rgba", [&] { return c.encode_bmp(true); },
         [&](unsigned char **d, size_t *n) { return velto_canvas_encode_bmp(c.get(), 1, d, n); }},
#ifdef VELTO_TEST_HAVE_PNG
        {"png", [&] { return c.encode_png(); }, [&](unsigned char **d, size_t *n) { return velto_canvas_encode_png(c.get(), d, n); }},
#endif
    };
    for (const Encoding &e : encodings) {
        SCOPED_TRACE(e.name);
        auto bytes = e.cpp();
        // The C encoder allocates this memory. It is copied into a vector for the comparison and
        // then given back with velto_free.
        unsigned char *data = nullptr;
        size_t size = 0;
        ASSERT_EQ(e.c(&data, &size), 0);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(*bytes, std::vector<unsigned char>(data, data + size));
        velto_free(data);
        // No format is named, so the loader has to tell it from the bytes alone.
        auto loaded = velto::Canvas::load_memory(bytes->data(), bytes->size());
        ASSERT_TRUE(loaded) << velto::last_error();
        EXPECT_EQ(loaded->width(), 17);
    }

    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/velto-cpp-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string bmp = std::string(dir) + "/a.bmp", rgba = std::string(dir) + "/b.bmp";
    EXPECT_TRUE(c.save_bmp(bmp));
    EXPECT_TRUE(c.save_bmp_rgba(rgba));
    // The pattern has pixels with alpha 0, so it is the file written with alpha that is read back
    // and has to match.
    auto back = velto::Canvas::load(rgba);
    ASSERT_TRUE(back) << velto::last_error();
    EXPECT_EQ(back->compare(c), 0);
#ifdef VELTO_TEST_HAVE_PNG
    const std::string png = std::string(dir) + "/c.png";
    EXPECT_TRUE(c.save_png(png));
    EXPECT_EQ(velto::Canvas::load(png)->compare(c), 0);
    std::remove(png.c_str());
#endif
    // rmdir removes only an empty directory, so every file the test writes there needs a remove of
    // its own first.
    std::remove(bmp.c_str());
    std::remove(rgba.c_str());
    rmdir(dir);
}

TEST(Pixels, PackGivesTheCCallsBytes) {
    velto::Canvas c = make(21, 16);
    fill_pattern(c.get(), 4);
    // The page format takes whole pages of eight lines, so y and the height are multiples of
    // eight. A box starting at y 2 is refused in the failure test below.
    const velto_rect area = {3, 8, 11, 8};
    // Runs over the format numbers from the first to the last, so a format added after
    // VELTO_FORMAT_MONO1_PAGES needs a new upper bound here.
    for (int format = VELTO_FORMAT_RGB565; format <= VELTO_FORMAT_MONO1_PAGES; ++format) {
        SCOPED_TRACE(format);
        // The whole canvas and an area, each at the smallest stride, as bytes.
        const std::size_t size = velto_pack_size(format, 21, 16), row = velto_pack_size(format, 21, 1);
        EXPECT_EQ(velto::pack_size(format, 21, 16), size);
        std::vector<unsigned char> want(size);
        // A null area means the whole canvas. The size of an area one pixel high serves as the
        // stride: in RGB565, with two bytes a pixel, 21 pixels make 42 bytes.
        ASSERT_EQ(velto_canvas_pack(c.get(), nullptr, format, want.data(), row), 0);
        EXPECT_EQ(c.pack(format), want);
        std::vector<unsigned char> part(velto_pack_size(format, 11, 8));
        // The stride belongs to the packed area and not to the canvas: 11 pixels make 22 bytes in
        // RGB565.
        ASSERT_EQ(velto_canvas_pack(c.get(), &area, format, part.data(), velto_pack_size(format, 11, 1)), 0);
        EXPECT_EQ(c.pack(format, velto::Box{3, 8, 11, 8}), part);
        // Into the caller's memory with rows three bytes apart more than needed: the gaps kept.
        const std::size_t stride = row + 3, rows = size / row;
        // The fill value marks bytes that were not written. In RGB565 a row of 42 bytes gets a
        // stride of 45, and 672 / 42 = 16 rows make 720 bytes.
        std::vector<unsigned char> out(rows * stride, 0xA5);
        ASSERT_TRUE(c.pack(format, out.data(), stride));
        for (std::size_t y = 0; y < rows; ++y) {
            // Row y starts at y * row in the tight copy and at y * stride in the spaced one. In
            // RGB565 row 1 is bytes 42 to 83 of want against 45 to 86 of out.
            EXPECT_TRUE(std::equal(want.begin() + static_cast<std::ptrdiff_t>(y * row),
                                   want.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                                   out.begin() + static_cast<std::ptrdiff_t>(y * stride)));
            // The first byte of the gap behind each row must still hold the fill value.
            EXPECT_EQ(out[y * stride + row], 0xA5);
        }
    }
}

// ---- failures: empty results and their reasons ------------------------------

TEST(Failures, EmptyResultsCarryTheReason) {
    // The reason is the C interface's own text, unchanged.
    auto same_reason = [](const char *needle) {
        // Has to be called directly after the call that failed, because the next failure replaces
        // the text. It checks that both interfaces give the same text and that the expected words
        // are in it.
        EXPECT_EQ(velto::last_error(), std::string_view(velto_last_error()));
        EXPECT_NE(velto::last_error().find(needle), std::string_view::npos) << velto::last_error();
    };
    EXPECT_FALSE(velto::Canvas::create(0, 5));
    EXPECT_FALSE(velto::Canvas::load("/nonexistent-dir/pic.png"));
    same_reason("pic.png");
    // The two letters with which a BMP begins, and nothing after them: a file this short is
    // refused.
    EXPECT_FALSE(velto::Canvas::load_memory("BM", 2));
    EXPECT_FALSE(velto::Canvas::wrap(nullptr, 4, 4, 4));

    velto::Canvas c = make(10, 10);
    // The view would start beyond the right and lower edges of the 10 x 10 canvas and have no
    // pixel in common with it.
    EXPECT_FALSE(c.view(20, 20, 5, 5));
    EXPECT_FALSE(c.compare(make(3, 3)));
    EXPECT_FALSE(c.save_bmp("/nonexistent-dir/out.bmp"));
    same_reason("out.bmp");
    EXPECT_FALSE(c.save_png("/nonexistent-dir/out.png"));

    // A pack that fails writes nothing and says why, as the C call does.
    unsigned char packed[64] = {};
    EXPECT_FALSE(c.pack(0));
    same_reason("velto_canvas_pack: format 0 is not a display format");
    EXPECT_FALSE(c.pack(VELTO_FORMAT_GRAY8, velto::Box{8, 8, 3, 0}));
    same_reason("is empty");
    EXPECT_FALSE(c.pack(VELTO_FORMAT_GRAY8, velto::Box{8, 8, 3, 3}));
    same_reason("leaves the 10 x 10 canvas");
    EXPECT_FALSE(c.pack(VELTO_FORMAT_MONO1_PAGES, velto::Box{0, 2, 4, 8}));
    same_reason("whole pages");
    // Ten RGB565 pixels need 20 bytes, so a stride of 19 is one too small.
    EXPECT_FALSE(c.pack(VELTO_FORMAT_RGB565, packed, 19, velto::Box{0, 0, 10, 2}));
    same_reason("the stride 19 is below the 20 bytes");
    EXPECT_FALSE(c.pack(VELTO_FORMAT_RGB565, nullptr, 20));
    same_reason("dst is NULL");
    EXPECT_EQ(std::count(std::begin(packed), std::end(packed), 0), 64);
    EXPECT_EQ(velto::pack_size(VELTO_FORMAT_MONO1, 0, 1), 0u);

    // A default canvas holds no C canvas. Calls with a result fail as the C ones do for NULL, and
    // calls without one do nothing.
    velto::Canvas empty;
    EXPECT_FALSE(empty.copy());
    EXPECT_FALSE(empty.pack(VELTO_FORMAT_RGB565));
    same_reason("velto_canvas_pack: canvas is NULL");
    EXPECT_FALSE(empty.encode_bmp());
    EXPECT_FALSE(empty.encode_png());
    EXPECT_FALSE(empty.icon("wifi", 0, 0, 8, velto::Color(0xFFFFFF)));
    EXPECT_EQ(empty.hash(), 0u);
    empty.clear(velto::Color(0xFFFFFF));  // nothing, as for NULL

    velto::Theme theme;
    EXPECT_FALSE(velto::Widget::button(empty, theme, "OK", 0, 0, 10, 10));
    same_reason("velto_widget_button: canvas is NULL");
    auto panel = velto::Widget::panel(c, theme, 0, 0, 5, 5);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->set_text("a panel has no text"));
    EXPECT_EQ(panel->bounds(), (velto::Box{0, 0, 5, 5}));
    // The right edge is not part of the panel: a width of 5 from x 0 covers 0 to 4, so x 5 misses.
    EXPECT_TRUE(panel->hit(4, 4));
    EXPECT_FALSE(panel->hit(5, 4));

    EXPECT_FALSE(theme.load_file("/nonexistent-dir/theme.txt"));
    // One argument is wrong in each call, first the frequency and then the length, and both are
    // refused.
    EXPECT_FALSE(velto::play_tone(-1.0, 100));
    EXPECT_FALSE(velto::play_tone(440.0, 0));
    EXPECT_FALSE(velto::play_sound("/nonexistent-dir/../x.wav"));

#ifdef VELTO_TEST_HAVE_SCENES
    // The height is a string where a number is expected, and the reason has to name that key.
    EXPECT_FALSE(velto::Scene::parse(R"({"width": 10, "height": "x", "elements": []})"));
    same_reason("height");
    EXPECT_FALSE(velto::Scene::load("/nonexistent-dir/screen.json"));
    same_reason("screen.json");
#else
    // A build without scenes refuses every text for the same reason, whatever its content.
    EXPECT_FALSE(velto::Scene::parse("{}"));
    same_reason("without scene support");
#endif
    // An empty scene has no widgets and no size, so even index 0 is refused.
    velto::Scene none;
    EXPECT_FALSE(none.render());
    EXPECT_FALSE(none.draw(c));
    EXPECT_FALSE(none.widget_at(0, 0));
    EXPECT_FALSE(none.widget_kind(0));
    EXPECT_FALSE(none.get_active(0));
    EXPECT_FALSE(none.set_active(0, true));
}

#ifdef VELTO_TEST_HAVE_SCENES
TEST(Scenes, QueriesMatchTheCCalls) {
    const char *json = R"({"width": 60, "height": 40, "elements": [
        {"widget": "panel", "x": 0, "y": 0, "w": 60, "h": 40},
        {"widget": "button", "id": "ok", "text": "OK", "x": 5, "y": 5, "w": 30, "h": 12}]})";
    auto s = velto::Scene::parse(json);
    ASSERT_TRUE(s) << velto::last_error();
    EXPECT_EQ(s->widget_count(), 2);
    // An index is the position in elements: the panel is 0 and the button 1.
    EXPECT_EQ(s->find("ok"), 1);
    EXPECT_FALSE(s->find("nothing"));
    // (6, 6) lies in both widgets, and the later one, which is drawn on top, is reported. (50, 30)
    // is on the panel alone, and x 60 is one past its last column, 59.
    EXPECT_EQ(s->widget_at(6, 6), 1);
    EXPECT_EQ(s->widget_at(50, 30), 0);
    EXPECT_FALSE(s->widget_at(60, 0));
    EXPECT_EQ(s->widget_kind(1), VELTO_WIDGET_BUTTON);
    EXPECT_FALSE(s->widget_kind(2));
    // The result is an optional bool, so comparing with false demands a real answer. A missing
    // widget would give nullopt, which is not equal to false.
    EXPECT_EQ(s->get_active(1), false);
    EXPECT_TRUE(s->set_active(1, true));
    EXPECT_EQ(s->get_active(1), true);
    EXPECT_FALSE(s->set_hover(5, true));
    const std::optional<velto_rect> ok = s->element_box("ok");
    ASSERT_TRUE(ok);
    EXPECT_EQ((std::vector<int>{ok->x, ok->y, ok->w, ok->h}), (std::vector<int>{5, 5, 30, 12}));
    EXPECT_FALSE(s->element_box("nothing"));
    EXPECT_FALSE(velto::Scene().element_box("ok"));
    // A set reads the scene again; a failed one keeps it, the reason the C call's.
    EXPECT_TRUE(s->set("ok", "w", "40"));
    EXPECT_EQ(s->element_box("ok")->w, 40);
    // The value is JSON text: the inner quotes make it a string, while 40 above is a number. The
    // error names the element by its index, not by its id.
    EXPECT_FALSE(s->set("ok", "w", "\"wide\""));
    EXPECT_EQ(velto::last_error(), "velto_scene_set: elements[1].w: expected an integer");
    EXPECT_EQ(s->element_box("ok")->w, 40);
    // The scene declares no variables, so there is none of this name to set.
    EXPECT_FALSE(s->set_var("size", "1"));
    EXPECT_FALSE(velto::Scene().set("ok", "w", "1"));
    // Puts the width back to the one in json, because the picture below is compared with a fresh
    // reading of that text.
    EXPECT_TRUE(s->set("ok", "w", "30"));

    auto picture = s->render();
    ASSERT_TRUE(picture);
    // The button of s was made active earlier, so the fresh scene needs the same flag before the
    // two pictures can be equal.
    velto_scene *theirs = velto_scene_parse(json);
    velto_scene_set_active(theirs, 1, 1);
    velto_canvas *expected = velto_scene_render(theirs);
    EXPECT_EQ(velto_canvas_compare(picture->get(), expected, nullptr), 0);
    velto_canvas_destroy(expected);
    velto_scene_destroy(theirs);

    // The background alone costs 60 x 40 pixels.
    EXPECT_TRUE(s->set_budget(60 * 40 - 1));
    // 60 x 40 is 2400 and the budget is 2399, one pixel short, so neither rendering nor drawing
    // onto an existing canvas may succeed.
    EXPECT_FALSE(s->render());
    EXPECT_FALSE(s->draw(*picture));
    EXPECT_FALSE(velto::Scene().set_budget(1));
}
#endif

// ---- themes -------------------------------------------------------------------

TEST(Themes, ColoursAndTextMatchTheCCalls) {
    velto_theme dark, light;
    // The C default theme is the one the C++ side calls dark.
    velto_theme_default(&dark);
    velto_theme_light(&light);
    const velto::Theme d = velto::Theme::dark(), l = velto::Theme::light();
    // Comparing the memory covers every field of the theme, including those no line here names.
    EXPECT_EQ(std::memcmp(d.get(), &dark, sizeof dark), 0);
    EXPECT_EQ(std::memcmp(l.get(), &light, sizeof light), 0);
    EXPECT_EQ(l.background(), velto::Color(light.background));
    EXPECT_EQ(l.error(), velto::Color(light.error));

    // Room for the 264 characters of the text and its terminating NUL. A change in the text's
    // length changes both numbers.
    char buf[265];
    ASSERT_EQ(velto_theme_format(&light, buf, sizeof buf), 0);
    auto text = l.format();
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, std::string(buf));
    EXPECT_EQ(text->size(), 264u);

    velto::Theme t = velto::Theme::dark();
    t.set_accent(velto::Color(0x123456));
    t.set_button_text(velto::Color(1, 2, 3));  // theme files keep r, g, b: alpha is 255
    EXPECT_EQ(t.get()->accent.g, 0x34);
    // Starts from the default theme, so the accent and button text set above can only arrive
    // through the text.
    velto::Theme back;
    EXPECT_TRUE(back.parse(*t.format()));
    EXPECT_EQ(std::memcmp(back.get(), t.get(), sizeof(velto_theme)), 0);
    // The view passed on ends right after the brace, but the memory goes on with words that are no
    // JSON. Parsing succeeds only if the end of the view is respected.
    const std::string_view longer = R"({"accent": "#00ff00"} and more)";
    EXPECT_TRUE(back.parse(longer.substr(0, longer.find('}') + 1)));
    EXPECT_EQ(back.accent(), velto::Color(0x00FF00));
}

// ---- icon names -----------------------------------------------------------------

TEST(IconNames, AreTheCList) {
    // The C list and its count are the reference for the size, the order and the text of every
    // entry.
    int count = 0;
    const char **list = velto_icon_list(&count);
    const velto::IconNames names = velto::icon_names();
    ASSERT_EQ(names.size(), static_cast<std::size_t>(count));
    // Fixed on purpose: adding or removing an icon means changing this number.
    EXPECT_EQ(names.size(), 68u);
    EXPECT_EQ(std::distance(names.begin(), names.end()), count);
    std::size_t i = 0;
    for (std::string_view name : names) {
        EXPECT_EQ(name, std::string_view(list[i]));
        EXPECT_EQ(names[i], name);
        EXPECT_EQ(name.data(), list[i]);  // a view of the library's text, not a copy
        EXPECT_TRUE(velto::icon_exists(name));
        ++i;
    }
    // Shows that the loop went through the whole list, since an empty range would have passed
    // every check inside it.
    EXPECT_EQ(i, names.size());
    EXPECT_FALSE(velto::icon_exists(std::string_view("wifi-extra").substr(0, 5)));  // "wifi-": not a name
    // The view holds "wifi", but the next byte in memory is a hyphen and not a NUL. The name is
    // found only if the lookup stops at the end of the view.
    EXPECT_TRUE(velto::icon_exists(std::string_view("wifi-extra").substr(0, 4)));
    EXPECT_EQ(velto::text_width(std::string_view("hello world").substr(0, 5)), velto_text_width("hello"));
    EXPECT_EQ(velto::text_width_scaled("hello", 3), velto_text_width_scaled("hello", 3));
}

}  // namespace

// Follows the built-in font through a move, a measured text and a boxed drawing, and then checks
// the failing loads and the empty font. Its numbers come from a character width of 6 and a line
// height of 8.
TEST(Fonts, TheBuiltinIsShownNotOwnedAndLoadsSayWhyTheyFail) {
    velto::Font builtin = velto::Font::builtin();
    ASSERT_TRUE(builtin);
    const auto m = builtin.metrics();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->ascent, 7);
    EXPECT_EQ(m->line_height, 8);
    // Five characters of 6 pixels each, the gap behind the last one included.
    EXPECT_EQ(builtin.width("hello"), 30);
    EXPECT_TRUE(builtin.has_glyph('A'));
    // 0xE9 is a code point, the accented e that the text drawing test above passes as UTF-8.
    EXPECT_FALSE(builtin.has_glyph(0xE9));
    const velto::Font other = velto::Font::builtin();
    EXPECT_FALSE(builtin.set_fallback(other));  // the built-in font takes no fallback
    {
        velto::Font moved = std::move(builtin);  // the built-in font is never freed, moved or not
        EXPECT_TRUE(moved);
        EXPECT_FALSE(builtin);
    }
    // The font that had been moved was destroyed at the end of the block, and the library still
    // hands out the same built-in font.
    EXPECT_EQ(velto_font_builtin(), velto::Font::builtin().get());
    const velto::Font font = velto::Font::builtin();
    // 30 pixels hold five characters. "one two" has seven and is broken, while "three" fits
    // exactly, so there are three lines of 8 pixels, 24 in all.
    EXPECT_EQ(font.measure_box("one two three", 30), std::make_optional(std::make_pair(3, 24)));
    velto::Canvas c = make(40, 40);
    velto_canvas *twin = velto_canvas_create(40, 40);
    // The same text now has a height of 17. Two lines take 16 pixels and a third would need 24, so
    // two are drawn and the ellipsis flag comes into play.
    EXPECT_EQ(font.draw_box(c, "one two three", 2, 2, 30, 17, 1, VELTO_ALIGN_CENTER | VELTO_TEXT_ELLIPSIS,
                            velto::Color(0xffffff)),
              2);
    velto_font_draw_box(twin, velto_font_builtin(), "one two three", 2, 2, 30, 17, 1,
                        VELTO_ALIGN_CENTER | VELTO_TEXT_ELLIPSIS, velto_color{255, 255, 255, 255});
    EXPECT_EQ(velto_canvas_compare(c.get(), twin, nullptr), 0);
    velto_canvas_destroy(twin);
    EXPECT_FALSE(velto::Font::load("/nonexistent/font.bdf"));
    EXPECT_NE(velto::last_error(), std::string_view());
    EXPECT_FALSE(velto::Font::find("Fixed:weight=heavyish"));  // no pattern fontconfig parses
    EXPECT_NE(velto::last_error().find("Fixed:weight=heavyish"), std::string_view::npos);
    // A font object that holds nothing gives a width of 0, no metrics and an empty description.
    const velto::Font empty;
    EXPECT_EQ(empty.width("x"), 0);
    EXPECT_FALSE(empty.metrics());
    EXPECT_EQ(empty.info(), std::string_view());
}

TEST(Fonts, AWidgetDrawsItsTextsInTheFontItIsGiven) {
    velto::Canvas c = make(60, 30);
    const velto::Theme theme = velto::Theme::dark();
    auto label = velto::Widget::label(c, theme, "ab", 2, 3);
    ASSERT_TRUE(label);
    const velto::Font builtin = velto::Font::builtin();
    EXPECT_TRUE(label->set_font(builtin));  // the 5x7 text as before
    // Two characters of 6 pixels less the gap behind the last make 11, and the glyphs are 7 high.
    EXPECT_EQ(label->bounds(), std::make_optional(velto::Box{2, 3, 11, 7}));
    // A system font that need not be installed, so both branches ask access first and skip their
    // checks where it cannot be read.
    const char *fixed = "/usr/share/fonts/X11/misc/6x13.pcf.gz";
#ifndef VELTO_TEST_HAVE_FONTS
    // A kit built without fonts refuses the file, and the label keeps the built-in font.
    if (access(fixed, R_OK) == 0) {
        EXPECT_FALSE(velto::Font::load(fixed));
        EXPECT_NE(velto::last_error().find("built without fonts"), std::string::npos) << velto::last_error();
    }
#else
    if (access(fixed, R_OK) == 0) {
        // Lives to the end of this block and has to outlast its use by the label, which keeps a
        // pointer to the font it was given.
        const auto font = velto::Font::load(fixed);
        ASSERT_TRUE(font);
        EXPECT_TRUE(label->set_font(*font));
        EXPECT_EQ(label->bounds(), std::make_optional(velto::Box{2, 3, font->width("ab"), 13}));
        // Must come before the block ends and the font is freed. It also brings back the built-in
        // font, which the check below expects.
        EXPECT_TRUE(label->clear_font());
    }
#endif
    // Holds for every build and machine: the label has gone back to the built-in font or has never
    // left it.
    EXPECT_EQ(label->bounds(), std::make_optional(velto::Box{2, 3, 11, 7}));
    // A widget without a C widget behind it has nothing to take a font or to drop one.
    velto::Widget empty;
    EXPECT_FALSE(empty.set_font(builtin));
    EXPECT_FALSE(empty.clear_font());
}
