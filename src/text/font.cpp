// The font record's shared steps: looking glyphs up, the fallback chain,
// UTF-8 decoding, measuring, and the built-in 5x7 font as a font.
#include "text/font.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <new>

#include "raster/font.h"

namespace velto::text {

// The result points into the font's glyph vector, so it holds only while that vector is unchanged.
// Both paths rely on finish having run: the direct table holds its indices only from then on, and
// the binary search needs ascending codepoints.
const Glyph *find(const velto_font *font, uint32_t codepoint) {
    if (codepoint < 128) {
        const int32_t i = font->ascii[codepoint];
        return i < 0 ? nullptr : &font->glyphs[static_cast<std::size_t>(i)];
    }
    const auto it = std::lower_bound(font->glyphs.begin(), font->glyphs.end(), codepoint,
                                     [](const Glyph &g, uint32_t cp) { return g.codepoint < cp; });
    return it != font->glyphs.end() && it->codepoint == codepoint ? &*it : nullptr;
}

// A real glyph anywhere in the chain beats a replacement glyph, hence two full passes: merging
// them would let the first font's U+FFFD hide a glyph its fallback has. The glyph is never null,
// and the font returned with it is the one whose bits its offset indexes.
Placed resolve(const velto_font *font, uint32_t codepoint) {
    for (const velto_font *f = font; f != nullptr; f = f->fallback)
        if (const Glyph *g = find(f, codepoint)) return {f, g};
    for (const velto_font *f = font; f != nullptr; f = f->fallback)
        if (const Glyph *g = find(f, 0xFFFD)) return {f, g};
    // Only the font asked for gives its default glyph or box; those of its fallbacks are not
    // consulted.
    if (font->default_glyph >= 0) return {font, &font->glyphs[static_cast<std::size_t>(font->default_glyph)]};
    return {font, &font->box};
}

// The lead byte gives the count of continuation bytes and the top bits, and each later byte adds
// six more. For E2 82 AC, cp goes 0x2, 0x82, 0x20AC.
uint32_t decode_utf8(const unsigned char *&s) {
    const unsigned b = *s++;
    if (b < 0x80) return b;
    // The number of continuation bytes and the range the first of them must
    // lie in; every later one lies in 80..BF.
    int more;
    unsigned lo = 0x80, hi = 0xBF;
    uint32_t cp;
    if (b >= 0xC2 && b <= 0xDF) {
        more = 1, cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        more = 2, cp = b & 0x0F;
        if (b == 0xE0) lo = 0xA0;  // no overlongs
        if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        more = 3, cp = b & 0x07;
        if (b == 0xF0) lo = 0x90;  // no overlongs
        if (b == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0xFFFD;  // a stray continuation byte, C0, C1 or F5..FF
    }
    for (int k = 0; k < more; ++k) {
        const unsigned c = *s;
        // c is left unread, so the next call starts at it: E2 41 gives U+FFFD and then 'A'. A NUL
        // is thus never stepped over, and callers that loop until *s is 0 still stop.
        if (c < lo || c > hi) return 0xFFFD;  // the subpart ends before c (a NUL included)
        cp = cp << 6 | (c & 0x3F);
        ++s;
        lo = 0x80, hi = 0xBF;
    }
    return cp;
}

// Newline and tab are tested first because they also lie in the control range that is skipped.
Step classify(uint32_t codepoint) {
    if (codepoint == '\n') return Step::Newline;
    if (codepoint == '\t') return Step::Tab;
    if (codepoint < 0x20 || (codepoint >= 0x7F && codepoint <= 0x9F)) return Step::Skip;
    return Step::Glyph;
}

// With a space advance of 6 the stops are 48 apart: p = 50 moves to 96, and p = 48, already on a
// stop, also moves to 96.
int64_t tab_stop(const velto_font *font, int64_t p) {
    const int64_t stop = int64_t{resolve(font, ' ').glyph->dx} * 8;
    if (stop <= 0) return p;
    return (p / stop + 1) * stop;
}

// Draws a one-pixel outline. With max_advance 6 and ascent 7 it is 5 x 7, its top and bottom rows
// 0xF8 and those between 0x88. The box stays out of glyphs, so find never returns it. The clamps
// keep at least one pixel a side when the advance is 0 or the ascent negative.
void make_box(velto_font &font) {
    const int w = std::clamp(font.max_advance - 1, 1, kMaxGlyphSide);
    const int h = std::clamp(font.ascent, 1, kMaxGlyphSide);
    const int rb = row_bytes(w);
    Glyph &g = font.box;
    // The offset is the size of bits before it grows, which is where the box's rows will start.
    g = Glyph{0xFFFD, static_cast<int16_t>(w), static_cast<int16_t>(h), 0, 0,
              static_cast<int16_t>(font.max_advance), static_cast<uint32_t>(font.bits.size())};
    font.bits.resize(font.bits.size() + static_cast<std::size_t>(rb * h), 0);
    // Taken after the resize, which may move the block.
    uint8_t *rows = font.bits.data() + g.offset;
    const auto set = [&](int i, int j) { rows[j * rb + i / 8] |= static_cast<uint8_t>(0x80u >> (i % 8)); };
    for (int i = 0; i < w; ++i) set(i, 0), set(i, h - 1);
    for (int j = 0; j < h; ++j) set(0, j), set(w - 1, j);
}

void finish(velto_font &font) {
    // The sort is stable and unique keeps the first of equals, so the glyph added first wins a
    // repeated codepoint. Glyphs move here, so an index such as default_glyph can only be taken
    // afterwards.
    std::stable_sort(font.glyphs.begin(), font.glyphs.end(),
                     [](const Glyph &a, const Glyph &b) { return a.codepoint < b.codepoint; });
    font.glyphs.erase(std::unique(font.glyphs.begin(), font.glyphs.end(),
                                  [](const Glyph &a, const Glyph &b) { return a.codepoint == b.codepoint; }),
                      font.glyphs.end());
    std::fill(std::begin(font.ascii), std::end(font.ascii), -1);
    for (std::size_t i = 0; i < font.glyphs.size() && font.glyphs[i].codepoint < 128; ++i)
        font.ascii[font.glyphs[i].codepoint] = static_cast<int32_t>(i);
}

namespace {

// The built-in font from the 5x7 table: column bytes turned into rows.
velto_font *make_builtin() {
    velto_font *f = new velto_font;
    f->builtin = true;
    f->ascent = kGlyphHeight;
    f->descent = 1;
    f->max_advance = kCell;
    f->info = "VeltoSDK 5x7 8px built-in";
    for (int ch = 32; ch <= 126; ++ch) {
        f->glyphs.push_back(Glyph{static_cast<uint32_t>(ch), kGlyphWidth, kGlyphHeight, 0, 0, kCell,
                                  static_cast<uint32_t>(f->bits.size())});
        for (int r = 0; r < kGlyphHeight; ++r) {
            unsigned row = 0;
            // Bit r of column byte c is the pixel at row r, so it lands in bit 0x80 >> c of that
            // row's byte: column 2 gives 0x20.
            for (int c = 0; c < kGlyphWidth; ++c)
                if (kFont[ch - 32][c] >> r & 1u) row |= 0x80u >> c;
            f->bits.push_back(static_cast<uint8_t>(row));
        }
    }
    finish(*f);
    make_box(*f);
    return f;
}

}  // namespace

}  // namespace velto::text

extern "C" {

VELTO_API const velto_font *velto_font_builtin(void) {
    // Made once, on first use, and kept for the life of the process; a
    // failure to allocate at that moment ends the process, as the standard
    // library's own static initialisation would.
    static const velto_font *const font = [] {
        try {
            return velto::text::make_builtin();
        } catch (...) {
            std::terminate();
        }
    }();
    return font;
}

// The fallback is not owned and is left alone. A font that still names this one as its fallback
// must not be used afterwards.
VELTO_API void velto_font_destroy(velto_font *font) {
    if (font == nullptr || font->builtin) return;
    delete font;
}

// Refuses a link that would close a loop, since resolve walks the chain until it meets null. A
// null fallback detaches the current one.
VELTO_API int velto_font_set_fallback(velto_font *font, const velto_font *fallback) {
    if (font == nullptr) return -1;
    for (const velto_font *f = fallback; f != nullptr; f = f->fallback)
        if (f == font) return -1;
    font->fallback = fallback;
    return 0;
}

// Looks in this font alone, so a glyph that only a fallback supplies counts as absent.
VELTO_API int velto_font_has_glyph(const velto_font *font, uint32_t codepoint) {
    return font != nullptr && velto::text::find(font, codepoint) != nullptr;
}

VELTO_API int velto_font_get_metrics(const velto_font *font, velto_font_metrics *metrics) {
    if (font == nullptr || metrics == nullptr) return -1;
    metrics->ascent = font->ascent;
    metrics->descent = font->descent;
    metrics->line_height = font->ascent + font->descent;
    metrics->max_advance = font->max_advance;
    metrics->glyph_count = static_cast<int>(font->glyphs.size());
    return 0;
}

// The string belongs to the font and lasts no longer than it does.
VELTO_API const char *velto_font_info(const velto_font *font) { return font == nullptr ? "" : font->info.c_str(); }

// Measures at scale 1 and multiplies at the end. The result is the widest pen position reached on
// any line, not the extent of the inked pixels.
VELTO_API int velto_font_text_width(const velto_font *font, const char *utf8, int scale) {
    if (font == nullptr || utf8 == nullptr || scale < 1) return 0;
    using velto::text::Step;
    int64_t widest = 0, p = 0;
    for (const unsigned char *s = reinterpret_cast<const unsigned char *>(utf8); *s != 0;) {
        const uint32_t cp = velto::text::decode_utf8(s);
        switch (velto::text::classify(cp)) {
            case Step::Newline: p = 0; break;
            case Step::Tab: p = velto::text::tab_stop(font, p); break;
            case Step::Skip: break;
            case Step::Glyph: p += velto::text::resolve(font, cp).glyph->dx; break;
        }
        widest = std::max(widest, p);
        if (widest > INT_MAX) return INT_MAX;  // also keeps p far from overflowing
    }
    // Comparing with the quotient finds an overflow before multiplying: at scale 2 the limit is
    // 1073741823, and one more would double to 2147483648, past INT_MAX.
    return widest > INT_MAX / scale ? INT_MAX : static_cast<int>(widest * scale);
}

}  // extern "C"
