// Drawing into a view against drawing into a whole canvas: every drawing
// call made on a view sets, inside the view, exactly the pixels the same
// call sets on a whole canvas with its coordinates moved by the view's
// offset, and nothing outside the view; a view saves to the same bytes as
// its copy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/random.h"
#include "support/test_support.h"
#include "widgets/widget_fixtures.h"

namespace {

constexpr int kW = 48, kH = 36;

struct Rect {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// A view given as the steps that make it: a view of the parent, then views
// of that view.
struct ViewCase {
    const char *name;
    std::vector<Rect> steps;
};

const ViewCase kViews[] = {
    {"the whole parent", {{0, 0, kW, kH}}},
    {"top-left corner", {{0, 0, 17, 11}}},
    {"bottom-right corner", {{kW - 17, kH - 11, 17, 11}}},
    {"the middle", {{11, 7, 15, 13}}},
    {"cut at the top left", {{-5, -3, 20, 12}}},
    {"cut at the bottom right", {{30, 25, 50, 50}}},
    {"a band of whole rows", {{0, 10, kW, 6}}},
    {"a column", {{12, 0, 3, kH}}},
    {"one pixel", {{5, 5, 1, 1}}},
    {"a view of a view", {{6, 4, 30, 24}, {-2, 3, 20, 30}}},
    {"a view of a view of a view", {{3, 3, 40, 30}, {5, 2, 30, 20}, {4, -1, 10, 10}}},
};

// The view's rectangle in the parent, by plain intersection of each step
// with what the step before left.
Rect rect_of(const ViewCase &v) {
    Rect r = {0, 0, kW, kH};
    for (const Rect &s : v.steps) {
        const int x0 = std::max(r.x + s.x, r.x), y0 = std::max(r.y + s.y, r.y);
        const int x1 = std::min(r.x + s.x + s.w, r.x + r.w), y1 = std::min(r.y + s.y + s.h, r.y + r.h);
        r = {x0, y0, x1 - x0, y1 - y0};
    }
    return r;
}

// The views that make one case, the last one the view drawn on.
struct ViewChain {
    std::vector<vt::Canvas> views;
    ViewChain(velto_canvas *parent, const ViewCase &v) {
        for (const Rect &s : v.steps)
            views.emplace_back(velto_canvas_view(views.empty() ? parent : views.back().get(), s.x, s.y, s.w, s.h));
    }
    velto_canvas *last() const { return views.back().get(); }
};

// What the canvases hold before a call: a colour of its own in every pixel,
// opaque inside the view and clear (alpha 0) outside it. An icon takes its
// cut-out colour from the pixel at its box's corner, and a corner off the
// view is off the view's canvas, which gives opaque black; on the whole
// canvas the clear pixel there gives black too, so both draw the same.
velto_color marker(int x, int y, bool inside) {
    return {static_cast<unsigned char>(x * 5 + 1), static_cast<unsigned char>(y * 7 + 2),
            static_cast<unsigned char>((x ^ y) | 0x80), static_cast<unsigned char>(inside ? 255 : 0)};
}

void fill_markers(velto_canvas *c, const Rect &view) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) velto_canvas_pixel(c, x, y, marker(x, y, view.contains(x, y)));
}

struct Rng {
    vt::Random gen;
    Rect view = {0, 0, kW, kH};  // the view being drawn on
    int in(int lo, int hi) { return gen.coord(lo, hi); }
    // Columns and rows mostly around the view, so that shapes cross its
    // edges; now and then far away.
    int x(int before = 12) { return in(0, 15) == 0 ? in(-100000, 100000) : in(view.x - before, view.x + view.w + 2); }
    int y(int before = 12) { return in(0, 15) == 0 ? in(-100000, 100000) : in(view.y - before, view.y + view.h + 2); }
    velto_color color() { return gen.color(); }
};

// One drawing call with coordinates in the parent's columns and rows; it is
// made on a canvas whose (0, 0) is the parent's (ox, oy).
using Draw = std::function<void(velto_canvas *, int ox, int oy)>;

struct Kind {
    std::string name;
    std::function<Draw(Rng &)> make;
};

const char *const kTexts[] = {"Hello, view!", "A\nB\tC", "~|}{", "", "12345678901234567890"};
const char *const kBitmaps[] = {"g/rgb24.bmp", "g/rgb32.bmp", "g/rgb32bf.bmp", "q/rgba32-1.bmp", "b/reallybig.bmp"};
const char *const kIcons[] = {"settings", "file", "trash", "folder", "star", "search", "no-such-icon"};

