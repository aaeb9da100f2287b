// The icon recipes as data: a recording pen captures the calls a recipe
// makes (call, arguments and colour role), which are compared with call
// lists worked out by hand for chosen boxes. Then every icon is drawn at every size from 1
// to 256, on and partly off the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "icons/icons.h"
#include "raster/canvas.h"
#include "support/recording_pen.h"
#include "support/test_support.h"

namespace {

using velto::Coord;
using Calls = std::vector<std::string>;

constexpr velto_color kBody = {200, 30, 30, 255};
constexpr velto_color kDetail = {30, 200, 30, 255};
constexpr velto_color kCutout = {30, 30, 200, 255};

// The word for an icon colour in a recorded call.
std::string role(velto_color c) {
    if (c == kBody) return "color";
    if (c == kDetail) return "detail";
    if (c == kCutout) return "cutout";
    return "?";
}

// Each call as text, e.g. "fill_rect(3, 7, 11, 8) cutout".
Calls as_text(const vt::RecordingPen &pen) {
    Calls out;
    for (const vt::Call &c : pen.calls) {
        std::string args;
        if (c.op == "text") args = "\"" + c.text + "\", ";
        for (Coord a : c.args) args += std::to_string(a) + ", ";
        args.resize(args.size() - 2);
        out.push_back(c.op + "(" + args + ") " + role(c.color));
    }
    return out;
}

Calls record(const char *name, Coord x, Coord y, Coord s) {
    vt::RecordingPen pen(role);
    const velto::icons::Icon *icon = velto::icons::find_icon(name);
    EXPECT_NE(icon, nullptr) << name;
    if (icon != nullptr) icon->recipe(pen, {kBody, kDetail, kCutout}, x, y, s);
    return as_text(pen);
}

// The words of a call: its name, its arguments and its colour role.
std::vector<std::string> words(const std::string &call) {
    std::vector<std::string> out(1);
    for (char ch : call) {
        if (ch == '(' || ch == ')' || ch == ',' || ch == ' ') {
            if (!out.back().empty()) out.emplace_back();
        } else {
            out.back() += ch;
        }
    }
    if (out.back().empty()) out.pop_back();
    return out;
}

// A pattern word "*" stands for a value that the case leaves open.
bool matches(const std::string &pattern, const std::string &call) {
    const std::vector<std::string> p = words(pattern), c = words(call);
    if (p.size() != c.size()) return false;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i] != "*" && p[i] != c[i]) return false;
    return true;
}

std::string join(const Calls &calls) {
    std::string out;
    for (const std::string &c : calls) out += "\n    " + c;
    return out;
}

struct Example {
    const char *name;
    int x, y, s;
    bool whole;  // the calls are the recipe's whole sequence, else an ordered part of it
    Calls calls;
};

