// The drawing interface that icon and widget recipes paint through, the pen
// that paints on a canvas, and the shapes built from a pen's own steps.
#pragma once

#include <climits>
#include <cstdint>

#include "veltosdk.h"

namespace velto {

// Recipe arithmetic runs in 64 bits, so that no sum of int box positions
// and sizes can overflow; a coordinate is exact until the pen uses it.
using Coord = int64_t;

// Whether v is an int, so that the pen may pass it to a call as it is.
inline bool fits_int(Coord v) { return v >= INT_MIN && v <= INT_MAX; }

// One virtual call per drawing step. The canvas pen paints each step as the
// public call of the same name would; a test substitutes a pen that records
// the steps instead.
class Pen {
public:
    Pen() = default;
    virtual ~Pen() = default;
    Pen(const Pen &) = delete;
    Pen &operator=(const Pen &) = delete;

    virtual void fill_rect(Coord x, Coord y, Coord w, Coord h, velto_color c) = 0;
    virtual void rect(Coord x, Coord y, Coord w, Coord h, velto_color c) = 0;
    virtual void line(Coord x0, Coord y0, Coord x1, Coord y1, velto_color c) = 0;
    virtual void circle(Coord cx, Coord cy, Coord r, velto_color c) = 0;
    virtual void fill_circle(Coord cx, Coord cy, Coord r, velto_color c) = 0;
    virtual void fill_triangle(Coord x0, Coord y0, Coord x1, Coord y1, Coord x2, Coord y2, velto_color c) = 0;
    virtual void text(const char *text, Coord x, Coord y, velto_color c) = 0;
    // A built-in icon in one colour, as velto_draw_icon draws it.
    virtual void icon(const char *name, Coord x, Coord y, Coord size, velto_color c) = 0;
    // A BMP picture from the resource folder, as velto_icon_draw_bitmap draws it.
    virtual void bitmap(const char *name, Coord x, Coord y) = 0;
    // A line of text in a loaded font with its top at (x, y), as velto_font_draw draws it at scale 1.
    virtual void font_text(const velto_font *f, const char *s, Coord x, Coord y, velto_color c) = 0;
    // font_text with only the pixels inside the w x h box at (bx, by) set; nothing when w or h < 1.
    virtual void font_text_in(const velto_font *f, const char *s, Coord x, Coord y, Coord bx, Coord by, Coord bw,
                              Coord bh, velto_color c) = 0;
};

// The pen that paints on a canvas. Each step sets exactly the pixels of the
// public call with the exact 64-bit arguments, inside the canvas's clip box:
// whatever lies outside the box is cut away before the arguments are
// narrowed to int, so nothing wraps. The icon step is defined with the icon
// catalogue (src/icons/canvas_pen_icon.cpp), which draws through this pen:
// the raster area knows no icons.
class CanvasPen final : public Pen {
public:
    explicit CanvasPen(velto_canvas *canvas) : canvas_(canvas) {}

    void fill_rect(Coord x, Coord y, Coord w, Coord h, velto_color c) override;
    void rect(Coord x, Coord y, Coord w, Coord h, velto_color c) override;
    void line(Coord x0, Coord y0, Coord x1, Coord y1, velto_color c) override;
    void circle(Coord cx, Coord cy, Coord r, velto_color c) override;
    void fill_circle(Coord cx, Coord cy, Coord r, velto_color c) override;
    void fill_triangle(Coord x0, Coord y0, Coord x1, Coord y1, Coord x2, Coord y2, velto_color c) override;
    void text(const char *text, Coord x, Coord y, velto_color c) override;
    void icon(const char *name, Coord x, Coord y, Coord size, velto_color c) override;
    void bitmap(const char *name, Coord x, Coord y) override;
    void font_text(const velto_font *f, const char *s, Coord x, Coord y, velto_color c) override;
    void font_text_in(const velto_font *f, const char *s, Coord x, Coord y, Coord bx, Coord by, Coord bw, Coord bh,
                      velto_color c) override;

private:
    velto_canvas *canvas_;
};

// ---- shapes made of a pen's steps -------------------------------------------

// The w x h box with top-left (x, y), its corners rounded by discs: two
// bands and four corner discs. The radius is limited to half of each side; a
// negative radius counts as larger than both halves. Nothing when w or h < 1.
void fill_rounded_rect(Pen &p, Coord x, Coord y, Coord w, Coord h, Coord radius, velto_color c);

// The line and the same line one row lower, whatever its direction.
void thick_line(Pen &p, Coord x0, Coord y0, Coord x1, Coord y1, velto_color c);

// Five triangles, each an outer point of a five-pointed star of outer
// radius r (the first straight up), the inner point after it and the next
// outer point: together the pentagon through the outer points less the star
// inside it, whose own pixels keep what they showed.
void fill_star_notches(Pen &p, Coord cx, Coord cy, Coord r, velto_color c);

// t concentric outlines of radius r, r - 1, ..., r - t + 1; negative radii are skipped.
void ring(Pen &p, Coord cx, Coord cy, Coord r, int t, velto_color c);

// The value of pi the recipes' angles are built from: this decimal, slightly
// below pi. The pictures depend on it to the last bit.
constexpr double kRecipePi = 3.14159265358979;
// Two pi to double precision, for angles given as a fraction of a turn.
constexpr double kTwoPi = 6.283185307179586;

// A double truncated toward zero, held within +-2^62 and 0 for not-a-number,
// so that the conversion is always defined.
Coord truncate(double v);

}  // namespace velto
