// Loaded fonts: BDF and PCF files read as written, metrics, the fallback
// chain, the missing-glyph box, strict UTF-8, widths, the built-in font
// against the 5x7 text calls, and misc-fixed fonts from the system.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/differential.h"
#include "support/random.h"
#include "support/test_support.h"
#include "tests/text/bdf.h"
#include "text/font.h"

namespace {

using vt::kInk;

// Tests font loading, metrics, fallback, decoding and box layout by drawing the same thing in two
// ways and comparing the canvases. The expected picture comes from the glyph bits through model(),
// from the same font in another file format, from the 5x7 text calls, or from the text drawn in
// parts at computed positions. Tests that load fonts skip themselves in a kit without font
// support, and those that need a system tool or font skip when it is missing; the built-in font's
// own tests need neither. Random cases use fixed seeds, one per test.
struct FontDeleter {
    void operator()(velto_font *f) const { velto_font_destroy(f); }
};
using Font = std::unique_ptr<velto_font, FontDeleter>;

// Gives null when the load is refused, with the reason in velto_last_error. The text is freed on
// return while the font lives on, so the tests rely on the load keeping no pointer into the bytes
// it was given.
Font from_bdf(const vt::BdfFont &bdf) {
    const std::string text = bdf.text();
    return Font(velto_font_load_memory(text.data(), text.size()));
}

// Ends in a slash because file names are appended to it directly.
constexpr const char *kMisc = "/usr/share/fonts/X11/misc/";

// The pixels the drawing rule gives for one line of glyphs of bdf (all of
// which it has) at scale s, worked out from the written glyphs themselves.
vt::Canvas model(const vt::BdfFont &bdf, const std::vector<uint32_t> &text, int w, int h, int x, int y, int s) {
    vt::Canvas c = vt::make_canvas(w, h);
    // The pen position in unscaled font pixels. The scale is applied only where a pixel is placed,
    // so bearings and advances grow together with it.
    int64_t p = 0;
    for (uint32_t cp : text)
        for (const vt::BdfGlyph &g : bdf.glyphs) {
            if (g.codepoint != cp) continue;
            // Row j lies ascent - by - bh + j rows below the top of the line. With ascent 8, a
            // glyph of bh 5 and by -2 covers rows 5 to 9, so its last two rows are below the
            // baseline. Each set bit becomes an s x s square.
            for (int j = 0; j < g.bh; ++j)
                for (int i = 0; i < g.bw; ++i)
                    if (g.rows[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)])
                        velto_canvas_fill_rect(c.get(), static_cast<int>(x + s * (p + g.bx + i)),
                                               y + s * (bdf.ascent - g.by - g.bh + j), s, s, kInk);
            // The pen moves on even for a glyph without a bitmap, and an advance of 0 puts the
            // next glyph over this one.
            p += g.dx;
            break;
        }
    return c;
}

// Loads each random font from its BDF text and compares metrics and pixels with the data it was
// written from, so that the loader and the drawing are checked without a second font reader.
TEST(FontLoad, RandomBdfFontsDrawAsTheirGlyphBitsSay) {
    VT_NEEDS_FONTS();
    vt::Random g(2401);
    for (int n = 0; n < 40; ++n) {
        const vt::BdfFont bdf = vt::random_font(g);
        const Font font = from_bdf(bdf);
        ASSERT_NE(font, nullptr) << velto_last_error();
        velto_font_metrics m{};
        ASSERT_EQ(velto_font_get_metrics(font.get(), &m), 0);
        EXPECT_EQ(m.ascent, bdf.ascent);
        EXPECT_EQ(m.descent, bdf.descent);
        EXPECT_EQ(m.line_height, bdf.ascent + bdf.descent);
        EXPECT_EQ(m.glyph_count, static_cast<int>(bdf.glyphs.size()));
        std::vector<uint32_t> cps;
        std::string utf8;
        for (int k = 0; k < 6; ++k) {
            // The remainder keeps the index within the list, whose length changes from font to
            // font because random_font leaves glyphs out.
            const vt::BdfGlyph &glyph = bdf.glyphs[static_cast<std::size_t>(g.in(0, 94) % bdf.glyphs.size())];
            // Only ASCII glyphs are taken, since the string gets one byte per codepoint; skipping
            // before both lists grow keeps cps and utf8 in step. Fewer than six glyphs, or none,
            // is a valid case.
            if (glyph.codepoint >= 128) continue;
            cps.push_back(glyph.codepoint);
            utf8 += static_cast<char>(glyph.codepoint);
        }
        for (int s = 1; s <= 3; ++s) {
            // Negative positions cut the first glyphs at the canvas's left and top edges, where
            // model() relies on the clipping of velto_canvas_fill_rect.
            const int x = g.coord(-5, 10), y = g.coord(-5, 10);
            vt::Canvas c = vt::make_canvas(120, 60);
            velto_font_draw(c.get(), font.get(), utf8.c_str(), x, y, s, kInk);
            const vt::Canvas want = model(bdf, cps, 120, 60, x, y, s);
            // Comparing maps and not only a yes or no lets a failure show both pictures, with the
            // font's text to load it again.
            ASSERT_EQ(vt::map(c.get()), vt::map(want.get())) << vt::quoted(utf8) << " scale " << s << "\n" << bdf.text();
        }
    }
}

