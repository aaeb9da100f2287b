// velto icon and velto icons: built-in icons drawn into pictures, and their names.
#include <cstdio>
#include <string>
#include <vector>

#include "cli.h"
#include "commands.h"

namespace {

// The defaults and the size limit stated here are set in IconStyle, read_style and kMaxSize; keep
// the text in step with them.
const char kIconHelp[] =
    "Usage: velto icon NAME... --size N --color COLOUR [--detail COLOUR] [--cutout COLOUR]\n"
    "                  [--background COLOUR] [--format png|bmp] -o OUT\n"
    "\n"
    "Draws built-in icons ('velto icons' lists their names), each into a picture\n"
    "of N x N pixels with the icon's box at (0, 0).\n"
    "\n"
    "With one name, OUT is the picture file: its extension, .png or .bmp, gives\n"
    "the format. With several names, or when OUT ends in '/' or is a folder, OUT\n"
    "is a folder, made if missing, and each icon becomes OUT/NAME.png (or .bmp\n"
    "with --format bmp).\n"
    "\n"
    "Options:\n"
    "  -s, --size N             the width and height of each picture, 1 to 4096 (required)\n"
    "  -c, --color COLOUR       the colour of the icon's body (required)\n"
    "      --detail COLOUR      the colour of its details (default: the body's)\n"
    "      --cutout COLOUR      the colour of its cut-outs (default: the background,\n"
    "                           or opaque black if the background's alpha is 0)\n"
    "      --background COLOUR  the colour of every pixel before the icon is drawn\n"
    "                           (default: #00000000, all four bytes 0)\n"
    "      --format FORMAT      png or bmp: the format of the pictures in a folder (default: png)\n"
    "  -o, --output OUT         the picture file, or the folder (required)\n"
    "  -h, --help               show this help\n"
    "\n"
    "A COLOUR is #rrggbb (alpha ff) or #rrggbbaa. With neither --detail nor --cutout\n"
    "the icon is drawn in one colour as velto_draw_icon draws it, which gives the\n"
    "same pixels as the defaults above; for cut-outs that stay transparent give\n"
    "--cutout '#00000000'. A BMP has 32 bits per pixel and keeps alpha.\n"
    "\n"
    "Exit codes:\n"
    "  0  every picture was written\n"
    "  2  bad arguments (nothing is written then), or a picture could not be written\n"
    "\n"
    "Examples:\n"
    "  velto icon heart --size 48 --color '#f38ba8' -o heart.png\n"
    "  velto icon folder music --size 32 --color '#1e3c96' --detail '#eb7814' -o icons\n";

const char kIconsHelp[] =
    "Usage: velto icons\n"
    "\n"
    "Prints the names of the built-in icons, one a line, in the catalogue's order.\n"
    "\n"
    "Options:\n"
    "  -h, --help  show this help\n"
    "\n"
    "Exit codes:\n"
    "  0  the names were printed\n"
    "  2  bad arguments\n"
    "\n"
    "Example:\n"
    "  velto icons | grep arrow\n";

// 4096 x 4096 pixels of 4 bytes are 67,108,864 bytes. Each icon has a canvas of its own, freed
// before the next is made, so the limit holds for one picture and not for the sum.
constexpr int kMaxSize = 4096;  // 64 MiB of pixels: larger is taken for a mistake
// Stands in as the cut-out colour when the background has alpha 0.
constexpr velto_color kOpaqueBlack = {0, 0, 0, 255};

// How every picture of one command is drawn.
struct IconStyle {
    int size = 0;
    // The background starts with all bytes 0, which is what remains when --background is not
    // given. The other three are set by read_style.
    velto_color body{}, detail{}, cutout{}, background{0, 0, 0, 0};
    bool one_colour = true;  // neither --detail nor --cutout: velto_draw_icon
};

// Reads the colour option name into *color when it is given; false with *error for a bad one.
bool optional_color(const cli::Arguments &args, const char *name, velto_color *color, std::string *error) {
    const std::string *text = args.value(name);
    // An option that is not given counts as success and leaves *color alone, so the caller puts
    // the default there first.
    return text == nullptr || cli::parse_color((std::string("--") + name).c_str(), *text, color, error);
}

// Turns the parsed options into a complete style. The order matters: the body and background are
// read first, the defaults for detail and cut-out are derived from them, and only then may the
// options replace those defaults.
bool read_style(const cli::Arguments &args, IconStyle *style, std::string *error) {
    const std::string *size = args.value("size"), *body = args.value("color");
    // When both are missing, --size is the one reported.
    if (size == nullptr || body == nullptr) {
        *error = size == nullptr ? "--size is missing" : "--color is missing";
        return false;
    }
    if (!cli::parse_int("--size", *size, 1, kMaxSize, &style->size, error) ||
        !cli::parse_color("--color", *body, &style->body, error) ||
        !optional_color(args, "background", &style->background, error))
        return false;
    // The defaults are what velto_draw_icon uses: the body colour for details,
    // the colour under the box's corner for cut-outs.
    style->detail = style->body;
    // Only an alpha of exactly 0 leads to black. With --background '#ffffff80' the cut-outs become
    // that same colour, alpha 128 included.
    style->cutout = style->background.a == 0 ? kOpaqueBlack : style->background;
    // Decided by which options are present and not by their colours: a --detail equal to the body
    // still selects velto_draw_icon_ex.
    style->one_colour = !args.has("detail") && !args.has("cutout");
    return optional_color(args, "detail", &style->detail, error) &&
           optional_color(args, "cutout", &style->cutout, error);
}

// Goes through all names before anything is drawn, so one misspelt name among several means that
// no picture is written. The first unknown name is the one reported.
bool known_names(const std::vector<std::string> &names, std::string *error) {
    for (const std::string &name : names) {
        if (velto_icon_exists(name.c_str())) continue;
        *error = "no built-in icon is named '" + name + "' ('velto icons' lists them)";
        return false;
    }
    return true;
}

// The picture of one icon; nullptr with *error when it cannot be made.
cli::Canvas draw(const std::string &name, const IconStyle &style, std::string *error) {
    cli::Canvas picture(velto_canvas_create(style.size, style.size));
    // Stays -1 if the canvas could not be created, so both kinds of failure share the message at
    // the end.
    int drawn = -1;
    if (picture != nullptr) {
        // The background has to be laid down before the icon, since clearing sets every pixel.
        velto_canvas_clear(picture.get(), style.background);
        drawn = style.one_colour ? velto_draw_icon(picture.get(), name.c_str(), 0, 0, style.size, style.body)
                                 : velto_draw_icon_ex(picture.get(), name.c_str(), 0, 0, style.size, style.body,
                                                      style.detail, style.cutout);
    }
    // Ownership of the canvas passes to the caller; on the failure path below, the smart pointer
    // destroys it.
    if (drawn == 0) return picture;
    *error = std::string("cannot draw '") + name + "': " + velto_last_error();
    return nullptr;
}

// Draws and saves every icon; false when any could not be written (each said on stderr).
bool write_icons(const std::vector<std::string> &names, const IconStyle &style, const cli::Output &output) {
    // Cleared by a failure but not acted on in the loop, so the remaining icons are still tried
    // and each failure gets its own line.
    bool all = true;
    for (const std::string &name : names) {
        // Doubles as the failure flag: draw fills it when it returns nullptr, the save step fills
        // it from velto_last_error(), and an empty string means the picture was written.
        std::string error;
        cli::Canvas picture = draw(name, style, &error);
        if (picture != nullptr && cli::save(picture.get(), output.file_for(name), output.format) != 0)
            error = velto_last_error();
        if (!error.empty()) {
            cli::fail("icon", error);
            all = false;
        }
    }
    return all;
}

}  // namespace

