// The scene calls: reading a scene from a text or a file, painting it with
// the public drawing calls, and finding its widgets by position or id.

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/byte_source.h"
#include "core/error.h"
#include "core/file_read.h"
#include "raster/bmp_read.h"
#include "raster/canvas.h"
#include "scene/scene.h"

namespace velto {
namespace scene {

// Fills a plain argument array for velto_widget_create from what the scene recorded. A text
// parameter goes over as a pointer into w's own string, or as null when the scene gave none, so a
// missing text stays distinct from an empty one.
velto_widget *construct_widget(const Widget &w, velto_canvas *c, const velto_theme *t) {
    const int count = velto_widget_param_count(w.kind);
    velto_widget_arg args[Widget::kMaxArgs];
    for (int i = 0; i < count && i < Widget::kMaxArgs; ++i) {
        args[i] = w.args[i];
        // The pointer is taken from the string at each call instead of being kept in w.args, so it
        // stays right when the Widget has been copied or moved in the meantime.
        if (velto_widget_param_type(w.kind, i) == 's') args[i].s = w.has_text[i] ? w.texts[i].c_str() : nullptr;
    }
    return velto_widget_create(c, t, w.kind, args, count);
}

// Builds a live widget from its record: creation first, then the recorded state on top. widget_box
// and paint both go through here, so a widget is measured in the same state as it is drawn in. The
// caller owns the result and must pass it to velto_widget_destroy; null means that creation
// failed.
velto_widget *make_widget(const Widget &w, velto_canvas *canvas, const velto_theme *theme) {
    velto_widget *made = construct_widget(w, canvas, theme);
    if (made == nullptr) return nullptr;
    if (w.font != nullptr) velto_widget_set_font(made, w.font);
    velto_widget_set_hover(made, w.hover);
    velto_widget_set_active(made, w.active);
    // Value, amount and data are set only when the scene has them; otherwise the widget keeps what
    // its creation gave it.
    if (w.has_value) velto_widget_set_value(made, w.state_value);
    if (w.has_amount) velto_widget_set_amount(made, w.amount);
    if (w.has_data) velto_widget_set_data(made, w.data.data(), static_cast<int>(w.data.size()));
    return made;
}

// The size a text element takes, by one of three rules: a text box has the size it was given, a
// font text is measured with its font, and the remaining text is counted in cells 6 columns wide
// and 7 rows high. In each case that scales, the scale is in a[2].
TextExtent text_extent(const Element &e) {
    const int64_t scale = e.a[2];
    const auto newlines = static_cast<int64_t>(std::count(e.text.begin(), e.text.end(), '\n'));
    if (e.step == Step::TextBox) return TextExtent{e.a[3], e.a[4]};
    if (e.step == Step::FontText) {
        velto_font_metrics m{};
        velto_font_get_metrics(e.font, &m);
        // The height is capped before it is scaled, so the product of two numbers below 2^31 fits
        // in 64 bits. Two newlines with a line height of 12 give 3 * 12 = 36 rows before scaling.
        const int64_t high = std::min<int64_t>((newlines + 1) * m.line_height, INT32_MAX);
        return TextExtent{velto_font_text_width(e.font, e.text.c_str(), 1) * scale, high * scale};
    }
    // Newlines take no cell, and the last cell loses its one-column gap: "abc" at scale 2 is (6 *
    // 3 - 1) * 2 = 34 wide and 14 high. Without a cell the width is 0, where the formula alone
    // would give a negative one.
    const int64_t cells = static_cast<int64_t>(e.text.size()) - newlines;
    return TextExtent{cells > 0 ? (6 * cells - 1) * scale : 0, 7 * scale};
}

}  // namespace scene
}  // namespace velto