// Converts random fonts from BDF to PCF and requires the same metrics, widths and pixels from both
// files, for glyphs the font has and for those it lacks.
TEST(FontLoad, BdfAndItsPcfFromBdftopcfGiveTheSamePixels) {
    VT_NEEDS_FONTS();
    if (std::system("command -v bdftopcf >/dev/null 2>&1") != 0) GTEST_SKIP() << "bdftopcf (xfonts-utils) is missing";
    vt::Random g(2402);
    vt::TempDir dir;
    for (int n = 0; n < 6; ++n) {
        // Every other font has a DEFAULT_CHAR (not its first glyph, which
        // FreeType copies to glyph index 0 when a PCF file names none) and no
        // U+FFFD, so the codepoints the text has and it lacks take it; bdftopcf
        // moves DEFAULT_CHAR into the PCF encoding table.
        vt::BdfFont bdf = vt::random_font(g);
        if (n % 2 == 1) {
            // U+FFFD has to go because a missing codepoint takes that glyph before DEFAULT_CHAR,
            // which would then never be drawn.
            bdf.glyphs.erase(std::remove_if(bdf.glyphs.begin(), bdf.glyphs.end(),
                                            [](const vt::BdfGlyph &glyph) { return glyph.codepoint == 0xFFFD; }),
                             bdf.glyphs.end());
            // n is 1, 3 or 5 here, so the default is never the first glyph.
            bdf.default_char = bdf.glyphs[static_cast<std::size_t>(n)].codepoint;
        }
        const std::string text = bdf.text();
        vt::write_file(dir / "f.bdf", std::vector<uint8_t>(text.begin(), text.end()));
        ASSERT_EQ(std::system(("bdftopcf -o " + (dir / "f.pcf") + " " + (dir / "f.bdf")).c_str()), 0);
        const Font a(velto_font_load((dir / "f.bdf").c_str())), b(velto_font_load((dir / "f.pcf").c_str()));
        ASSERT_NE(a, nullptr) << velto_last_error();
        ASSERT_NE(b, nullptr) << velto_last_error();
        // The format named in the info text proves that the two files were read as different
        // formats; otherwise equal pixels would say little.
        EXPECT_NE(std::string(velto_font_info(a.get())).find("BDF"), std::string::npos) << velto_font_info(a.get());
        EXPECT_NE(std::string(velto_font_info(b.get())).find("PCF"), std::string::npos) << velto_font_info(b.get());
        velto_font_metrics ma{}, mb{};
        velto_font_get_metrics(a.get(), &ma), velto_font_get_metrics(b.get(), &mb);
        EXPECT_EQ(ma.ascent, mb.ascent);
        EXPECT_EQ(ma.descent, mb.descent);
        EXPECT_EQ(ma.glyph_count, mb.glyph_count);
        std::string all;
        // A line break follows each code divisible by 16, so the text has seven lines and also
        // compares the line heights. The first line is the space alone, the second runs from 33 to
        // 48.
        for (int ch = 32; ch < 127; ++ch) all += static_cast<char>(ch), all += (ch % 16 == 0 ? "\n" : "");
        // These are é, α, Ж, ─ and 日. random_font may include the first four but never 日, so each
        // text has at least one missing glyph.
        all += "\xC3\xA9\xCE\xB1\xD0\x96\xE2\x94\x80\xE6\x97\xA5";
        for (int s = 1; s <= 2; ++s) {
            vt::Canvas ca = vt::make_canvas(400, 200), cb = vt::make_canvas(400, 200);
            EXPECT_EQ(velto_font_draw(ca.get(), a.get(), all.c_str(), 3, 2, s, kInk),
                      velto_font_draw(cb.get(), b.get(), all.c_str(), 3, 2, s, kInk));
            EXPECT_TRUE(vt::same_pixels(ca.get(), cb.get())) << "scale " << s << "\n" << text;
        }
    }
}

