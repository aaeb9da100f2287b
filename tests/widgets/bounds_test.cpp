// The box a widget paints in and the hit test against it. Every kind is
// drawn with seeded random geometry, texts and states on a canvas filled
// with a marker: no pixel may change outside the box. Where a recipe paints
// the edges of its box, the box is exactly what it paints. The box is cut to
// the int range without losing a pixel a canvas can have.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "raster/canvas.h"
#include "widgets/widget_fixtures.h"

namespace {

using wt::bounds;
using wt::Box;
using wt::kMarker;
using wt::Widget;

constexpr velto_color kCorner = {4, 5, 6, 255};  // under an icon's corner
constexpr int kW = 320, kH = 200;                // room for everything a widget paints past its box

bool inside(const Box &b, int x, int y) {
    return x >= b.x && int64_t{x} < int64_t{b.x} + b.w && y >= b.y && int64_t{y} < int64_t{b.y} + b.h;
}

// The smallest box holding every pixel of c that is not the marker; 0 x 0
// when there is none. With a box b: the first such pixel outside b, if any,
// goes to *outside.
Box painted(const velto_canvas *c, const Box *b = nullptr, std::pair<int, int> *outside = nullptr) {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = 0; y < c->height; ++y) {
        const velto_color *row = velto::row_ptr(c, y);
        for (int x = 0; x < c->width; ++x) {
            if (row[x] == kMarker) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            if (b != nullptr && outside != nullptr && outside->first < 0 && !inside(*b, x, y)) *outside = {x, y};
        }
    }
    if (x1 < 0) return Box{};
    return Box{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The box holding both; an empty one counts as nothing.
Box unite(const Box &a, const Box &b) {
    if (a.w == 0 || a.h == 0) return b;
    if (b.w == 0 || b.h == 0) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return Box{x0, y0, x1 - x0, y1 - y0};
}

class WidgetBounds : public ::testing::Test {
protected:
    void SetUp() override {
        // Pictures for the image kind: a 24-bit 4 x 3 and a 32-bit 7 x 11.
        wt::put_picture(icons_, "pic.bmp", 4, 3, theme_.accent);
        vt::Canvas tall = vt::make_canvas(7, 11);
        velto_canvas_clear(tall.get(), theme_.text);
        ASSERT_EQ(velto_canvas_save_bmp_rgba(tall.get(), icons_.path("tall.bmp").c_str()), 0);
        icon_names_ = velto_icon_list(&icon_count_);
    }

    // A random text of up to max_len bytes from letters, digits, spaces, a
    // newline and a byte outside the font; with items, "|" too.
    std::string text(int max_len, bool items) {
        static const char kBytes[] = "HxiW0 .|\n\x01~";
        const int n = pick(0, max_len);
        std::string s;
        for (int i = 0; i < n; ++i) {
            char ch = kBytes[pick(0, static_cast<int>(sizeof kBytes) - 2)];
            if (ch == '|' && !items) ch = 'M';
            s += ch;
        }
        return s;
    }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    double unit() {
        const int k = pick(0, 5);
        return k == 0 ? 0.0 : k == 1 ? 1.0 : std::uniform_real_distribution<double>(0, 1)(rng_);
    }

    // A kind with random box, texts and state.
    Widget random_widget(uint32_t kind) {
        const int x = pick(100, 140), y = pick(60, 90), w = pick(-8, 70), h = pick(-8, 40);
        std::string s = text(12, kind == VELTO_WIDGET_TABS || kind == VELTO_WIDGET_MENU);
        velto_canvas *c = canvas_.get();
        Widget wd;
        if (kind == VELTO_WIDGET_ICON) {
            s = pick(0, 4) == 0 ? "no such icon" : icon_names_[pick(0, icon_count_ - 1)];
            wd.reset(velto_widget_icon(c, &theme_, s.c_str(), x, y, w));
        } else if (kind == VELTO_WIDGET_IMAGE) {
            const char *const kPics[] = {"pic.bmp", "tall.bmp", "gone.bmp"};
            wd.reset(velto_widget_image(c, &theme_, kPics[pick(0, 2)], x, y));
        } else if (kind == VELTO_WIDGET_LIST_ITEM) {
            const char *icon = pick(0, 2) == 0 ? nullptr : icon_names_[pick(0, icon_count_ - 1)];
            wd.reset(velto_widget_list_item(c, &theme_, s.c_str(), icon, x, y, w, h, pick(0, 1)));
        } else {
            wd.reset(wt::construct(kind, c, &theme_, s.c_str(), x, y, w, h, pick(-3, 5), unit()));
        }
        velto_widget_set_hover(wd.get(), pick(0, 1));
        velto_widget_set_active(wd.get(), pick(0, 1));
        velto_widget_set_value(wd.get(), unit());
        const int amounts[] = {pick(-3, 5), pick(-99999, 99999), INT_MIN, INT_MAX};
        velto_widget_set_amount(wd.get(), amounts[pick(0, 3)]);
        std::vector<double> data(static_cast<std::size_t>(pick(0, 60)));
        for (double &v : data) v = pick(0, 3) == 0 ? 1.0 : std::uniform_real_distribution<double>(-0.5, 1.5)(rng_);
        velto_widget_set_data(wd.get(), data.data(), static_cast<int>(data.size()));
        return wd;
    }

    // The painted box of the widget drawn on the marker. An icon widget's
    // holes show the pixel under its top-left corner, which is set apart so
    // that they show on the marker too.
    Box draw(velto_widget *w, std::pair<int, int> *outside = nullptr) {
        velto_canvas_clear(canvas_.get(), kMarker);
        if (w->kind == VELTO_WIDGET_ICON && w->w >= 1) {
            const int s = w->w > 8 ? w->w - 2 : w->w, o = (w->w - s) / 2;
            velto_canvas_pixel(canvas_.get(), w->x + o, w->y + o, kCorner);
        }
        velto_widget_draw(w);
        const Box b = bounds(w);
        return painted(canvas_.get(), &b, outside);
    }

    std::mt19937 rng_{20240611};
    velto_theme theme_ = wt::distinct_theme();
    vt::Canvas canvas_ = vt::make_canvas(kW, kH);
    vt::IconsFolder icons_;
    const char **icon_names_ = nullptr;
    int icon_count_ = 0;
};

TEST_F(WidgetBounds, EveryPaintedPixelLiesInsideTheBox) {
    for (uint32_t kind = 0; kind < 28; ++kind) {
        for (int trial = 0; trial < 150; ++trial) {
            Widget wd = random_widget(kind);
            ASSERT_NE(wd, nullptr);
            std::pair<int, int> outside{-1, -1};
            draw(wd.get(), &outside);
            ASSERT_EQ(outside.first, -1) << "kind " << kind << " trial " << trial << ": pixel (" << outside.first
                                         << ", " << outside.second << ") outside " << bounds(wd.get()) << " of box ("
                                         << wd->x << ", " << wd->y << ", " << wd->w << " x " << wd->h << ")";
        }
    }
}

// The same in a misc-fixed font, whose lines are 13 rows high and whose
// glyphs reach below the 5x7 rows; skipped where the font is missing
// or the kit was built without fonts.
TEST_F(WidgetBounds, EveryPixelPaintedInALoadedFontLiesInsideTheBox) {
    VT_NEEDS_FONTS();
    const char *path = "/usr/share/fonts/X11/misc/6x13.pcf.gz";
    if (!vt::exists(path)) GTEST_SKIP() << "no " << path;
    velto_font *font = velto_font_load(path);
    ASSERT_NE(font, nullptr) << velto_last_error();
    for (uint32_t kind = 0; kind < 28; ++kind) {
        for (int trial = 0; trial < 60; ++trial) {
            Widget wd = random_widget(kind);
            ASSERT_NE(wd, nullptr);
            ASSERT_EQ(velto_widget_set_font(wd.get(), font), 0);
            std::pair<int, int> outside{-1, -1};
            draw(wd.get(), &outside);
            ASSERT_EQ(outside.first, -1) << "kind " << kind << " trial " << trial << ": pixel (" << outside.first
                                         << ", " << outside.second << ") outside " << bounds(wd.get());
        }
    }
    velto_font_destroy(font);
}

// Where the recipe paints the edges of its box in the usual case, the box
// is what it paints: in the constructed state, or, for the kinds whose paint
// moves with the state, over every state (a slider's knob at both ends, a
// spinner's dot at each quarter turn, each menu item selected). The icon kind
// is checked below.
TEST_F(WidgetBounds, TheBoxIsWhatTheUsualCasePaints) {
    velto_canvas *c = canvas_.get();
    const velto_theme *t = &theme_;
    for (uint32_t kind = 0; kind < 28; ++kind) {
        if (kind == VELTO_WIDGET_ICON) continue;
        for (int trial = 0; trial < 20; ++trial) {
            const int x = pick(60, 100), y = pick(40, 60), w = pick(60, 120), h = pick(16, 40), size = pick(12, 60);
            const int n = pick(0, 2), amount = pick(-999, 99999);
            // Texts inside the box: letters with full first and last columns.
            static const char *const kLabels[] = {"H", "HxH", "HWH"}, *const kItems[] = {"H", "HxH|H", "H|HH|H"};
            const char *label = kLabels[n], *items = kItems[n];
            Widget wd;
            switch (kind) {
                case VELTO_WIDGET_ICON:
                    break;
                case VELTO_WIDGET_IMAGE:
                    wd.reset(velto_widget_image(c, t, n == 0 ? "pic.bmp" : "tall.bmp", x, y));
                    break;
                case VELTO_WIDGET_SPINNER:
                case VELTO_WIDGET_AVATAR:
                    wd.reset(wt::construct(kind, c, t, "H", x, y, size, size, 0, 0));
                    break;
                case VELTO_WIDGET_STEPPER:
                    wd.reset(velto_widget_stepper(c, t, x, y, 2 * h + 40, h, amount));
                    break;
                case VELTO_WIDGET_BADGE:
                    wd.reset(velto_widget_badge(c, t, x, y, amount));
                    break;
                case VELTO_WIDGET_TABS:
                case VELTO_WIDGET_MENU:
                    wd.reset(wt::construct(kind, c, t, items, x, y, w, h, n, 0));
                    break;
                default:
                    wd.reset(wt::construct(kind, c, t, label, x, y, w, h, 1, 0.5));
                    break;
            }
            ASSERT_NE(wd, nullptr);
            const std::vector<double> tall(static_cast<std::size_t>(pick(1, 70)), 1.0);  // past w / 2 at times
            velto_widget_set_data(wd.get(), tall.data(), static_cast<int>(tall.size()));
            Box got = draw(wd.get());
            if (kind == VELTO_WIDGET_SLIDER || kind == VELTO_WIDGET_SPINNER || kind == VELTO_WIDGET_MENU) {
                for (int step = 0; step <= 4; ++step) {
                    velto_widget_set_value(wd.get(), step / 4.0);
                    velto_widget_set_amount(wd.get(), step);
                    got = unite(got, draw(wd.get()));
                }
            }
            EXPECT_EQ(got, bounds(wd.get())) << "kind " << kind << " trial " << trial;
        }
    }
}

// An icon's box is its square, and past it whatever its recipe paints there.
TEST_F(WidgetBounds, AnIconsBoxIsItsSquareAndWhatItPaintsPastIt) {
    for (int i = 0; i < icon_count_; ++i) {
        for (const int size : {1, 5, 8, 9, 16, 33, 64}) {
            Widget wd(velto_widget_icon(canvas_.get(), &theme_, icon_names_[i], 100, 50, size));
            const int s = size > 8 ? size - 2 : size, o = (size - s) / 2;
            EXPECT_EQ(bounds(wd.get()), unite(Box{100 + o, 50 + o, s, s}, draw(wd.get())))
                << icon_names_[i] << " at size " << size;
        }
    }
}

// Painting nothing gives an empty box at the widget's corner, which no
// point hits.
TEST_F(WidgetBounds, NothingPaintedIsAnEmptyBox) {
    velto_canvas *c = canvas_.get();
    const velto_theme *t = &theme_;
    const Widget cases[] = {
        Widget(velto_widget_panel(c, t, 5, 6, 0, 10)),    Widget(velto_widget_label(c, t, "", 5, 6)),
        Widget(velto_widget_bars(c, t, 5, 6, 40, 20)),    Widget(velto_widget_image(c, t, "gone.bmp", 5, 6)),
        Widget(velto_widget_image(c, t, "../x", 5, 6)),   Widget(velto_widget_icon(c, t, "star", 5, 6, 0)),
        Widget(velto_widget_spinner(c, t, 5, 6, -20, 0)),
    };
    for (const Widget &w : cases) {
        EXPECT_EQ(bounds(w.get()), (Box{5, 6, 0, 0})) << w->kind;
        EXPECT_EQ(draw(w.get()), Box{}) << w->kind;
        EXPECT_EQ(velto_widget_hit(w.get(), 5, 6), 0) << w->kind;
    }
}

// Hits on each side of each edge of the box, for random widgets of every kind.
TEST_F(WidgetBounds, HitsAreInsideTheBoxUpToItsEdges) {
    for (uint32_t kind = 0; kind < 28; ++kind) {
        for (int trial = 0; trial < 20; ++trial) {
            Widget wd = random_widget(kind);
            const Box b = bounds(wd.get());
            if (b.w == 0 || b.h == 0) continue;
            const int right = b.x + b.w - 1, bottom = b.y + b.h - 1, mx = b.x + b.w / 2, my = b.y + b.h / 2;
            const struct {
                int x, y, hit;
            } points[] = {
                {b.x, b.y, 1},          {right, bottom, 1}, {b.x, bottom, 1},
                {right, b.y, 1},        {mx, my, 1},        {b.x - 1, my, 0},
                {right + 1, my, 0},     {mx, b.y - 1, 0},   {mx, bottom + 1, 0},
                {b.x - 1, b.y, 0},      {b.x, b.y - 1, 0},  {right + 1, bottom, 0},
                {right, bottom + 1, 0},
            };
            for (const auto &p : points)
                EXPECT_EQ(velto_widget_hit(wd.get(), p.x, p.y), p.hit)
                    << "kind " << kind << " box " << b << " point " << p.x << ", " << p.y;
        }
    }
}

// A box past the int range is cut to it: x + w and y + h stay at most
// INT_MAX, w and h at most INT_MAX, and every pixel from 0 to INT_MAX - 1
// the widget may paint stays inside.
TEST_F(WidgetBounds, BoxesPastTheIntRangeAreCutToIt) {
    velto_canvas *c = canvas_.get();
    const velto_theme *t = &theme_;
    const struct {
        const char *name;
        velto_widget *widget;
        Box box;
    } cases[] = {
        {"panel reaching past INT_MAX", velto_widget_panel(c, t, INT_MAX - 3, 0, 10, 5), {INT_MAX - 3, 0, 3, 5}},
        {"panel wholly past it",
         velto_widget_panel(c, t, INT_MAX, INT_MAX, INT_MAX, INT_MAX),
         {INT_MAX, INT_MAX, 0, 0}},
        {"panel INT_MAX wide from -10", velto_widget_panel(c, t, -10, 0, INT_MAX, 1), {-10, 0, INT_MAX, 1}},
        {"panel from INT_MIN", velto_widget_panel(c, t, INT_MIN, INT_MIN, INT_MAX, 2), {INT_MIN, INT_MIN, INT_MAX, 2}},
        {"separator of INT_MAX + 1 pixels from -5", velto_widget_separator(c, t, -5, 7, INT_MAX), {-4, 7, INT_MAX, 1}},
        {"separator of INT_MAX + 1 pixels from 0", velto_widget_separator(c, t, 0, 7, INT_MAX), {0, 7, INT_MAX, 1}},
        {"separator from INT_MIN leftwards", velto_widget_separator(c, t, INT_MIN, 7, -5), {INT_MIN, 7, 1, 1}},
        {"label at INT_MAX - 3", velto_widget_label(c, t, "abc", INT_MAX - 3, -3), {INT_MAX - 3, -3, 3, 7}},
        {"slider knob left of INT_MIN", velto_widget_slider(c, t, INT_MIN, 0, 10, 0), {INT_MIN, 0, 15, 9}},
    };
    for (const auto &k : cases) {
        Widget w(k.widget);
        EXPECT_EQ(bounds(w.get()), k.box) << k.name;
    }
    // Every kind at the ends of the range: a box that fits, holding the
    // canvas pixels its widget would paint there.
    const int positions[] = {INT_MIN, -100000, 0, INT_MAX - 40, INT_MAX};
    const int sizes[] = {INT_MIN, -7, 0, 9, 1 << 30, INT_MAX};
    for (uint32_t kind = 0; kind < 28; ++kind)
        for (int x : positions)
            for (int w : sizes) {
                Widget wd(wt::construct(kind, c, t, "ab|cd", x, x, w, w, 1, 1.0));
                const Box b = bounds(wd.get());
                EXPECT_TRUE(b.w >= 0 && b.h >= 0 && int64_t{b.x} + b.w <= INT_MAX && int64_t{b.y} + b.h <= INT_MAX)
                    << "kind " << kind << " at " << x << " size " << w << ": " << b;
            }
}

TEST_F(WidgetBounds, NullWidgetOrOutPointers) {
    EXPECT_EQ(velto_widget_bounds(nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_STREQ(velto_last_error(), "velto_widget_bounds: widget is NULL");
    EXPECT_EQ(velto_widget_hit(nullptr, 0, 0), 0);
    Widget w(velto_widget_button(canvas_.get(), &theme_, "OK", 10, 20, 30, 40));
    int y = 0, h = 0;
    EXPECT_EQ(velto_widget_bounds(w.get(), nullptr, &y, nullptr, &h), 0);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(h, 40);
}

}  // namespace
