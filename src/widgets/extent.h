// The box that holds every pixel a list of drawing steps may set: what the
// widget bounds are built from.
#pragma once

#include <string_view>

#include "raster/pen.h"

namespace velto {
namespace widgets {

// Grows with each step by a box that holds every pixel the canvas pen may
// set for it (a circle by its square, a triangle by its corners' box, a text
// by its cells). As a pen it takes the steps themselves, so that an icon's
// own recipe can run on it; the colour-free forms serve the widget bounds.
class Extent final : public Pen {
public:
    // Inclusive corners; empty() until a step that can set a pixel.
    Coord left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return left > right; }
    // False when memory ran out looking up a picture: the box may lack it.
    bool complete = true;

    // Columns x0..x1 and rows y0..y1, inclusive, each pair in either order.
    void add_span(Coord x0, Coord y0, Coord x1, Coord y1);
    // A w x h box; nothing when w or h < 1.
    void add_box(Coord x, Coord y, Coord w, Coord h) {
        if (w >= 1 && h >= 1) add_span(x, y, x + w - 1, y + h - 1);
    }
    // A circle or disc of radius r; nothing when r < 0.
    void add_disc(Coord cx, Coord cy, Coord r) {
        if (r >= 0) add_span(cx - r, cy - r, cx + r, cy + r);
    }
    // A line of text: its cells' columns and the font's rows.
    void add_text(std::string_view text, Coord x, Coord y);
    // A text in a loaded font with its top at (x, y): its advance box (the
    // widest line by the lines' height) and the bitmap box of every glyph,
    // which may reach past it; with a clip box (cx, cy, cw, ch), only the part
    // inside it.
    void add_font_text(const velto_font *f, const char *s, Coord x, Coord y);
    void add_font_text_in(const velto_font *f, const char *s, Coord x, Coord y, Coord cx, Coord cy, Coord cw,
                          Coord ch);
    void add_triangle(Coord x0, Coord y0, Coord x1, Coord y1, Coord x2, Coord y2);
    // A built-in icon as the canvas pen draws it: its square and whatever
    // its recipe paints past it (an unknown name paints the square's outline).
    void add_icon(const char *name, Coord x, Coord y, Coord size);
    // The BMP picture name of the resource folder at its own size, as its
    // file is now; nothing when it does not open or is not one draw takes.
    void add_picture(const char *name, Coord x, Coord y);

    void fill_rect(Coord x, Coord y, Coord w, Coord h, velto_color) override { add_box(x, y, w, h); }
    void rect(Coord x, Coord y, Coord w, Coord h, velto_color) override { add_box(x, y, w, h); }
    void line(Coord x0, Coord y0, Coord x1, Coord y1, velto_color) override { add_span(x0, y0, x1, y1); }
    void circle(Coord cx, Coord cy, Coord r, velto_color) override { add_disc(cx, cy, r); }
    void fill_circle(Coord cx, Coord cy, Coord r, velto_color) override { add_disc(cx, cy, r); }
    void fill_triangle(Coord x0, Coord y0, Coord x1, Coord y1, Coord x2, Coord y2, velto_color) override {
        add_triangle(x0, y0, x1, y1, x2, y2);
    }
    void text(const char *text, Coord x, Coord y, velto_color) override { add_text(text, x, y); }
    void icon(const char *name, Coord x, Coord y, Coord size, velto_color) override { add_icon(name, x, y, size); }
    void bitmap(const char *name, Coord x, Coord y) override { add_picture(name, x, y); }
    void font_text(const velto_font *f, const char *s, Coord x, Coord y, velto_color) override {
        add_font_text(f, s, x, y);
    }
    void font_text_in(const velto_font *f, const char *s, Coord x, Coord y, Coord bx, Coord by, Coord bw, Coord bh,
                      velto_color) override {
        add_font_text_in(f, s, x, y, bx, by, bw, bh);
    }
};

}  // namespace widgets
}  // namespace velto
