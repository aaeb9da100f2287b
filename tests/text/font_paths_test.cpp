// velto_font_draw against its plain rule, bit by bit through the clipped
// single-pixel write: random BDF fonts (random bits, negative offsets,
// glyphs without bitmaps, fallbacks) and misc-fixed fonts, at scales 1 to
// 4, all around the canvas and cut by its edges, over every memory layout.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/differential.h"
#include "support/random.h"
#include "support/test_support.h"
#include "tests/text/bdf.h"
#include "text/font.h"

namespace {

struct FontDeleter {
    void operator()(velto_font *f) const { velto_font_destroy(f); }
};
using Font = std::unique_ptr<velto_font, FontDeleter>;

vt::TwinCall font_draw(const velto_font *f, const std::string &text, int x, int y, int scale, velto_color color) {
    return {vt::call_text("velto_font_draw(" + vt::quoted(text) + ")", {x, y, scale}, &color),
            [=](const vt::Side &s) -> long long { return velto_font_draw(s.target(), f, text.c_str(), x, y, scale, color); },
            [=](const vt::Side &s) -> long long {
                return velto::reference::font_draw(s.target(), f, text.c_str(), x, y, scale, color);
            }};
}

// Text of the glyphs random fonts have, some they lack, line breaks, tabs,
// controls and ill-formed UTF-8.
std::string random_text(vt::Random &g, int max_pieces) {
    static const char *const kPieces[] = {"\n", "\t", "\r\n", "\x01", "\xC3\xA9", "\xCE\xB1", "\xD0\x96",
                                          "\xE2\x94\x80", "\xE6\x97\xA5", "\xED\xA0\x80", "\xE2\x82", "\xFF"};
    std::string s;
    const int n = g.coord(0, max_pieces);
    for (int i = 0; i < n; ++i)
        if (g.one_in(4))
            s += kPieces[g.in(0, sizeof kPieces / sizeof *kPieces - 1)];
        else
            s += static_cast<char>(g.in(32, 126));
    return s;
}

TEST(FontDrawPaths, RandomBdfFontsMatchThePlainRule) {
    VT_NEEDS_FONTS();
    vt::Random g(2410);
    for (const vt::Layout &layout : vt::every_layout(37, 29)) {
        vt::Twins twins(layout);
        for (int n = 0; n < 12; ++n) {
            const vt::BdfFont bdf = vt::random_font(g), other = vt::random_font(g);
            const std::string a = bdf.text(), b = other.text();
            const Font font(velto_font_load_memory(a.data(), a.size()));
            const Font fallback(velto_font_load_memory(b.data(), b.size()));
            ASSERT_TRUE(font && fallback) << velto_last_error();
            if (g.one_in(2)) velto_font_set_fallback(font.get(), fallback.get());
            for (int i = 0; i < 60; ++i) {
                const int scale = g.coord(1, 4);
                twins.fill(g);
                ASSERT_TRUE(twins.same(font_draw(font.get(), random_text(g, 12), g.coord(-60, 40), g.coord(-40, 35),
                                                 scale, g.color())));
            }
        }
    }
}

// Glyphs 56 to 72 columns wide: at scale 1 those of up to 64 columns are
// one word a row, cut to the canvas by a mask; wider ones take the runs.
// Each glyph is also cut by the left and the right edge after every one of
// its columns.
TEST(FontDrawPaths, GlyphsAroundSixtyFourColumnsMatchThePlainRule) {
    VT_NEEDS_FONTS();
    vt::Random g(2412);
    vt::BdfFont bdf = vt::random_font(g);
    for (vt::BdfGlyph &glyph : bdf.glyphs) {
        if (glyph.codepoint < 'A' || glyph.codepoint > 'Z') continue;
        glyph.bw = 56 + static_cast<int>(glyph.codepoint - 'A') % 17;
        glyph.bh = g.coord(1, 6), glyph.bx = g.coord(-3, 3), glyph.dx = g.coord(0, 70);
        glyph.rows.assign(static_cast<std::size_t>(glyph.bh), std::vector<bool>(static_cast<std::size_t>(glyph.bw)));
        for (auto &row : glyph.rows)
            for (std::size_t i = 0; i < row.size(); ++i) row[i] = !g.one_in(3);
    }
    const std::string text = bdf.text();
    const Font font(velto_font_load_memory(text.data(), text.size()));
    ASSERT_NE(font, nullptr) << velto_last_error();
    for (const vt::Layout &layout : vt::every_layout(97, 23)) {
        vt::Twins twins(layout);
        for (const vt::BdfGlyph &glyph : bdf.glyphs) {
            if (glyph.codepoint < 'A' || glyph.codepoint > 'Z') continue;
            const std::string letter(1, static_cast<char>(glyph.codepoint));
            for (int cut = 1; cut < glyph.bw; ++cut)
                for (const int x : {-glyph.bx - cut, 97 - glyph.bx - cut}) {
                    twins.fill(g);
                    ASSERT_TRUE(twins.same(font_draw(font.get(), letter, x, g.coord(-3, 12), 1, g.color())));
                }
        }
        for (int i = 0; i < 80; ++i) {
            std::string letters;
            for (int k = g.coord(1, 4); k > 0; --k) letters += static_cast<char>(g.in('A', 'Z'));
            twins.fill(g);
            ASSERT_TRUE(twins.same(font_draw(font.get(), letters, g.coord(-150, 90), g.coord(-12, 20),
                                             g.one_in(4) ? 2 : 1, g.color())));
        }
    }
}

TEST(FontDrawPaths, MiscFixedAndTheBuiltinFontMatchThePlainRule) {
    std::vector<Font> fonts;
    for (const char *name : {"6x13.pcf.gz", "9x15.pcf.gz", "5x7.pcf.gz"}) {
        const std::string path = std::string("/usr/share/fonts/X11/misc/") + name;
        if (vt::kHaveFonts && vt::exists(path)) fonts.emplace_back(velto_font_load(path.c_str()));
        if (!fonts.empty()) ASSERT_NE(fonts.back(), nullptr) << velto_last_error();
    }
    std::vector<const velto_font *> all{velto_font_builtin()};
    for (const Font &f : fonts) all.push_back(f.get());
    vt::Random g(2411);
    vt::Twins twins(vt::padded_layout(41, 31));
    for (const velto_font *f : all)
        for (int i = 0; i < 400; ++i) {
            twins.fill(g);
            ASSERT_TRUE(twins.same(
                font_draw(f, random_text(g, 10), g.coord(-50, 40), g.coord(-30, 30), g.coord(0, 4), g.color())));
        }
}

}  // namespace
