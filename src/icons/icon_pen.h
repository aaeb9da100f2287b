// The icon subsystem's internals: the drawing interface the recipes paint
// through, the three shape helpers, and the recipe dispatch.
#pragma once

#include <cstdint>

#include "veltosdk.h"

namespace velto {
namespace icons {

constexpr int kIconCount = 68;

// Recipe arithmetic runs in 64 bits so that no box position or size can
// overflow; values are saturated to int only where a primitive is called.
using Coord = int64_t;

int saturate(Coord v);

// What a recipe draws with. The canvas pen forwards each call to the
// primitive or helper of the same name; a test substitutes a pen that
// records the calls instead.
class Pen {
public:
    Pen(velto_color body, velto_color detail_color, velto_color cutout_color)
        : color(body), detail(detail_color), cutout(cutout_color) {}
    virtual ~Pen() = default;
    Pen(const Pen &) = delete;
    Pen &operator=(const Pen &) = delete;

    const velto_color color;   // the icon's body
    const velto_color detail;  // details on or beside the body
    const velto_color cutout;  // holes, gaps and notches painted over the body

    virtual void fill_rect(Coord left, Coord top, Coord w, Coord h, velto_color c) = 0;
    virtual void line(Coord x0, Coord y0, Coord x1, Coord y1, velto_color c) = 0;
    virtual void circle(Coord cx, Coord cy, Coord r, velto_color c) = 0;
    virtual void fill_circle(Coord cx, Coord cy, Coord r, velto_color c) = 0;
    virtual void fill_triangle(Coord x0, Coord y0, Coord x1, Coord y1, Coord x2, Coord y2, velto_color c) = 0;
    virtual void text(const char *text, Coord left, Coord top, velto_color c) = 0;
    virtual void fill_rounded_rect(Coord left, Coord top, Coord w, Coord h, Coord radius, velto_color c) = 0;
    virtual void thick_line(Coord x0, Coord y0, Coord x1, Coord y1, velto_color c) = 0;
    virtual void fill_star(Coord cx, Coord cy, Coord r, velto_color c) = 0;
};

// t concentric outlines of radius r, r - 1, ..., r - t + 1; negative radii are skipped.
void ring(Pen &p, Coord cx, Coord cy, Coord r, int t, velto_color c);

// The pen that paints on a canvas.
class CanvasPen final : public Pen {
public:
    CanvasPen(velto_canvas *canvas, velto_color body, velto_color detail_color, velto_color cutout_color)
        : Pen(body, detail_color, cutout_color), canvas_(canvas) {}

    void fill_rect(Coord left, Coord top, Coord w, Coord h, velto_color c) override;
    void line(Coord x0, Coord y0, Coord x1, Coord y1, velto_color c) override;
    void circle(Coord cx, Coord cy, Coord r, velto_color c) override;
    void fill_circle(Coord cx, Coord cy, Coord r, velto_color c) override;
    void fill_triangle(Coord x0, Coord y0, Coord x1, Coord y1, Coord x2, Coord y2, velto_color c) override;
    void text(const char *text, Coord left, Coord top, velto_color c) override;
    void fill_rounded_rect(Coord left, Coord top, Coord w, Coord h, Coord radius, velto_color c) override;
    void thick_line(Coord x0, Coord y0, Coord x1, Coord y1, velto_color c) override;
    void fill_star(Coord cx, Coord cy, Coord r, velto_color c) override;

private:
    velto_canvas *canvas_;
};

// The shape helpers, built only from the public primitives.
void fill_rounded_rect(velto_canvas *canvas, int x, int y, int w, int h, int radius, velto_color color);
void thick_line(velto_canvas *canvas, int x0, int y0, int x1, int y1, velto_color color);
void fill_star(velto_canvas *canvas, int cx, int cy, int r, velto_color color);

// The catalogue position (0-based) of a built-in name, or -1.
int find_icon(const char *name);

// Runs the recipe of the icon at catalogue position index (0 to kIconCount - 1).
void run_recipe(Pen &p, int index, Coord x, Coord y, Coord s);

}  // namespace icons
}  // namespace velto