// Converts random fonts to OpenType bitmaps and compares only widths and pixels: unlike the PCF
// test it leaves the metrics out, since the converted file does not carry them over.
TEST(FontLoad, BdfAndItsOpenTypeBitmapFromFonttosfntGiveTheSamePixels) {
    VT_NEEDS_FONTS();
    if (std::system("command -v fonttosfnt >/dev/null 2>&1") != 0) GTEST_SKIP() << "fonttosfnt (xfonts-utils) is missing";
    vt::Random g(2406);
    vt::TempDir dir;
    for (int n = 0; n < 6; ++n) {
        vt::BdfFont bdf = vt::random_font(g);
        bdf.default_char = -1;  // an OpenType file has none
        const std::string text = bdf.text();
        vt::write_file(dir / "f.bdf", std::vector<uint8_t>(text.begin(), text.end()));
        ASSERT_EQ(std::system(("fonttosfnt -b -o " + (dir / "f.otb") + " " + (dir / "f.bdf") + " 2>/dev/null").c_str()), 0);
        const Font a(velto_font_load((dir / "f.bdf").c_str())), b(velto_font_load((dir / "f.otb").c_str()));
        ASSERT_NE(a, nullptr) << velto_last_error();
        ASSERT_NE(b, nullptr) << velto_last_error();
        EXPECT_NE(std::string(velto_font_info(b.get())).find("OpenType bitmap"), std::string::npos) << velto_font_info(b.get());
        // The file has no FONT_ASCENT: its ascent comes from the glyphs, so
        // the two are drawn with their baselines on the same row, and only
        // glyphs the font has (the missing-glyph box is as high as the
        // ascent). fonttosfnt crops blank rows and columns off the glyphs.
        velto_font_metrics ma{}, mb{};
        velto_font_get_metrics(a.get(), &ma), velto_font_get_metrics(b.get(), &mb);
        std::string all;
        // The text holds just the ASCII glyphs the font has, each once, as one byte apiece.
        for (const vt::BdfGlyph &glyph : bdf.glyphs)
            if (glyph.codepoint < 127) all += static_cast<char>(glyph.codepoint);
        // Wide enough for the whole line: at most 95 glyphs with advances of up to 12 take 1140
        // pixels, so nothing is cut off at the right.
        vt::Canvas ca = vt::make_canvas(1400, 60), cb = vt::make_canvas(1400, 60);
        // Both baselines land on row 30: an ascent of 8 starts the line at row 22, one of 11 at
        // row 19.
        EXPECT_EQ(velto_font_draw(ca.get(), a.get(), all.c_str(), 3, 30 - ma.ascent, 1, kInk),
                  velto_font_draw(cb.get(), b.get(), all.c_str(), 3, 30 - mb.ascent, 1, kInk));
        EXPECT_TRUE(vt::same_pixels(ca.get(), cb.get())) << text;
    }
}

// Runs in a kit without fonts too, where each load is refused as well and the message has to name
// the build as the reason.
TEST(FontLoad, RefusesWhatIsNoBitmapFontWithAReason) {
    // A complete BDF file whose only lack is its glyphs, so the refusal cannot come from its
    // syntax.
    const std::string no_glyphs = "STARTFONT 2.1\nFONT x\nSIZE 8 75 75\nFONTBOUNDINGBOX 1 1 0 0\nCHARS 0\nENDFONT\n";
    const struct {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"not a font", "hello, this is text"},
        {"cut BDF", vt::BdfFont{}.text().substr(0, 40)},
        {"no glyphs", no_glyphs},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(velto_font_load_memory(c.bytes.data(), c.bytes.size()), nullptr) << c.what;
        EXPECT_NE(std::string(velto_last_error()).find("cannot load font"), std::string::npos) << c.what;
        if (!vt::kHaveFonts)
            EXPECT_NE(std::string(velto_last_error()).find(vt::kNoFonts), std::string::npos) << velto_last_error();
    }
    // A null pointer is refused even with a size, and a size of 0 even with a pointer.
    EXPECT_EQ(velto_font_load_memory(nullptr, 10), nullptr);
    EXPECT_EQ(velto_font_load_memory("x", 0), nullptr);
    EXPECT_EQ(velto_font_load(nullptr), nullptr);
    EXPECT_EQ(velto_font_load("/nonexistent/font.bdf"), nullptr);
    // The message is read before the next load, which may replace it. It has to carry the path, so
    // that a caller can tell which file failed.
    EXPECT_NE(std::string(velto_last_error()).find("/nonexistent/font.bdf"), std::string::npos);
    EXPECT_EQ(velto_font_load_outline("/nonexistent/font.ttf", 0), nullptr);

    if (!vt::kHaveFonts) return;  // no glyph is read without fonts

    // A glyph over 256 x 256 is refused.
    vt::BdfFont big;
    // One row of 257 columns is a single column over the limit, while its height is far below it,
    // so the width alone causes the refusal.
    big.glyphs.push_back({'A', 257, 1, 0, 0, 8, {std::vector<bool>(257, true)}});
    EXPECT_EQ(from_bdf(big), nullptr);
    EXPECT_NE(std::string(velto_last_error()).find("256"), std::string::npos) << velto_last_error();
}

// One TrueType file goes through both loaders: the bitmap loader refuses it and says why, and the
// outline loader renders it at a pixel size.
TEST(FontLoad, OutlineFontsAreRefusedAsBitmapsAndRenderedByLoadOutline) {
    VT_NEEDS_FONTS();
    const char *ttf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!vt::exists(ttf)) GTEST_SKIP() << "no DejaVuSans.ttf here";
    EXPECT_EQ(velto_font_load(ttf), nullptr);
    EXPECT_NE(std::string(velto_last_error()).find("outline"), std::string::npos) << velto_last_error();
    const Font f(velto_font_load_outline(ttf, 16));
    ASSERT_NE(f, nullptr) << velto_last_error();
    EXPECT_NE(std::string(velto_font_info(f.get())).find("FreeType 2."), std::string::npos) << velto_font_info(f.get());
    EXPECT_TRUE(velto_font_has_glyph(f.get(), 'A'));
    vt::Canvas c = vt::make_canvas(100, 30);
    EXPECT_GT(velto_font_draw(c.get(), f.get(), "Ag", 1, 1, 1, kInk), 0);
    EXPECT_FALSE(vt::touched(c.get()).empty());
    // Sizes just outside both ends of the range are refused, although the file itself has just
    // been loaded.
    EXPECT_EQ(velto_font_load_outline(ttf, 0), nullptr);
    EXPECT_EQ(velto_font_load_outline(ttf, 257), nullptr);
}

