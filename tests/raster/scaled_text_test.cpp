// Text against its plain rule, glyph bit by glyph bit: unscaled, and scaled
// with each font pixel a scale x scale block; then the scaled widths.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "support/differential.h"
#include "support/random.h"
#include "support/test_support.h"

namespace {

using vt::kInk;

constexpr velto_color kBlue = {10, 20, 250, 128};

TEST(TextDraw, MatchesTheGlyphBitsWholeCellsAndCut) {
    // Cells wholly on the canvas and cut by each of its edges, on random
    // colours that unset pixels keep.
    vt::Random g(4040);
    for (const vt::Layout &layout : vt::every_layout(41, 29)) {
        vt::Twins twins(layout);
        for (int i = 0; i < 2000; ++i) {
            const std::string text = g.text(8);
            const int x = g.coord(-60, 45), y = g.coord(-9, 31);
            twins.fill(g);
            ASSERT_TRUE(twins.same(vt::call::text(text, x, y, kBlue)));
        }
    }
}

TEST(TextDrawScaled, MatchesTheBlocksOfTheGlyphBits) {
    // Scales 1 to 8 at positions all around a 41 x 29 canvas, cut at every
    // edge and off it, on random colours that unset pixels keep.
    vt::Random g(5150);
    for (const vt::Layout &layout : vt::every_layout(41, 29)) {
        vt::Twins twins(layout);
        for (int i = 0; i < 3000; ++i) {
            const int scale = 1 + i % 8;
            const std::string text = g.text(8);
            const int x = g.coord(-100, 40), y = g.coord(-65, 35);
            twins.fill(g);
            ASSERT_TRUE(twins.same(vt::call::text_scaled(text, x, y, scale, kBlue)));
        }
    }
}

TEST(TextDrawScaled, ScaleOneIsTheUnscaledText) {
    vt::Random g(77);
    vt::Twins twins(vt::padded_layout(23, 11));
    for (int i = 0; i < 500; ++i) {
        const std::string text = g.text(8);
        const int x = g.coord(-35, 24), y = g.coord(-12, 17);
        twins.fill(g);
        ASSERT_TRUE(twins.same(vt::on_target(
            "velto_text_draw_scaled(c, " + vt::quoted(text) + ", " + std::to_string(x) + ", " + std::to_string(y) +
                ", 1) beside velto_text_draw",
            [&](velto_canvas *c) { velto_text_draw_scaled(c, text.c_str(), x, y, 1, kBlue); },
            [&](velto_canvas *c) { velto_text_draw(c, text.c_str(), x, y, kBlue); })));
    }
}

TEST(TextDrawScaled, HugeScalesAndFarPositionsDrawTheirVisibleBlocks) {
    // Block edges placed inside the canvas from far off it; a scale of
    // INT_MAX is as quick as any other.
    struct Case {
        const char *text;
        int64_t x, y, scale;
    };
    const int64_t big = int64_t{1} << 20;
    const Case cases[] = {
        {"W", 10 - INT_MAX, 5 - INT_MAX, INT_MAX},  // columns 0 | 1, rows 0 | 1 meet at (10, 5)
        {"#M", 10 - INT_MAX, 0, INT_MAX},
        {"%", INT_MIN, INT_MIN, INT_MAX},           // glyph pixel (1, 1) covers the canvas
        {"@", 0, 0, INT_MAX},                       // one block over the whole canvas
        {"\nX\n", 13 - 3 * big, 7 - 2 * big, big},  // columns 2 | 3, rows 1 | 2 at (13, 7)
        {"ab", 3 - 6 * big, -big, big},             // the second cell starts at column 3
        {"Q", INT_MAX, 0, INT_MAX},                 // right of the canvas: nothing
        {"Hi", -100, 3, 1000},
        {"y", 2, 2, 5},
    };
    vt::Random g(3);
    vt::Twins twins(vt::view_layout(20, 12));
    for (const Case &k : cases) {
        twins.fill(g);
        EXPECT_TRUE(twins.same(vt::call::text_scaled(k.text, static_cast<int>(k.x), static_cast<int>(k.y),
                                                     static_cast<int>(k.scale), kBlue)));
    }
}

TEST(TextDrawScaled, TwiceTheLetterA) {
    EXPECT_EQ(vt::draw(12, 14, [](velto_canvas *c) { velto_text_draw_scaled(c, "A", 0, 0, 2, kInk); }),
              "..######...."
              "..######...."
              "##......##.."
              "##......##.."
              "##......##.."
              "##......##.."
              "##......##.."
              "##......##.."
              "##########.."
              "##########.."
              "##......##.."
              "##......##.."
              "##......##.."
              "##......##..");
}

TEST(TextDrawScaled, NothingForNullOrAScaleBelowOne) {
    for (int scale : {0, -1, INT_MIN}) {
        vt::Canvas c = vt::make_canvas(8, 8);
        velto_text_draw_scaled(c.get(), "A", 0, 0, scale, kInk);
        EXPECT_TRUE(vt::touched(c.get()).empty()) << scale;
    }
    vt::Canvas c = vt::make_canvas(8, 8);
    velto_text_draw_scaled(c.get(), nullptr, 0, 0, 2, kInk);
    EXPECT_TRUE(vt::touched(c.get()).empty());
    velto_text_draw_scaled(nullptr, "A", 0, 0, 2, kInk);
}

TEST(TextWidthScaled, ScaleTimesTheWidthSaturating) {
    struct Case {
        const char *text;
        int scale, width;
    };
    const Case cases[] = {
        {nullptr, 3, 0},
        {"", 4, 0},
        {"A", 0, 0},
        {"A", -2, 0},
        {"A", INT_MIN, 0},
        {"A", 1, 5},
        {"AB", 1, 11},
        {"A", 3, 15},
        {"hello", 2, 58},
        {"a\nb", 3, 51},
        {"A", INT_MAX / 5, INT_MAX / 5 * 5},  // 2147483645: still fits
        {"A", INT_MAX / 5 + 1, INT_MAX},      // one more and it saturates
        {"AB", INT_MAX, INT_MAX},
    };
    for (const Case &k : cases)
        EXPECT_EQ(velto_text_width_scaled(k.text, k.scale), k.width) << (k.text ? k.text : "null") << " x " << k.scale;
    const std::string too_long(INT_MAX / 6 + 1, 'x');  // velto_text_width itself saturates
    EXPECT_EQ(velto_text_width_scaled(too_long.c_str(), 2), INT_MAX);
}

TEST(FontMetrics, ArePublishedAsTheFontDrawsThem) {
    // '|' fills a whole glyph column and '_' the bottom row; two glyphs
    // stand one cell apart.
    vt::Canvas c = vt::make_canvas(20, 10);
    velto_text_draw(c.get(), "_|", 0, 0, kInk);
    int bar_rows = 0, underline = 0;
    for (int y = 0; y < 10; ++y) bar_rows += velto_canvas_pixel_get(c.get(), VELTO_CELL_WIDTH + 2, y) == kInk;
    for (int x = 0; x < VELTO_CELL_WIDTH; ++x) underline += velto_canvas_pixel_get(c.get(), x, 6) == kInk;
    EXPECT_EQ(bar_rows, VELTO_GLYPH_HEIGHT);
    EXPECT_EQ(underline, VELTO_GLYPH_WIDTH);
    EXPECT_EQ(velto_text_width("A"), VELTO_GLYPH_WIDTH);
    EXPECT_EQ(velto_text_width("AB") - velto_text_width("A"), VELTO_CELL_WIDTH);
}

}  // namespace
