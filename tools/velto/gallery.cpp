// velto gallery: the contact sheets, written by the code velto-gallery runs.
#include <cstdio>
#include <string>

#include "cli.h"
#include "commands.h"
#include "gallery/sheets.h"

namespace {

// Names the default folder and the exit codes that gallery_main uses, so a change to either
// belongs in both places.
const char kHelp[] =
    "Usage: velto gallery [FOLDER]\n"
    "\n"
    "Writes the kit's contact sheets into FOLDER (default: gallery; made if\n"
    "missing, its parent must exist), each as a BMP and a PNG file, and prints\n"
    "a line for each file written:\n"
    "  icons.bmp, icons.png      every built-in icon at 16, 24, 32 and 48 pixels\n"
    "  widgets.bmp, widgets.png  every widget kind in the dark and the light theme\n"
    "  font.bmp, font.png        the 95 glyphs of the 5x7 font, as drawn and enlarged\n"
    "The files are byte for byte those of the velto-gallery program.\n"
    "\n"
    "Options:\n"
    "  -h, --help  show this help\n"
    "\n"
    "Exit codes:\n"
    "  0  every file was written\n"
    "  2  bad arguments, or a file or the folder could not be written\n"
    "\n"
    "Example:\n"
    "  velto gallery docs\n";

}  // namespace

namespace cli {

int gallery_main(int argc, char **argv) {
    if (wants_help(argc, argv)) {
        std::fputs(kHelp, stdout);
        return kSuccess;
    }
    Arguments args;
    std::string error;
    // The empty rule list makes every option an error; "--" still works, for a folder whose name
    // starts with '-'.
    if (!parse_arguments(argc, argv, {}, &args, &error)) return usage_error("gallery", error);
    if (args.operands.size() > 1) return usage_error("gallery", "one folder at most");
    const std::string folder = args.operands.empty() ? "gallery" : args.operands[0];
    // The writer reports its own failures, with "velto gallery" as the prefix, so no call to fail
    // is needed. Its failure value 1 is turned into kFailure, 2, because 1 is kDiffer among the
    // exit codes of velto.
    return gallery_write_sheets(folder.c_str(), "velto gallery") == 0 ? kSuccess : kFailure;
}

}  // namespace cli
