// The widget record and the widget subsystem's internals: the drawing
// interface the recipes paint through and the recipe dispatch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "veltosdk.h"

struct velto_widget {
    uint32_t kind = 0;                   // a velto_widget_kind, set once by the constructor
    velto_canvas *canvas = nullptr;      // borrowed
    const velto_theme *theme = nullptr;  // borrowed; its colours are read at every paint
    std::string label;                   // title, caption, items, icon or image name, initials
    std::string icon;                    // list items only: a built-in icon name
    int x = 0, y = 0, w = 0, h = 0;
    int hover = 0;             // 0 or 1
    int active = 0;            // 0 or 1
    int amount = 0;            // stored as given
    double value = 0;          // within [0, 1]
    std::vector<double> data;  // stored as given
};

namespace velto {
namespace widgets {

constexpr uint32_t kKindCount = 28;

// Recipe arithmetic runs in 64 bits, so that no sum of the record's int
// fields can overflow.
using Coord = int64_t;

// What a recipe draws with, one operation per drawing step. The canvas pen
// forwards each call to the primitive of the same name; a test substitutes a
// pen that records the calls.
class Pen {
public:
    Pen() = default;
    virtual ~Pen() = default;
    Pen(const Pen &) = delete;
    Pen &operator=(const Pen &) = delete;

    virtual void rect(Coord x, Coord y, Coord w, Coord h, velto_color c) = 0;
    virtual void fill_rect(Coord x, Coord y, Coord w, Coord h, velto_color c) = 0;
    virtual void line(Coord x0, Coord y0, Coord x1, Coord y1, velto_color c) = 0;
    virtual void circle(Coord cx, Coord cy, Coord r, velto_color c) = 0;
    virtual void fill_circle(Coord cx, Coord cy, Coord r, velto_color c) = 0;
    virtual void fill_triangle(Coord x0, Coord y0, Coord x1, Coord y1, Coord x2, Coord y2, velto_color c) = 0;
    virtual void text(const char *text, Coord x, Coord y, velto_color c) = 0;
    virtual void icon(const char *name, Coord x, Coord y, Coord size, velto_color c) = 0;
    virtual void bitmap(const char *name, Coord x, Coord y) = 0;
};

// The pen that paints on a canvas. Each call gives exactly the pixels of the
// primitive called with the exact arguments: parts far off the canvas are
// cut before the arguments are narrowed to int.
class CanvasPen final : public Pen {
public:
    explicit CanvasPen(velto_canvas *canvas) : canvas_(canvas) {}

    void rect(Coord x, Coord y, Coord w, Coord h, velto_color c) override;
    void fill_rect(Coord x, Coord y, Coord w, Coord h, velto_color c) override;
    void line(Coord x0, Coord y0, Coord x1, Coord y1, velto_color c) override;
    void circle(Coord cx, Coord cy, Coord r, velto_color c) override;
    void fill_circle(Coord cx, Coord cy, Coord r, velto_color c) override;
    void fill_triangle(Coord x0, Coord y0, Coord x1, Coord y1, Coord x2, Coord y2, velto_color c) override;
    void text(const char *text, Coord x, Coord y, velto_color c) override;
    void icon(const char *name, Coord x, Coord y, Coord size, velto_color c) override;
    void bitmap(const char *name, Coord x, Coord y) override;

private:
    velto_canvas *canvas_;
};

// Runs the recipe of the widget's kind (kind < kKindCount) with pen.
void paint(const velto_widget &widget, Pen &pen);

}  // namespace widgets
}  // namespace velto