// Call lists worked out by hand; "*" marks arguments these cases leave open.
// clang-format off
const Example kExamples[] = {
    {"folder", 0, 0, 24, true, {"fill_rounded_rect(1, 8, 22, 15, 3) color", "fill_rounded_rect(3, 3, 12, 4, 2) detail"}},
    {"settings", 0, 0, 24, true,
     {"circle(12, 12, 8) color", "circle(12, 12, 7) color", "circle(12, 12, 6) color",
      "fill_rect(20, 11, 3, 3) color", "fill_rect(17, 17, 3, 3) color", "fill_rect(11, 20, 3, 3) color",
      "fill_rect(5, 17, 3, 3) color", "fill_rect(2, 11, 3, 3) color", "fill_rect(5, 5, 3, 3) color",
      "fill_rect(11, 2, 3, 3) color", "fill_rect(17, 5, 3, 3) color", "fill_circle(12, 12, 2) cutout"}},
    {"battery", 0, 0, 24, true,
     {"fill_rounded_rect(1, 4, 17, 14, 2) color", "fill_rounded_rect(20, 8, 3, 3, 2) color",
      "fill_rect(3, 7, 11, 8) cutout", "fill_rect(3, 7, 7, 8) color"}},
    {"calendar", 0, 0, 24, false,
     {"fill_rect(*, 11, *, 1) cutout", "fill_rect(*, 14, *, 1) cutout", "fill_rect(*, 17, *, 1) cutout",
      "fill_circle(4, 4, *) detail", "fill_circle(19, 4, *) detail"}},
    {"wifi", 0, 0, 24, true,
     {"circle(12, 11, 2) color", "circle(12, 11, 1) color", "circle(12, 11, 4) color", "circle(12, 11, 3) color",
      "circle(12, 11, 8) color", "circle(12, 11, 7) color", "circle(12, 11, 12) color",
      "circle(12, 11, 11) color"}},
    {"home", 0, 40, 24, false, {"fill_rounded_rect(4, 52, 16, 11, 2) color"}},
    {"power", 0, 40, 24, false, {"fill_rect(11, 41, 3, 12) color"}},
    // Small sizes: the signed divisions of g truncate toward zero (g = -1, all three lines on row 5) ...
    {"calendar", 0, 0, 8, false,
     {"fill_rect(*, 5, *, 1) cutout", "fill_rect(*, 5, *, 1) cutout", "fill_rect(*, 5, *, 1) cutout"}},
    // ... and so does the battery level: inner width -1, level width 0.
    {"battery", 0, 0, 8, false, {"fill_rect(3, *, -1, *) cutout", "fill_rect(3, *, 0, *) color"}},
    // A ring keeps only its members of radius 0 and above.
    {"settings", 0, 0, 1, true,
     {"circle(0, 0, 0) color", "fill_rect(*, *, 3, 3) color", "fill_rect(*, *, 3, 3) color",
      "fill_rect(*, *, 3, 3) color", "fill_rect(*, *, 3, 3) color", "fill_rect(*, *, 3, 3) color",
      "fill_rect(*, *, 3, 3) color", "fill_rect(*, *, 3, 3) color", "fill_rect(*, *, 3, 3) color",
      "fill_circle(0, 0, 0) cutout"}},
    {"refresh", 0, 0, 2, false, {"circle(1, 1, 0) color", "fill_rect(*, *, *, *) cutout"}},
    {"clock", 0, 0, 3, true,
     {"thick_line(*, *, *, *) color", "thick_line(*, *, *, *) color", "fill_circle(*, *, 2) detail"}},
    {"clock", 0, 0, 4, false, {"circle(2, 2, 0) color", "thick_line(*, *, *, *) color"}},
    {"clock", 0, 0, 5, false, {"circle(2, 2, 0) color", "thick_line(*, *, *, *) color"}},
    {"check", 0, 0, 24, true, {"thick_line(0, 12, 10, 20) color", "thick_line(10, 20, 24, 4) color"}},
    {"sun", 0, 0, 24, true,
     {"fill_circle(12, 12, 6) color", "line(20, 12, 20, 12) color", "line(17, 17, 17, 17) color",
      "line(12, 20, 12, 20) color", "line(7, 17, 7, 17) color", "line(4, 12, 4, 12) color",
      "line(7, 7, 7, 7) color", "line(12, 4, 12, 4) color", "line(17, 7, 17, 7) color"}},
    {"sun", 0, 0, 30, true,
     {"fill_circle(*, *, *) color", "line(24, 15, 25, 15) color", "line(*, *, *, *) color",
      "line(*, *, *, *) color", "line(*, *, *, *) color", "line(*, *, *, *) color", "line(*, *, *, *) color",
      "line(*, *, *, *) color", "line(*, *, *, *) color"}},
    {"list", 0, 0, 24, true,
     {"fill_circle(4, 7, *) detail", "fill_rect(*, 6, *, *) color", "fill_circle(4, 13, *) detail",
      "fill_rect(*, 12, *, *) color", "fill_circle(4, 19, *) detail", "fill_rect(*, 18, *, *) color"}},
    {"logout", 0, 0, 24, true,
     {"fill_rounded_rect(4, 4, 14, 14, 3) color", "fill_rect(4, 6, 10, 10) cutout",
      "thick_line(8, 12, 18, 12) color", "fill_triangle(16, 8, 20, 12, 16, 16) color"}},
    {"logout", 0, 0, 4, false, {"fill_rect(*, *, -2, -2) cutout"}},
    {"cart", 0, 0, 24, true,
     {"line(*, *, *, *) color", "line(*, *, *, *) color", "line(*, *, *, *) color", "fill_circle(8, 20, 2) color",
      "fill_circle(16, 20, 2) color", "fill_circle(8, 20, 1) cutout", "fill_circle(16, 20, 1) cutout"}},
    {"help", 0, 0, 24, true, {"circle(12, 12, 8) color", "circle(12, 12, 7) color", "text(\"?\", 10, 8) color"}},
    {"help", 0, 0, 1, true, {"circle(0, 0, 0) color", "text(\"?\", -2, -4) color"}},
    {"terminal", 0, 0, 24, true,
     {"fill_rounded_rect(0, 0, 24, 24, 3) color", "fill_rect(2, 2, 20, 20) cutout", "text(\">\", 4, 4) color",
      "line(4, 18, 19, 18) color"}},
    {"gift", 0, 0, 24, true,
     {"fill_rounded_rect(4, 8, 16, 12, 2) color", "fill_rect(10, 6, 4, 18) color", "fill_rect(4, 8, 16, 2) cutout",
      "fill_triangle(8, 0, 16, 0, 12, 6) color"}},
    {"image", 0, 0, 24, false, {"fill_circle(18, 6, 1) color"}},
    {"signal", 0, 0, 24, true,
     {"fill_rounded_rect(0, 20, 3, 4, 1) color", "fill_rounded_rect(6, 15, 3, 9, 1) color",
      "fill_rounded_rect(12, 10, 3, 14, 1) color", "fill_rounded_rect(18, 5, 3, 19, 1) color"}},
    {"alarm", 0, 0, 24, true,
     {"circle(*, *, *) color", "circle(*, *, *) color", "thick_line(*, *, *, *) color",
      "thick_line(*, *, *, *) color", "fill_circle(8, 3, 2) color", "fill_circle(16, 3, 2) color",
      "line(6, 2, 2, 4) color", "line(18, 2, 22, 4) color"}},
    {"pin", 0, 0, 24, false, {"fill_triangle(*, *, *, *, 12, 24) color"}},
    {"down", 0, 0, 24, false, {"fill_triangle(12, 24, *, *, *, *) color"}},
};
// clang-format on

