// Rectangle and circle outlines and filled discs against their plain rules,
// on a plain canvas, on wrapped memory whose rows are longer than the canvas
// and on a view into a larger canvas. Every byte of the memory behind the
// canvas is compared, so a write beside a row or outside a view shows too.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

__extension__ typedef __int128 int128;

constexpr velto_color kGuard = {1, 2, 3, 4};  // everything before drawing

// Pixel (px, py) of the outline of x, y, w, h: on the box, and on its first
// or last row or column.
bool on_outline(int64_t px, int64_t py, int64_t x, int64_t y, int64_t w, int64_t h) {
    if (w < 1 || h < 1) return false;
    const int64_t right = x + w - 1, bottom = y + h - 1;
    if (px < x || px > right || py < y || py > bottom) return false;
    return px == x || px == right || py == y || py == bottom;
}

// Pixel (px, py) of the disc: |dy| <= r and dx * dx + dy * dy <= r * r,
// which is |dx| <= floor(sqrt(r * r - dy * dy)).
bool in_disc(int64_t px, int64_t py, int64_t cx, int64_t cy, int64_t r) {
    if (r < 0) return false;
    const int128 dx = px - cx, dy = py - cy;
    return dy <= r && -dy <= r && dx * dx + dy * dy <= int128(r) * r;
}

enum class Kind { Plain, Wrapped, View };
const char *name(Kind k) { return k == Kind::Plain ? "plain" : k == Kind::Wrapped ? "wrapped" : "view"; }

// A w x h canvas of one kind and the memory it draws on.
struct Target {
    int w, h;
    Kind kind;
    vt::Canvas owner;  // the plain canvas, or the view's parent
    vt::Canvas view;
    std::vector<velto_color> wrapped;
    velto_color *mem = nullptr;  // the whole memory
    std::size_t size = 0;
    std::size_t origin = 0;  // the canvas's pixel (0, 0) in mem
    std::size_t stride = 0;
    velto_canvas *canvas = nullptr;

    Target(int w_, int h_, Kind k) : w(w_), h(h_), kind(k) {
        if (k == Kind::Plain) {
            owner = vt::make_canvas(w, h);
            canvas = owner.get();
            stride = static_cast<std::size_t>(w);
            size = stride * static_cast<std::size_t>(h);
        } else if (k == Kind::Wrapped) {
            stride = static_cast<std::size_t>(w) + 5;
            size = stride * static_cast<std::size_t>(h);
            wrapped.resize(size);
            view.reset(velto_canvas_wrap(wrapped.data(), w, h, static_cast<int>(stride)));
            canvas = view.get();
        } else {
            // The parent reaches 6 columns left, 9 right, 4 rows above and 5 below.
            const int pw = w + 15, ph = h + 9;
            owner = vt::make_canvas(pw, ph);
            view.reset(velto_canvas_view(owner.get(), 6, 4, w, h));
            canvas = view.get();
            stride = static_cast<std::size_t>(pw);
            size = stride * static_cast<std::size_t>(ph);
            origin = 4 * stride + 6;
        }
        mem = kind == Kind::Wrapped ? wrapped.data() : velto_canvas_pixels(owner.get());
    }

    // Fills the memory with the guard colour, draws, and compares every
    // pixel of it with the rule; reports the first difference.
    template <typename Draw, typename Rule>
    void check(Draw draw, Rule rule, const std::string &what) {
        ASSERT_NE(canvas, nullptr);
        std::fill(mem, mem + size, kGuard);
        draw(canvas);
        for (std::size_t i = 0; i < size; ++i) {
            const bool inside = i >= origin && (i - origin) / stride < static_cast<std::size_t>(h) &&
                                (i - origin) % stride < static_cast<std::size_t>(w);
            const int64_t px = inside ? static_cast<int64_t>((i - origin) % stride) : -1;
            const int64_t py = inside ? static_cast<int64_t>((i - origin) / stride) : -1;
            const velto_color want = inside && rule(px, py) ? vt::kInk : kGuard;
            if (!vt::operator_eq(mem[i], want)) {
                ADD_FAILURE() << what << " on the " << name(kind) << " " << w << " x " << h << " canvas: "
                              << (inside ? "pixel (" + std::to_string(px) + ", " + std::to_string(py) + ")"
                                         : "memory outside the canvas at " + std::to_string(i))
                              << (vt::operator_eq(mem[i], vt::kInk) ? " set" : " not set");
                return;
            }
        }
    }
};

std::string args(std::initializer_list<int64_t> v) {
    std::string s;
    for (int64_t x : v) s += std::to_string(x) + " ";
    return s;
}

void check_rect(Target &t, int x, int y, int w, int h) {
    t.check([&](velto_canvas *c) { velto_canvas_rect(c, x, y, w, h, vt::kInk); },
            [&](int64_t px, int64_t py) { return on_outline(px, py, x, y, w, h); }, "rect " + args({x, y, w, h}));
}

void check_disc(Target &t, int cx, int cy, int r) {
    t.check([&](velto_canvas *c) { velto_canvas_fill_circle(c, cx, cy, r, vt::kInk); },
            [&](int64_t px, int64_t py) { return in_disc(px, py, cx, cy, r); }, "disc " + args({cx, cy, r}));
}

