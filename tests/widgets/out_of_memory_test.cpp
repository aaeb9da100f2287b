// Running out of memory while a widget copies a text or data, or while a
// recipe splits its items. The program's allocation functions are replaced
// so that a test can make every allocation of at least some size fail; the
// leak checker of the sanitizer build then shows whether a failed
// constructor let go of what it took.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "widgets/widget_fixtures.h"

namespace {

// Allocations of at least this many bytes fail; 0: none fails.
std::size_t g_fail_from = 0;

void *allocate(std::size_t n) {
    if (g_fail_from != 0 && n >= g_fail_from) return nullptr;
    return std::malloc(n == 0 ? 1 : n);
}

// Allocations of at least bytes fail for the life of the guard.
class FailLargeAllocations {
public:
    explicit FailLargeAllocations(std::size_t bytes) { g_fail_from = bytes; }
    ~FailLargeAllocations() { g_fail_from = 0; }
    FailLargeAllocations(const FailLargeAllocations &) = delete;
    FailLargeAllocations &operator=(const FailLargeAllocations &) = delete;
};

}  // namespace

void *operator new(std::size_t n) {
    if (void *p = allocate(n)) return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t n) {
    if (void *p = allocate(n)) return p;
    throw std::bad_alloc();
}
void *operator new(std::size_t n, const std::nothrow_t &) noexcept { return allocate(n); }
void *operator new[](std::size_t n, const std::nothrow_t &) noexcept { return allocate(n); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }

namespace {

using wt::construct;
using wt::Widget;

// Longer than any text kept inside a string object, shorter than the limit
// would be for a widget record.
const std::string kLong(4000, 'x');
constexpr std::size_t kLimit = 1000;

class WidgetOutOfMemory : public ::testing::Test {
protected:
    velto_theme theme_ = wt::distinct_theme();
    vt::Canvas canvas_ = vt::make_canvas(8, 8);
};

TEST_F(WidgetOutOfMemory, TheRecordItselfGivesNull) {
    static_assert(sizeof(velto_widget) < kLimit, "the record must fit below the limit");
    {
        FailLargeAllocations fail(1);
        EXPECT_EQ(velto_widget_panel(canvas_.get(), &theme_, 0, 0, 5, 5), nullptr);
    }
    EXPECT_STREQ(velto_last_error(), "velto_widget_panel: out of memory for the widget");
}

TEST_F(WidgetOutOfMemory, CopyingTheTextGivesNullForEveryKindWithAText) {
    const std::set<uint32_t> without_text = {VELTO_WIDGET_PANEL,    VELTO_WIDGET_TOGGLE,    VELTO_WIDGET_SLIDER,
                                             VELTO_WIDGET_PROGRESS, VELTO_WIDGET_SEPARATOR, VELTO_WIDGET_CARD,
                                             VELTO_WIDGET_SPINNER,  VELTO_WIDGET_RATING,    VELTO_WIDGET_STEPPER,
                                             VELTO_WIDGET_BADGE,    VELTO_WIDGET_BARS};
    for (uint32_t kind = 0; kind < 28; ++kind) {
        SCOPED_TRACE(kind);
        velto_widget *w = nullptr;
        {
            FailLargeAllocations fail(kLimit);
            w = construct(kind, canvas_.get(), &theme_, kLong.c_str(), 0, 0, 5, 5, 0, 0);
        }
        EXPECT_EQ(w != nullptr, without_text.count(kind) == 1);
        if (w == nullptr)
            EXPECT_TRUE(std::string(velto_last_error()).find(": out of memory for a copy of the text") !=
                        std::string::npos)
                << velto_last_error();
        velto_widget_destroy(w);
    }
}

TEST_F(WidgetOutOfMemory, CopyingAListItemsIconGivesNull) {
    {
        FailLargeAllocations fail(kLimit);
        EXPECT_EQ(velto_widget_list_item(canvas_.get(), &theme_, "ok", kLong.c_str(), 0, 0, 5, 5, 0), nullptr);
    }
    EXPECT_STREQ(velto_last_error(), "velto_widget_list_item: out of memory for a copy of the icon name");
}

TEST_F(WidgetOutOfMemory, SetDataKeepsTheOldData) {
    Widget w(velto_widget_bars(canvas_.get(), &theme_, 0, 0, 10, 10));
    const double old[2] = {0.25, 0.5};
    velto_widget_set_data(w.get(), old, 2);
    const std::vector<double> many(1000, 1.0);
    {
        FailLargeAllocations fail(kLimit);
        velto_widget_set_data(w.get(), many.data(), 1000);
    }
    EXPECT_EQ(w->data, (std::vector<double>{0.25, 0.5}));
}

TEST_F(WidgetOutOfMemory, SetTextKeepsTheOldText) {
    for (uint32_t kind : {VELTO_WIDGET_LABEL, VELTO_WIDGET_TOOLTIP, VELTO_WIDGET_TABS}) {
        Widget w(construct(kind, canvas_.get(), &theme_, "ab", 0, 0, 5, 5, 0, 0));
        const int width = w->w;
        {
            FailLargeAllocations fail(kLimit);
            EXPECT_EQ(velto_widget_set_text(w.get(), kLong.c_str()), -1) << kind;
        }
        EXPECT_STREQ(velto_last_error(), "velto_widget_set_text: out of memory for a copy of the text");
        EXPECT_EQ(w->label, "ab") << kind;
        EXPECT_EQ(w->w, width) << kind;
    }
}

// The image's box needs the picture's path; without memory for it the box
// is refused rather than given without the picture.
TEST_F(WidgetOutOfMemory, AnImagesBoxWithoutMemoryForItsPathIsRefused) {
    Widget w(velto_widget_image(canvas_.get(), &theme_, kLong.c_str(), 0, 0));
    int x = 0;
    FailLargeAllocations fail(kLimit);
    EXPECT_EQ(velto_widget_bounds(w.get(), &x, nullptr, nullptr, nullptr), -1);
    EXPECT_STREQ(velto_last_error(), "velto_widget_bounds: out of memory while measuring the widget");
    EXPECT_EQ(velto_widget_hit(w.get(), 0, 0), 0);
}

TEST_F(WidgetOutOfMemory, TabsAndMenusWhoseItemsCannotBeSplitPaintNothing) {
    const std::string items = kLong + "|" + kLong;
    for (uint32_t kind : {VELTO_WIDGET_TABS, VELTO_WIDGET_MENU}) {
        Widget w(construct(kind, canvas_.get(), &theme_, items.c_str(), 0, 0, 8, 8, 0, 0));
        vt::RecordingPen pen = wt::recording_pen(theme_);
        {
            FailLargeAllocations fail(kLimit);
            velto::widgets::paint(*w, pen);
        }
        EXPECT_TRUE(pen.calls.empty()) << kind;
    }
}

}  // namespace
