// Scaled text against its plain rule: the text drawn at scale 1 on a canvas
// of its own, each of its pixels then made a scale x scale block.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <string>

#include "support/test_support.h"

namespace {

using vt::kInk;

// The rule, for any scale: only the part of each block on the canvas is
// visited, so a huge scale costs what a small one does.
void reference(velto_canvas *c, const std::string &text, int64_t x, int64_t y, int64_t scale, velto_color color) {
    if (scale < 1) return;
    const int64_t cells = std::count_if(text.begin(), text.end(), [](char ch) { return ch != '\n'; });
    vt::Canvas glyphs =
        vt::make_canvas(static_cast<int>(std::max<int64_t>(1, cells * VELTO_CELL_WIDTH)), VELTO_GLYPH_HEIGHT);
    velto_text_draw(glyphs.get(), text.c_str(), 0, 0, kInk);
    const int64_t w = velto_canvas_width(c), h = velto_canvas_height(c);
    for (int gy = 0; gy < velto_canvas_height(glyphs.get()); ++gy)
        for (int gx = 0; gx < velto_canvas_width(glyphs.get()); ++gx) {
            if (velto_canvas_pixel_get(glyphs.get(), gx, gy) != kInk) continue;
            const int64_t left = std::max<int64_t>(0, x + gx * scale), right = std::min(w, x + (gx + 1) * scale);
            const int64_t top = std::max<int64_t>(0, y + gy * scale), bottom = std::min(h, y + (gy + 1) * scale);
            for (int64_t py = top; py < bottom; ++py)
                for (int64_t px = left; px < right; ++px)
                    velto_canvas_pixel(c, static_cast<int>(px), static_cast<int>(py), color);
        }
}

// Printable bytes, a newline and bytes without a glyph.
std::string random_text(std::mt19937 &gen) {
    static const std::string extra = "\n\x01\x1f\x7f\x80\xff";
    std::string s(gen() % 9, ' ');
    for (char &ch : s) ch = gen() % 5 == 0 ? extra[gen() % extra.size()] : static_cast<char>(32 + gen() % 95);
    return s;
}

// Two equal canvases of random colours.
void random_pair(std::mt19937 &gen, vt::Canvas &a, vt::Canvas &b) {
    for (int y = 0; y < velto_canvas_height(a.get()); ++y)
        for (int x = 0; x < velto_canvas_width(a.get()); ++x) {
            const uint32_t v = gen();
            const velto_color c = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                                   static_cast<uint8_t>(v >> 24)};
            velto_canvas_pixel(a.get(), x, y, c);
            velto_canvas_pixel(b.get(), x, y, c);
        }
}

std::string shown(const std::string &text) {
    std::string out;
    for (unsigned char ch : text)
        out += ch >= 32 && ch < 127 ? std::string(1, static_cast<char>(ch)) : "\\x" + std::to_string(ch);
    return out;
}

constexpr velto_color kBlue = {10, 20, 250, 128};

TEST(TextDrawScaled, MatchesTheBlocksOfTheUnscaledText) {
    // Scales 1 to 8 at positions all around a 41 x 29 canvas, cut at every
    // edge and off it, on random colours that unset pixels keep.
    std::mt19937 gen(5150);
    vt::Canvas got = vt::make_canvas(41, 29), want = vt::make_canvas(41, 29);
    for (int i = 0; i < 3000; ++i) {
        const int scale = 1 + i % 8;
        const std::string text = random_text(gen);
        const int x = static_cast<int>(gen() % 141) - 100, y = static_cast<int>(gen() % 101) - 65;
        random_pair(gen, got, want);
        velto_text_draw_scaled(got.get(), text.c_str(), x, y, scale, kBlue);
        reference(want.get(), text, x, y, scale, kBlue);
        ASSERT_TRUE(vt::same_pixels(got.get(), want.get()))
            << "\"" << shown(text) << "\" at " << x << ", " << y << " scale " << scale;
    }
}

TEST(TextDrawScaled, ScaleOneIsTheUnscaledText) {
    std::mt19937 gen(77);
    vt::Canvas got = vt::make_canvas(23, 11), want = vt::make_canvas(23, 11);
    for (int i = 0; i < 500; ++i) {
        const std::string text = random_text(gen);
        const int x = static_cast<int>(gen() % 60) - 35, y = static_cast<int>(gen() % 30) - 12;
        random_pair(gen, got, want);
        velto_text_draw_scaled(got.get(), text.c_str(), x, y, 1, kBlue);
        velto_text_draw(want.get(), text.c_str(), x, y, kBlue);
        ASSERT_TRUE(vt::same_pixels(got.get(), want.get())) << "\"" << shown(text) << "\" at " << x << ", " << y;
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
    std::mt19937 gen(3);
    vt::Canvas got = vt::make_canvas(20, 12), want = vt::make_canvas(20, 12);
    for (const Case &k : cases) {
        random_pair(gen, got, want);
        velto_text_draw_scaled(got.get(), k.text, static_cast<int>(k.x), static_cast<int>(k.y),
                               static_cast<int>(k.scale), kBlue);
        reference(want.get(), k.text, k.x, k.y, k.scale, kBlue);
        EXPECT_TRUE(vt::same_pixels(got.get(), want.get()))
            << "\"" << shown(k.text) << "\" at " << k.x << ", " << k.y << " scale " << k.scale;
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