TEST(FontMetrics, FromTheGlyphsWhenTheFileHasNone) {
    VT_NEEDS_FONTS();
    vt::BdfFont bdf;
    bdf.has_metrics = false;
    // A covers two rows below the baseline and three above it; B starts four rows above it and is
    // two high, so its top is at 6. The ascent is therefore B's 6, the descent A's 2 and the line
    // height 8: each is the largest over all glyphs, not the values of one glyph.
    bdf.glyphs.push_back({'A', 2, 5, 0, -2, 3, std::vector<std::vector<bool>>(5, std::vector<bool>(2, true))});
    bdf.glyphs.push_back({'B', 1, 2, 1, 4, 7, std::vector<std::vector<bool>>(2, std::vector<bool>(1, true))});
    const Font f = from_bdf(bdf);
    ASSERT_NE(f, nullptr) << velto_last_error();
    velto_font_metrics m{};
    ASSERT_EQ(velto_font_get_metrics(f.get(), &m), 0);
    EXPECT_EQ(m.ascent, 6);
    EXPECT_EQ(m.descent, 2);
    EXPECT_EQ(m.line_height, 8);
    EXPECT_EQ(m.max_advance, 7);
    EXPECT_EQ(m.glyph_count, 2);
    // Either argument being null gives -1 in place of a crash.
    EXPECT_EQ(velto_font_get_metrics(nullptr, &m), -1);
    EXPECT_EQ(velto_font_get_metrics(f.get(), nullptr), -1);
}

// Checks the built-in font's fixed metrics and its range of space to tilde, then compares it with
// velto_text_draw_scaled at random positions, many of them cut by the canvas's edges.
TEST(FontBuiltin, IsThe5x7FontAndDrawsAsTheScaledTextCall) {
    const velto_font *f = velto_font_builtin();
    // Each call returns the same shared object, which no caller owns; this is why destroying it
    // below has to do nothing.
    ASSERT_EQ(f, velto_font_builtin());
    velto_font_metrics m{};
    ASSERT_EQ(velto_font_get_metrics(f, &m), 0);
    EXPECT_EQ(m.ascent, 7);
    EXPECT_EQ(m.descent, 1);
    EXPECT_EQ(m.line_height, 8);
    EXPECT_EQ(m.max_advance, 6);
    EXPECT_EQ(m.glyph_count, 95);
    EXPECT_TRUE(velto_font_has_glyph(f, ' '));
    EXPECT_TRUE(velto_font_has_glyph(f, '~'));
    EXPECT_FALSE(velto_font_has_glyph(f, 0x1F));
    EXPECT_FALSE(velto_font_has_glyph(f, 0xE9));
    // The draws further down still use f, so they also check that the font outlived this call.
    velto_font_destroy(const_cast<velto_font *>(f));  // ignored
    std::string all;
    for (int ch = 32; ch <= 126; ++ch) all += static_cast<char>(ch);
    vt::Random g(2403);
    for (int s = 1; s <= 4; ++s)
        for (int n = 0; n < 30; ++n) {
            const int x = g.coord(-200, 50), y = g.coord(-20, 40);
            // The first round at each scale draws all 95 characters; the others draw a tail of
            // them, which has at least one character because the start is at most 94.
            const std::string text = n == 0 ? all : all.substr(static_cast<std::size_t>(g.in(0, 94)));
            vt::Canvas a = vt::make_canvas(300, 50), b = vt::make_canvas(300, 50);
            // The result is the full advance of the text, with parts outside the canvas counted:
            // all 95 characters at scale 1 give 570 on a canvas only 300 wide.
            EXPECT_EQ(velto_font_draw(a.get(), f, text.c_str(), x, y, s, kInk),
                      static_cast<int>(6 * text.size()) * s);
            velto_text_draw_scaled(b.get(), text.c_str(), x, y, s, kInk);
            ASSERT_TRUE(vt::same_pixels(a.get(), b.get())) << vt::quoted(text) << " at " << x << ", " << y << " scale " << s;
        }
}