namespace {

using velto::scene::Element;
using velto::scene::Step;

// What of the w x h rectangle at (x, y) lies on a canvas of
// width x height, as velto_canvas_view cuts it: columns left..right - 1,
// rows top..bottom - 1. false when nothing does.
struct Cut {
    int64_t left, top, right, bottom;
};

// Reads a as x, y, width, height. With x = -5 and width 20 on a canvas 10 wide, the columns are 0
// up to min(15, 10) = 10. The sums are made in 64 bits, as x + width may pass the int range. c is
// filled in even when the result is false, and its edges may then be crossed.
bool cut(const int *a, int width, int height, Cut &c) {
    c.left = std::max<int64_t>(a[0], 0);
    c.top = std::max<int64_t>(a[1], 0);
    c.right = std::min<int64_t>(int64_t{a[0]} + a[2], width);
    c.bottom = std::min<int64_t>(int64_t{a[1]} + a[3], height);
    return c.left < c.right && c.top < c.bottom;
}

// The pixels of the box [left, right) x [top, bottom) on a width x height
// canvas.
uint64_t box_pixels(int64_t left, int64_t top, int64_t right, int64_t bottom, int width, int height) {
    left = std::max<int64_t>(left, 0);
    top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, width);
    bottom = std::min<int64_t>(bottom, height);
    // This test has to come before the subtraction: a box of columns 12 to 20 on a canvas 10 wide
    // has left 12 and right 10 by now, and the difference of -2 would turn into a huge unsigned
    // count.
    if (left >= right || top >= bottom) return 0;
    return static_cast<uint64_t>(right - left) * static_cast<uint64_t>(bottom - top);
}

// Widening a first keeps the subtraction from overflowing: the farthest two ints are 2^32 - 1
// apart.
uint64_t distance(int a, int b) { return static_cast<uint64_t>(std::abs(int64_t{a} - b)); }

// The box velto_widget_bounds gives for the widget made on scratch (a
// widget's box does not depend on its canvas); false when memory runs out,
// also while it looks up an image's picture.
bool widget_box(const velto::scene::Widget &widget, const velto_scene &s, velto_canvas *scratch, int *x, int *y,
                int *w, int *h) {
    // The widget lives only for this measurement. It is destroyed before the result is looked at,
    // so both outcomes release it.
    velto_widget *made = velto::scene::make_widget(widget, scratch, &s.theme);
    if (made == nullptr) return false;
    const int known = velto_widget_bounds(made, x, y, w, h);
    velto_widget_destroy(made);
    return known == 0;
}

// The bytes a widget's texts hold: its drawing walks them.
uint64_t text_bytes(const velto::scene::Widget &w) {
    uint64_t n = 0;
    for (int i = 0; i < velto::scene::Widget::kMaxArgs; ++i)
        if (w.has_text[i]) n += w.texts[i].size();
    return n;
}

// Declared ahead because cost and cost_all call each other: a view costs what the elements inside
// it cost.
uint64_t cost_all(const std::vector<Element> &elements, int width, int height, const velto_scene &s,
                  velto_canvas *scratch);

