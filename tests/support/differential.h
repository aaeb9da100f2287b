// Differential tests of the fast paths: a drawing call and the rule it must
// match run on twin canvases over equal memory, and every pixel of the
// memory is compared, the guard rows around the canvases and the padding
// after their rows included. On a difference the failure names the call,
// its arguments and the first pixel that differs.
//
//   vt::Twins twins(vt::padded_layout(37, 23));
//   vt::Random g(1);
//   for (int i = 0; i < 1000; ++i) {
//       twins.fill(g);
//       ASSERT_TRUE(twins.same(vt::call::line(g.coord(-60, 90), ..., vt::kInk)));
//   }
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/random.h"
#include "veltosdk.h"

namespace vt {

// Canvases over one block of memory, as data: each wraps the memory (its
// first pixel `at` pixels into it, its rows `stride` pixels apart) or is a
// view of one made before it. Parts are numbered in the order they are made.
class Layout {
public:
    struct Part {
        std::string name;
        int of;  // the part it is a view of, or -1 for wrapped memory
        int w, h, stride;
        std::size_t at;  // where its pixel (0, 0) lies in the memory
        int view[4];     // a view's rectangle x, y, w, h as asked for
    };

    // w x h pixels at `at`, rows stride apart.
    int wrap(const std::string &name, std::size_t at, int w, int h, int stride);
    // The view velto_canvas_view(part of, x, y, w, h) makes (the rectangle
    // cut to that part); the rectangle must meet it.
    int view(const std::string &name, int of, int x, int y, int w, int h);
    // Pixels of memory past the last canvas pixel, so that a write past the
    // end of a canvas lands on memory that is compared.
    void guard_after(std::size_t pixels) { guard_ = pixels; }
    // The part that calls made with on_target draw on: the last one made,
    // unless set.
    void set_target(int part) { target_ = part; }

    int target() const { return target_ < 0 ? static_cast<int>(parts_.size()) - 1 : target_; }
    const std::vector<Part> &parts() const { return parts_; }
    std::size_t size() const;
    std::string describe() const;

private:
    std::vector<Part> parts_;
    std::size_t guard_ = 0;
    int target_ = -1;
};

// The three ways a w x h canvas is laid out in memory, each with a guard row
// above and below it: rows of exactly w pixels (a canvas of its own), rows
// followed by `pad` pixels that belong to no canvas, and a view at (6, 4) of
// a canvas 15 columns wider and 9 rows higher.
Layout plain_layout(int w, int h);
Layout padded_layout(int w, int h, int pad = 5);
Layout view_layout(int w, int h);
std::vector<Layout> every_layout(int w, int h);

// The canvases of one side, by part number.
class Side {
public:
    velto_canvas *operator[](int part) const { return canvases_[static_cast<std::size_t>(part)]; }
    velto_canvas *target() const { return (*this)[target_]; }

private:
    friend class Twins;
    std::vector<velto_canvas *> canvases_;
    int target_ = 0;
};

// One call made on both sides: `tested` (the fast path) on one and `rule`
// (the plain rule it must match) on the other. Each returns the call's
// result, 0 for a call without one; the results must be equal too.
struct TwinCall {
    std::string what;
    std::function<long long(const Side &)> tested, rule;
};

// A call without a result on the target canvas of each side.
TwinCall on_target(std::string what, std::function<void(velto_canvas *)> tested,
                   std::function<void(velto_canvas *)> rule);

// The text of a call: its name and its arguments, "velto_canvas_line(c, 1, 2, 3, 4, #c86432ff)".
std::string call_text(const std::string &name, std::initializer_list<long long> args,
                      const velto_color *color = nullptr);
// A byte string as C source would write it, with \n and \xNN escapes.
std::string quoted(const std::string &text);

// Two equal memories, each with the canvases of one layout over it.
class Twins {
public:
    explicit Twins(Layout layout);
    ~Twins();
    Twins(const Twins &) = delete;
    Twins &operator=(const Twins &) = delete;

    const Layout &layout() const { return layout_; }
    const Side &tested() const { return tested_; }
    const Side &rule() const { return rule_; }
    // Fills both memories, guards included, with the same colours, one
    // pixel after the other from make.
    void fill(const std::function<velto_color()> &make);
    void fill(Random &g) {
        fill([&g] { return g.color(); });
    }
    // Makes the same calls on both sides, to set up what the calls under
    // test start from.
    void prepare(const std::function<void(const Side &)> &setup) {
        setup(tested_);
        setup(rule_);
    }

    // Makes the calls in order on both sides and compares the results and
    // every pixel of the two memories. On a difference it makes them again
    // one at a time from where they started, names the first call after
    // which the sides differ and the first differing pixel, and leaves the
    // rule's pixels on both sides.
    ::testing::AssertionResult same(const std::vector<TwinCall> &calls);
    ::testing::AssertionResult same(const TwinCall &call) { return same(std::vector<TwinCall>{call}); }

private:
    struct Memory;
    // The first difference of the memories, or "" when they are equal.
    std::string first_difference() const;
    // Runs one call on both sides; "" or what went wrong.
    std::string run(const TwinCall &call);

    Layout layout_;
    std::unique_ptr<Memory> memory_;
    Side tested_, rule_;
};

// Each drawing call with a fast path against its plain rule
// (velto::reference) on the target canvas; blit and compare between the
// layout's parts (diff < 0: NULL; a and b of the same size).
namespace call {
TwinCall clear(velto_color color);
TwinCall line(int x0, int y0, int x1, int y1, velto_color color);
TwinCall rect(int x, int y, int w, int h, velto_color color);
TwinCall fill_rect(int x, int y, int w, int h, velto_color color);
TwinCall circle(int cx, int cy, int r, velto_color color);
TwinCall fill_circle(int cx, int cy, int r, velto_color color);
TwinCall fill_triangle(int x0, int y0, int x1, int y1, int x2, int y2, velto_color color);
TwinCall thick_line(int x0, int y0, int x1, int y1, int thickness, velto_color color);
TwinCall text(const std::string &text, int x, int y, velto_color color);
TwinCall text_scaled(const std::string &text, int x, int y, int scale, velto_color color);
TwinCall blit(int dst, int dx, int dy, int src, int sx, int sy, int w, int h, bool keyed);
TwinCall compare(int a, int b, int diff);
}  // namespace call

}  // namespace vt