// Checks that line breaks, tabs and control characters move the pen as expected, by comparing with
// plain lines that contain none of them.
TEST(FontDraw, LinesTabsAndControlCharacters) {
    const velto_font *f = velto_font_builtin();
    // Tabs go to the next multiple of eight columns, 48 pixels here: after one glyph that is
    // column 8, so b ends at 54. After eight glyphs the pen already stands on a stop and goes on
    // to 96, so b ends at 102. Some literals are split because a letter such as b would otherwise
    // be read as part of the hex escape before it.
    const struct {
        const char *text;
        const char *same_as;  // drawn with velto_text_draw per line, 8 rows apart
        // The width of the widest line, not of the last one: the final case ends in an empty line
        // and still gives 18 for xyz.
        int width;
    } cases[] = {
        {"ab\ncd", "ab|cd", 12},
        {"ab\r\ncd", "ab|cd", 12},
        {"a\x01\x7f" "b", "ab", 12},
        {"\xC2\x85x", "x", 6},  // a C1 control
        {"a\tb", "a       b", 54},
        {"abcdefgh\tb", "abcdefgh        b", 102},
        {"\n\nxyz\n", "||xyz|", 18},
    };
    for (const auto &c : cases) {
        vt::Canvas a = vt::make_canvas(120, 40), b = vt::make_canvas(120, 40);
        EXPECT_EQ(velto_font_draw(a.get(), f, c.text, 2, 1, 1, kInk), c.width) << vt::quoted(c.text);
        EXPECT_EQ(velto_font_text_width(f, c.text, 1), c.width) << vt::quoted(c.text);
        std::string want = c.same_as;
        int row = 1;
        // Each '|' starts a new line, and empty pieces count, so "||xyz|" puts xyz at row 17. For
        // the last piece bar is npos, which makes the length run to the end of the text, and the
        // loop stops after drawing it.
        for (std::size_t at = 0;; row += 8) {
            const std::size_t bar = want.find('|', at);
            velto_text_draw(b.get(), want.substr(at, bar - at).c_str(), 2, row, kInk);
            if (bar == std::string::npos) break;
            at = bar + 1;
        }
        EXPECT_EQ(vt::map(a.get()), vt::map(b.get())) << vt::quoted(c.text);
    }
}

TEST(FontDraw, WidthsSaturateAndNullsAreRefused) {
    const velto_font *f = velto_font_builtin();
    // The middle line is the widest: 6 glyphs of 6 pixels at scale 2 make 72.
    EXPECT_EQ(velto_font_text_width(f, "abc\nabcdef\nab", 2), 72);
    // 18 times INT_MAX does not fit an int, so the width stops at INT_MAX and does not wrap round
    // to a negative number.
    EXPECT_EQ(velto_font_text_width(f, "abc", INT_MAX), INT_MAX);
    EXPECT_EQ(velto_font_text_width(f, "abc", 0), 0);
    EXPECT_EQ(velto_font_text_width(nullptr, "abc", 1), 0);
    EXPECT_EQ(velto_font_text_width(f, nullptr, 1), 0);
    vt::Canvas c = vt::make_canvas(10, 10);
    // A null argument is an error and gives -1, while a scale of 0 is accepted, gives a width of 0
    // and leaves the canvas untouched.
    EXPECT_EQ(velto_font_draw(nullptr, f, "a", 0, 0, 1, kInk), -1);
    EXPECT_EQ(velto_font_draw(c.get(), nullptr, "a", 0, 0, 1, kInk), -1);
    EXPECT_EQ(velto_font_draw(c.get(), f, nullptr, 0, 0, 1, kInk), -1);
    EXPECT_EQ(velto_font_draw(c.get(), f, "a", 0, 0, 0, kInk), 0);
    EXPECT_TRUE(vt::touched(c.get()).empty());
    // Extreme positions and scales draw nothing wrong and end.
    for (int s : {1, 1000, INT_MAX})
        for (int x : {INT_MIN, -1, INT_MAX})
            for (int y : {INT_MIN, -1, INT_MAX}) velto_font_draw(c.get(), f, "ab\n\tcd\n\n", x, y, s, kInk);
}

// Checks how many U+FFFD each ill-formed sequence gives. Bytes that begin a valid sequence and are
// then cut off count as one, so F0 9F 98 before C3 A9 gives one U+FFFD and then U+00E9. A byte
// that cannot follow its lead is not part of it: E0 allows only A0 to BF next, so E0 80 AF gives
// three.
TEST(FontUtf8, EachMaximalIllFormedSubpartIsOneReplacement) {
    const struct {
        const char *bytes;
        std::vector<uint32_t> want;
    } cases[] = {
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},                    // overlong lead, then a stray continuation
        {"\xE0\x80\xAF", {0xFFFD, 0xFFFD, 0xFFFD}},        // overlong three-byte
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},        // a surrogate
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // above U+10FFFF
        {"\xE2\x82", {0xFFFD}},                            // cut at the end
        {"\xE2\x82" "A", {0xFFFD, 'A'}},                   // cut by an ASCII byte
        {"\xF0\x9F\x98" "\xC3\xA9", {0xFFFD, 0xE9}},        // cut by a new sequence
        {"\xF5\x80", {0xFFFD, 0xFFFD}},
        {"\x80\xBF", {0xFFFD, 0xFFFD}},
        {"\xFF", {0xFFFD}},
    };
    for (const auto &c : cases) {
        std::vector<uint32_t> got;
        // The loop has no step of its own: decode_utf8 moves s forward itself. It has to consume
        // at least one byte and must not pass the closing zero, even when a sequence is cut just
        // before it.
        for (const unsigned char *s = reinterpret_cast<const unsigned char *>(c.bytes); *s != 0;)
            got.push_back(velto::text::decode_utf8(s));
        EXPECT_EQ(got, c.want) << vt::quoted(c.bytes);
    }
}