// What painting e on a width x height canvas may cost: the pixels it may
// write there. Every term is at most 2^32 or so, and a scene holds at most
// 100000 elements, so no sum comes near overflowing.
uint64_t cost(const Element &e, int width, int height, const velto_scene &s, velto_canvas *scratch) {
    // What each slot of a means depends on the step. paint reads the same slots, so a change to an
    // element's layout has to be made in both switches, and in text_extent for texts.
    const int *a = e.a;
    const uint64_t side = static_cast<uint64_t>(std::max(width, height));
    switch (e.step) {
    case Step::Pixel: return 1;
    // A line has one pixel for each step along its longer axis, and no more of them than the
    // canvas's longer side can show. From (0, 0) to (9, 3) that is 9 + 1 = 10 pixels, or 6 on a 6
    // x 4 canvas.
    case Step::Line: return std::min(std::max(distance(a[0], a[2]), distance(a[1], a[3])) + 1, side);
    case Step::ThickLine: {
        // A thickness x thickness square at each point: the union lies in
        // the line's box grown by the square.
        const int64_t t = std::max(a[4], 1), before = (t - 1) / 2, after = t - 1 - before;
        // With t = 4, before is 1 and after is 2, so a line from (10, 10) to (20, 10) covers
        // columns 9 to 22 and rows 9 to 12: 14 * 4 = 56 pixels. The + 1 makes the far edges
        // exclusive, as box_pixels expects. before and after must match a and b of the thick
        // line's own drawing.
        return box_pixels(std::min(a[0], a[2]) - before, std::min(a[1], a[3]) - before,
                          int64_t{std::max(a[0], a[2])} + after + 1, int64_t{std::max(a[1], a[3])} + after + 1, width,
                          height);
    }
    case Step::Rect:
        // The outline is bounded by its four sides and also by the visible box, whichever is
        // smaller. A negative side would wrap in the unsigned sum, but the box is then empty and
        // its 0 is the minimum.
        return std::min(box_pixels(a[0], a[1], int64_t{a[0]} + a[2], int64_t{a[1]} + a[3], width, height),
                        2 * (static_cast<uint64_t>(a[2]) + static_cast<uint64_t>(a[3])));
    case Step::FillRect:
    case Step::RoundedRect:
        // The corners that rounding leaves out are still counted, which keeps the figure an upper
        // bound.
        return box_pixels(a[0], a[1], int64_t{a[0]} + a[2], int64_t{a[1]} + a[3], width, height);
    case Step::Circle:
    case Step::FillCircle: {
        // A radius r spans 2r + 1 pixels each way: radius 3 gives a box of 7 * 7 = 49. The filled
        // circle is charged that box, while the outline on a large canvas is charged 8 * (3 + 1) =
        // 32.
        const uint64_t box = box_pixels(int64_t{a[0]} - a[2], int64_t{a[1]} - a[2], int64_t{a[0]} + a[2] + 1,
                                        int64_t{a[1]} + a[2] + 1, width, height);
        if (e.step == Step::FillCircle) return box;
        // Each of the outline's eight octants runs one way in both axes.
        return std::min({box, 8 * (static_cast<uint64_t>(a[2]) + 1), 8 * (uint64_t{0} + width + height)});
    }
    case Step::FillTriangle:
        // A triangle is charged its whole bounding box, about twice its area, as a simple upper
        // bound.
        return box_pixels(std::min({a[0], a[2], a[4]}), std::min({a[1], a[3], a[5]}),
                          int64_t{std::max({a[0], a[2], a[4]})} + 1, int64_t{std::max({a[1], a[3], a[5]})} + 1, width,
                          height);
    case Step::Clear: return static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    case Step::Text: {
        const int64_t scale = a[2], n = static_cast<int64_t>(e.text.size());
        // The bytes are added to the pixels because walking a text takes time even when it lies
        // off the canvas. Each byte counts as a cell of 6 x 8: "Hello" at scale 2 costs 5 + 60 *
        // 16 = 965 if it is fully visible. Capping n * 6 before scaling keeps the product within
        // 64 bits.
        return e.text.size() + box_pixels(a[0], a[1], int64_t{a[0]} + std::min<int64_t>(n * 6, INT32_MAX) * scale,
                                          int64_t{a[1]} + 8 * scale, width, height);
    }
    case Step::FontText:
    case Step::TextBox: {
        const velto::scene::TextExtent box = velto::scene::text_extent(e);
        return e.text.size() + box_pixels(a[0], a[1], a[0] + box.w, a[1] + box.h, width, height);
    }
    case Step::Icon:
    case Step::IconEx:
        return box_pixels(a[0], a[1], int64_t{a[0]} + a[2], int64_t{a[1]} + a[2], width, height);
    case Step::Bitmap: {
        velto::MemorySource src(reinterpret_cast<const uint8_t *>(e.bitmap->data()), e.bitmap->size());
        velto::BmpLayout layout{};
        if (velto::read_bmp_layout(src, layout) != velto::BmpHeader::Accepted) return 0;  // checked when read
        return box_pixels(a[0], a[1], a[0] + layout.width, a[1] + layout.rows, width, height);
    }
    case Step::Picture:
        return box_pixels(a[0], a[1], int64_t{a[0]} + e.picture->width, int64_t{a[1]} + e.picture->height, width,
                          height);
    case Step::View: {
        Cut box;
        if (a[2] < 1 || a[3] < 1 || !cut(a, width, height, box)) return 0;
        // The elements inside are costed against the visible part only. A 1000 x 1000 view at (90,
        // 90) on a 100 x 100 canvas leaves them 10 x 10 pixels, so a "clear" in it costs 100.
        return cost_all(e.elements, static_cast<int>(box.right - box.left), static_cast<int>(box.bottom - box.top),
                        s, scratch);
    }
    case Step::Widget: {
        const velto::scene::Widget &widget = s.widgets[static_cast<std::size_t>(e.widget)];
        int bx = 0, by = 0, bw = 0, bh = 0;
        // The returned number has no room for a failure, so running out of memory is thrown.
        // paint_cost does the same for its scratch canvas, and its callers have to expect it.
        if (!widget_box(widget, s, scratch, &bx, &by, &bw, &bh)) throw std::bad_alloc();
        return text_bytes(widget) + box_pixels(bx, by, int64_t{bx} + bw, int64_t{by} + bh, width, height);
    }
    }
    // A step the switch does not list costs nothing, and paint likewise draws nothing for it.
    return 0;
}

