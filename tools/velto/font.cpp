// velto font: what a font file holds, and a sheet of its glyphs.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli.h"
#include "commands.h"

namespace {

// Describes a font on standard output, draws its glyphs into a picture, or turns an outline font
// into a BDF file. font_main checks the command line and opens the font, then lends the pointer to
// info or sheet; bake loads its own font because the pixel size is part of loading an outline.
// Both sheet and bake walk the list from drawable_glyphs and pass each codepoint through utf8 to
// velto_font_draw. bake measures a glyph by drawing it alone and reading the pixels back, and
// gathers the whole BDF text in memory before it opens the output.
const char kHelp[] =
    "Usage: velto font info FILE\n"
    "       velto font info --find PATTERN\n"
    "       velto font sheet FILE -o SHEET [--scale N] [--columns N]\n"
    "       velto font bake OUTLINE --size N -o OUT.bdf\n"
    "\n"
    "Reads a bitmap font (BDF, PCF, also gzip-compressed, or a bitmap-only\n"
    "OpenType file).\n"
    "\n"
    "  info   prints its name, size and format, its ascent, descent, line\n"
    "         height, widest advance and glyph count; with --find, those of\n"
    "         the font fontconfig matches to PATTERN (\"Fixed:pixelsize=13\")\n"
    "  sheet  writes a picture (.png or .bmp) of every glyph in a grid, each\n"
    "         under its codepoint (U+XXXX) in the built-in font\n"
    "  bake   renders an outline font (TTF, OTF) to one bit at N pixels and\n"
    "         writes its glyphs as a BDF font, which then draws the same pixels\n"
    "         on every machine; a COMMENT line names the FreeType version that\n"
    "         rendered it\n"
    "\n"
    "Options:\n"
    "  --find PATTERN      the font fontconfig matches, not a file (info)\n"
    "  -o, --output SHEET  the picture to write (sheet)\n"
    "  --scale N           each font pixel an N x N block, 1 to 8 (default 1)\n"
    "  --columns N         glyphs a row, 1 to 256 (default 16)\n"
    "  --size N            the outline font's pixel height, 1 to 256 (bake)\n"
    "  -h, --help          show this help\n"
    "\n"
    "Exit codes:\n"
    "  0  done\n"
    "  2  bad arguments, a file that is not a font, or a sheet that cannot be written\n"
    "\n"
    "Example:\n"
    "  velto font sheet /usr/share/fonts/X11/misc/6x13.pcf.gz -o 6x13.png\n"
    "  velto font bake DejaVuSansMono.ttf --size 14 -o mono14.bdf\n";

// Lets Font release its handle on every return path. unique_ptr does not call the deleter for a
// null pointer, so a failed load can be held in a Font and tested against nullptr.
struct FontDeleter {
    void operator()(velto_font *f) const { velto_font_destroy(f); }
};
using Font = std::unique_ptr<velto_font, FontDeleter>;

// The UTF-8 bytes of a scalar value (not a surrogate, at most U+10FFFF).
std::string utf8(uint32_t c) {
    // The ranges are tested in rising order, so each character takes the shortest form that holds
    // it. The lead byte carries the highest bits and each byte after it the next six.
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 gives C3 A9: 0xE9 >> 6 is 3, and 0xE9 & 0x3F is 0x29.
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC gives E2 82 AC: the top four bits are 2, the middle six 0x02 and the low six
        // 0x2C.
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // U+1F600 gives F0 9F 98 80.
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

int info(const velto_font *font) {
    velto_font_metrics m{};
    velto_font_get_metrics(font, &m);
    std::printf("%s\nascent %d, descent %d, line height %d, widest advance %d, %d glyphs\n", velto_font_info(font),
                m.ascent, m.descent, m.line_height, m.max_advance, m.glyph_count);
    return cli::kSuccess;
}

// Every codepoint the font has, in order, but the control characters, which
// drawing skips.
std::vector<uint32_t> drawable_glyphs(const velto_font *font) {
    std::vector<uint32_t> glyphs;
    for (uint32_t c = 0x20; c <= 0x10FFFF; ++c) {
        // Surrogates are left out as well, since utf8 would turn them into bytes that are not
        // valid UTF-8. With the start at 0x20 no codepoint is zero, so the c_str() of an encoded
        // glyph is never cut to an empty string.
        if ((c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c < 0xE000)) continue;
        if (velto_font_has_glyph(font, c)) glyphs.push_back(c);
    }
    return glyphs;
}

// The options are all checked before anything is drawn, and those errors go through usage_error,
// which adds the pointer to the help. Later failures concern the font or the file and use fail.
// Both return the same exit code.
int sheet(const velto_font *font, const cli::Arguments &args) {
    std::string error;
    int scale = 1, columns = 16;
    cli::Format format = cli::Format::png;
    const std::string *out = args.value("output");
    if (out == nullptr) return cli::usage_error("font", "sheet needs -o SHEET");
    if (!cli::format_of_path(*out, &format, &error)) return cli::usage_error("font", error);
    // parse_int runs only when the option was given, so scale keeps its default of 1 otherwise;
    // columns below works the same way.
    if (const std::string *s = args.value("scale"); s && !cli::parse_int("--scale", *s, 1, 8, &scale, &error))
        return cli::usage_error("font", error);
    if (const std::string *c = args.value("columns"); c && !cli::parse_int("--columns", *c, 1, 256, &columns, &error))
        return cli::usage_error("font", error);

    velto_font_metrics m{};
    velto_font_get_metrics(font, &m);
    const std::vector<uint32_t> glyphs = drawable_glyphs(font);
    const int label = 6 * 6 + 4;  // "U+XXXX" in the built-in font, and a gap
    // A cell is as wide as the wider of label and scaled glyph, and holds a 10 pixel label band,
    // the glyph's line and a gap of 4. With an advance of 6, a line height of 13 and scale 1 that
    // is max(40, 10) = 40 by 10 + 13 + 4 = 27.
    const int cell_w = std::max(label, m.max_advance * scale + 4), cell_h = 10 + m.line_height * scale + 4;
    // Rounds up, so a last row that is only partly filled still counts: 100 glyphs in 16 columns
    // need 115 / 16 = 7 rows.
    const long long rows = (static_cast<long long>(glyphs.size()) + columns - 1) / columns;
    // Tested in long long, before the product is narrowed to int for the height below.
    if (rows * cell_h > 65535) return cli::fail("font", "the sheet would be over 65535 pixels high: use --columns");
    // A font with no drawable glyph has no rows; the height of 1 still gives a valid canvas, and
    // the sheet is saved with background only.
    const int height = std::max(1, static_cast<int>(rows) * cell_h), width = columns * cell_w;
    cli::Canvas canvas(velto_canvas_create(width, height));
    if (canvas == nullptr) return cli::fail("font", velto_last_error());
    const velto_color background = {30, 30, 46, 255}, ink = {205, 214, 244, 255}, dim = {108, 112, 134, 255};
    velto_canvas_clear(canvas.get(), background);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // Fills row by row in codepoint order: with 16 columns, glyph 17 stands in column 1 of row
        // 1.
        const int x = static_cast<int>(i % columns) * cell_w, y = static_cast<int>(i / columns) * cell_h;
        char code[16];
        // Above U+FFFF the "U+" is dropped, so U+1F600 reads "01F600". Both forms are six
        // characters long, which is what the label width counts on.
        std::snprintf(code, sizeof code, glyphs[i] > 0xFFFF ? "%06X" : "U+%04X", static_cast<unsigned>(glyphs[i]));
        velto_text_draw(canvas.get(), code, x + 1, y + 1, dim);
        velto_font_draw(canvas.get(), font, utf8(glyphs[i]).c_str(), x + 2, y + 10, scale, ink);
    }
    if (cli::save(canvas.get(), *out, format) != 0) return cli::fail("font", velto_last_error());
    std::printf("%s: %zu glyphs\n", out->c_str(), glyphs.size());
    return cli::kSuccess;
}


// One glyph of a font as drawn: its box relative to the pen and the baseline
// (BDF's BBX: width, height, x offset, y offset of the bottom row, up), its
// advance and its rows of bits.
struct Baked {
    uint32_t codepoint = 0;
    // w and h stay 0 when nothing was painted. bake relies on that to leave such a glyph out of
    // the font's bounding box while still writing its advance.
    int advance = 0, w = 0, h = 0, x = 0, y = 0;
    // From the top row down, h rows of w bits each, the leftmost pixel first.
    std::vector<std::vector<bool>> rows;
};

// The glyph of codepoint, drawn alone with the pen at (pad, pad) on a clear
// canvas and read back: every set pixel is a set bit.
Baked bake_glyph(const velto_font *font, const velto_font_metrics &m, uint32_t codepoint) {
    // The margin on every side catches ink that reaches left of the pen, past the advance, or
    // above and below the line. With a line height of 13 and a widest advance of 6, pad is 19 and
    // the canvas 56 x 51.
    const int pad = m.line_height + m.max_advance, width = 3 * m.max_advance + 2 * pad,
              height = m.line_height + 2 * pad;
    Baked g;
    g.codepoint = codepoint;
    cli::Canvas c(velto_canvas_create(width, height));
    if (c == nullptr) return g;
    // Starting from alpha 0 makes alpha alone tell painted pixels from untouched ones; a pixel of
    // any other alpha counts as set.
    velto_canvas_clear(c.get(), velto_color{0, 0, 0, 0});
    const std::string text = utf8(codepoint);
    g.advance = velto_font_draw(c.get(), font, text.c_str(), pad, pad, 1, velto_color{255, 255, 255, 255});
    // The box starts inside out, so the first painted pixel sets all four edges, and right stays
    // at -1 when there is none.
    int left = width, right = -1, top = height, bottom = -1;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            if (velto_canvas_pixel_get(c.get(), col, row).a != 0) {
                left = std::min(left, col), right = std::max(right, col);
                top = std::min(top, row), bottom = std::max(bottom, row);
            }
    if (right < 0) return g;  // nothing painted: a space
    g.w = right - left + 1, g.h = bottom - top + 1;
    g.x = left - pad;
    // The baseline lies under row pad + ascent - 1. With pad 19 and ascent 11 that row is 29: ink
    // ending there gives y = 0, and a descender ending at row 31 gives y = -2.
    g.y = pad + m.ascent - 1 - bottom;  // the bottom row's height over the baseline
    for (int row = top; row <= bottom; ++row) {
        std::vector<bool> bits;
        for (int col = left; col <= right; ++col) bits.push_back(velto_canvas_pixel_get(c.get(), col, row).a != 0);
        g.rows.push_back(bits);
    }
    return g;
}

int bake(const std::string &path, const cli::Arguments &args) {
    std::string error;
    int size = 0;
    const std::string *out = args.value("output");
    const std::string *size_text = args.value("size");
    if (out == nullptr || size_text == nullptr) return cli::usage_error("font", "bake needs --size N and -o OUT.bdf");
    if (!cli::parse_int("--size", *size_text, 1, 256, &size, &error)) return cli::usage_error("font", error);
    // The size has to be known here, so the option is parsed before the font is loaded.
    Font font(velto_font_load_outline(path.c_str(), size));
    if (font == nullptr) return cli::fail("font", velto_last_error());
    velto_font_metrics m{};
    velto_font_get_metrics(font.get(), &m);

    std::vector<Baked> glyphs;
    // The union of all glyph boxes, with right and top as exclusive edges. Starting from 0 keeps
    // the origin inside it: a single glyph with x = 1 and w = 5 gives left 0 and right 6, a width
    // of 6.
    int left = 0, bottom = 0, right = 0, top = 0;
    for (uint32_t c : drawable_glyphs(font.get())) {
        glyphs.push_back(bake_glyph(font.get(), m, c));
        const Baked &g = glyphs.back();
        if (g.w == 0) continue;
        left = std::min(left, g.x), bottom = std::min(bottom, g.y);
        right = std::max(right, g.x + g.w), top = std::max(top, g.y + g.h);
    }
    std::string bdf = "STARTFONT 2.1\nCOMMENT baked by velto font bake from " + path + "\nCOMMENT " +
                      velto_font_info(font.get()) + "\n";
    // The name holds the pixel size, then the size and the widest advance in tenths: size 14 gives
    // "14-140".
    bdf += "FONT -velto-baked-medium-r-normal--" + std::to_string(size) + "-" + std::to_string(size * 10) +
           "-75-75-p-" + std::to_string(m.max_advance * 10) + "-iso10646-1\n";
    bdf += "SIZE " + std::to_string(size) + " 75 75\n";
    bdf += "FONTBOUNDINGBOX " + std::to_string(right - left) + " " + std::to_string(top - bottom) + " " +
           std::to_string(left) + " " + std::to_string(bottom) + "\n";
    // The family: the font's description up to its size ("DejaVu Sans Mono 14px ...").
    const std::string described = velto_font_info(font.get());
    // When the size is not found, cut is npos and substr keeps the whole description as the
    // family.
    const std::size_t cut = described.find(" " + std::to_string(size) + "px");
    std::string family = described.substr(0, cut);
    // The name is written between double quotes, so one inside it would end the property early.
    for (char &ch : family)
        if (ch == '"') ch = '\'';
    // The 6 must match the number of property lines up to ENDPROPERTIES; change it when adding or
    // removing one.
    bdf += "STARTPROPERTIES 6\nFAMILY_NAME \"" + family + "\"\nPIXEL_SIZE " + std::to_string(size) + "\n";
    bdf += "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nFONT_ASCENT " +
           std::to_string(m.ascent) + "\nFONT_DESCENT " + std::to_string(m.descent) + "\nENDPROPERTIES\n";
    bdf += "CHARS " + std::to_string(glyphs.size()) + "\n";
    char line[64];
    for (const Baked &g : glyphs) {
        // The longest text here, for U+10FFFF, is 35 characters and fits in line.
        std::snprintf(line, sizeof line, "STARTCHAR u%04X\nENCODING %u\n", static_cast<unsigned>(g.codepoint),
                      static_cast<unsigned>(g.codepoint));
        bdf += line;
        // SWIDTH is the advance in thousandths of the size, rounded down by the integer division:
        // 7 pixels at size 14 give 500. DWIDTH is the advance in pixels.
        bdf += "SWIDTH " + std::to_string(g.advance * 1000 / size) + " 0\nDWIDTH " + std::to_string(g.advance) +
               " 0\nBBX " + std::to_string(g.w) + " " + std::to_string(g.h) + " " + std::to_string(g.x) + " " +
               std::to_string(g.y) + "\nBITMAP\n";
        for (const std::vector<bool> &bits : g.rows) {
            // Each row is padded with zero bits to whole bytes, the leftmost pixel in the highest
            // bit. Ten set pixels become FFC0.
            for (std::size_t byte = 0; byte < (bits.size() + 7) / 8; ++byte) {
                unsigned v = 0;
                for (std::size_t b = 0; b < 8; ++b)
                    if (byte * 8 + b < bits.size() && bits[byte * 8 + b]) v |= 0x80u >> b;
                std::snprintf(line, sizeof line, "%02X", v);
                bdf += line;
            }
            bdf += "\n";
        }
        bdf += "ENDCHAR\n";
    }
    bdf += "ENDFONT\n";
    std::FILE *f = std::fopen(out->c_str(), "wb");
    if (f == nullptr) return cli::fail("font", "cannot write '" + *out + "'");
    const bool written = std::fwrite(bdf.data(), 1, bdf.size(), f) == bdf.size();
    // fclose comes first in the condition so that the stream is closed even after a short write.
    // Its result counts too, because buffered bytes may only reach the disk, and fail, at that
    // point.
    if (std::fclose(f) != 0 || !written) {
        std::remove(out->c_str());
        return cli::fail("font", "cannot write '" + *out + "'");
    }
    std::printf("%s: %zu glyphs at %d pixels\n", out->c_str(), glyphs.size(), size);
    return cli::kSuccess;
}

}  // namespace

