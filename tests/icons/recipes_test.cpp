// The icon recipes, checked as data: a recording pen captures the calls a
// recipe makes (call, arguments and colour role), which are compared with
// call lists worked out from the recipe definitions for chosen boxes. Then
// every icon is drawn at every size from 1 to 256, on and partly off the
// canvas.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "icons/icon_pen.h"
#include "raster/canvas.h"
#include "support/test_support.h"

namespace {

using velto::icons::Coord;
using Calls = std::vector<std::string>;

constexpr velto_color kBody = {200, 30, 30, 255};
constexpr velto_color kDetail = {30, 200, 30, 255};
constexpr velto_color kCutout = {30, 30, 200, 255};

// Records each call as text, e.g. "fill_rect(3, 7, 11, 8) cutout"; rings
// appear as their member outlines.
class RecordingPen final : public velto::icons::Pen {
public:
    RecordingPen() : Pen(kBody, kDetail, kCutout) {}
    Calls calls;

    void fill_rect(Coord l, Coord t, Coord w, Coord h, velto_color c) override { add("fill_rect", {l, t, w, h}, c); }
    void line(Coord x0, Coord y0, Coord x1, Coord y1, velto_color c) override { add("line", {x0, y0, x1, y1}, c); }
    void circle(Coord x, Coord y, Coord r, velto_color c) override { add("circle", {x, y, r}, c); }
    void fill_circle(Coord x, Coord y, Coord r, velto_color c) override { add("fill_circle", {x, y, r}, c); }
    void fill_triangle(Coord x0, Coord y0, Coord x1, Coord y1, Coord x2, Coord y2, velto_color c) override {
        add("fill_triangle", {x0, y0, x1, y1, x2, y2}, c);
    }
    void text(const char *t, Coord l, Coord top, velto_color c) override {
        std::ostringstream os;
        os << "text(\"" << t << "\", " << l << ", " << top << ") " << role(c);
        calls.push_back(os.str());
    }
    void fill_rounded_rect(Coord l, Coord t, Coord w, Coord h, Coord r, velto_color c) override {
        add("fill_rounded_rect", {l, t, w, h, r}, c);
    }
    void thick_line(Coord x0, Coord y0, Coord x1, Coord y1, velto_color c) override {
        add("thick_line", {x0, y0, x1, y1}, c);
    }
    void fill_star(Coord x, Coord y, Coord r, velto_color c) override { add("fill_star", {x, y, r}, c); }

private:
    std::string role(velto_color c) const {
        if (c == color) return "color";
        if (c == detail) return "detail";
        if (c == cutout) return "cutout";
        return "?";
    }
    void add(const char *call, std::initializer_list<Coord> args, velto_color c) {
        std::ostringstream os;
        os << call << '(';
        const char *sep = "";
        for (Coord a : args) os << sep << a, sep = ", ";
        os << ") " << role(c);
        calls.push_back(os.str());
    }
};

Calls record(const char *name, Coord x, Coord y, Coord s) {
    RecordingPen pen;
    const int index = velto::icons::find_icon(name);
    EXPECT_GE(index, 0) << name;
    velto::icons::run_recipe(pen, index, x, y, s);
    return pen.calls;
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

// Worked call lists; "*" marks arguments these cases leave open.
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
    {"list", 0, 0, 10, true,
     {"fill_circle(*, *, *) detail", "fill_rect(*, 2, *, *) color", "fill_circle(*, *, *) detail",
      "fill_rect(*, 4, *, *) color", "fill_circle(*, *, *) detail", "fill_rect(*, 7, *, *) color"}},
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
    {"star", 0, 0, 24, true, {"fill_star(12, 12, 10) color"}},
};
// clang-format on

TEST(Recipes, MakeTheWorkedCallLists) {
    for (const Example &e : kExamples) {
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

struct Recipe {
    const char *name;
    int x, y, s;
    Calls calls;
};

// Every recipe in full for one box. Size 23 makes (k * s) / d differ from
// k * (s / d) for every fraction the recipes use except 2/7, which only
// "pause" uses and which differs at size 27; x and y differ so that a
// swapped coordinate shows.
// clang-format off
const Recipe kFullRecipes[] = {
    {"folder", 3, 5, 23, {
        "fill_rounded_rect(4, 12, 21, 15, 3) color",
        "fill_rounded_rect(5, 7, 11, 4, 2) detail",
    }},
    {"file", 3, 5, 23, {
        "fill_rounded_rect(5, 6, 19, 21, 3) color",
        "fill_triangle(22, 6, 22, 12, 17, 6) cutout",
        "fill_rect(8, 16, 11, 1) detail",
        "fill_rect(8, 19, 11, 1) detail",
        "fill_rect(8, 22, 11, 1) detail",
    }},
    {"settings", 3, 5, 23, {
        "circle(14, 16, 7) color",
        "circle(14, 16, 6) color",
        "circle(14, 16, 5) color",
        "fill_rect(21, 15, 3, 3) color",
        "fill_rect(18, 20, 3, 3) color",
        "fill_rect(13, 23, 3, 3) color",
        "fill_rect(8, 20, 3, 3) color",
        "fill_rect(5, 15, 3, 3) color",
        "fill_rect(8, 10, 3, 3) color",
        "fill_rect(13, 7, 3, 3) color",
        "fill_rect(18, 10, 3, 3) color",
        "fill_circle(14, 16, 2) cutout",
    }},
    {"home", 3, 5, 23, {
        "fill_triangle(5, 16, 14, 7, 24, 16) color",
        "fill_rounded_rect(6, 16, 16, 11, 2) color",
        "fill_rounded_rect(12, 20, 4, 9, 1) cutout",
    }},
    {"trash", 3, 5, 23, {
        "fill_rounded_rect(6, 7, 16, 3, 1) color",
        "fill_rect(10, 5, 7, 4) color",
        "fill_rect(6, 10, 16, 16) color",
        "fill_rect(8, 10, 2, 16) cutout",
        "fill_rect(14, 10, 2, 16) cutout",
        "fill_rect(20, 10, 2, 16) cutout",
    }},
    {"search", 3, 5, 23, {
        "circle(13, 15, 7) color",
        "circle(13, 15, 6) color",
        "circle(13, 15, 5) color",
        "thick_line(17, 19, 25, 27) color",
    }},
    {"play", 3, 5, 23, {
        "fill_triangle(8, 8, 8, 25, 24, 16) color",
    }},
    {"pause", 3, 5, 23, {
        "fill_rounded_rect(8, 8, 3, 17, 2) color",
        "fill_rounded_rect(14, 8, 3, 17, 2) color",
    }},
    {"music", 3, 5, 23, {
        "fill_circle(12, 25, 3) color",
        "fill_rect(12, 7, 3, 20) color",
        "fill_triangle(15, 7, 18, 7, 15, 10) color",
    }},
    {"volume", 3, 5, 23, {
        "fill_rect(5, 12, 5, 7) color",
        "fill_triangle(10, 8, 10, 25, 16, 16) color",
        "circle(20, 16, 3) color",
        "circle(20, 16, 2) color",
        "circle(22, 16, 4) color",
        "circle(22, 16, 3) color",
    }},
    {"wifi", 3, 5, 23, {
        "circle(14, 15, 2) color",
        "circle(14, 15, 1) color",
        "circle(14, 15, 3) color",
        "circle(14, 15, 2) color",
        "circle(14, 15, 7) color",
        "circle(14, 15, 6) color",
        "circle(14, 15, 11) color",
        "circle(14, 15, 10) color",
    }},
    {"battery", 3, 5, 23, {
        "fill_rounded_rect(4, 9, 17, 13, 2) color",
        "fill_rounded_rect(23, 12, 2, 2, 2) color",
        "fill_rect(6, 12, 11, 7) cutout",
        "fill_rect(6, 12, 7, 7) color",
    }},
    {"app", 3, 5, 23, {
        "fill_rounded_rect(5, 7, 8, 8, 2) color",
        "fill_rounded_rect(15, 7, 8, 8, 2) color",
        "fill_rounded_rect(5, 17, 8, 8, 2) color",
        "fill_rounded_rect(15, 17, 8, 8, 2) color",
    }},
    {"heart", 3, 5, 23, {
        "fill_circle(9, 13, 5) color",
        "fill_circle(19, 13, 5) color",
        "fill_triangle(4, 14, 25, 14, 14, 27) color",
    }},
    {"star", 3, 5, 23, {
        "fill_star(14, 16, 9) color",
    }},
    {"arrow-right", 3, 5, 23, {
        "fill_rect(3, 15, 11, 3) color",
        "fill_triangle(10, 5, 26, 16, 10, 28) color",
    }},
    {"power", 3, 5, 23, {
        "circle(14, 16, 7) color",
        "circle(14, 16, 6) color",
        "circle(14, 16, 5) color",
        "fill_rect(12, 6, 5, 6) cutout",
        "fill_rect(13, 6, 3, 11) color",
    }},
    {"lock", 3, 5, 23, {
        "circle(14, 10, 5) color",
        "circle(14, 10, 4) color",
        "fill_rounded_rect(6, 10, 16, 18, 3) color",
        "fill_circle(14, 18, 2) cutout",
        "fill_rect(13, 20, 3, 4) cutout",
    }},
    {"user", 3, 5, 23, {
        "fill_circle(14, 8, 3) color",
        "fill_circle(14, 22, 8) color",
        "fill_rect(3, 13, 23, 8) cutout",
    }},
    {"mail", 3, 5, 23, {
        "fill_rounded_rect(4, 10, 21, 11, 3) color",
        "fill_rect(6, 12, 17, 7) cutout",
        "thick_line(6, 12, 14, 16) detail",
        "thick_line(23, 12, 14, 16) detail",
    }},
    {"calendar", 3, 5, 23, {
        "fill_rounded_rect(4, 9, 21, 18, 3) color",
        "fill_rect(6, 12, 17, 3) cutout",
        "fill_rect(6, 15, 17, 1) cutout",
        "fill_rect(6, 18, 17, 1) cutout",
        "fill_rect(6, 21, 17, 1) cutout",
        "fill_circle(7, 8, 2) detail",
        "fill_circle(21, 8, 2) detail",
    }},
    {"clock", 3, 5, 23, {
        "circle(14, 16, 9) color",
        "circle(14, 16, 8) color",
        "thick_line(14, 16, 14, 11) color",
        "thick_line(14, 16, 18, 16) color",
        "fill_circle(14, 16, 2) detail",
    }},
    {"bell", 3, 5, 23, {
        "fill_circle(14, 10, 7) color",
        "fill_rect(8, 12, 11, 4) color",
        "fill_circle(14, 18, 1) cutout",
        "fill_circle(14, 20, 2) color",
        "fill_rect(12, 22, 4, 3) color",
    }},
    {"check", 3, 5, 23, {
        "thick_line(3, 16, 12, 23) color",
        "thick_line(12, 23, 25, 9) color",
    }},
    {"close", 3, 5, 23, {
        "thick_line(8, 10, 20, 22) color",
        "thick_line(20, 10, 8, 22) color",
    }},
    {"plus", 3, 5, 23, {
        "fill_rect(12, 10, 5, 11) color",
        "fill_rect(8, 14, 11, 5) color",
    }},
    {"minus", 3, 5, 23, {
        "fill_rect(8, 14, 11, 5) color",
    }},
    {"camera", 3, 5, 23, {
        "fill_rounded_rect(3, 10, 23, 11, 3) color",
        "fill_rounded_rect(10, 5, 7, 5, 2) color",
        "fill_circle(14, 16, 2) detail",
    }},
    {"phone", 3, 5, 23, {
        "fill_rounded_rect(6, 6, 16, 21, 5) color",
        "fill_rect(12, 8, 5, 3) cutout",
        "fill_rect(11, 23, 7, 3) cutout",
    }},
    {"cloud", 3, 5, 23, {
        "fill_circle(9, 14, 5) color",
        "fill_circle(19, 14, 5) color",
        "fill_circle(14, 11, 5) color",
        "fill_rect(5, 14, 18, 7) color",
    }},
    {"sun", 3, 5, 23, {
        "fill_circle(14, 16, 5) color",
        "line(20, 16, 21, 16) color",
        "line(18, 20, 18, 20) color",
        "line(14, 22, 14, 23) color",
        "line(10, 20, 10, 20) color",
        "line(8, 16, 7, 16) color",
        "line(10, 12, 10, 12) color",
        "line(14, 10, 14, 9) color",
        "line(18, 12, 18, 12) color",
    }},
    {"moon", 3, 5, 23, {
        "fill_circle(12, 16, 7) color",
        "fill_circle(16, 15, 7) cutout",
    }},
    {"download", 3, 5, 23, {
        "fill_rect(13, 8, 3, 7) color",
        "fill_triangle(8, 12, 20, 12, 14, 20) color",
        "fill_rect(6, 22, 15, 3) color",
    }},
    {"upload", 3, 5, 23, {
        "fill_rect(13, 12, 3, 7) color",
        "fill_triangle(8, 20, 20, 20, 14, 12) color",
        "fill_rect(6, 22, 15, 3) color",
    }},
    {"refresh", 3, 5, 23, {
        "circle(14, 16, 7) color",
        "circle(14, 16, 6) color",
        "circle(14, 16, 5) color",
        "fill_rect(12, 7, 6, 5) cutout",
        "fill_triangle(10, 7, 18, 7, 14, 12) color",
    }},
    {"save", 3, 5, 23, {
        "fill_rounded_rect(5, 5, 19, 21, 2) color",
        "fill_rect(10, 5, 7, 3) cutout",
        "thick_line(7, 22, 21, 22) color",
    }},
    {"edit", 3, 5, 23, {
        "fill_triangle(8, 22, 11, 27, 13, 20) detail",
        "thick_line(11, 21, 20, 10) color",
        "thick_line(12, 22, 21, 11) color",
    }},
    {"share", 3, 5, 23, {
        "fill_circle(14, 8, 2) color",
        "fill_circle(6, 25, 2) color",
        "fill_circle(23, 25, 2) color",
        "thick_line(14, 10, 8, 23) color",
        "thick_line(14, 10, 21, 23) color",
    }},
    {"message", 3, 5, 23, {
        "fill_rounded_rect(5, 8, 17, 11, 4) color",
        "fill_triangle(6, 20, 10, 20, 5, 24) color",
        "fill_circle(14, 12, 2) cutout",
        "fill_circle(14, 16, 2) cutout",
    }},
    {"menu", 3, 5, 23, {
        "fill_rect(7, 10, 13, 3) color",
        "fill_rect(7, 15, 13, 3) color",
        "fill_rect(7, 22, 13, 3) color",
    }},
    {"list", 3, 5, 23, {
        "fill_circle(6, 11, 2) detail",
        "fill_rect(10, 10, 11, 3) color",
        "fill_circle(6, 16, 2) detail",
        "fill_rect(10, 15, 11, 3) color",
        "fill_circle(6, 22, 2) detail",
        "fill_rect(10, 21, 11, 3) color",
    }},
    {"more", 3, 5, 23, {
        "fill_circle(14, 8, 2) color",
        "fill_circle(14, 16, 2) color",
        "fill_circle(14, 24, 2) color",
    }},
    {"logout", 3, 5, 23, {
        "fill_rounded_rect(6, 9, 13, 13, 3) color",
        "fill_rect(6, 11, 9, 9) cutout",
        "thick_line(11, 16, 20, 16) color",
        "fill_triangle(18, 12, 22, 16, 18, 20) color",
    }},
    {"key", 3, 5, 23, {
        "fill_circle(8, 16, 3) color",
        "fill_rect(8, 14, 11, 5) color",
        "fill_rect(18, 16, 4, 3) color",
        "fill_circle(8, 16, 1) cutout",
    }},
    {"wallet", 3, 5, 23, {
        "fill_rounded_rect(3, 10, 23, 11, 3) color",
        "fill_rounded_rect(5, 8, 5, 3, 2) detail",
        "fill_circle(20, 16, 1) detail",
        "fill_rect(8, 13, 11, 5) cutout",
    }},
    {"cart", 3, 5, 23, {
        "line(6, 8, 7, 18) color",
        "line(7, 18, 21, 18) color",
        "line(21, 18, 20, 23) color",
        "fill_circle(10, 24, 1) color",
        "fill_circle(18, 24, 1) color",
        "fill_circle(10, 24, 1) cutout",
        "fill_circle(18, 24, 1) cutout",
    }},
    {"gift", 3, 5, 23, {
        "fill_rounded_rect(6, 12, 15, 11, 2) color",
        "fill_rect(12, 10, 4, 18) color",
        "fill_rect(6, 12, 15, 2) cutout",
        "fill_triangle(10, 5, 18, 5, 14, 10) color",
    }},
    {"info", 3, 5, 23, {
        "circle(14, 16, 7) color",
        "circle(14, 16, 6) color",
        "fill_circle(14, 10, 1) color",
        "fill_rect(13, 12, 2, 7) color",
    }},
    {"help", 3, 5, 23, {
        "circle(14, 16, 7) color",
        "circle(14, 16, 6) color",
        "text(\"?\", 12, 12) color",
    }},
    {"warning", 3, 5, 23, {
        "line(14, 7, 5, 24) color",
        "line(14, 7, 24, 24) color",
        "line(5, 24, 24, 24) color",
        "fill_rect(13, 12, 3, 5) color",
        "fill_circle(14, 22, 2) color",
    }},
    {"shield", 3, 5, 23, {
        "fill_triangle(14, 7, 6, 12, 23, 12) color",
        "fill_rect(6, 12, 15, 13) color",
        "fill_circle(14, 20, 3) cutout",
        "fill_circle(14, 20, 1) color",
    }},
    {"eye", 3, 5, 23, {
        "circle(14, 16, 7) color",
        "circle(14, 16, 6) color",
        "fill_rect(7, 7, 15, 3) cutout",
        "fill_rect(7, 23, 15, 3) cutout",
        "fill_circle(14, 16, 1) color",
    }},
    {"mic", 3, 5, 23, {
        "fill_rounded_rect(10, 7, 7, 11, 2) color",
        "circle(14, 20, 4) color",
        "circle(14, 20, 3) color",
        "line(14, 22, 14, 24) color",
        "line(10, 24, 18, 24) color",
    }},
    {"image", 3, 5, 23, {
        "fill_rounded_rect(4, 7, 21, 17, 3) color",
        "fill_rect(6, 9, 17, 13) cutout",
        "fill_circle(20, 10, 1) color",
        "fill_triangle(6, 23, 14, 12, 23, 23) color",
    }},
    {"code", 3, 5, 23, {
        "fill_triangle(7, 16, 14, 9, 14, 23) color",
        "fill_triangle(21, 16, 14, 9, 14, 23) color",
    }},
    {"terminal", 3, 5, 23, {
        "fill_rounded_rect(3, 5, 23, 23, 3) color",
        "fill_rect(5, 7, 19, 19) cutout",
        "text(\">\", 6, 8) color",
        "line(6, 22, 21, 22) color",
    }},
    {"link", 3, 5, 23, {
        "fill_circle(7, 22, 3) color",
        "fill_circle(21, 10, 3) color",
        "thick_line(10, 20, 18, 12) color",
        "fill_circle(7, 22, 1) cutout",
        "fill_circle(21, 10, 1) cutout",
    }},
    {"world", 3, 5, 23, {
        "circle(14, 16, 7) color",
        "circle(14, 16, 6) color",
        "line(14, 8, 14, 24) color",
        "line(6, 16, 22, 16) color",
        "line(9, 10, 19, 22) color",
    }},
    {"pin", 3, 5, 23, {
        "fill_circle(14, 10, 4) color",
        "fill_triangle(10, 10, 18, 10, 14, 28) color",
        "fill_circle(14, 10, 1) cutout",
    }},
    {"send", 3, 5, 23, {
        "fill_triangle(23, 16, 6, 9, 6, 23) color",
        "line(6, 20, 14, 18) color",
    }},
    {"back", 3, 5, 23, {
        "fill_rect(14, 15, 11, 3) color",
        "fill_triangle(3, 16, 10, 5, 10, 28) color",
    }},
    {"up", 3, 5, 23, {
        "fill_rect(13, 12, 3, 11) color",
        "fill_triangle(14, 5, 7, 12, 21, 12) color",
    }},
    {"down", 3, 5, 23, {
        "fill_rect(13, 8, 3, 11) color",
        "fill_triangle(14, 28, 7, 20, 21, 20) color",
    }},
    {"bluetooth", 3, 5, 23, {
        "fill_rect(13, 7, 3, 17) color",
        "fill_triangle(14, 8, 14, 16, 18, 10) color",
        "fill_triangle(14, 16, 14, 24, 18, 22) color",
    }},
    {"airplane", 3, 5, 23, {
        "fill_rect(5, 15, 17, 3) color",
        "fill_triangle(9, 15, 19, 15, 14, 7) color",
        "fill_triangle(7, 17, 11, 17, 9, 24) color",
        "fill_triangle(24, 16, 23, 14, 23, 18) color",
    }},
    {"signal", 3, 5, 23, {
        "fill_rounded_rect(3, 24, 2, 4, 1) color",
        "fill_rounded_rect(8, 19, 2, 9, 1) color",
        "fill_rounded_rect(14, 15, 2, 13, 1) color",
        "fill_rounded_rect(20, 10, 2, 18, 1) color",
    }},
    {"print", 3, 5, 23, {
        "fill_rounded_rect(6, 8, 15, 7, 2) color",
        "fill_rounded_rect(7, 16, 13, 7, 2) color",
        "fill_rect(7, 18, 9, 3) cutout",
        "fill_circle(20, 12, 1) detail",
    }},
    {"alarm", 3, 5, 23, {
        "circle(14, 16, 7) color",
        "circle(14, 16, 6) color",
        "thick_line(14, 16, 14, 11) color",
        "thick_line(14, 16, 18, 16) color",
        "fill_circle(11, 7, 1) color",
        "fill_circle(17, 7, 1) color",
        "line(10, 7, 5, 9) color",
        "line(18, 7, 24, 9) color",
    }},
    {"pause", 3, 5, 27, {
        "fill_rounded_rect(9, 8, 4, 20, 2) color",
        "fill_rounded_rect(16, 8, 4, 20, 2) color",
    }},
};
// clang-format on

TEST(Recipes, MakeTheirCallSequenceExactly) {
    int count = 0;
    const char **names = velto_icon_list(&count);
    std::vector<bool> covered(static_cast<std::size_t>(count), false);
    for (const Recipe &r : kFullRecipes) {
        EXPECT_EQ(record(r.name, r.x, r.y, r.s), r.calls) << r.name << " size " << r.s;
        const int index = velto::icons::find_icon(r.name);
        if (index >= 0) covered[static_cast<std::size_t>(index)] = true;
    }
    for (int i = 0; i < count; ++i) EXPECT_TRUE(covered[static_cast<std::size_t>(i)]) << names[i];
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