// Overlapping elements are each charged in full, since each of them is painted in full.
uint64_t cost_all(const std::vector<Element> &elements, int width, int height, const velto_scene &s,
                  velto_canvas *scratch) {
    uint64_t sum = 0;
    for (const Element &e : elements) sum += cost(e, width, height, s, scratch);
    return sum;
}

bool paint_all(const std::vector<Element> &elements, velto_canvas *c, const velto_scene &s);

// Paints one element on c; false when memory runs out.
bool paint(const Element &e, velto_canvas *c, const velto_scene &s) {
    const int *a = e.a;
    switch (e.step) {
    case Step::Pixel: velto_canvas_pixel(c, a[0], a[1], e.color); return true;
    case Step::Line: velto_canvas_line(c, a[0], a[1], a[2], a[3], e.color); return true;
    case Step::ThickLine: velto_canvas_thick_line(c, a[0], a[1], a[2], a[3], a[4], e.color); return true;
    case Step::Rect: velto_canvas_rect(c, a[0], a[1], a[2], a[3], e.color); return true;
    case Step::FillRect: velto_canvas_fill_rect(c, a[0], a[1], a[2], a[3], e.color); return true;
    case Step::RoundedRect: velto_canvas_fill_rounded_rect(c, a[0], a[1], a[2], a[3], a[4], e.color); return true;
    case Step::Circle: velto_canvas_circle(c, a[0], a[1], a[2], e.color); return true;
    case Step::FillCircle: velto_canvas_fill_circle(c, a[0], a[1], a[2], e.color); return true;
    case Step::FillTriangle: velto_canvas_fill_triangle(c, a[0], a[1], a[2], a[3], a[4], a[5], e.color); return true;
    case Step::Clear: velto_canvas_clear(c, e.color); return true;
    case Step::Text: velto_text_draw_scaled(c, e.text.c_str(), a[0], a[1], a[2], e.color); return true;
    case Step::FontText: velto_font_draw(c, e.font, e.text.c_str(), a[0], a[1], a[2], e.color); return true;
    case Step::TextBox:
        // The slots are not in the order of the call: the scale stays in a[2], where text_extent
        // looks for it in every kind of text, and the box's width and height are a[3] and a[4]. A
        // negative result is the failure to report.
        return velto_font_draw_box(c, e.font, e.text.c_str(), a[0], a[1], a[3], a[4], a[2], a[5], e.color) >= 0;
    case Step::Icon: velto_draw_icon(c, e.text.c_str(), a[0], a[1], a[2], e.color); return true;
    case Step::IconEx:
        velto_draw_icon_ex(c, e.text.c_str(), a[0], a[1], a[2], e.color, e.detail, e.cutout);
        return true;
    case Step::Bitmap: {
        // velto_icon_draw_bitmap's drawing, from the bytes read with the scene.
        velto::MemorySource src(reinterpret_cast<const uint8_t *>(e.bitmap->data()), e.bitmap->size());
        return velto::draw_bmp(c, src, a[0], a[1]) == 0;
    }
    case Step::Picture: {
        const velto_canvas *p = e.picture.get();
        velto_canvas_blit_keyed(c, a[0], a[1], p, 0, 0, p->width, p->height);
        return true;
    }
    case Step::View: {
        Cut box;
        // Sorting out the views with nothing to show before velto_canvas_view is called lets a
        // null from it be read as lack of memory.
        if (a[2] < 1 || a[3] < 1 || !cut(a, c->width, c->height, box)) return true;  // nothing of it to paint
        velto_canvas *view = velto_canvas_view(c, a[0], a[1], a[2], a[3]);
        if (view == nullptr) return false;
        const bool ok = paint_all(e.elements, view, s);
        velto_canvas_destroy(view);
        return ok;
    }
    case Step::Widget: {
        // The widget is made anew from the scene's record at each painting, so a hover or active
        // state changed through the scene calls shows in the next drawing.
        velto_widget *w = velto::scene::make_widget(s.widgets[static_cast<std::size_t>(e.widget)], c, &s.theme);
        if (w == nullptr) return false;
        velto_widget_draw(w);
        velto_widget_destroy(w);
        return true;
    }
    }
    return true;
}

