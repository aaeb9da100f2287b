// Every kind painted with zero, negative and huge sizes, out-of-range
// amounts and values, and partly or wholly off the canvas. In the sanitizer
// build any overflow or bad conversion on the way fails the run; here the
// pictures that can be told in advance are checked too.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "widgets/widget_fixtures.h"

namespace {

using wt::construct;
using wt::Widget;

constexpr int kW = 48, kH = 32;
const double kInf = std::numeric_limits<double>::infinity();

class WidgetExtremes : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<double> data = {std::nan(""), kInf, -kInf, 1e300, -1e300, 0.5, 2, -1};
        data_ = data;
    }
    Widget make(uint32_t kind, int x, int y, int w, int h, int n, double v) {
        Widget wd(construct(kind, canvas_.get(), &theme_, "ab|cd", x, y, w, h, n, v));
        velto_widget_set_data(wd.get(), data_.data(), static_cast<int>(data_.size()));
        velto_widget_set_hover(wd.get(), n & 1);
        return wd;
    }

    velto_theme theme_ = wt::distinct_theme();
    vt::Canvas canvas_ = vt::make_canvas(kW, kH);
    std::vector<double> data_;
};

TEST_F(WidgetExtremes, EveryKindWithEveryCombinationPaintsSafely) {
    const int positions[] = {INT_MIN, -100000, -20, 0, 5, 30, INT_MAX - 3, INT_MAX};
    const int sizes[] = {INT_MIN, -7, 0, 1, 9, 40, 1 << 30, INT_MAX};
    const int amounts[] = {INT_MIN, -1, 0, 1, 2, INT_MAX};
    const double values[] = {std::nan(""), -kInf, -0.5, 0, 0.37, 1, 1.5, kInf};
    unsigned i = 0;
    for (uint32_t kind = 0; kind < 28; ++kind)
        for (int x : positions)
            for (int y : positions)
                for (int w : sizes)
                    for (int h : sizes) {
                        ++i;
                        Widget wd = make(kind, x, y, w, h, amounts[i % 6], values[i % 8]);
                        ASSERT_NE(wd, nullptr);
                        velto_widget_draw(wd.get());
                    }
}

TEST_F(WidgetExtremes, WidgetsFarOffTheCanvasPaintNothing) {
    const int far[] = {INT_MIN, -100000, 100000, INT_MAX - 3, INT_MAX};
    const int near[] = {0, 20};
    const int sizes[] = {-7, 0, 1, 9, 40};
    for (uint32_t kind = 0; kind < 28; ++kind)
        for (int f : far)
            for (int n : near)
                for (int w : sizes)
                    for (int h : sizes) {
                        SCOPED_TRACE(testing::Message()
                                     << "kind " << kind << " far " << f << " size " << w << " x " << h);
                        for (const auto &[x, y] : {std::pair{f, n}, std::pair{n, f}, std::pair{f, f}}) {
                            Widget wd = make(kind, x, y, w, h, 1, 1.0);
                            velto_widget_draw(wd.get());
                        }
                        ASSERT_TRUE(vt::touched(canvas_.get()).empty());
                    }
}

// Painting reads the stored value, which no setter can leave outside [0, 1];
// these are the pictures of the clamped ends.
TEST_F(WidgetExtremes, OutOfRangeValuesPaintAsTheirClampedEnds) {
    for (uint32_t kind : {VELTO_WIDGET_SLIDER, VELTO_WIDGET_PROGRESS, VELTO_WIDGET_SPINNER, VELTO_WIDGET_RATING}) {
        SCOPED_TRACE(kind);
        for (const auto &[given, end] :
             {std::pair{kInf, 1.0}, std::pair{7.0, 1.0}, std::pair{-kInf, 0.0}, std::pair{std::nan(""), 0.0}}) {
            Widget a = make(kind, 2, 2, 40, 20, 0, given), b = make(kind, 2, 2, 40, 20, 0, end);
            EXPECT_EQ(wt::recipe(a.get()), wt::recipe(b.get())) << given;
        }
    }
}

// Sums of the record's fields that leave the int range on the way come
// back onto the canvas exactly: the plus box of this stepper starts at
// x + w - h = 30, with x + w far beyond INT_MAX.
TEST_F(WidgetExtremes, SumsBeyondTheIntRangeComeBackExactly) {
    Widget wd(velto_widget_stepper(canvas_.get(), &theme_, 10, 0, INT_MAX, INT_MAX - 20, 5));
    const std::string boxes =
        "rect(10, 0, 2147483627, 2147483627, border)\n"
        "rect(30, 0, 2147483627, 2147483627, border)\n";
    EXPECT_EQ(wt::recipe(wd.get()).substr(0, boxes.size()), boxes);
    velto_widget_draw(wd.get());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool edge = y == 0 ? x >= 10 : x == 10 || x == 30;
            ASSERT_EQ(velto_canvas_pixel_get(canvas_.get(), x, y), edge ? theme_.border : vt::kPaper) << x << ", " << y;
        }
}

TEST_F(WidgetExtremes, HugeWidgetsCoverTheCanvas) {
    // A panel around the canvas: surface everywhere, its border far outside.
    Widget panel(velto_widget_panel(canvas_.get(), &theme_, -1000000000, -1000000000, 2000000000, 2000000000));
    velto_widget_draw(panel.get());
    for (const auto &[x, y] : vt::touched(canvas_.get()))
        ASSERT_EQ(velto_canvas_pixel_get(canvas_.get(), x, y), theme_.surface);
    EXPECT_EQ(vt::touched(canvas_.get()).size(), static_cast<std::size_t>(kW * kH));

    // One full bar of the largest size: accent inside the outline's top row
    // and left column.
    Widget bars(velto_widget_bars(canvas_.get(), &theme_, 0, 0, INT_MAX, INT_MAX));
    const double one = 1;
    velto_widget_set_data(bars.get(), &one, 1);
    velto_widget_draw(bars.get());
    EXPECT_EQ(velto_canvas_pixel_get(canvas_.get(), 0, 0), theme_.border);
    EXPECT_EQ(velto_canvas_pixel_get(canvas_.get(), 0, kH - 1), theme_.border);
    EXPECT_EQ(velto_canvas_pixel_get(canvas_.get(), kW - 1, 0), theme_.border);
    EXPECT_EQ(velto_canvas_pixel_get(canvas_.get(), 1, 1), theme_.accent);
    EXPECT_EQ(velto_canvas_pixel_get(canvas_.get(), kW - 1, kH - 1), theme_.accent);
}

}  // namespace
