// The loaded font: glyphs by codepoint in one sorted table with an ASCII
// direct table, their bits in one block, the metrics and the fallback chain;
// and the steps drawing and measuring share (UTF-8 decoding, which glyph a
// codepoint takes, how far a text reaches).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "veltosdk.h"

namespace velto::text {

// One glyph: a bw x bh bitmap whose bottom row stands by rows above the
// baseline and whose left column is bx columns right of the pen; the pen
// then moves dx. Rows are (bw + 7) / 8 bytes, the leftmost pixel in the top
// bit of the first byte, and start at bits[offset] of the font.
struct Glyph {
    uint32_t codepoint;
    int16_t bw, bh, bx, by, dx;
    uint32_t offset;
};

// The bounds every font keeps, so that drawing's arithmetic stays in range.
constexpr int kMaxGlyphSide = 256;
constexpr int kMaxOffset = 1024;  // |bx|, |by|, dx, |ascent|, |descent|
constexpr std::size_t kMaxGlyphs = 65536;
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
constexpr std::size_t kMaxBitBytes = std::size_t{64} << 20;

inline int row_bytes(int bw) { return (bw + 7) / 8; }

}  // namespace velto::text

struct velto_font {
    std::vector<velto::text::Glyph> glyphs;  // by codepoint, ascending
    std::vector<uint8_t> bits;
    int32_t ascii[128];           // index into glyphs, or -1
    int32_t default_glyph = -1;   // DEFAULT_CHAR's glyph, or -1
    velto::text::Glyph box{};     // the glyph of a codepoint no font of the chain has
    int ascent = 0, descent = 0, max_advance = 0;
    const velto_font *fallback = nullptr;
    std::string info;
    bool builtin = false;
};

namespace velto::text {

// The glyph of codepoint in font alone, or null.
const Glyph *find(const velto_font *font, uint32_t codepoint);

// A glyph and the font whose bits it is in.
struct Placed {
    const velto_font *font;
    const Glyph *glyph;
};
// The glyph velto_font_draw paints for codepoint: from the chain, else
// U+FFFD from the chain, else the font's default glyph, else its box.
Placed resolve(const velto_font *font, uint32_t codepoint);

// Decodes one codepoint at s (NUL-terminated, *s != 0) and moves s past it;
// a maximal ill-formed subpart gives U+FFFD.
uint32_t decode_utf8(const unsigned char *&s);

// What a codepoint does to the pen.
enum class Step { Glyph, Newline, Tab, Skip };
Step classify(uint32_t codepoint);

// The pen position a tab at p moves to: the next multiple of 8 advances of
// the space (p itself when the space has no advance).
int64_t tab_stop(const velto_font *font, int64_t p);

// Makes the font's box glyph (appending its bits) once its metrics are set.
void make_box(velto_font &font);
// Sorts the glyphs, fills the ASCII table; false when a codepoint repeats
// (the later one is dropped, so never false in practice).
void finish(velto_font &font);

}  // namespace velto::text

namespace velto::reference {
// velto_font_draw's plain rule: glyph bit by glyph bit, each block pixel
// through the clipped single-pixel write. Returns the same value.
__attribute__((cold)) int font_draw(velto_canvas *c, const velto_font *f, const char *utf8, int x, int y, int scale,
                                    velto_color color);
}  // namespace velto::reference
