// Replacing a widget's text: afterwards the widget is one constructed with
// the new text (its record, its box and its picture), for every kind that
// has a text; the kinds without one, and NULL arguments, are refused with
// the widget left as it was.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "widgets/widget_fixtures.h"

namespace {

using wt::bounds;
using wt::kTextKinds;
using wt::Widget;

// Each check sets a widget whose text was replaced beside one constructed with the new text from
// the same values, or beside its own earlier state when the call is refused. The fixture supplies
// the theme, the canvas, two saved pictures and the random values; every widget in a test is drawn
// on that one canvas. These 11 kinds and the 17 in kTextKinds share no entry and together make up
// all 28, so a new kind belongs in one of the two lists.
const uint32_t kKindsWithoutText[] = {
    VELTO_WIDGET_PANEL,     VELTO_WIDGET_TOGGLE, VELTO_WIDGET_SLIDER,  VELTO_WIDGET_PROGRESS,
    VELTO_WIDGET_SEPARATOR, VELTO_WIDGET_CARD,   VELTO_WIDGET_SPINNER, VELTO_WIDGET_RATING,
    VELTO_WIDGET_STEPPER,   VELTO_WIDGET_BADGE,  VELTO_WIDGET_BARS,
};

class WidgetSetText : public ::testing::Test {
protected:
    // Runs before each test body, since text_for picks from names_ and the image kind looks for
    // these files. The two pictures differ in both width and height, so a change from one to the
    // other has to show in the box.
    void SetUp() override {
        wt::put_picture(icons_, "pic.bmp", 4, 3, theme_.accent);
        wt::put_picture(icons_, "tall.bmp", 6, 9, theme_.text);
        names_ = velto_icon_list(&name_count_);
    }

    // Both ends are included, and lo must not exceed hi.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // A text the kind can show: an icon or picture name (some unknown), or
    // up to 15 bytes of letters, spaces, "|", a newline and a byte outside
    // the font.
    std::string text_for(uint32_t kind) {
        // One pick in four gives the unknown name; the others need at least one listed icon, or
        // the range would be 0 to -1.
        if (kind == VELTO_WIDGET_ICON) return pick(0, 3) == 0 ? "no such icon" : names_[pick(0, name_count_ - 1)];
        static const char *const kPictures[] = {"pic.bmp", "tall.bmp", "gone.bmp"};
        if (kind == VELTO_WIDGET_IMAGE) return kPictures[pick(0, 2)];
        static const char kBytes[] = "HxiW0 .|\n\x01~";
        std::string s;
        // sizeof counts the closing NUL, so 11 characters give 12 and the last index is 10; a NUL
        // is never picked. A length of 0 gives the empty text.
        for (int i = pick(0, 15); i > 0; --i) s += kBytes[pick(0, static_cast<int>(sizeof kBytes) - 2)];
        return s;
    }

    vt::Canvas picture(velto_widget *w) { return wt::picture(canvas_.get(), w); }

    // The fixed seed makes a failing trial come up again on the next run.
    std::mt19937 rng_{7031};
    velto_theme theme_ = wt::distinct_theme();
    vt::Canvas canvas_ = vt::make_canvas(160, 120);
    vt::IconsFolder icons_;
    const char **names_ = nullptr;
    int name_count_ = 0;
};

TEST_F(WidgetSetText, AfterwardsTheWidgetIsOneMadeWithTheNewText) {
    for (const uint32_t kind : kTextKinds) {
        for (int trial = 0; trial < 40; ++trial) {
            // Widths and heights from -4 take in empty and negative boxes.
            const int x = pick(20, 60), y = pick(20, 60), w = pick(-4, 60), h = pick(-4, 40), n = pick(0, 2);
            const double v = pick(0, 4) / 4.0;
            const std::string old_text = text_for(kind), new_text = text_for(kind);
            SCOPED_TRACE(testing::Message() << "kind " << kind << ": \"" << old_text << "\" to \"" << new_text << "\"");
            Widget changed(wt::construct(kind, canvas_.get(), &theme_, old_text.c_str(), x, y, w, h, n, v));
            Widget fresh(wt::construct(kind, canvas_.get(), &theme_, new_text.c_str(), x, y, w, h, n, v));
            ASSERT_EQ(velto_widget_set_text(changed.get(), new_text.c_str()), 0);
            EXPECT_EQ(changed->label, new_text);
            EXPECT_EQ(changed->w, fresh->w);
            EXPECT_EQ(changed->h, fresh->h);
            // An image is measured through its picture's path, so equal records alone would not
            // prove equal boxes.
            EXPECT_EQ(bounds(changed.get()), bounds(fresh.get()));
            EXPECT_TRUE(vt::same_pixels(picture(changed.get()).get(), picture(fresh.get()).get()));
        }
    }
}

TEST_F(WidgetSetText, KindsWithoutATextRefuseAndStayAsTheyWere) {
    for (const uint32_t kind : kKindsWithoutText) {
        Widget w(wt::construct(kind, canvas_.get(), &theme_, "ab", 10, 10, 40, 20, 1, 0.5));
        // A copy, so it outlasts the clearing of the canvas for the second picture.
        const vt::Canvas before = picture(w.get());
        EXPECT_EQ(velto_widget_set_text(w.get(), "new"), -1) << kind;
        EXPECT_EQ(velto_last_error(),
                  "velto_widget_set_text: a widget of kind " + std::to_string(kind) + " has no text");
        // None of these kinds has a parameter that takes the "ab" given to construct, so the label
        // was empty from the start.
        EXPECT_EQ(w->label, "");
        EXPECT_TRUE(vt::same_pixels(before.get(), picture(w.get()).get())) << kind;
    }
}

TEST_F(WidgetSetText, NullKeepsTheOldText) {
    EXPECT_EQ(velto_widget_set_text(nullptr, "x"), -1);
    EXPECT_STREQ(velto_last_error(), "velto_widget_set_text: widget is NULL");
    for (const uint32_t kind : kTextKinds) {
        Widget w(wt::construct(kind, canvas_.get(), &theme_, "old", 10, 10, 40, 20, 1, 0.5));
        const int width = w->w;
        EXPECT_EQ(velto_widget_set_text(w.get(), nullptr), -1) << kind;
        EXPECT_STREQ(velto_last_error(), "velto_widget_set_text: text is NULL");
        EXPECT_EQ(w->label, "old") << kind;
        EXPECT_EQ(w->w, width) << kind;
    }
}

// A list item's icon stays when its text changes.
TEST_F(WidgetSetText, AListItemKeepsItsIcon) {
    // Made directly because wt::construct gives every list item the icon "star".
    Widget w(velto_widget_list_item(canvas_.get(), &theme_, "a", "home", 0, 0, 80, 20, 0));
    ASSERT_EQ(velto_widget_set_text(w.get(), "b"), 0);
    EXPECT_EQ(w->icon, "home");
}

}  // namespace