// Checks what is drawn for a codepoint the first font lacks: the glyph of a fallback, a U+FFFD
// glyph from the chain, the font's default glyph, and at last the missing-glyph box.
TEST(FontFallback, ChainReplacementDefaultAndBox) {
    VT_NEEDS_FONTS();
    // a has 'A' only; b has 'B' and U+FFFD; c has 'C' and DEFAULT_CHAR 'C'.
    const auto solid = [](uint32_t cp, int w, int h, int by, int dx) {
        // Filled rectangles with no left bearing, so each glyph's place can be worked out from its
        // size, by and dx alone.
        return vt::BdfGlyph{cp, w, h, 0, by, dx, std::vector<std::vector<bool>>(
                                                     static_cast<std::size_t>(h), std::vector<bool>(static_cast<std::size_t>(w), true))};
    };
    vt::BdfFont a, b, c;
    // The ascents differ on purpose (6 here, 3 in b), so a glyph of b placed by its own font's
    // ascent would land on the wrong row.
    a.ascent = 6, a.descent = 2;
    a.glyphs = {solid('A', 2, 3, 0, 3)};
    b.ascent = 3, b.descent = 1;
    b.glyphs = {solid('B', 1, 2, 1, 2), solid(0xFFFD, 3, 1, -1, 4)};
    c.glyphs = {solid('C', 1, 1, 0, 2)};
    c.default_char = 'C';
    const Font fa = from_bdf(a), fb = from_bdf(b), fc = from_bdf(c);
    ASSERT_TRUE(fa && fb && fc) << velto_last_error();
    EXPECT_EQ(velto_font_set_fallback(fa.get(), fb.get()), 0);
    // b is already a's fallback, so the link back is refused: a search for a glyph that neither
    // has would otherwise go round without end.
    EXPECT_EQ(velto_font_set_fallback(fb.get(), fa.get()), -1);  // a cycle
    EXPECT_EQ(velto_font_set_fallback(fa.get(), fa.get()), -1);
    EXPECT_EQ(velto_font_set_fallback(nullptr, fb.get()), -1);
    EXPECT_FALSE(velto_font_has_glyph(fa.get(), 'B'));  // the font alone

    // 'B' from b stands on a's baseline (row 6): its bottom row is by = 1 above it.
    vt::Canvas got = vt::make_canvas(20, 10);
    // The advances add up as 3 for A, 2 for B and 4 for the U+FFFD glyph that stands in for x. The
    // last two come from b.
    EXPECT_EQ(velto_font_draw(got.get(), fa.get(), "ABx", 0, 0, 1, kInk), 9);
    // Top rows follow from a's ascent as 6 - by - bh: 6 - 0 - 3 = 3 for A, 6 - 1 - 2 = 3 for B and
    // 6 + 1 - 1 = 6 for U+FFFD.
    EXPECT_EQ(vt::map(got.get()),
              vt::draw(20, 10, [](velto_canvas *w) {
                  velto_canvas_fill_rect(w, 0, 3, 2, 3, kInk);  // A: rows 3..5
                  velto_canvas_fill_rect(w, 3, 3, 1, 2, kInk);  // B: rows 3..4
                  velto_canvas_fill_rect(w, 5, 6, 3, 1, kInk);  // U+FFFD for x: row 6, the first below the baseline
              }));

    // Without a chain: c's default glyph; the built-in font: the box.
    EXPECT_EQ(velto_font_set_fallback(fa.get(), nullptr), 0);
    // x takes the glyph of C and with it its advance, so the width is 2 + 2.
    EXPECT_EQ(velto_font_text_width(fc.get(), "Cx", 1), 4);
    vt::Canvas box = vt::make_canvas(20, 10);
    // The built-in font has neither é nor U+FFFD, so é becomes the outline of a 5 x 7 box that
    // advances by 6 like a glyph, and A follows at x = 7.
    EXPECT_EQ(velto_font_draw(box.get(), velto_font_builtin(), "\xC3\xA9" "A", 1, 1, 1, kInk), 12);
    EXPECT_EQ(vt::map(box.get()), vt::draw(20, 10, [](velto_canvas *w) {
                  velto_canvas_rect(w, 1, 1, 5, 7, kInk);
                  velto_text_draw(w, "A", 7, 1, kInk);
              }));
}

