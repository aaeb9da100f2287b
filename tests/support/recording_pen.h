// A pen that records the drawing steps of a recipe as data, prints them one
// per line and can replay them through the public calls.
#pragma once

#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "raster/pen.h"
#include "veltosdk.h"

namespace vt {

using velto::Coord;

// Arguments stay in the order of the Pen method and in full Coord range; only replay() narrows
// them.
struct Call {
    std::string op;
    std::vector<Coord> args;
    velto_color color{0, 0, 0, 0};
    std::string text;  // the text, icon or bitmap name
};

// Draws nothing: each override passes its name and arguments to add(), so a recipe can be checked
// without a canvas.
class RecordingPen final : public velto::Pen {
public:
    // name_color turns a colour into the word printed for it.
    explicit RecordingPen(std::function<std::string(velto_color)> name_color) : name_color_(std::move(name_color)) {}

    // In the order drawn, and never cleared here, so a pen used for two recipes holds the steps of
    // both.
    std::vector<Call> calls;

    void fill_rect(Coord x, Coord y, Coord w, Coord h, velto_color c) override { add("fill_rect", {x, y, w, h}, c); }
    void rect(Coord x, Coord y, Coord w, Coord h, velto_color c) override { add("rect", {x, y, w, h}, c); }
    void line(Coord x0, Coord y0, Coord x1, Coord y1, velto_color c) override { add("line", {x0, y0, x1, y1}, c); }
    void circle(Coord cx, Coord cy, Coord r, velto_color c) override { add("circle", {cx, cy, r}, c); }
    void fill_circle(Coord cx, Coord cy, Coord r, velto_color c) override { add("fill_circle", {cx, cy, r}, c); }
    void fill_triangle(Coord x0, Coord y0, Coord x1, Coord y1, Coord x2, Coord y2, velto_color c) override {
        add("fill_triangle", {x0, y0, x1, y1, x2, y2}, c);
    }
    void text(const char *t, Coord x, Coord y, velto_color c) override { add("text", {x, y}, c, t); }
    void icon(const char *name, Coord x, Coord y, Coord s, velto_color c) override { add("icon", {x, y, s}, c, name); }
    // A bitmap step has no colour; the zeros only fill the field, and str() leaves them out.
    void bitmap(const char *name, Coord x, Coord y) override { add("bitmap", {x, y}, {0, 0, 0, 0}, name); }
    // The font is not recorded, so the same text in two fonts gives equal records.
    void font_text(const velto_font *, const char *t, Coord x, Coord y, velto_color c) override {
        add("font_text", {x, y}, c, t);
    }
    void font_text_in(const velto_font *, const char *t, Coord x, Coord y, Coord bx, Coord by, Coord bw, Coord bh,
                      velto_color c) override {
        add("font_text_in", {x, y, bx, by, bw, bh}, c, t);
    }

    // One call, e.g. text("ab", 35, 17, button_text).
    std::string str(const Call &c) const {
        // Every piece ends in a comma and a space, and the last two characters are cut at the end.
        // A bitmap "a" at (3, 4) grows to bitmap("a", 3, 4, and then closes as bitmap("a", 3, 4).
        std::string out = c.op + "(";
        if (c.op == "text" || c.op == "font_text" || c.op == "font_text_in" || c.op == "icon" || c.op == "bitmap") out += "\"" + c.text + "\", ";
        for (Coord a : c.args) out += std::to_string(a) + ", ";
        if (c.op != "bitmap") out += name_color_(c.color) + ", ";
        out.resize(out.size() - 2);
        return out + ")";
    }

    // The calls one per line.
    std::string str() const {
        std::string out;
        for (const Call &c : calls) out += str(c) + "\n";
        return out;
    }

private:
    // The text is copied into the Call, so the caller's pointer need only last for the call.
    void add(const char *op, std::vector<Coord> args, velto_color c, const char *text = "") {
        calls.push_back(Call{op, std::move(args), c, text});
    }
    // Called by str() for each step but bitmap, so an empty function would throw there.
    std::function<std::string(velto_color)> name_color_;
};

// Runs recorded calls through the public calls themselves; only meaningful
// for calls whose arguments fit an int.
inline void replay(const std::vector<Call> &calls, velto_canvas *c) {
    // Clamps to the ends of int instead of wrapping, so 3000000000 becomes 2147483647 and stays on
    // the same side of the canvas.
    const auto narrow = [](Coord v) { return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v); };
    for (const Call &k : calls) {
        std::vector<int> a;
        for (Coord v : k.args) a.push_back(narrow(v));
        // The names must match those given to add() exactly. A step that matches none, such as
        // font_text, is passed over without drawing.
        if (k.op == "rect") velto_canvas_rect(c, a[0], a[1], a[2], a[3], k.color);
        if (k.op == "fill_rect") velto_canvas_fill_rect(c, a[0], a[1], a[2], a[3], k.color);
        if (k.op == "line") velto_canvas_line(c, a[0], a[1], a[2], a[3], k.color);
        if (k.op == "circle") velto_canvas_circle(c, a[0], a[1], a[2], k.color);
        if (k.op == "fill_circle") velto_canvas_fill_circle(c, a[0], a[1], a[2], k.color);
        if (k.op == "fill_triangle") velto_canvas_fill_triangle(c, a[0], a[1], a[2], a[3], a[4], a[5], k.color);
        if (k.op == "text") velto_text_draw(c, k.text.c_str(), a[0], a[1], k.color);
        if (k.op == "icon") velto_draw_icon(c, k.text.c_str(), a[0], a[1], a[2], k.color);
        if (k.op == "bitmap") velto_icon_draw_bitmap(c, k.text.c_str(), a[0], a[1]);
    }
}

}  // namespace vt