std::vector<Kind> primitive_kinds() {
    std::vector<Kind> kinds = {
        {"pixel",
         [](Rng &g) {
             const int x = g.x(), y = g.y();
             const velto_color k = g.color();
             return Draw([=](velto_canvas *c, int ox, int oy) { velto_canvas_pixel(c, x - ox, y - oy, k); });
         }},
        {"line",
         [](Rng &g) {
             const int x0 = g.x(), y0 = g.y(), x1 = g.x(), y1 = g.y();
             const velto_color k = g.color();
             return Draw(
                 [=](velto_canvas *c, int ox, int oy) { velto_canvas_line(c, x0 - ox, y0 - oy, x1 - ox, y1 - oy, k); });
         }},
        {"rect",
         [](Rng &g) {
             const int x = g.x(), y = g.y(), w = g.in(-2, 60), h = g.in(-2, 60);
             const velto_color k = g.color();
             return Draw([=](velto_canvas *c, int ox, int oy) { velto_canvas_rect(c, x - ox, y - oy, w, h, k); });
         }},
        {"fill_rect",
         [](Rng &g) {
             const int x = g.x(), y = g.y(), w = g.in(-2, 60), h = g.in(-2, 60);
             const velto_color k = g.color();
             return Draw([=](velto_canvas *c, int ox, int oy) { velto_canvas_fill_rect(c, x - ox, y - oy, w, h, k); });
         }},
        {"circle",
         [](Rng &g) {
             const int x = g.x(), y = g.y(), r = g.in(-1, 40);
             const velto_color k = g.color();
             return Draw([=](velto_canvas *c, int ox, int oy) { velto_canvas_circle(c, x - ox, y - oy, r, k); });
         }},
        {"fill_circle",
         [](Rng &g) {
             const int x = g.x(), y = g.y(), r = g.in(-1, 40);
             const velto_color k = g.color();
             return Draw([=](velto_canvas *c, int ox, int oy) { velto_canvas_fill_circle(c, x - ox, y - oy, r, k); });
         }},
        {"fill_triangle",
         [](Rng &g) {
             const int x0 = g.x(), y0 = g.y(), x1 = g.x(), y1 = g.y(), x2 = g.x(), y2 = g.y();
             const velto_color k = g.color();
             return Draw([=](velto_canvas *c, int ox, int oy) {
                 velto_canvas_fill_triangle(c, x0 - ox, y0 - oy, x1 - ox, y1 - oy, x2 - ox, y2 - oy, k);
             });
         }},
        {"clear",
         [](Rng &g) {
             const velto_color k = g.color();
             return Draw([=](velto_canvas *c, int, int) { velto_canvas_clear(c, k); });
         }},
        {"text",
         [](Rng &g) {
             const int x = g.x(40), y = g.y(8);
             const char *text = kTexts[g.in(0, 4)];
             const velto_color k = g.color();
             return Draw([=](velto_canvas *c, int ox, int oy) { velto_text_draw(c, text, x - ox, y - oy, k); });
         }},
        {"bitmap",
         [](Rng &g) {
             const int x = g.x(130), y = g.y(70);
             const char *name = kBitmaps[g.in(0, 4)];
             return Draw([=](velto_canvas *c, int ox, int oy) { velto_icon_draw_bitmap(c, name, x - ox, y - oy); });
         }},
    };
    for (const char *icon : kIcons) {
        kinds.push_back(
            {std::string("icon ") + icon, [icon](Rng &g) {
                 const int x = g.x(30), y = g.y(30), s = g.in(0, 40);
                 const velto_color k = g.color();
                 return Draw([=](velto_canvas *c, int ox, int oy) { velto_draw_icon(c, icon, x - ox, y - oy, s, k); });
             }});
        kinds.push_back({std::string("icon_ex ") + icon, [icon](Rng &g) {
                             const int x = g.x(30), y = g.y(30), s = g.in(0, 40);
                             const velto_color k = g.color(), d = g.color(), u = g.color();
                             return Draw([=](velto_canvas *c, int ox, int oy) {
                                 velto_draw_icon_ex(c, icon, x - ox, y - oy, s, k, d, u);
                             });
                         }});
    }
    return kinds;
}

const velto_theme kTheme = wt::distinct_theme();

// The text each kind takes: an icon name, a picture name, items, or words.
const char *widget_text(uint32_t kind) {
    switch (kind) {
        case VELTO_WIDGET_ICON:
            return "settings";
        case VELTO_WIDGET_IMAGE:
            return "q/rgba32-1.bmp";
        case VELTO_WIDGET_TABS:
        case VELTO_WIDGET_MENU:
            return "File|Edit|View";
        case VELTO_WIDGET_AVATAR:
            return "AB";
        default:
            return "Text 1";
    }
}