// The circle outline's pixels on a w x h canvas, step by step: the octant
// loop, eight points per step, each kept when it is on the canvas.
std::vector<bool> circle_mask(int w, int h, int64_t cx, int64_t cy, int64_t r) {
    std::vector<bool> m(static_cast<std::size_t>(w) * h);
    const auto plot = [&](int64_t x, int64_t y) {
        if (x >= 0 && y >= 0 && x < w && y < h) m[static_cast<std::size_t>(y * w + x)] = true;
    };
    if (r < 0) return m;
    int64_t x = 0, y = r, d = 3 - 2 * r;
    do {
        plot(cx + x, cy + y), plot(cx - x, cy + y), plot(cx + x, cy - y), plot(cx - x, cy - y);
        plot(cx + y, cy + x), plot(cx - y, cy + x), plot(cx + y, cy - x), plot(cx - y, cy - x);
        ++x;
        if (d < 0) {
            d += 4 * x + 6;
        } else {
            --y;
            d += 4 * (x - y) + 10;
        }
    } while (y >= x);
    return m;
}

void check_circle(Target &t, int cx, int cy, int r) {
    const std::vector<bool> m = circle_mask(t.w, t.h, cx, cy, r);
    t.check([&](velto_canvas *c) { velto_canvas_circle(c, cx, cy, r, vt::kInk); },
            [&](int64_t px, int64_t py) { return m[static_cast<std::size_t>(py * t.w + px)]; },
            "circle " + args({cx, cy, r}));
}

constexpr Kind kKinds[] = {Kind::Plain, Kind::Wrapped, Kind::View};

TEST(OutlineDiscPaths, ThinOutlinesAtEveryPlaceAroundTheCanvas) {
    // Sides of 1 to 3 (rows or columns coinciding, or only the corners),
    // at every position from wholly off one edge to wholly off the other.
    for (Kind k : kKinds) {
        Target t(9, 7, k);
        for (int w = 1; w <= 3; ++w)
            for (int h = 1; h <= 3; ++h)
                for (int y = -4; y <= 8; ++y)
                    for (int x = -4; x <= 10; ++x) check_rect(t, x, y, w, h);
    }
}

TEST(OutlineDiscPaths, OutlinesAtTheIntLimits) {
    struct Case {
        int x, y, w, h;
    };
    const Case cases[] = {
        {0, 0, 0, 5},                                  // nothing: no width
        {0, 0, 5, -1},                                 // nothing: negative height
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN},          // nothing
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},          // right and bottom at -2: off
        {INT_MIN + 5, 2, INT_MAX, 4},                  // right edge at column 3, left far off
        {INT_MIN + 5, INT_MIN + 4, INT_MAX, INT_MAX},  // bottom-right corner inside
        {3, 2, INT_MAX, INT_MAX},                      // top-left corner inside, the rest far off
        {-1, -1, INT_MAX, INT_MAX},                    // only the columns and rows past the edges
        {INT_MAX, 0, INT_MAX, 5},                      // far right
        {0, INT_MAX, 5, INT_MAX},                      // far below
        {INT_MAX, INT_MAX, 1, 1},                      // one pixel far away
        {INT_MIN, 3, INT_MAX, 1},                      // one row ending at -2
        {INT_MIN + 2, 3, INT_MAX, 1},                  // one row ending at 0
        {2, INT_MIN + 3, 1, INT_MAX},                  // one column ending at row 1
        {-2, -3, 30, 1},                               // one row across the canvas
        {4, -3, 1, 40},                                // one column down the canvas
        {-1, -1, 11, 9},                               // all four sides just off
        {0, 0, 9, 7},                                  // the canvas's own border
        {-1, 0, 10, 7},                                // left side off, the rest on the border
        {0, -1, 9, 9},                                 // top and bottom off
    };
    for (Kind k : kKinds) {
        Target t(9, 7, k);
        for (const Case &c : cases) check_rect(t, c.x, c.y, c.w, c.h);
    }
}

TEST(OutlineDiscPaths, RandomOutlines) {
    std::mt19937_64 rng(0x0071);
    const auto in = [&](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); };
    const int W = 23, H = 17;
    for (Kind k : kKinds) {
        Target t(W, H, k);
        for (int i = 0; i < 3000; ++i) {
            // A corner near the canvas, sides small, canvas-sized or huge;
            // now and then a corner at the far ends of the int range.
            const auto side = [&](int n) -> int64_t {
                switch (in(0, 3)) {
                    case 0:
                        return in(1, 3);
                    case 1:
                        return in(1, n + 12);
                    case 2:
                        return in(INT_MAX - 50, INT_MAX);
                    default:
                        return in(-3, n + 40);
                }
            };
            int64_t x = in(-30, W + 6), y = in(-30, H + 6);
            const int64_t w = side(W), h = side(H);
            if (in(0, 7) == 0) x = in(0, 1) ? in(INT_MIN, INT_MIN + 60) : in(INT_MAX - 60, INT_MAX);
            if (in(0, 7) == 0) y = in(0, 1) ? in(INT_MIN, INT_MIN + 60) : in(INT_MAX - 60, INT_MAX);
            // A corner far left or above with a huge side reaches the canvas.
            if (w > INT_MAX - 100 && in(0, 1)) x = static_cast<int64_t>(INT_MIN) + in(-20, W + 20) + (INT_MAX - w) + 1;
            if (h > INT_MAX - 100 && in(0, 1)) y = static_cast<int64_t>(INT_MIN) + in(-20, H + 20) + (INT_MAX - h) + 1;
            x = std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, x));
            y = std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, y));
            check_rect(t, static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
        }
    }
}

