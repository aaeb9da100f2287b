/*
 * Runs a fast drawing call on one block of memory and its plain rule on an equal block, then
 * compares the two byte for byte. A Layout only describes where canvases lie; Twins turns its
 * parts into real canvases over both blocks, and the factories in namespace call pair each library
 * call with its reference. Twins::same needs both blocks equal before it starts. It runs a whole
 * batch before comparing, and replays a failed batch call by call to find the culprit. Part
 * numbers link everything: they index the layout's parts and the canvases of each side alike.
 */
#include "support/differential.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "raster/reference/reference.h"

namespace vt {

namespace {

// The channels print in the order r, g, b, a, so {200, 100, 50, 255} gives #c86432ff. That takes
// ten bytes with the terminator, which fits the buffer.
std::string hex(velto_color c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    return text;
}

}  // namespace

// ---- layouts ------------------------------------------------------------------

int Layout::wrap(const std::string &name, std::size_t at, int w, int h, int stride) {
    // The -1 marks wrapped memory, and the view rectangle stays zero because the Twins constructor
    // reads it only for views. The index returned is the part number that view(), set_target() and
    // Side expect.
    parts_.push_back({name, -1, w, h, stride, at, {0, 0, 0, 0}});
    return static_cast<int>(parts_.size()) - 1;
}

int Layout::view(const std::string &name, int of, int x, int y, int w, int h) {
    // An unknown part number throws here. The reference holds only until push_back below, which
    // may move the parts; the new Part is built from it before that happens, so p must not be used
    // afterwards.
    const Part &p = parts_.at(static_cast<std::size_t>(of));
    // Cuts the rectangle to the parent, with x1 and y1 as the last column and row inside. The sums
    // are done in 64 bits so that a large x + w cannot overflow. With a parent 20 wide, x = -3 and
    // w = 10 give x0 = 0 and x1 = 6, a view 7 wide.
    const int64_t x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{x} + w, p.w) - 1, y1 = std::min<int64_t>(int64_t{y} + h, p.h) - 1;
    const bool meets = w > 0 && h > 0 && x0 <= x1 && y0 <= y1;
    const std::size_t at = meets ? p.at + static_cast<std::size_t>(y0 * p.stride + x0) : p.at;
    // A rectangle that misses the parent is kept as a 0 x 0 part, which size() and
    // first_difference() pass over. The uncut x, y, w, h are stored as well, since the Twins
    // constructor hands those to velto_canvas_view and checks its cutting against the one done
    // here.
    parts_.push_back({name,
                      of,
                      meets ? static_cast<int>(x1 - x0 + 1) : 0,
                      meets ? static_cast<int>(y1 - y0 + 1) : 0,
                      p.stride,
                      at,
                      {x, y, w, h}});
    return static_cast<int>(parts_.size()) - 1;
}

// Takes the furthest end of all parts rather than that of the last one, as parts may be wrapped in
// any order and views lie inside their parents.
std::size_t Layout::size() const {
    std::size_t end = 0;
    for (const Part &p : parts_)
        if (p.w > 0 && p.h > 0)
            end = std::max(end, p.at + static_cast<std::size_t>(p.h - 1) * static_cast<std::size_t>(p.stride) +
                                    static_cast<std::size_t>(p.w));
    // The last row counts only its w pixels, so the guard starts right after them.
    // padded_layout(37, 23) has stride 42 and ends at 42 + 22 * 42 + 37 = 1003; its guard of 42
    // covers the last row's 5 padding pixels and 37 more, 1045 in all.
    return end + guard_;
}

std::string Layout::describe() const {
    std::string out;
    for (const Part &p : parts_) {
        if (!out.empty()) out += "; ";
        out += p.name + " (" + std::to_string(p.w) + " x " + std::to_string(p.h) + ", stride " +
               std::to_string(p.stride) + ", at " + std::to_string(p.at) + ")";
    }
    return out;
}

Layout plain_layout(int w, int h) {
    Layout l;
    // Starting one row into the memory leaves a guard row in front, so a write to row -1 lands on
    // compared pixels and not before the vector.
    l.wrap("a " + std::to_string(w) + " x " + std::to_string(h) + " canvas", static_cast<std::size_t>(w), w, h, w);
    l.guard_after(static_cast<std::size_t>(w));
    return l;
}

Layout padded_layout(int w, int h, int pad) {
    Layout l;
    const int stride = w + pad;
    l.wrap("a " + std::to_string(w) + " x " + std::to_string(h) + " canvas of stride " + std::to_string(stride),
           static_cast<std::size_t>(stride), w, h, stride);
    l.guard_after(static_cast<std::size_t>(stride));
    return l;
}

