// BDF fonts written by the tests: glyphs as bit rows, the font's text as a
// BDF file has it, and random fonts for the differential tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/random.h"

namespace vt {

// Holds a font as plain glyph bit rows and writes it out as BDF text, so that a test can load the
// text and still know from the same data which pixels to expect. random_font fills a font through
// random_glyph, the test may then change its fields, and text() writes what they hold at that
// moment. Nothing checks the fields: text() reads bw bits from each row, so a row has to be at
// least that long.
struct BdfGlyph {
    uint32_t codepoint;
    int bw, bh, bx, by, dx;
    std::vector<std::vector<bool>> rows;  // bh rows of bw bits, top row first
};

struct BdfFont {
    int ascent = 8, descent = 2;
    // False leaves FONT_ASCENT and FONT_DESCENT out, so that the loader has to work both out from
    // the glyphs.
    bool has_metrics = true;
    long default_char = -1;  // none
    std::string registry = "ISO10646";
    std::vector<BdfGlyph> glyphs;

    std::string text() const {
        // The box starts as 1 x 1 at the origin, so a font without glyphs still gets one with an
        // area. A glyph with bx -2 and bw 3 gives x0 = -2, x1 = 1 and a width of 3.
        int x0 = 0, y0 = 0, x1 = 1, y1 = 1;
        for (const BdfGlyph &g : glyphs) {
            x0 = std::min(x0, g.bx), y0 = std::min(y0, g.by);
            x1 = std::max(x1, g.bx + g.bw), y1 = std::max(y1, g.by + g.bh);
        }
        std::string s = "STARTFONT 2.1\nFONT -velto-test-medium-r-normal--10-100-75-75-c-80-iso10646-1\n";
        s += "SIZE 10 75 75\n";
        s += "FONTBOUNDINGBOX " + std::to_string(x1 - x0) + " " + std::to_string(y1 - y0) + " " + std::to_string(x0) +
             " " + std::to_string(y0) + "\n";
        std::string props = "FAMILY_NAME \"Test\"\nCHARSET_REGISTRY \"" + registry + "\"\nCHARSET_ENCODING \"1\"\n";
        // STARTPROPERTIES states how many property lines follow: these three, two more for the
        // metrics and one for DEFAULT_CHAR.
        int count = 3;
        if (has_metrics) {
            props += "FONT_ASCENT " + std::to_string(ascent) + "\nFONT_DESCENT " + std::to_string(descent) + "\n";
            count += 2;
        }
        if (default_char >= 0) props += "DEFAULT_CHAR " + std::to_string(default_char) + "\n", ++count;
        s += "STARTPROPERTIES " + std::to_string(count) + "\n" + props + "ENDPROPERTIES\n";
        s += "CHARS " + std::to_string(glyphs.size()) + "\n";
        for (const BdfGlyph &g : glyphs) {
            s += "STARTCHAR u" + std::to_string(g.codepoint) + "\nENCODING " + std::to_string(g.codepoint) + "\n";
            s += "SWIDTH 500 0\nDWIDTH " + std::to_string(g.dx) + " 0\n";
            s += "BBX " + std::to_string(g.bw) + " " + std::to_string(g.bh) + " " + std::to_string(g.bx) + " " +
                 std::to_string(g.by) + "\nBITMAP\n";
            for (const auto &row : g.rows) {
                // A row is padded with zero bits to whole bytes, leftmost pixel in the high bit:
                // 12 columns take two bytes, and the bits 101 give A0.
                const int bytes = (g.bw + 7) / 8;
                for (int k = 0; k < std::max(bytes, 1); ++k) {
                    unsigned v = 0;
                    for (int b = 0; b < 8; ++b)
                        if (k * 8 + b < g.bw && row[static_cast<std::size_t>(k * 8 + b)]) v |= 0x80u >> b;
                    char hex[3];
                    std::snprintf(hex, sizeof hex, "%02X", v);
                    s += hex;
                }
                s += "\n";
            }
            s += "ENDCHAR\n";
        }
        return s + "ENDFONT\n";
    }
};

// A glyph of random bits, offsets (negative ones included) and advance;
// one in eight has no bitmap at all.
inline BdfGlyph random_glyph(Random &g, uint32_t codepoint) {
    BdfGlyph glyph{codepoint, 0, 0, 0, 0, 0, {}};
    if (!g.one_in(8)) {
        glyph.bw = g.coord(1, 12), glyph.bh = g.coord(1, 12);
        glyph.bx = g.coord(-3, 4), glyph.by = g.coord(-4, 6);
    }
    glyph.dx = g.coord(0, 12);
    for (int j = 0; j < glyph.bh; ++j) {
        std::vector<bool> row(static_cast<std::size_t>(glyph.bw));
        for (int i = 0; i < glyph.bw; ++i) row[static_cast<std::size_t>(i)] = g.one_in(2);
        glyph.rows.push_back(row);
    }
    return glyph;
}

// Printable ASCII, a few Latin-1 letters and U+FFFD some of the time, each
// glyph random.
inline BdfFont random_font(Random &g) {
    BdfFont font;
    // The descent starts at 1, so the line height (ascent plus descent) stays above 0 even when
    // the ascent is 0.
    font.ascent = g.coord(0, 12), font.descent = g.coord(1, 5);
    for (uint32_t cp = 32; cp < 127; ++cp)
        if (!g.one_in(10)) font.glyphs.push_back(random_glyph(g, cp));
    for (uint32_t cp : {0xE9u, 0x3B1u, 0x416u, 0x2500u})
        if (g.one_in(2)) font.glyphs.push_back(random_glyph(g, cp));
    if (g.one_in(3)) font.glyphs.push_back(random_glyph(g, 0xFFFD));
    if (g.one_in(3)) font.default_char = font.glyphs.front().codepoint;
    return font;
}

}  // namespace vt
