// Widgets drawn in a loaded font: with no font or the built-in one every
// kind paints exactly what it always did; in a misc-fixed font a label is as
// wide as its text, a button centres its text by the font's width and line
// height, and a field's long text stays inside the field.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "raster/canvas.h"
#include "widgets/widget_fixtures.h"

namespace {

using wt::bounds;
using wt::Box;
using wt::kMarker;
using wt::Widget;

constexpr const char *kFixed = "/usr/share/fonts/X11/misc/6x13.pcf.gz";

struct FontDeleter {
    void operator()(velto_font *f) const { velto_font_destroy(f); }
};
using Font = std::unique_ptr<velto_font, FontDeleter>;

class WidgetFont : public ::testing::Test {
protected:
    // Every kind at one place with a text that has items, digits and both cases.
    Widget make(uint32_t kind, const char *text = "Ab|c9 y", int w = 70, int h = 24) {
        return Widget(wt::construct(kind, canvas_.get(), &theme_, text, 20, 30, w, h, 1, 0.5));
    }
    // The 6x13 font, or null when the machine has none.
    static Font fixed() { return Font(vt::exists(kFixed) ? velto_font_load(kFixed) : nullptr); }

    velto_theme theme_ = wt::distinct_theme();
    vt::Canvas canvas_ = vt::make_canvas(160, 100);
};

TEST_F(WidgetFont, NoFontAndTheBuiltInFontPaintWhatTheWidgetAlwaysPainted) {
    Font loaded = fixed();
    for (uint32_t kind = 0; kind < 28; ++kind) {
        SCOPED_TRACE(velto_widget_kind_name(static_cast<velto_widget_kind>(kind)));
        Widget plain = make(kind), builtin = make(kind), cleared = make(kind);
        ASSERT_NE(plain, nullptr);
        ASSERT_EQ(velto_widget_set_font(builtin.get(), velto_font_builtin()), 0);
        if (loaded != nullptr) ASSERT_EQ(velto_widget_set_font(cleared.get(), loaded.get()), 0);
        ASSERT_EQ(velto_widget_set_font(cleared.get(), nullptr), 0);
        for (velto_widget *w : {builtin.get(), cleared.get()}) {
            EXPECT_EQ(w->w, plain->w);
            EXPECT_EQ(wt::recipe(w), wt::recipe(plain.get()));
            EXPECT_TRUE(wt::same_widgets(canvas_.get(), plain.get(), w));
        }
    }
}

TEST_F(WidgetFont, NullWidget) { EXPECT_EQ(velto_widget_set_font(nullptr, velto_font_builtin()), -1); }

TEST_F(WidgetFont, FittedKindsTakeTheFontsTextWidth) {
    VT_NEEDS_FONTS();
    Font f = fixed();
    if (f == nullptr) GTEST_SKIP() << "no " << kFixed;
    const int text_w = velto_font_text_width(f.get(), "Ab|c9 y", 1);
    velto_font_metrics m;
    ASSERT_EQ(velto_font_get_metrics(f.get(), &m), 0);
    Widget label = make(VELTO_WIDGET_LABEL);
    ASSERT_EQ(velto_widget_set_font(label.get(), f.get()), 0);
    EXPECT_EQ(label->w, text_w);
    EXPECT_EQ(bounds(label.get()), (Box{20, 30, text_w, m.line_height}));
    // The fit stays what it was beside the text: the mark and its gap, the insets.
    for (uint32_t kind : {VELTO_WIDGET_CHECKBOX, VELTO_WIDGET_RADIO, VELTO_WIDGET_TOOLTIP}) {
        Widget plain = make(kind), fonted = make(kind);
        ASSERT_EQ(velto_widget_set_font(fonted.get(), f.get()), 0);
        EXPECT_EQ(fonted->w - text_w, plain->w - velto_text_width("Ab|c9 y")) << kind;
    }
    // set_text fits in the font too.
    ASSERT_EQ(velto_widget_set_text(label.get(), "Wide text"), 0);
    EXPECT_EQ(label->w, velto_font_text_width(f.get(), "Wide text", 1));
}

// A 60 x 25 button at (10, 10) with "Hi" (12 columns in 6x13, 13 rows a
// line): the text starts at column 10 + (60 - 12) / 2 = 34, row 10 + (25 - 13) / 2 = 16.
TEST_F(WidgetFont, AButtonCentresItsTextByTheFontsWidthAndLineHeight) {
    VT_NEEDS_FONTS();
    Font f = fixed();
    if (f == nullptr) GTEST_SKIP() << "no " << kFixed;
    ASSERT_EQ(velto_font_text_width(f.get(), "Hi", 1), 12);
    Widget button(velto_widget_button(canvas_.get(), &theme_, "Hi", 10, 10, 60, 25));
    ASSERT_EQ(velto_widget_set_font(button.get(), f.get()), 0);
    velto_canvas_clear(canvas_.get(), kMarker);
    velto_widget_draw(button.get());
    vt::Canvas want = vt::make_canvas(160, 100);
    velto_canvas_clear(want.get(), kMarker);
    velto_canvas_fill_rect(want.get(), 10, 10, 60, 25, theme_.button);
    velto_canvas_rect(want.get(), 10, 10, 60, 25, theme_.border);
    velto_font_draw(want.get(), f.get(), "Hi", 34, 16, 1, theme_.button_text);
    EXPECT_TRUE(vt::same_pixels(canvas_.get(), want.get()));
}

// A text far wider than its field is cut at the field's border, in every kind
// that shows a text in a field; some of it is still drawn.
TEST_F(WidgetFont, AFieldsLongTextStaysInsideTheField) {
    VT_NEEDS_FONTS();
    Font f = fixed();
    if (f == nullptr) GTEST_SKIP() << "no " << kFixed;
    const std::string long_text(60, 'W');
    for (uint32_t kind : {VELTO_WIDGET_TEXTBOX, VELTO_WIDGET_DROPDOWN, VELTO_WIDGET_SEARCH}) {
        // Also a field lower than the line, which cuts it above and below.
        for (int h : {20, 9}) {
            SCOPED_TRACE(std::to_string(kind) + " h " + std::to_string(h));
            Widget field = make(kind, long_text.c_str(), 50, h);
            ASSERT_EQ(velto_widget_set_font(field.get(), f.get()), 0);
            velto_canvas_clear(canvas_.get(), kMarker);
            velto_widget_draw(field.get());
            const Box b = bounds(field.get());
            EXPECT_EQ(b, (Box{20, 30, 50, h}));
            int text_pixels = 0;
            for (int y = 0; y < canvas_->height; ++y)
                for (int x = 0; x < canvas_->width; ++x) {
                    const velto_color c = velto::row_ptr(canvas_.get(), y)[x];
                    const bool in = x >= 20 && x < 70 && y >= 30 && y < 30 + h;
                    if (!in) ASSERT_EQ(c, kMarker) << "(" << x << ", " << y << ")";
                    if (c == theme_.text && y > 30 && y < 30 + h - 1) ++text_pixels;
                }
            EXPECT_GT(text_pixels, 0);
        }
    }
}

}  // namespace