TEST(OutlineDiscPaths, EverySmallRadiusAtClippedPositions) {
    const int W = 40, H = 30;
    for (Kind k : kKinds) {
        Target t(W, H, k);
        for (int r = 0; r <= 64; ++r) {
            // Off, cut and inside, on each axis: wholly before the canvas,
            // its edge pixel inside, the centre on the first column or row,
            // in the middle, on the last, and so on to wholly past it.
            const int xs[] = {-r - 1, -r, -r / 2, 0, W / 2, W - 1, W - 1 + r / 2, W - 1 + r, W + r};
            const int ys[] = {-r - 1, -r, -r / 2, 0, H / 3, H - 1, H - 1 + r / 2, H - 1 + r, H + r};
            for (int cy : ys)
                for (int cx : xs) check_disc(t, cx, cy, r);
        }
    }
}

TEST(OutlineDiscPaths, RandomDiscsLargeAndAtTheLimits) {
    std::mt19937_64 rng(0xd15c);
    const auto in = [&](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); };
    const int W = 31, H = 21;
    const auto clamp = [](int64_t v) {
        return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, v)));
    };
    for (Kind k : kKinds) {
        Target t(W, H, k);
        for (int i = 0; i < 1500; ++i) {
            int64_t r, cx, cy;
            switch (i % 5) {
                case 0:  // a large disc whose edge passes through the canvas
                case 1: {
                    r = i % 5 == 0 ? in(65, 100000) : in(100000, INT_MAX);
                    const double a = static_cast<double>(in(0, 6283)) / 1000.0;
                    cx = W / 2 - static_cast<int64_t>(static_cast<double>(r) * std::cos(a)) + in(-3, 3);
                    cy = H / 2 - static_cast<int64_t>(static_cast<double>(r) * std::sin(a)) + in(-3, 3);
                    break;
                }
                case 2:  // an edge just reaching the canvas from above, below, left or right
                    r = in(1, INT_MAX);
                    cx = in(-5, W + 5), cy = in(-5, H + 5);
                    if (in(0, 1))
                        cy = in(0, 1) ? -r + in(-2, 3) : H - 1 + r + in(-3, 2);
                    else
                        cx = in(0, 1) ? -r + in(-2, 3) : W - 1 + r + in(-3, 2);
                    break;
                case 3:  // centres at the far ends of the int range
                    r = in(0, 1) ? in(0, 64) : in(INT_MAX - 64, INT_MAX);
                    cx = in(0, 1) ? in(INT_MIN, INT_MIN + 64) : in(INT_MAX - 64, INT_MAX);
                    cy = in(0, 2) == 0 ? in(-5, H + 5)
                         : in(0, 1)    ? in(INT_MIN, INT_MIN + 64)
                                       : in(INT_MAX - 64, INT_MAX);
                    if (in(0, 1)) std::swap(cx, cy);
                    break;
                default:  // the largest radius around the canvas, and negative radii
                    r = in(0, 3) == 0 ? in(INT_MIN, -1) : INT_MAX;
                    cx = in(0, 1) ? in(-40, W + 40) : static_cast<int64_t>(INT_MIN) + in(-5, W + 5) + (INT_MAX - r);
                    cy = in(0, 1) ? in(-40, H + 40) : static_cast<int64_t>(INT_MAX) - in(-5, H + 5);
                    break;
            }
            check_disc(t, clamp(cx), clamp(cy), clamp(r));
        }
    }
}

TEST(OutlineDiscPaths, CirclesWhollyInsideAndJustCut) {
    // Circles whose leftmost, rightmost, top or bottom point is on the first
    // or last column or row, or one past it, and circles in the middle.
    const int W = 40, H = 30;
    std::mt19937_64 rng(0xc12c);
    const auto in = [&](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); };
    for (Kind k : kKinds) {
        Target t(W, H, k);
        for (int r = 0; r <= 16; ++r) {
            const int xs[] = {r - 1, r, r + 1, W / 2, W - 2 - r, W - 1 - r, W - r};
            const int ys[] = {r - 1, r, r + 1, H / 2, H - 2 - r, H - 1 - r, H - r};
            for (int cy : ys)
                for (int cx : xs) check_circle(t, cx, cy, r);
        }
        for (int i = 0; i < 500; ++i) {
            const int r = static_cast<int>(in(0, 20));
            check_circle(t, static_cast<int>(in(-r - 2, W + r + 1)), static_cast<int>(in(-r - 2, H + r + 1)), r);
        }
    }
}

}  // namespace