// Loads a real PCF font that is gzip-compressed, checks its known metrics and scripts, and then
// fills in a character it lacks from a small font made here.
TEST(FontMiscFixed, ScriptsLoadAndCjkComesFromAFallback) {
    VT_NEEDS_FONTS();
    const std::string path = std::string(kMisc) + "6x13.pcf.gz";
    if (!vt::exists(path)) GTEST_SKIP() << "xfonts-base is missing";
    const Font f(velto_font_load(path.c_str()));
    ASSERT_NE(f, nullptr) << velto_last_error();
    velto_font_metrics m{};
    velto_font_get_metrics(f.get(), &m);
    EXPECT_EQ(m.ascent, 11);
    EXPECT_EQ(m.descent, 2);
    EXPECT_EQ(m.max_advance, 6);
    EXPECT_GT(m.glyph_count, 1000);
    EXPECT_NE(std::string(velto_font_info(f.get())).find("Fixed 13px PCF"), std::string::npos)
        << velto_font_info(f.get());
    for (uint32_t cp : {0x41u, 0xE9u, 0x3B1u, 0x416u, 0x2500u, 0x2026u, 0xFFFDu}) EXPECT_TRUE(velto_font_has_glyph(f.get(), cp)) << cp;
    EXPECT_FALSE(velto_font_has_glyph(f.get(), 0x65E5));  // 日
    // 日 is missing but still counts: the font's own U+FFFD glyph replaces it, so four glyphs of 6
    // give 24.
    EXPECT_EQ(velto_font_text_width(f.get(), "Ωж─日", 1), 24);

    // The same face as a BDF of its own: the CJK glyph comes from the fallback.
    vt::BdfFont cjk;
    // An ascent of 10 against the first font's 11 makes the baselines differ by one row, which the
    // drawing has to even out.
    cjk.ascent = 10, cjk.descent = 2;
    vt::Random g(2404);
    cjk.glyphs.push_back(vt::random_glyph(g, 0x65E5));
    // Replaces the random advance with a fixed one, so that the widths below can be exact.
    cjk.glyphs.back().dx = 12;
    const Font fb = from_bdf(cjk);
    ASSERT_NE(fb, nullptr) << velto_last_error();
    ASSERT_EQ(velto_font_set_fallback(f.get(), fb.get()), 0);
    // Now 3 x 6 + 12: the fallback is searched for the glyph itself before the first font's U+FFFD
    // is used, although the first font has one.
    EXPECT_EQ(velto_font_text_width(f.get(), "Ωж─日", 1), 30);
    vt::Canvas with = vt::make_canvas(60, 20), alone = vt::make_canvas(60, 20);
    velto_font_draw(with.get(), f.get(), "Ωж─日", 0, 0, 1, kInk);
    // The expected picture is drawn in two parts: the three glyphs the first font has end at x =
    // 18, where the fallback's glyph is then drawn by its own font.
    velto_font_draw(alone.get(), f.get(), "Ωж─", 0, 0, 1, kInk);
    // The fallback glyph on the first font's baseline (11): its own font drawn with its top one row lower.
    velto_font_draw(alone.get(), fb.get(), "日", 18, 1, 1, kInk);
    EXPECT_EQ(vt::map(with.get()), vt::map(alone.get()));

    // Ill-formed UTF-8 takes the font's U+FFFD glyph.
    vt::Canvas bad = vt::make_canvas(40, 20), good = vt::make_canvas(40, 20);
    velto_font_draw(bad.get(), f.get(), "a\xED\xA0\x80" "b", 0, 0, 1, kInk);
    // An encoded surrogate is ill-formed from its second byte on, so its three bytes become three
    // U+FFFD and not one.
    velto_font_draw(good.get(), f.get(), "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "b", 0, 0, 1, kInk);
    EXPECT_TRUE(vt::same_pixels(bad.get(), good.get()));
}

// Does the same with two real fonts at scale 2, where the character from the fallback stands
// between Latin letters and the pen has to go on correctly after it.
TEST(FontMiscFixed, TheJapaneseFixedFontFillsInCjk) {
    VT_NEEDS_FONTS();
    const std::string latin = std::string(kMisc) + "6x13.pcf.gz", cjk = std::string(kMisc) + "12x13ja.pcf.gz";
    if (!vt::exists(latin) || !vt::exists(cjk)) GTEST_SKIP() << "xfonts-base is missing";
    const Font f(velto_font_load(latin.c_str())), ja(velto_font_load(cjk.c_str()));
    ASSERT_TRUE(f && ja) << velto_last_error();
    EXPECT_TRUE(velto_font_has_glyph(ja.get(), 0x65E5));
    ASSERT_EQ(velto_font_set_fallback(f.get(), ja.get()), 0);
    velto_font_metrics mf{}, mj{};
    velto_font_get_metrics(f.get(), &mf), velto_font_get_metrics(ja.get(), &mj);
    const char *text = "ab\xE6\x97\xA5\xE6\x9C\xAC" "c";  // ab日本c
    // Three Latin glyphs of 6 and two Japanese ones of 12 make 42, doubled to 84.
    EXPECT_EQ(velto_font_text_width(f.get(), text, 2), 2 * (3 * 6 + 2 * 12));
    vt::Canvas with = vt::make_canvas(100, 40), parts = vt::make_canvas(100, 40);
    velto_font_draw(with.get(), f.get(), text, 1, 3, 2, kInk);
    velto_font_draw(parts.get(), f.get(), "ab", 1, 3, 2, kInk);
    // The start is after ab, 2 x 12 pixels on. The difference of the two ascents is scaled as
    // well, because it is measured in font pixels, and it puts both baselines on one row.
    velto_font_draw(parts.get(), ja.get(), "\xE6\x97\xA5\xE6\x9C\xAC", 1 + 2 * 12, 3 + 2 * (mf.ascent - mj.ascent), 2, kInk);
    // c follows 12 + 24 = 36 font pixels, so it starts at x = 73.
    velto_font_draw(parts.get(), f.get(), "c", 1 + 2 * 36, 3, 2, kInk);
    EXPECT_EQ(vt::map(with.get()), vt::map(parts.get()));
}

TEST(FontLoad, NonUnicodeFontsAreRefused) {
    VT_NEEDS_FONTS();
    vt::BdfFont jis;
    jis.registry = "JISX0208.1983";
    // An ordinary 1 x 1 glyph, so the registry is the one thing left for the loader to refuse.
    jis.glyphs.push_back({0x2121, 1, 1, 0, 0, 2, {std::vector<bool>{true}}});
    EXPECT_EQ(from_bdf(jis), nullptr);
    EXPECT_NE(std::string(velto_last_error()).find("Unicode"), std::string::npos) << velto_last_error();
}

}  // namespace