// Elements are painted in their stored order, later ones over earlier ones. The first failure ends
// the walk and leaves what was already painted on the canvas.
bool paint_all(const std::vector<Element> &elements, velto_canvas *c, const velto_scene &s) {
    for (const Element &e : elements)
        if (!paint(e, c, s)) return false;
    return true;
}

// A view during hit testing: its (0, 0) and its size in scene pixels. It
// lies inside every view that holds it and inside the scene.
struct Frame {
    int64_t x, y;
    int width, height;
};

// The last widget among elements (and in their views) whose box, moved by
// frame and cut to it, holds the scene pixel (px, py), into *hit. false when
// memory runs out.
bool hit_all(const std::vector<Element> &elements, const Frame &frame, const velto_scene &s, velto_canvas *scratch,
             int64_t px, int64_t py, int *hit) {
    // The walk follows the painting order and does not stop at a match: a later widget overwrites
    // *hit, so the one painted on top wins.
    for (const Element &e : elements) {
        if (e.step == Step::View) {
            Cut box;
            if (e.a[2] < 1 || e.a[3] < 1 || !cut(e.a, frame.width, frame.height, box)) continue;
            // The inner origin is the corner of the visible part, not the view's own x and y. In a
            // 100 x 100 frame at (0, 0), a view at (90, -5) of 30 x 20 becomes a frame at (90, 0)
            // of 10 x 15.
            const Frame inner{frame.x + box.left, frame.y + box.top, static_cast<int>(box.right - box.left),
                              static_cast<int>(box.bottom - box.top)};
            if (!hit_all(e.elements, inner, s, scratch, px, py, hit)) return false;
        } else if (e.step == Step::Widget) {
            const velto::scene::Widget &widget = s.widgets[static_cast<std::size_t>(e.widget)];
            int bx = 0, by = 0, bw = 0, bh = 0;
            if (!widget_box(widget, s, scratch, &bx, &by, &bw, &bh)) return false;
            // The widget's box is moved into scene pixels and cut to the frame, so parts that its
            // view hides cannot be hit. In a frame at (90, 0) of 10 x 15, a widget at (4, 3) of 20
            // x 10 answers for columns 94 to 99 and rows 3 to 12.
            const int64_t left = std::max<int64_t>(frame.x + bx, frame.x);
            const int64_t top = std::max<int64_t>(frame.y + by, frame.y);
            const int64_t right = std::min<int64_t>(frame.x + bx + int64_t{bw}, frame.x + frame.width);
            const int64_t bottom = std::min<int64_t>(frame.y + by + int64_t{bh}, frame.y + frame.height);
            if (px >= left && px < right && py >= top && py < bottom) *hit = e.widget;
        }
    }
    return true;
}

// Whether index names a widget of scene; false with the reason set.
bool has_widget(const velto_scene *scene, int index, const char *call) {
    if (scene == nullptr) {
        core_set_error("%s: scene is NULL", call);
        return false;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= scene->widgets.size()) {
        core_set_error("%s: no widget %d (the scene has %zu)", call, index, scene->widgets.size());
        return false;
    }
    return true;
}

