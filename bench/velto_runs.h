// The workloads of bench/workloads.h drawn with this library, one function
// each, listed by name: the benchmark program times them, the instruction
// counting driver runs one of them once.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "veltosdk.h"
#include "workloads.h"

namespace bench {

// Draws the shared benchmark workloads through the library's C interface: a run function walks its
// set, turns each palette index into a library colour and draws, mostly onto the one screen
// canvas. Canvases, pictures, the font and the widgets sit in function-local statics, so the first
// run of a workload also pays for building its inputs and later runs do not. Nothing clears the
// screen between runs, so a workload draws over what earlier ones left. Failed setup ends the
// process, while a failed save or load only prints a note. Callers find the functions by name
// through velto_runs().
inline velto_color vcolor(Rgba c) { return velto_color{c.r, c.g, c.b, c.a}; }
// The index is not range-checked, so it must be below kPaletteSize; pick_color's modulo keeps the
// sets within that.
inline velto_color vcolor(uint8_t index) { return vcolor(palette()[index]); }

// Exits instead of returning null, so callers use the result unchecked. They hold it in a static,
// and the canvas lasts as long as the process.
inline velto_canvas *make_canvas(int w, int h) {
    velto_canvas *c = velto_canvas_create(w, h);
    if (c == nullptr) {
        std::fprintf(stderr, "cannot make a %d x %d canvas\n", w, h);
        std::exit(1);
    }
    return c;
}

// The 1920 x 1080 canvas every workload but the width checks draws on.
inline velto_canvas *screen() {
    static velto_canvas *c = make_canvas(kWidth, kHeight);
    return c;
}

// Makes the resource root the work folder (whose "Icons" holds the files
// the load workload and the image widget read) and writes those files.
inline void prepare_resources() {
    // The static's initialiser runs once, so repeated calls from the load and widget workloads
    // write the files only the first time.
    static const bool done = [] {
        // Called for its effect: it creates the work folder and "Icons" if needed and writes the
        // large picture.
        load_path();
        // The small picture is written before the root is set, and a failed write skips the second
        // step. The root is the work folder itself, not "Icons".
        if (!write_pattern_bmp(icons_dir() + "/bench_picture.bmp", 48, 48) ||
            velto_set_resource_path(work_dir().c_str()) != 0) {
            std::fprintf(stderr, "cannot prepare the resource folder %s\n", work_dir().c_str());
            std::exit(1);
        }
        return true;
    }();
    (void)done;
}

// ---- one function per workload ----------------------------------------------

inline void run_clear() { velto_canvas_clear(screen(), vcolor(kClearColor)); }
// Covers the same pixels as run_clear, but through the rectangle call.
inline void run_fill() { velto_canvas_fill_rect(screen(), 0, 0, kWidth, kHeight, vcolor(kFillColor)); }

inline void run_fill_rects() {
    velto_canvas *c = screen();
    for (const Rect &r : fill_rects()) velto_canvas_fill_rect(c, r.x, r.y, r.w, r.h, vcolor(r.color));
}
inline void run_outline_rects() {
    velto_canvas *c = screen();
    for (const Rect &r : outline_rects()) velto_canvas_rect(c, r.x, r.y, r.w, r.h, vcolor(r.color));
}
// Takes the set as a parameter so that the ordinary lines and the four scaling checks go through
// the same loop.
inline void draw_lines(velto_canvas *c, const std::vector<Line> &v) {
    for (const Line &l : v) velto_canvas_line(c, l.x0, l.y0, l.x1, l.y1, vcolor(l.color));
}
inline void run_lines() { draw_lines(screen(), lines()); }
inline void run_discs() {
    velto_canvas *c = screen();
    for (const Circle &d : discs()) velto_canvas_fill_circle(c, d.cx, d.cy, d.r, vcolor(d.color));
}
inline void run_circles() {
    velto_canvas *c = screen();
    for (const Circle &d : circles()) velto_canvas_circle(c, d.cx, d.cy, d.r, vcolor(d.color));
}
// The canvas is a parameter because the corner triangles are drawn on the narrow and the wide
// canvas, not on the screen.
inline void draw_triangles(velto_canvas *c, const std::vector<Triangle> &v) {
    for (const Triangle &t : v) velto_canvas_fill_triangle(c, t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, vcolor(t.color));
}
inline void run_small_triangles() { draw_triangles(screen(), small_triangles()); }
inline void run_large_triangles() { draw_triangles(screen(), large_triangles()); }
inline void run_texts() {
    velto_canvas *c = screen();
    for (const Text &t : texts()) velto_text_draw(c, t.s, t.x, t.y, vcolor(t.color));
}
// Loaded once; a note, and nothing drawn, when the font file is missing.
inline const velto_font *fixed_font() {
    // A failed load is remembered too: the null pointer stays in the static, so the note is
    // printed once and the file is not tried again.
    static const velto_font *const f = [] {
        velto_font *p = velto_font_load(kFixedFont);
        if (p == nullptr) std::fprintf(stderr, "font_text draws nothing: %s\n", velto_last_error());
        return p;
    }();
    return f;
}
inline void run_font_texts() {
    velto_canvas *c = screen();
    const velto_font *f = fixed_font();
    // Without the font the run returns at once, so its time then says nothing about text drawing.
    if (f == nullptr) return;
    for (const Text &t : texts()) velto_font_draw(c, f, t.s, t.x, t.y, 1, vcolor(t.color));
}

inline void run_save24() {
    // Built once, so later runs do not pay for joining the string. The name ends in
    // save_velto_24.bmp, apart from the 32-bit file, so neither run overwrites the other's.
    static const std::string path = save_path("velto", 24);
    if (velto_canvas_save_bmp(screen(), path.c_str()) != 0) std::fprintf(stderr, "save failed: %s\n", path.c_str());
}
inline void run_save32() {
    static const std::string path = save_path("velto", 32);
    if (velto_canvas_save_bmp_rgba(screen(), path.c_str()) != 0) std::fprintf(stderr, "save failed: %s\n", path.c_str());
}
inline void run_load() {
    // Must come before the draw, which names the file without a folder. After the first call it
    // costs only the check of a static.
    prepare_resources();
    if (velto_icon_draw_bitmap(screen(), kLoadName, 0, 0) != 0) std::fprintf(stderr, "load failed\n");
}

// All the built-in icons in a grid, at one size.
inline void draw_icons(int size) {
    velto_canvas *c = screen();
    int count = 0;
    const char **names = velto_icon_list(&count);
    // Size 24 gives a step of 28 and 68 icons a row, so icon 68 starts the second row at (2, 30).
    // Size 64 gives a step of 68 and 28 a row. The size must stay at or below kWidth - 4, or
    // per_row becomes 0 and the division below is undefined.
    const int step = size + 4, per_row = kWidth / step;
    for (int i = 0; i < count; ++i)
        velto_draw_icon(c, names[i], 2 + (i % per_row) * step, 2 + (i / per_row) * step, size,
                        vcolor(static_cast<uint8_t>(i % kPaletteSize)));
}
inline void run_icons24() { draw_icons(24); }
inline void run_icons64() { draw_icons(64); }

// Every widget kind once per theme: the dark theme on the left half of the
// screen, the light one on the right, each inside a window. Only painting
// is timed; the records are made once.
struct WidgetScreen {
    // add_widgets hands the addresses of these two to the widget constructors, so they must
    // already be in their final place by then.
    velto_theme dark{}, light{};
    // Kept in drawing order: each half's window comes before the widgets that lie on it.
    std::vector<velto_widget *> widgets;
};
// Appends one window and 27 widgets for one theme; ox is the left edge of that half, 0 or 960.
// Null results are stored as they come and checked by widget_screen() afterwards.
inline void add_widgets(WidgetScreen &s, velto_canvas *c, const velto_theme *t, int ox) {
    std::vector<velto_widget *> &v = s.widgets;
    v.push_back(velto_widget_window(c, t, "Window", ox + 8, 8, 944, 1064));
    int cell = 0;
    // Hands out the next cell of a grid four columns wide, 232 pixels apart, with rows 148 apart.
    // Cell 5 is column 1, row 1: x = ox + 256, y = 184. The 27 cells fill seven rows, ending at y
    // = 36 + 7 * 148 = 1072, exactly the window's bottom edge, so another row would fall outside
    // it.
    const auto at = [&](int &x, int &y) {
        x = ox + 24 + (cell % 4) * 232;
        y = 36 + (cell / 4) * 148;
        ++cell;
    };
    int x = 0, y = 0;
    // The comma operator finishes at() before the constructor's arguments are evaluated, so x and
    // y already hold this widget's cell.
    at(x, y), v.push_back(velto_widget_panel(c, t, x, y, 200, 100));
    at(x, y), v.push_back(velto_widget_label(c, t, "A label of some length", x, y));
    at(x, y), v.push_back(velto_widget_button(c, t, "Button", x, y, 120, 28));
    // Acts on the newest entry, so it has to stay directly behind the button's push_back.
    velto_widget_set_hover(v.back(), 1);
    at(x, y), v.push_back(velto_widget_toggle(c, t, x, y, 44, 20, 1));
    at(x, y), v.push_back(velto_widget_checkbox(c, t, "Checkbox", x, y, 1));
    at(x, y), v.push_back(velto_widget_slider(c, t, x, y, 200, 0.35));
    at(x, y), v.push_back(velto_widget_progress(c, t, x, y, 200, 12, 0.6));
    at(x, y), v.push_back(velto_widget_textbox(c, t, "Some text", x, y, 200, 24));
    at(x, y), v.push_back(velto_widget_icon(c, t, "folder", x, y, 48));
    at(x, y), v.push_back(velto_widget_image(c, t, "bench_picture.bmp", x, y));
    at(x, y), v.push_back(velto_widget_separator(c, t, x, y, 200));
    at(x, y), v.push_back(velto_widget_card(c, t, x, y, 200, 100));
    at(x, y), v.push_back(velto_widget_radio(c, t, "Radio", x, y, 1));
    at(x, y), v.push_back(velto_widget_dropdown(c, t, "Choice", x, y, 160, 24, 1));
    at(x, y), v.push_back(velto_widget_spinner(c, t, x, y, 48, 0.3));
    at(x, y), v.push_back(velto_widget_rating(c, t, x, y, 0.6));
    at(x, y), v.push_back(velto_widget_stepper(c, t, x, y, 120, 24, 7));
    at(x, y), v.push_back(velto_widget_tabs(c, t, "One|Two|Three", x, y, 210, 24, 1));
    at(x, y), v.push_back(velto_widget_avatar(c, t, "AB", x, y, 48));
    at(x, y), v.push_back(velto_widget_badge(c, t, x, y, 5));
    at(x, y), v.push_back(velto_widget_titlebar(c, t, "Title", x, y, 210, 20));
    at(x, y), v.push_back(velto_widget_list_item(c, t, "List item", "file", x, y, 210, 24, 1));
    at(x, y), v.push_back(velto_widget_menu(c, t, "File|Edit|View", x, y, 210, 20, 0));
    at(x, y), v.push_back(velto_widget_bars(c, t, x, y, 200, 100));
    const double data[] = {0.2, 0.9, 0.5, 0.7, 0.1, 0.6, 0.4, 0.8, 0.3, 1.0};
    // The count must match the length of the array above.
    velto_widget_set_data(v.back(), data, 10);
    at(x, y), v.push_back(velto_widget_search(c, t, "query", x, y, 200, 24));
    velto_widget_set_active(v.back(), 1);
    at(x, y), v.push_back(velto_widget_tooltip(c, t, "A tooltip", x, y));
    at(x, y), v.push_back(velto_widget_statusbar(c, t, "Ready", x, y, 210, 16));
}
inline WidgetScreen &widget_screen() {
    static WidgetScreen s = [] {
        // The image widget names bench_picture.bmp, so the file and the resource root must be in
        // place before any widget is made.
        prepare_resources();
        WidgetScreen w;
        velto_theme_default(&w.dark);
        velto_theme_light(&w.light);
        return w;
    }();
    // The widgets are made only once s exists, not inside the initialiser: there the theme
    // addresses could belong to the local w, which is gone after the return. The empty test makes
    // this a first-call step.
    if (s.widgets.empty()) {
        add_widgets(s, screen(), &s.dark, 0);
        add_widgets(s, screen(), &s.light, kWidth / 2);
        for (velto_widget *w : s.widgets)
            if (w == nullptr) {
                std::fprintf(stderr, "a widget constructor failed\n");
                std::exit(1);
            }
    }
    return s;
}
// Needs no null check, since widget_screen() has already stopped the process if a constructor
// failed.
inline void run_widgets() {
    for (velto_widget *w : widget_screen().widgets) velto_widget_draw(w);
}

// ---- the scaling checks -----------------------------------------------------

inline velto_canvas *narrow_canvas() {
    static velto_canvas *c = make_canvas(kNarrowWidth, kScaleHeight);
    return c;
}
inline velto_canvas *wide_canvas() {
    static velto_canvas *c = make_canvas(kWideWidth, kScaleHeight);
    return c;
}
inline void run_triangles_narrow() { draw_triangles(narrow_canvas(), corner_triangles()); }
inline void run_triangles_wide() { draw_triangles(wide_canvas(), corner_triangles()); }
inline void run_lines_across() { draw_lines(screen(), lines_across()); }
// The ends are 2 000 000 000 apart in x, still below the int maximum of 2 147 483 647.
inline void run_lines_far() { draw_lines(screen(), lines_far()); }
inline void run_lines_across_slanted() { draw_lines(screen(), lines_across_slanted()); }
inline void run_lines_far_slanted() { draw_lines(screen(), lines_far_slanted()); }
inline void run_circles_far() {
    velto_canvas *c = screen();
    for (const Circle &d : circles_far()) velto_canvas_circle(c, d.cx, d.cy, d.r, vcolor(d.color));
}
inline void run_discs_far() {
    velto_canvas *c = screen();
    for (const Circle &d : discs_far()) velto_canvas_fill_circle(c, d.cx, d.cy, d.r, vcolor(d.color));
}

// ---- copies and comparisons -------------------------------------------------

// A new canvas holding w x h r, g, b, a pixels (a new canvas's stride is its width).
inline velto_canvas *canvas_from(const std::vector<uint8_t> &rgba, int w, int h) {
    velto_canvas *c = make_canvas(w, h);
    // The vector must hold at least 4 * w * h bytes. Starting the product with a std::size_t keeps
    // it out of int arithmetic; a full picture is 8 294 400 bytes.
    std::memcpy(velto_canvas_pixels(c), rgba.data(), std::size_t{4} * w * h);
    return c;
}
inline velto_canvas *blit_source() {
    static velto_canvas *c = canvas_from(photo(), kWidth, kHeight);
    return c;
}
inline velto_canvas *sheet_canvas() {
    static velto_canvas *c = canvas_from(sheet(), kSheetSize, kSheetSize);
    return c;
}
inline void run_blit_full() { velto_canvas_blit(screen(), 0, 0, blit_source(), 0, 0, kWidth, kHeight); }
inline void run_blit_sprites() {
    velto_canvas *c = screen();
    const velto_canvas *src = sheet_canvas();
    // Only the destination can leave its canvas. The source offsets are 0, 64, 128 or 192, so a
    // 64-pixel sprite ends at 256 at most, the sheet's own size.
    for (const Sprite &s : sprites()) velto_canvas_blit(c, s.dx, s.dy, src, s.sx, s.sy, kSpriteSize, kSpriteSize);
}

// Two canvases with the same pixels (the photograph), and one for the
// difference picture.
inline velto_canvas *compare_a() {
    static velto_canvas *c = canvas_from(photo(), kWidth, kHeight);
    return c;
}
// A copy of its own rather than compare_a() again, so the comparison gets two different buffers
// with equal bytes.
inline velto_canvas *compare_b() {
    static velto_canvas *c = canvas_from(photo(), kWidth, kHeight);
    return c;
}
inline velto_canvas *compare_diff() {
    static velto_canvas *c = make_canvas(kWidth, kHeight);
    return c;
}
// Tests for nonzero, not for positive, so a negative result would stop the program as well.
inline void check_equal(long long differing) {
    if (differing != 0) {
        std::fprintf(stderr, "compare: %lld pixels differ, expected none\n", differing);
        std::exit(1);
    }
}
inline void run_compare() { check_equal(velto_canvas_compare(compare_a(), compare_b(), nullptr)); }
inline void run_compare_diff() { check_equal(velto_canvas_compare(compare_a(), compare_b(), compare_diff())); }

// ---- the list -----------------------------------------------------------------

struct VeltoRun {
    const char *name;
    // A plain function pointer without arguments, which is why the runs keep their canvases and
    // inputs in statics.
    void (*run)();
};
inline const std::vector<VeltoRun> &velto_runs() {
    // Building the list draws nothing and makes no canvas. dumped_workload() matches nine of these
    // names as strings, so a rename has to be made there too. Run in this order, the two saves
    // write the picture that the shape and text runs left on the screen.
    static const std::vector<VeltoRun> v = {
        {"clear", run_clear},
        {"fill", run_fill},
        {"rects_filled", run_fill_rects},
        {"rects_outline", run_outline_rects},
        {"lines", run_lines},
        {"discs", run_discs},
        {"circles", run_circles},
        {"triangles_small", run_small_triangles},
        {"triangles_large", run_large_triangles},
        {"text", run_texts},
        {"font_text", run_font_texts},
        {"bmp_save24", run_save24},
        {"bmp_save32", run_save32},
        {"bmp_load24", run_load},
        {"icons24", run_icons24},
        {"icons64", run_icons64},
        {"widgets", run_widgets},
        {"triangles_w64", run_triangles_narrow},
        {"triangles_w8192", run_triangles_wide},
        {"line_across", run_lines_across},
        {"line_far", run_lines_far},
        {"line_across_slanted", run_lines_across_slanted},
        {"line_far_slanted", run_lines_far_slanted},
        {"circle_far", run_circles_far},
        {"disc_far", run_discs_far},
        {"blit_full", run_blit_full},
        {"blit_sprites", run_blit_sprites},
        {"compare", run_compare},
        {"compare_diff", run_compare_diff},
    };
    return v;
}

}  // namespace bench