Layout view_layout(int w, int h) {
    Layout l;
    // With the view at (6, 4) the parent shows on every side: 6 columns left, 9 right, 4 rows
    // above and 5 below. For 37 x 23 the parent is 52 x 32 at 52, and the view's first pixel is 52
    // + 4 * 52 + 6 = 266.
    const int pw = w + 15, ph = h + 9;
    const int parent = l.wrap("the parent", static_cast<std::size_t>(pw), pw, ph, pw);
    // Made last, so it becomes the target that on_target calls draw on; a part added after it
    // would take over that role.
    l.view("a " + std::to_string(w) + " x " + std::to_string(h) + " view", parent, 6, 4, w, h);
    l.guard_after(static_cast<std::size_t>(pw));
    return l;
}

std::vector<Layout> every_layout(int w, int h) { return {plain_layout(w, h), padded_layout(w, h), view_layout(w, h)}; }

// ---- calls --------------------------------------------------------------------

TwinCall on_target(std::string what, std::function<void(velto_canvas *)> tested,
                   std::function<void(velto_canvas *)> rule) {
    // Both functions return 0, so the results always agree and the memory alone decides. The
    // target is looked up when the call runs, which lets one TwinCall serve any layout.
    return {std::move(what),
            [tested](const Side &s) {
                tested(s.target());
                return 0LL;
            },
            [rule](const Side &s) {
                rule(s.target());
                return 0LL;
            }};
}

std::string call_text(const std::string &name, std::initializer_list<long long> args, const velto_color *color) {
    std::string out = name + "(c";
    for (long long a : args) out += ", " + std::to_string(a);
    if (color != nullptr) out += ", " + hex(*color);
    return out + ")";
}

// Bytes are read as unsigned so that 0x80 and above fail the ch < 127 test and print as two hex
// digits; a negative char would be widened and print more.
std::string quoted(const std::string &text) {
    std::string out = "\"";
    for (unsigned char ch : text) {
        if (ch == '\n') {
            out += "\\n";
        } else if (ch == '"' || ch == '\\') {
            out += '\\';
            out += static_cast<char>(ch);
        } else if (ch >= 32 && ch < 127) {
            out += static_cast<char>(ch);
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", ch);
            out += esc;
        }
    }
    return out + "\"";
}

// ---- the twins ----------------------------------------------------------------

struct Twins::Memory {
    // The canvases point straight into these vectors, so their size must not change once the
    // constructor has set it. Later code only writes elements or assigns vectors of equal size,
    // which reuses the storage.
    std::vector<velto_color> tested, rule;
};

Twins::Twins(Layout layout) : layout_(std::move(layout)), memory_(new Memory) {
    const std::size_t size = layout_.size();
    // Both sides start equal, so same() may be called even before the first fill.
    memory_->tested.assign(size, velto_color{1, 2, 3, 4});
    memory_->rule = memory_->tested;
    for (auto [side, mem] : {std::pair{&tested_, &memory_->tested}, std::pair{&rule_, &memory_->rule}}) {
        for (const Layout::Part &p : layout_.parts()) {
            // Parts are made in order, so the parent of a view is already in this side's list when
            // it is looked up by number.
            velto_canvas *c = p.of < 0 ? velto_canvas_wrap(mem->data() + p.at, p.w, p.h, p.stride)
                                       : velto_canvas_view((*side)[p.of], p.view[0], p.view[1], p.view[2], p.view[3]);
            if (c == nullptr)
                ADD_FAILURE() << "cannot make " << p.name << ": " << velto_last_error();
            else if (velto_canvas_width(c) != p.w || velto_canvas_height(c) != p.h ||
                     velto_canvas_pixels(c) != mem->data() + p.at)
                ADD_FAILURE() << p.name << " is not where the layout has it";
            // A null canvas is pushed too: ADD_FAILURE does not leave the constructor, and
            // skipping an entry would shift the numbers of the parts after it.
            side->canvases_.push_back(c);
        }
        side->target_ = layout_.target();
    }
}

Twins::~Twins() {
    // The pixels are still there during these calls, because memory_ is released only after the
    // destructor body.
    for (Side *side : {&tested_, &rule_})
        for (velto_canvas *c : side->canvases_) velto_canvas_destroy(c);
}

void Twins::fill(const std::function<velto_color()> &make) {
    // make runs once per pixel and its result goes to both sides; calling it once for each side
    // would give them different colours.
    for (std::size_t i = 0; i < memory_->tested.size(); ++i) memory_->tested[i] = memory_->rule[i] = make();
}