namespace {

// Checks word wrap, breaks inside a word, alignment and the ellipsis against lines drawn one by
// one, and then the measuring call on its own.
TEST(FontBox, WrapsAlignsAndEndsInAnEllipsis) {
    // The built-in font: 6 pixels a glyph, 8 a line. Each case's lines are
    // drawn with velto_text_draw at the positions given.
    const struct {
        const char *text;
        int w, h, flags;
        std::vector<std::pair<std::string, std::pair<int, int>>> want;  // line, its (x, y) in the box
    } cases[] = {
        {"ab cd ef", 30, 40, 0, {{"ab cd", {0, 0}}, {"ef", {0, 8}}}},
        {"abcdefgh", 24, 40, 0, {{"abcd", {0, 0}}, {"efgh", {0, 8}}}},  // broken between glyphs
        {"ab\ncd", 30, 40, VELTO_ALIGN_RIGHT, {{"ab", {18, 0}}, {"cd", {18, 8}}}},
        {"ab", 31, 19, VELTO_ALIGN_CENTER | VELTO_ALIGN_MIDDLE, {{"ab", {9, 5}}}},
        {"ab", 30, 20, VELTO_ALIGN_BOTTOM, {{"ab", {0, 12}}}},
        {"aa bb cc dd ee", 30, 17, VELTO_TEXT_ELLIPSIS, {{"aa bb", {0, 0}}, {"cc...", {0, 8}}}},
        {"aa bb cc dd ee", 30, 17, 0, {{"aa bb", {0, 0}}, {"cc dd", {0, 8}}}},
    };
    for (const auto &c : cases) {
        vt::Canvas got = vt::make_canvas(60, 50), want = vt::make_canvas(60, 50);
        // The result is the number of lines drawn, not of those the whole text would need.
        EXPECT_EQ(velto_font_draw_box(got.get(), velto_font_builtin(), c.text, 5, 3, c.w, c.h, 1, c.flags, kInk),
                  static_cast<int>(c.want.size()))
            << vt::quoted(c.text);
        // The expected positions are relative to the box, whose corner is at (5, 3).
        for (const auto &line : c.want)
            velto_text_draw(want.get(), line.first.c_str(), 5 + line.second.first, 3 + line.second.second, kInk);
        EXPECT_EQ(vt::map(got.get()), vt::map(want.get())) << vt::quoted(c.text) << " flags " << c.flags;
    }
    int lines = 0, height = 0;
    // Measuring takes a width but no height, so it counts all three lines of 8 pixels, where the
    // box of height 17 above drew only two of them.
    EXPECT_EQ(velto_font_measure_box(velto_font_builtin(), "aa bb cc dd ee", 30, 1, 0, &lines, &height), 0);
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(height, 24);
    EXPECT_EQ(velto_font_measure_box(nullptr, "a", 30, 1, 0, &lines, &height), -1);
}

// Draws random text into random boxes and checks each painted pixel, whatever the layout did.
// Boxes may reach past the canvas or be narrower than one glyph: a width of 1 against 18 pixels at
// scale 3.
TEST(FontBox, PaintsNothingOutsideTheBox) {
    vt::Random g(2405);
    for (int n = 0; n < 200; ++n) {
        const int x = g.coord(-20, 40), y = g.coord(-20, 40), w = g.coord(1, 40), h = g.coord(1, 30);
        const int scale = g.coord(1, 3), flags = g.coord(0, 31);
        const std::string text = g.text(30);
        vt::Canvas c = vt::make_canvas(50, 40);
        velto_font_draw_box(c.get(), velto_font_builtin(), text.c_str(), x, y, w, h, scale, flags, kInk);
        // The box's right and bottom edges are exclusive: with x = 5 and w = 10 the last column
        // allowed is 14.
        for (const auto &pt : vt::touched(c.get()))
            ASSERT_TRUE(pt.first >= x && pt.first < x + w && pt.second >= y && pt.second < y + h)
                << vt::quoted(text) << " " << x << "," << y << " " << w << "x" << h;
    }
}

}  // namespace
