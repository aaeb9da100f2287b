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

const char kHelp[] =
    "Usage: velto font info FILE\n"
    "       velto font sheet FILE -o SHEET [--scale N] [--columns N]\n"
    "\n"
    "Reads a bitmap font (BDF, PCF, also gzip-compressed, or a bitmap-only\n"
    "OpenType file).\n"
    "\n"
    "  info   prints its name, size and format, its ascent, descent, line\n"
    "         height, widest advance and glyph count\n"
    "  sheet  writes a picture (.png or .bmp) of every glyph in a grid, each\n"
    "         under its codepoint (U+XXXX) in the built-in font\n"
    "\n"
    "Options:\n"
    "  -o, --output SHEET  the picture to write (sheet)\n"
    "  --scale N           each font pixel an N x N block, 1 to 8 (default 1)\n"
    "  --columns N         glyphs a row, 1 to 256 (default 16)\n"
    "  -h, --help          show this help\n"
    "\n"
    "Exit codes:\n"
    "  0  done\n"
    "  2  bad arguments, a file that is not a font, or a sheet that cannot be written\n"
    "\n"
    "Example:\n"
    "  velto font sheet /usr/share/fonts/X11/misc/6x13.pcf.gz -o 6x13.png\n";

struct FontDeleter {
    void operator()(velto_font *f) const { velto_font_destroy(f); }
};
using Font = std::unique_ptr<velto_font, FontDeleter>;

// The UTF-8 bytes of a scalar value (not a surrogate, at most U+10FFFF).
std::string utf8(uint32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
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
        if ((c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c < 0xE000)) continue;
        if (velto_font_has_glyph(font, c)) glyphs.push_back(c);
    }
    return glyphs;
}

int sheet(const velto_font *font, const cli::Arguments &args) {
    std::string error;
    int scale = 1, columns = 16;
    cli::Format format = cli::Format::png;
    const std::string *out = args.value("output");
    if (out == nullptr) return cli::usage_error("font", "sheet needs -o SHEET");
    if (!cli::format_of_path(*out, &format, &error)) return cli::usage_error("font", error);
    if (const std::string *s = args.value("scale"); s && !cli::parse_int("--scale", *s, 1, 8, &scale, &error))
        return cli::usage_error("font", error);
    if (const std::string *c = args.value("columns"); c && !cli::parse_int("--columns", *c, 1, 256, &columns, &error))
        return cli::usage_error("font", error);

    velto_font_metrics m{};
    velto_font_get_metrics(font, &m);
    const std::vector<uint32_t> glyphs = drawable_glyphs(font);
    const int label = 6 * 6 + 4;  // "U+XXXX" in the built-in font, and a gap
    const int cell_w = std::max(label, m.max_advance * scale + 4), cell_h = 10 + m.line_height * scale + 4;
    const long long rows = (static_cast<long long>(glyphs.size()) + columns - 1) / columns;
    if (rows * cell_h > 65535) return cli::fail("font", "the sheet would be over 65535 pixels high: use --columns");
    const int height = std::max(1, static_cast<int>(rows) * cell_h), width = columns * cell_w;
    cli::Canvas canvas(velto_canvas_create(width, height));
    if (canvas == nullptr) return cli::fail("font", velto_last_error());
    const velto_color background = {30, 30, 46, 255}, ink = {205, 214, 244, 255}, dim = {108, 112, 134, 255};
    velto_canvas_clear(canvas.get(), background);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const int x = static_cast<int>(i % columns) * cell_w, y = static_cast<int>(i / columns) * cell_h;
        char code[16];
        std::snprintf(code, sizeof code, glyphs[i] > 0xFFFF ? "%06X" : "U+%04X", static_cast<unsigned>(glyphs[i]));
        velto_text_draw(canvas.get(), code, x + 1, y + 1, dim);
        velto_font_draw(canvas.get(), font, utf8(glyphs[i]).c_str(), x + 2, y + 10, scale, ink);
    }
    if (cli::save(canvas.get(), *out, format) != 0) return cli::fail("font", velto_last_error());
    std::printf("%s: %zu glyphs\n", out->c_str(), glyphs.size());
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
    if (!parse_arguments(argc, argv, {{"output", 'o', true}, {"scale", 0, true}, {"columns", 0, true}}, &args,
                         &error))
        return usage_error("font", error);
    if (args.operands.size() != 2) return usage_error("font", "give info or sheet and a font file");
    const std::string &job = args.operands[0], &path = args.operands[1];
    if (job != "info" && job != "sheet") return usage_error("font", "unknown job '" + job + "' (info, sheet)");
    if (job == "info" && args.options.size() != 0) return usage_error("font", "info takes no options");
    Font font(velto_font_load(path.c_str()));
    if (font == nullptr) return fail("font", velto_last_error());
    return job == "info" ? info(font.get()) : sheet(font.get(), args);
}

}  // namespace cli