namespace cli {

int font_main(int argc, char **argv) {
    if (wants_help(argc, argv)) {
        std::fputs(kHelp, stdout);
        return kSuccess;
    }
    Arguments args;
    std::string error;
    if (!parse_arguments(argc, argv,
                         {{"output", 'o', true},
                          {"scale", 0, true},
                          {"columns", 0, true},
                          {"size", 0, true},
                          {"find", 0, true}},
                         &args, &error))
        return usage_error("font", error);
    if (const std::string *pattern = args.value("find")) {
        // With --find there is no file operand, so info must be the only one. Since no option here
        // is repeatable, a size of 1 means that --find came alone.
        if (args.operands.size() != 1 || args.operands[0] != "info" || args.options.size() != 1)
            return usage_error("font", "--find goes with info alone: velto font info --find PATTERN");
        Font font(velto_font_find(pattern->c_str()));
        if (font == nullptr) return fail("font", velto_last_error());
        return info(font.get());
    }
    if (args.operands.size() != 2) return usage_error("font", "give info, sheet or bake and a font file");
    const std::string &job = args.operands[0], &path = args.operands[1];
    // The job is checked before the path is used, so a misspelt job is reported as such and not as
    // a font that fails to load.
    if (job != "info" && job != "sheet" && job != "bake")
        return usage_error("font", "unknown job '" + job + "' (info, sheet, bake)");
    if (job == "info" && args.options.size() != 0) return usage_error("font", "info takes no options");
    // Must come before the load below, because bake opens the path itself as an outline at the
    // requested size.
    if (job == "bake") return bake(path, args);
    Font font(velto_font_load(path.c_str()));
    if (font == nullptr) return fail("font", velto_last_error());
    return job == "info" ? info(font.get()) : sheet(font.get(), args);
}

}  // namespace cli