// An expected call of one of the shapes made of pen steps, as the steps it
// makes; other calls stay as they are. "thick_line(*, *, *, *)" is two lines.
Calls expand(const std::string &call) {
    const std::vector<std::string> w = words(call);
    const bool helper = w[0] == "fill_rounded_rect" || w[0] == "thick_line" || w[0] == "fill_star";
    if (!helper) return {call};
    if (std::find(w.begin(), w.end(), "*") != w.end()) {
        EXPECT_EQ(w[0], "thick_line") << "only a thick line's arguments may be left open: " << call;
        return {"line(*, *, *, *) " + w.back(), "line(*, *, *, *) " + w.back()};
    }
    std::vector<Coord> a;
    for (std::size_t i = 1; i + 1 < w.size(); ++i) a.push_back(std::stoll(w[i]));
    const velto_color c = w.back() == "color" ? kBody : w.back() == "detail" ? kDetail : kCutout;
    vt::RecordingPen pen(role);
    if (w[0] == "fill_rounded_rect") velto::fill_rounded_rect(pen, a[0], a[1], a[2], a[3], a[4], c);
    if (w[0] == "thick_line") velto::thick_line(pen, a[0], a[1], a[2], a[3], c);
    if (w[0] == "fill_star") velto::fill_star_notches(pen, a[0], a[1], a[2], c);
    return as_text(pen);
}

TEST(Recipes, MakeTheExpectedCallLists) {
    for (const Example &raw : kExamples) {
        Example e = raw;
        e.calls.clear();
        for (const std::string &c : raw.calls)
            for (std::string &step : expand(c)) e.calls.push_back(std::move(step));
        const Calls got = record(e.name, e.x, e.y, e.s);
        SCOPED_TRACE(std::string(e.name) + " at (" + std::to_string(e.x) + ", " + std::to_string(e.y) + ") size " +
                     std::to_string(e.s) + ", recorded:" + join(got));
        if (e.whole) {
            ASSERT_EQ(got.size(), e.calls.size());
            for (std::size_t i = 0; i < got.size(); ++i)
                EXPECT_TRUE(matches(e.calls[i], got[i])) << "call " << i + 1 << ": want " << e.calls[i];
        } else {
            std::size_t next = 0;
            for (const std::string &c : got)
                if (next < e.calls.size() && matches(e.calls[next], c)) ++next;
            EXPECT_EQ(next, e.calls.size()) << "missing in order from: " << e.calls[next < e.calls.size() ? next : 0];
        }
    }
}