std::string Twins::first_difference() const {
    const std::vector<velto_color> &a = memory_->tested, &b = memory_->rule;
    if (std::memcmp(a.data(), b.data(), a.size() * sizeof(velto_color)) == 0) return "";
    // The scan needs no bound, as memcmp has just shown that some element differs.
    std::size_t i = 0;
    while (std::memcmp(&a[i], &b[i], sizeof(velto_color)) == 0) ++i;
    std::string where;
    const std::vector<Layout::Part> &parts = layout_.parts();
    for (auto p = parts.rbegin(); p != parts.rend() && where.empty(); ++p) {  // views before what they view
        // Without the first test the unsigned subtraction below would wrap for pixels in front of
        // the part.
        if (i < p->at || p->w < 1 || p->h < 1) continue;
        const std::size_t row = (i - p->at) / static_cast<std::size_t>(p->stride);
        const std::size_t col = (i - p->at) % static_cast<std::size_t>(p->stride);
        if (row < static_cast<std::size_t>(p->h) && col < static_cast<std::size_t>(p->w))
            where = "pixel (" + std::to_string(col) + ", " + std::to_string(row) + ") of " + p->name;
    }
    // Padding ends up here as well. In padded_layout(37, 23), element 208 is 166 past the canvas
    // start, so row 3, column 40, beyond the width of 37. It is reported as row 4, column 40,
    // because these rows count from the start of the memory, guard included.
    if (where.empty()) {
        const std::size_t stride = parts.empty() ? 1 : static_cast<std::size_t>(parts.front().stride);
        where = "memory outside every canvas, element " + std::to_string(i) + " (row " + std::to_string(i / stride) +
                ", column " + std::to_string(i % stride) + " in rows of " + std::to_string(stride) + ")";
    }
    return "first difference at " + where + ": " + hex(a[i]) + ", the rule " + hex(b[i]);
}

std::string Twins::run(const TwinCall &call) {
    // Both sides run before the results are compared, so neither falls a call behind. Pixels are
    // left to the caller.
    const long long got = call.tested(tested_), want = call.rule(rule_);
    if (got == want) return "";
    return "returns " + std::to_string(got) + ", the rule " + std::to_string(want);
}

::testing::AssertionResult Twins::same(const std::vector<TwinCall> &calls) {
    // An earlier difference would otherwise be blamed on the first of these calls.
    const std::string before = first_difference();
    if (!before.empty()) return ::testing::AssertionFailure() << "the two sides differ before the calls: " << before;
    // A single call needs no replay, so the copy of the memory is spared in that case.
    const std::vector<velto_color> start = calls.size() > 1 ? memory_->tested : std::vector<velto_color>();
    std::string problem;
    // Calls after a wrong result are not run, and pixels are compared once for the whole batch,
    // which keeps the passing case cheap.
    for (const TwinCall &c : calls)
        if (problem.empty()) problem = run(c);
    if (problem.empty()) problem = first_difference();
    if (problem.empty()) return ::testing::AssertionSuccess();
    // The list cannot be empty here: with no calls the sides are still equal and success was
    // returned above.
    const TwinCall *culprit = &calls.front();
    if (calls.size() > 1) {
        // The replay compares the pixels after each call, so it stops at the first one that parts
        // the sides.
        memory_->tested = memory_->rule = start;
        for (const TwinCall &c : calls) {
            culprit = &c;
            problem = run(c);
            if (problem.empty()) problem = first_difference();
            if (!problem.empty()) break;
        }
    }
    // Makes the sides equal again, so the next same() passes its opening check and one failure
    // does not bring on others.
    memory_->tested = memory_->rule;
    return ::testing::AssertionFailure() << culprit->what << ": " << problem << "; on " << layout_.describe();
}

// ---- the drawing calls against their plain rules ------------------------------------