namespace cli {

// Checks everything it can before touching the disk: the line is parsed, then the style, names and
// output are worked out, and only then is the folder made and the icons drawn.
int icon_main(int argc, char **argv) {
    if (wants_help(argc, argv)) {
        std::fputs(kIconHelp, stdout);
        return kSuccess;
    }
    // Rules with letter 0 have the long form only. Every option here takes a value; -h is absent
    // because wants_help has dealt with it.
    const std::vector<OptionRule> rules = {{"size", 's', true},  {"color", 'c', true},    {"detail", 0, true},
                                           {"cutout", 0, true},  {"background", 0, true}, {"format", 0, true},
                                           {"output", 'o', true}};
    Arguments args;
    IconStyle style;
    Output output;
    std::string error;
    if (!parse_arguments(argc, argv, rules, &args, &error)) return usage_error("icon", error);
    if (args.operands.empty()) return usage_error("icon", "no icon name given");
    // Has to precede plan_output below, which dereferences the value of "output" without a test.
    if (!args.has("output")) return usage_error("icon", "-o OUT is missing");
    // Evaluated left to right and stopped at the first failure, so error holds one message. The
    // number of names goes to plan_output because two or more make the output a folder.
    if (!read_style(args, &style, &error) || !known_names(args.operands, &error) ||
        !plan_output(*args.value("output"), args.value("format"), args.operands.size(), &output, &error))
        return usage_error("icon", error);
    // Uses fail and not usage_error: the arguments were well formed, so pointing to the help would
    // not be useful.
    if (!prepare_output(output, &error)) return fail("icon", error);
    return write_icons(args.operands, style, output) ? kSuccess : kFailure;
}

int icons_main(int argc, char **argv) {
    if (wants_help(argc, argv)) {
        std::fputs(kIconsHelp, stdout);
        return kSuccess;
    }
    Arguments args;
    std::string error;
    if (!parse_arguments(argc, argv, {}, &args, &error)) return usage_error("icons", error);
    // Operands are refused so that a call such as "velto icons heart" does not look like a filter
    // that found everything.
    if (!args.operands.empty()) return usage_error("icons", "takes no arguments, '" + args.operands[0] + "' given");
    int count = 0;
    // The names are printed in the order of the returned array, with nothing else on standard
    // output, so the list can be piped. The array is only read here, not freed.
    const char **names = velto_icon_list(&count);
    for (int i = 0; i < count; ++i) std::printf("%s\n", names[i]);
    return kSuccess;
}

}  // namespace cli