// Whether columns x0 to x1 - 1 of row y are all the background colour.
bool plain(velto_canvas *c, int y, int x0, int x1, velto_color background) {
    const velto_color *row = velto::row_ptr(c, y);
    for (int x = x0; x < x1; ++x)
        if (row[x] != background) return false;
    return true;
}

// Whether cut shows whole moved by (shift, shift), over the part both cover.
bool same_moved(velto_canvas *cut, velto_canvas *whole, int shift) {
    const int side = cut->width, d = shift < 0 ? -shift : shift, n = side - d;
    for (int y = 0; y < n; ++y) {
        const velto_color *a = velto::row_ptr(cut, shift < 0 ? y : y + d) + (shift < 0 ? 0 : d);
        const velto_color *b = velto::row_ptr(whole, shift < 0 ? y + d : y) + (shift < 0 ? d : 0);
        if (std::memcmp(a, b, static_cast<std::size_t>(n) * sizeof(velto_color)) != 0) return false;
    }
    return true;
}

// Run under the sanitizers, this draws each icon at each size fully on the
// canvas, with its box cut by the top-left corner, and cut by the
// bottom-right corner. Shapes may reach outside the box, never by more than
// s / 8 + 8 pixels, so a frame around that stays untouched; and clipping
// must not change the visible pixels.
TEST(Recipes, DrawAtEverySizeOnAndPartlyOffTheCanvas) {
    constexpr velto_color kGround = {9, 9, 9, 255};
    int count = 0;
    const char **names = velto_icon_list(&count);
    for (int s = 1; s <= 256; ++s) {
        const int reach = s / 8 + 8, frame = 4, pad = reach + frame, side = s + 2 * pad;
        vt::Canvas whole = vt::make_canvas(side, side), cut = vt::make_canvas(side, side);
        for (int i = 0; i < count; ++i) {
            velto_canvas_clear(whole.get(), kGround);
            ASSERT_EQ(velto_draw_icon_ex(whole.get(), names[i], pad, pad, s, kBody, kDetail, kCutout), 0);
            bool inside = true;
            for (int y = 0; y < side; ++y) {
                const bool outer_row = y < frame || y >= side - frame;
                inside = inside && (outer_row ? plain(whole.get(), y, 0, side, kGround)
                                              : plain(whole.get(), y, 0, frame, kGround) &&
                                                    plain(whole.get(), y, side - frame, side, kGround));
            }
            EXPECT_TRUE(inside) << names[i] << " size " << s << " reaches too far outside its box";
            for (const int shift : {-(pad + s / 2), pad + s / 2}) {
                velto_canvas_clear(cut.get(), kGround);
                ASSERT_EQ(velto_draw_icon_ex(cut.get(), names[i], pad + shift, pad + shift, s, kBody, kDetail, kCutout),
                          0);
                EXPECT_TRUE(same_moved(cut.get(), whole.get(), shift))
                    << names[i] << " size " << s << " shifted by " << shift;
            }
        }
    }
}

// Boxes whose coordinates leave the int range in the recipes' sums draw
// nothing on the canvas and trigger no overflow.
TEST(Recipes, BoxesAtTheEndsOfTheIntRangeAreSafe) {
    int count = 0;
    const char **names = velto_icon_list(&count);
    vt::Canvas c = vt::make_canvas(16, 16);
    const int far_boxes[][3] = {
        {INT_MAX, INT_MAX, 24}, {INT_MAX - 5, 0, 1000},    {INT_MIN, INT_MIN, 24},
        {INT_MIN, 0, 1 << 20},  {0, INT_MIN + 1, 1 << 20}, {INT_MAX - (1 << 19), INT_MAX, 1 << 20},
    };
    for (int i = 0; i < count; ++i)
        for (const auto &b : far_boxes) {
            EXPECT_EQ(velto_draw_icon_ex(c.get(), names[i], b[0], b[1], b[2], kBody, kDetail, kCutout), 0);
            EXPECT_TRUE(vt::touched(c.get()).empty()) << names[i] << " at " << b[0] << ", " << b[1];
        }
}

}  // namespace
