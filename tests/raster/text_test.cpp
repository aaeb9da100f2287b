/*
 * Pins down the 5 x 7 bitmap font: how wide a string is said to be, which pixels each byte sets,
 * and how drawing behaves at canvas edges and on null input. The width cases compare plain
 * numbers, while the drawing cases render onto small canvases and compare them with a picture, the
 * font table or a second rendering. Each test builds its own canvases, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "raster/font.h"
#include "support/test_support.h"

namespace {

using vt::draw;
using vt::kInk;

TEST(TextWidth, SixPixelsPerByteLessOne) {
    struct Case { const char *text; int width; };
    // Bytes are counted, not characters: the newline in "a\nb" still takes six pixels here (3 * 6
    // - 1 = 17) although drawing skips it, and a two-byte UTF-8 letter measures 11.
    const Case cases[] = {{nullptr, 0}, {"", 0}, {"A", 5}, {"AB", 11}, {"0123456789", 59}, {"a\nb", 17}, {"\xc3\xa8", 11}};
    for (const Case &c : cases) EXPECT_EQ(velto_text_width(c.text), c.width) << (c.text ? c.text : "null");
}

TEST(TextWidth, SaturatesForAbsurdLengths) {
    const std::string fits(INT_MAX / 6, 'x');  // 6 * n - 1 still fits
    EXPECT_EQ(velto_text_width(fits.c_str()), static_cast<int>(fits.size()) * 6 - 1);
    // One byte more gives 357913942 * 6 - 1 = 2147483651, which is past INT_MAX, so the result
    // must stick there and not wrap negative.
    const std::string too_long(INT_MAX / 6 + 1, 'x');
    EXPECT_EQ(velto_text_width(too_long.c_str()), INT_MAX);
}

TEST(TextDraw, GlyphOfA) {
    vt::Canvas c = vt::make_canvas(6, 7);
    velto_text_draw(c.get(), "A", 0, 0, kInk);
    EXPECT_EQ(vt::map(c.get()),
              ".###.."
              "#...#."
              "#...#."
              "#...#."
              "#####."
              "#...#."
              "#...#.");
    // The ink in the picture above, row by row: 3 + 2 + 2 + 2 + 5 + 2 + 2.
    EXPECT_EQ(vt::touched(c.get()).size(), 18u);
}

TEST(TextDraw, GlyphsMatchTheirColumnBytes) {
    // Every printable byte drawn alone sets exactly the bits of its columns.
    for (int b = 32; b <= 126; ++b) {
        const char text[2] = {static_cast<char>(b), 0};
        vt::Canvas c = vt::make_canvas(6, 8);
        velto_text_draw(c.get(), text, 0, 0, kInk);
        for (int col = 0; col < 6; ++col)
            for (int row = 0; row < 8; ++row) {
                // Bit 0 of a column byte is the top row. Column 5 and row 7 lie outside the glyph
                // and must stay blank, which is why the canvas is 6 x 8.
                const bool set = col < 5 && row < 7 && (velto::kFont[b - 32][col] >> row & 1);
                ASSERT_EQ(velto_canvas_pixel_get(c.get(), col, row) == kInk, set) << "byte " << b;
            }
    }
    // Spot checks of the table itself against the published glyphs.
    const uint8_t g[5] = {0x0C, 0x52, 0x52, 0x52, 0x3E}, tilde[5] = {0x08, 0x08, 0x2A, 0x1C, 0x08};
    // The loop above takes its expected pixels from kFont itself, so a wrong table entry could go
    // unnoticed there.
    EXPECT_TRUE(std::equal(g, g + 5, velto::kFont['g' - 32]));
    EXPECT_TRUE(std::equal(tilde, tilde + 5, velto::kFont['~' - 32]));
}

TEST(TextDraw, NewlineIsSkippedAndOtherBytesLeaveBlankCells) {
    // "a\nb": b sits directly after a.
    EXPECT_EQ(draw(12, 7, [](velto_canvas *c) { velto_text_draw(c, "a\nb", 0, 0, kInk); }),
              draw(12, 7, [](velto_canvas *c) { velto_text_draw(c, "ab", 0, 0, kInk); }));
    for (const char *blank : {"\x01", "\t", "\x7f", "\xc8"}) {
        const std::string text = std::string("|") + blank + "|";
        // Three cells of six pixels: the unprintable byte keeps its cell, so the second bar's cell
        // starts at x = 12.
        EXPECT_EQ(draw(18, 7, [&](velto_canvas *c) { velto_text_draw(c, text.c_str(), 0, 0, kInk); }),
                  draw(18, 7, [](velto_canvas *c) { velto_text_draw(c, "| |", 0, 0, kInk); }))
            << int(static_cast<unsigned char>(*blank));
    }
}

TEST(TextDraw, ClippedAtEveryEdge) {
    // x = -3: only glyph columns 3 and 4 of A show.
    EXPECT_EQ(draw(3, 7, [](velto_canvas *c) { velto_text_draw(c, "A", -3, 0, kInk); }),
              "#.."
              ".#."
              ".#."
              ".#."
              "##."
              ".#."
              ".#.");
    // Three rows from the bottom: the top three rows of the glyph.
    EXPECT_EQ(draw(5, 5, [](velto_canvas *c) { velto_text_draw(c, "A", 0, 2, kInk); }),
              "....."
              "....."
              ".###."
              "#...#"
              "#...#");
    // Bottom rows only, from above the canvas; g never uses its top row.
    EXPECT_EQ(draw(5, 2, [](velto_canvas *c) { velto_text_draw(c, "g", 0, -5, kInk); }),
              "....#"
              ".###.");
    // From the second glyph on, x passes INT_MAX; a wrapped sum must not bring ink back onto the
    // canvas.
    EXPECT_EQ(draw(4, 4, [](velto_canvas *c) { velto_text_draw(c, "AAAA", INT_MAX - 3, INT_MIN, kInk); }),
              std::string(16, '.'));
    EXPECT_EQ(draw(4, 4, [](velto_canvas *c) { velto_text_draw(c, "AAAA", INT_MIN, INT_MAX, kInk); }),
              std::string(16, '.'));
}

TEST(TextDraw, DrawingTwiceChangesNothingAndNullIsIgnored) {
    // Starting at x = 1, the sixth cell begins at 31, so "!" falls wholly off the 30-pixel canvas.
    const auto once = draw(30, 7, [](velto_canvas *c) { velto_text_draw(c, "Hi 42!", 1, 0, kInk); });
    EXPECT_EQ(draw(30, 7, [](velto_canvas *c) {
                  velto_text_draw(c, "Hi 42!", 1, 0, kInk);
                  velto_text_draw(c, "Hi 42!", 1, 0, kInk);
              }),
              once);
    vt::Canvas c = vt::make_canvas(2, 2);
    velto_text_draw(c.get(), nullptr, 0, 0, kInk);
    velto_text_draw(nullptr, "A", 0, 0, kInk);
    EXPECT_EQ(vt::map(c.get()), "....");
}

}  // namespace