namespace call {

namespace ref = velto::reference;

// Here and in the factories below the lambdas capture by value, so a TwinCall can be stored and
// run again after its arguments are gone, as the replay in same() requires.
TwinCall clear(velto_color color) {
    return on_target(
        call_text("velto_canvas_clear", {}, &color), [=](velto_canvas *c) { velto_canvas_clear(c, color); },
        [=](velto_canvas *c) { ref::clear(c, color); });
}

TwinCall line(int x0, int y0, int x1, int y1, velto_color color) {
    return on_target(
        call_text("velto_canvas_line", {x0, y0, x1, y1}, &color),
        [=](velto_canvas *c) { velto_canvas_line(c, x0, y0, x1, y1, color); },
        [=](velto_canvas *c) { ref::line(c, x0, y0, x1, y1, color); });
}

TwinCall rect(int x, int y, int w, int h, velto_color color) {
    return on_target(
        call_text("velto_canvas_rect", {x, y, w, h}, &color),
        [=](velto_canvas *c) { velto_canvas_rect(c, x, y, w, h, color); },
        [=](velto_canvas *c) { ref::rect(c, x, y, w, h, color); });
}

TwinCall fill_rect(int x, int y, int w, int h, velto_color color) {
    return on_target(
        call_text("velto_canvas_fill_rect", {x, y, w, h}, &color),
        [=](velto_canvas *c) { velto_canvas_fill_rect(c, x, y, w, h, color); },
        [=](velto_canvas *c) { ref::fill_rect(c, x, y, w, h, color); });
}

TwinCall circle(int cx, int cy, int r, velto_color color) {
    return on_target(
        call_text("velto_canvas_circle", {cx, cy, r}, &color),
        [=](velto_canvas *c) { velto_canvas_circle(c, cx, cy, r, color); },
        [=](velto_canvas *c) { ref::circle(c, cx, cy, r, color); });
}

TwinCall fill_circle(int cx, int cy, int r, velto_color color) {
    return on_target(
        call_text("velto_canvas_fill_circle", {cx, cy, r}, &color),
        [=](velto_canvas *c) { velto_canvas_fill_circle(c, cx, cy, r, color); },
        [=](velto_canvas *c) { ref::fill_circle(c, cx, cy, r, color); });
}

TwinCall fill_triangle(int x0, int y0, int x1, int y1, int x2, int y2, velto_color color) {
    return on_target(
        call_text("velto_canvas_fill_triangle", {x0, y0, x1, y1, x2, y2}, &color),
        [=](velto_canvas *c) { velto_canvas_fill_triangle(c, x0, y0, x1, y1, x2, y2, color); },
        [=](velto_canvas *c) { ref::fill_triangle(c, x0, y0, x1, y1, x2, y2, color); });
}

TwinCall thick_line(int x0, int y0, int x1, int y1, int thickness, velto_color color) {
    return on_target(
        call_text("velto_canvas_thick_line", {x0, y0, x1, y1, thickness}, &color),
        [=](velto_canvas *c) { velto_canvas_thick_line(c, x0, y0, x1, y1, thickness, color); },
        [=](velto_canvas *c) { ref::thick_line(c, x0, y0, x1, y1, thickness, color); });
}

// Built by hand because call_text takes only numbers. The lambdas hold their own copy of the
// string, so c_str() stays valid for each run.
TwinCall text(const std::string &text, int x, int y, velto_color color) {
    return on_target(
        "velto_text_draw(c, " + quoted(text) + ", " + std::to_string(x) + ", " + std::to_string(y) + ", " + hex(color) +
            ")",
        [=](velto_canvas *c) { velto_text_draw(c, text.c_str(), x, y, color); },
        [=](velto_canvas *c) { ref::text(c, text.c_str(), x, y, color); });
}

TwinCall text_scaled(const std::string &text, int x, int y, int scale, velto_color color) {
    return on_target(
        "velto_text_draw_scaled(c, " + quoted(text) + ", " + std::to_string(x) + ", " + std::to_string(y) + ", " +
            std::to_string(scale) + ", " + hex(color) + ")",
        [=](velto_canvas *c) { velto_text_draw_scaled(c, text.c_str(), x, y, scale, color); },
        [=](velto_canvas *c) { ref::text_scaled(c, text.c_str(), x, y, scale, color); });
}

// Takes part numbers, not canvases, so each side finds its own. Parts may share memory: in
// view_layout a blit from part 0 to part 1 reads and writes overlapping pixels.
TwinCall blit(int dst, int dx, int dy, int src, int sx, int sy, int w, int h, bool keyed) {
    // A string literal, so the pointer captured by the second lambda stays valid for as long as
    // the TwinCall lives.
    const char *name = keyed ? "velto_canvas_blit_keyed" : "velto_canvas_blit";
    return {std::string(name) + "(part " + std::to_string(dst) + ", " + std::to_string(dx) + ", " + std::to_string(dy) +
                ", part " + std::to_string(src) + ", " + std::to_string(sx) + ", " + std::to_string(sy) + ", " +
                std::to_string(w) + ", " + std::to_string(h) + ")",
            [=](const Side &s) {
                (keyed ? velto_canvas_blit_keyed : velto_canvas_blit)(s[dst], dx, dy, s[src], sx, sy, w, h);
                return 0LL;
            },
            [=](const Side &s) {
                ref::blit(name, s[dst], dx, dy, s[src], sx, sy, w, h, keyed);
                return 0LL;
            }};
}

// The one factory here whose calls return a result, so run() checks the two return values besides
// the memory, where a diff part is drawn.
TwinCall compare(int a, int b, int diff) {
    return {"velto_canvas_compare(part " + std::to_string(a) + ", part " + std::to_string(b) + ", " +
                (diff < 0 ? std::string("NULL") : "part " + std::to_string(diff)) + ")",
            [=](const Side &s) { return velto_canvas_compare(s[a], s[b], diff < 0 ? nullptr : s[diff]); },
            [=](const Side &s) { return ref::compare(s[a], s[b], diff < 0 ? nullptr : s[diff]); }};
}

}  // namespace call

}  // namespace vt