// The scene read from text, or null with the reasons set; prefix, if not
// empty, goes before each line of them and of the warnings.
velto_scene *scene_from(std::string_view text, const std::string &folder, const std::string &prefix) {
    std::string error;
    std::unique_ptr<velto_scene> scene = velto::scene::read_scene(text, folder, error);
    if (!scene) {
        core_set_error("%s", velto::scene::prefixed(error, prefix).c_str());
    } else {
        scene->prefix = prefix;
        scene->warnings = velto::scene::prefixed(scene->warnings, prefix);
    }
    // When reading failed, the pointer is empty and release() gives the null that the callers pass
    // on. Otherwise ownership goes to the caller, who ends it with velto_scene_destroy.
    return scene.release();
}

// Whether the scene's cost is within its budget; false with the reason
// set, for call.
bool affordable(const velto_scene *scene, const char *call) {
    // A cost equal to the budget still passes. The cost is the figure stored in the scene; it is
    // not worked out again here.
    if (scene->cost <= scene->budget) return true;
    core_set_error("%s: the scene costs %" PRIu64 " pixels to paint, over its budget of %" PRIu64
                   " (velto_scene_set_budget)",
                   call, scene->cost, scene->budget);
    return false;
}

}  // namespace

namespace velto {
namespace scene {

// With the prefix "f:", "a\nb" becomes "f:a\nf:b". An empty text stays empty, so a scene without
// warnings does not end up with a lone prefix. A newline at the very end would be followed by one
// more prefix.
std::string prefixed(const std::string &text, const std::string &prefix) {
    if (text.empty() || prefix.empty()) return text;
    std::string out = prefix;
    for (const char c : text) {
        out += c;
        if (c == '\n') out += prefix;
    }
    return out;
}

// Gives code outside this file access to paint. The budget is not checked on this way in, and
// false again means that memory ran out.
bool paint_element(const Element &e, velto_canvas *canvas, const velto_scene &scene) {
    return paint(e, canvas, scene);
}

uint64_t paint_cost(const velto_scene &scene) {
    std::unique_ptr<velto_canvas, void (*)(velto_canvas *)> scratch(velto_canvas_create(1, 1), velto_canvas_destroy);
    if (!scratch) throw std::bad_alloc();
    // The first term is the background, which velto_scene_draw clears over the whole scene before
    // any element. A 100 x 50 scene with a single pixel element costs 5000 + 1.
    return static_cast<uint64_t>(scene.width) * static_cast<uint64_t>(scene.height) +
           cost_all(scene.elements, scene.width, scene.height, scene, scratch.get());
}

}  // namespace scene
}  // namespace velto