std::vector<Kind> widget_kinds() {
    std::vector<Kind> kinds;
    for (uint32_t kind = VELTO_WIDGET_WINDOW; kind <= VELTO_WIDGET_STATUSBAR; ++kind)
        kinds.push_back({"widget " + std::to_string(kind), [kind](Rng &g) {
                             const int x = g.x(40), y = g.y(30), w = g.in(1, 60), h = g.in(1, 40);
                             const int n = g.in(0, 3), hover = g.in(0, 1);
                             const double v = g.in(0, 100) / 100.0;
                             const std::vector<double> data = {v, 1 - v, 0.5};
                             return Draw([=](velto_canvas *c, int ox, int oy) {
                                 wt::Widget wd(
                                     wt::construct(kind, c, &kTheme, widget_text(kind), x - ox, y - oy, w, h, n, v));
                                 ASSERT_NE(wd, nullptr);
                                 velto_widget_set_hover(wd.get(), hover);
                                 velto_widget_set_data(wd.get(), data.data(), static_cast<int>(data.size()));
                                 velto_widget_draw(wd.get());
                             });
                         }});
    return kinds;
}

// A resource root whose "Icons" folder is the BMP suite.
class SuiteRoot {
public:
    SuiteRoot() {
        EXPECT_EQ(symlink(VELTO_TESTDATA_DIR "/bmpsuite", (dir_ / "Icons").c_str()), 0);
        velto_set_resource_path(dir_.path().c_str());
    }

private:
    vt::RootGuard guard_;
    vt::TempDir dir_;
};

// Runs rounds calls of each kind on each view and on the whole canvas and
// compares the parent pixel by pixel.
void check_kinds(const std::vector<Kind> &kinds, int rounds, uint64_t seed) {
    for (const Kind &kind : kinds) {
        Rng g{vt::Random(seed)};
        int changed = 0, calls = 0;
        for (const ViewCase &vc : kViews) {
            const Rect r = rect_of(vc);
            g.view = r;
            for (int round = 0; round < rounds; ++round) {
                const Draw draw = kind.make(g);
                vt::Canvas parent = vt::make_canvas(kW, kH), whole = vt::make_canvas(kW, kH);
                fill_markers(parent.get(), r);
                fill_markers(whole.get(), r);
                {
                    ViewChain chain(parent.get(), vc);
                    ASSERT_NE(chain.last(), nullptr) << vc.name;
                    ASSERT_EQ(velto_canvas_width(chain.last()), r.w) << vc.name;
                    ASSERT_EQ(velto_canvas_height(chain.last()), r.h) << vc.name;
                    draw(chain.last(), r.x, r.y);
                }
                draw(whole.get(), 0, 0);
                bool any = false;
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) {
                        const bool inside = r.contains(x, y);
                        const velto_color want =
                            inside ? velto_canvas_pixel_get(whole.get(), x, y) : marker(x, y, false);
                        const velto_color got = velto_canvas_pixel_get(parent.get(), x, y);
                        ASSERT_EQ(got, want) << kind.name << " on " << vc.name << ", round " << round << ", at " << x
                                             << ", " << y << (inside ? " (inside the view)" : " (outside the view)");
                        any = any || (inside && got != marker(x, y, true));
                    }
                changed += any;
                ++calls;
            }
        }
        EXPECT_GE(changed * 10, calls) << kind.name << " drew on the view in only " << changed << " of " << calls
                                       << " calls";
    }
}

TEST(ViewDrawing, PrimitivesTextIconsAndBitmapsDrawAsOnTheWholeCanvas) {
    SuiteRoot root;
    check_kinds(primitive_kinds(), 40, 101);
}

TEST(ViewDrawing, EveryWidgetKindDrawsAsOnTheWholeCanvas) {
    SuiteRoot root;
    const std::vector<Kind> kinds = widget_kinds();
    ASSERT_EQ(kinds.size(), 28u);
    check_kinds(kinds, 12, 202);
}

TEST(ViewDrawing, AViewSavesTheBytesOfItsCopy) {
    vt::TempDir dir;
    using Save = int (*)(const velto_canvas *, const char *);
    const Save saves[] = {velto_canvas_save_bmp, velto_canvas_save_bmp_rgba, velto_canvas_save_png};
    Rng g{vt::Random(303)};
    for (const ViewCase &vc : kViews) {
        SCOPED_TRACE(vc.name);
        vt::Canvas parent = vt::make_canvas(kW, kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) velto_canvas_pixel(parent.get(), x, y, g.color());
        ViewChain chain(parent.get(), vc);
        vt::Canvas copy(velto_canvas_copy(chain.last()));
        ASSERT_NE(copy, nullptr);
        for (Save save : saves) {
            const std::string a = dir / "view", b = dir / "copy";
            const int rc = save(chain.last(), a.c_str());
            ASSERT_EQ(save(copy.get(), b.c_str()), rc);
            if (rc != 0) continue;  // PNG without the PNG library: both refuse
            EXPECT_EQ(vt::read_file(a), vt::read_file(b));
        }
    }
}

}  // namespace