extern "C" {

VELTO_API velto_scene *velto_scene_parse(const char *text) {
    if (text == nullptr) {
        core_set_error("velto_scene_parse: text is NULL");
        return nullptr;
    }
    // Everything that can throw stays inside the try, since no exception may cross the C
    // interface. The other calls that allocate do the same.
    try {
        // One byte past the limit is enough to refuse a longer text.
        return scene_from(std::string_view(text, strnlen(text, velto::scene::kMaxText + 1)), "", "");
    } catch (...) {
        core_set_error("velto_scene_parse: out of memory");
        return nullptr;
    }
}

VELTO_API velto_scene *velto_scene_load(const char *path) {
    if (path == nullptr) {
        core_set_error("velto_scene_load: path is NULL");
        return nullptr;
    }
    try {
        const std::string shown = velto::printable(path) + ":";
        // A file over the limit is refused from its size, unread.
        std::string text;
        switch (velto::read_capped_file(path, velto::scene::kMaxText, "open", "16 MiB", text)) {
        case velto::FileRead::Done: break;
        case velto::FileRead::TooLarge:  // the reason of a text over the limit
            core_set_error("%s%s", shown.c_str(), velto::scene::kTooLong);
            return nullptr;
        case velto::FileRead::Failed:
            // A scene is a regular file: a folder is told as a FIFO or a
            // device is.
            if (errno == EISDIR) core_set_error("cannot open %s: not a regular file (a folder)", velto::quoted(path).c_str());
            return nullptr;
        }
        // The folder keeps its slash, so a relative name can be appended directly: "ui/main.json"
        // gives "ui/", "/main.json" gives "/", and a bare "main.json" gives an empty folder.
        const char *slash = std::strrchr(path, '/');
        const std::string folder = slash ? std::string(path, static_cast<std::size_t>(slash - path) + 1) : "";
        return scene_from(text, folder, shown);
    } catch (...) {
        core_set_error("velto_scene_load: out of memory");
        return nullptr;
    }
}

VELTO_API void velto_scene_destroy(velto_scene *scene) { delete scene; }

VELTO_API int velto_scene_width(const velto_scene *scene) { return scene ? scene->width : 0; }

VELTO_API int velto_scene_height(const velto_scene *scene) { return scene ? scene->height : 0; }

VELTO_API int velto_scene_draw(const velto_scene *scene, velto_canvas *canvas) {
    if (scene == nullptr || canvas == nullptr) {
        core_set_error("velto_scene_draw: %s is NULL", scene == nullptr ? "scene" : "canvas");
        return -1;
    }
    // Checked before the canvas is touched, so a scene over its budget leaves it unchanged. A
    // failure during the painting below can leave it partly painted.
    if (!affordable(scene, "velto_scene_draw")) return -1;
    try {
        // The scene's own rectangle of the canvas: "clear" elements and the
        // background stop at the scene's edges on a larger canvas.
        velto_canvas *root = velto_canvas_view(canvas, 0, 0, scene->width, scene->height);
        if (root == nullptr) {
            core_set_error("velto_scene_draw: out of memory");
            return -1;
        }
        velto_canvas_clear(root, scene->background);
        const bool ok = paint_all(scene->elements, root, *scene);
        velto_canvas_destroy(root);
        if (!ok) {
            core_set_error("velto_scene_draw: out of memory");
            return -1;
        }
        return 0;
    } catch (...) {
        core_set_error("velto_scene_draw: out of memory");
        return -1;
    }
}

VELTO_API velto_canvas *velto_scene_render(const velto_scene *scene) {
    if (scene == nullptr) {
        core_set_error("velto_scene_render: scene is NULL");
        return nullptr;
    }
    // Checked here, although velto_scene_draw checks again, so that no canvas is allocated for a
    // refused scene and the message names this call.
    if (!affordable(scene, "velto_scene_render")) return nullptr;
    velto_canvas *canvas = velto_canvas_create(scene->width, scene->height);
    if (canvas == nullptr) {
        core_set_error("velto_scene_render: out of memory for %d x %d pixels", scene->width, scene->height);
        return nullptr;
    }
    if (velto_scene_draw(scene, canvas) != 0) {
        velto_canvas_destroy(canvas);
        // The pointers and the budget have already passed, so memory is the only reason left for
        // the drawing to fail. The message is set again to name this call.
        core_set_error("velto_scene_render: out of memory");
        return nullptr;
    }
    return canvas;
}

// The text belongs to the scene and must not be used after velto_scene_destroy. The result is an
// empty string, not null, for a null scene.
VELTO_API const char *velto_scene_warnings(const velto_scene *scene) {
    return scene == nullptr ? "" : scene->warnings.c_str();
}

VELTO_API int velto_scene_set_budget(velto_scene *scene, uint64_t pixels) {
    if (scene == nullptr) {
        core_set_error("velto_scene_set_budget: scene is NULL");
        return -1;
    }
    // Only the limit changes; the next draw or render compares the stored cost with it.
    scene->budget = pixels;
    return 0;
}

VELTO_API int velto_scene_widget_count(const velto_scene *scene) {
    return scene ? static_cast<int>(scene->widgets.size()) : 0;
}

VELTO_API int velto_scene_widget_at(const velto_scene *scene, int x, int y) {
    if (scene == nullptr) {
        core_set_error("velto_scene_widget_at: scene is NULL");
        return -1;
    }
    // A position outside the scene is an ordinary miss: it returns -1 without setting an error, as
    // does a position inside that no widget holds.
    if (x < 0 || y < 0 || x >= scene->width || y >= scene->height) return -1;
    try {
        // A widget's box does not depend on its canvas: widgets are made on a
        // scratch one, and their views' offsets and cuts applied here.
        std::unique_ptr<velto_canvas, void (*)(velto_canvas *)> scratch(velto_canvas_create(1, 1),
                                                                         velto_canvas_destroy);
        int hit = -1;
        if (!scratch || !hit_all(scene->elements, Frame{0, 0, scene->width, scene->height}, *scene, scratch.get(), x,
                                 y, &hit)) {
            core_set_error("velto_scene_widget_at: out of memory");
            return -1;
        }
        return hit;
    } catch (...) {
        core_set_error("velto_scene_widget_at: out of memory");
        return -1;
    }
}

VELTO_API int velto_scene_find(const velto_scene *scene, const char *id) {
    if (scene == nullptr || id == nullptr) {
        core_set_error("velto_scene_find: %s is NULL", scene == nullptr ? "scene" : "id");
        return -1;
    }
    // The first widget with the id wins. has_id is tested as well, so searching for "" does not
    // match the widgets that have no id.
    for (std::size_t i = 0; i < scene->widgets.size(); ++i)
        if (scene->widgets[i].has_id && scene->widgets[i].id == id) return static_cast<int>(i);
    core_set_error("velto_scene_find: no widget has the id %s", velto::quoted(id).c_str());
    return -1;
}

VELTO_API int velto_scene_element_box(const velto_scene *scene, const char *id, velto_rect *box) {
    if (scene == nullptr || id == nullptr || box == nullptr) {
        core_set_error("velto_scene_element_box: %s is NULL",
                       scene == nullptr ? "scene" : id == nullptr ? "id" : "box");
        return -1;
    }
    try {
        const auto found = scene->boxes.find(id);
        if (found == scene->boxes.end()) {
            core_set_error("velto_scene_element_box: no element has the id %s", velto::quoted(id).c_str());
            return -1;
        }
        const velto::scene::Rect64 &r = found->second;
        // Boxes are kept in 64 bits, so the range is tested before the narrowing casts below. The
        // caller's box is written only on success.
        if (r.x < INT_MIN || r.x > INT_MAX || r.y < INT_MIN || r.y > INT_MAX || r.w > INT_MAX || r.h > INT_MAX) {
            core_set_error("velto_scene_element_box: the box of %s, %" PRId64 " x %" PRId64 " at (%" PRId64 ", %" PRId64
                           "), lies past the int range",
                           velto::quoted(id).c_str(), r.w, r.h, r.x, r.y);
            return -1;
        }
        *box = velto_rect{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
        return 0;
    } catch (...) {
        core_set_error("velto_scene_element_box: out of memory");
        return -1;
    }
}

VELTO_API int velto_scene_widget_kind(const velto_scene *scene, int index) {
    if (!has_widget(scene, index, __func__)) return -1;
    return static_cast<int>(scene->widgets[static_cast<std::size_t>(index)].kind);
}

VELTO_API int velto_scene_set_hover(velto_scene *scene, int index, int hover) {
    if (!has_widget(scene, index, __func__)) return -1;
    // Any nonzero hover is stored as 1. Nothing is redrawn here, and the other widgets keep their
    // state, so the caller has to clear the one hovered before.
    scene->widgets[static_cast<std::size_t>(index)].hover = hover != 0 ? 1 : 0;
    return 0;
}

VELTO_API int velto_scene_set_active(velto_scene *scene, int index, int active) {
    if (!has_widget(scene, index, __func__)) return -1;
    scene->widgets[static_cast<std::size_t>(index)].active = active != 0 ? 1 : 0;
    return 0;
}

VELTO_API int velto_scene_get_active(const velto_scene *scene, int index) {
    if (!has_widget(scene, index, __func__)) return -1;
    // Read from the scene's record, as live widgets exist only while they are measured or painted.
    return scene->widgets[static_cast<std::size_t>(index)].active;
}

}  // extern "C"
