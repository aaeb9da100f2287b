// What the commands of velto share: the exit codes, the reading of command
// lines, numbers and colours, messages, and where and how pictures are saved.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "veltosdk.h"

namespace cli {

// The exit codes of every command.
constexpr int kSuccess = 0;
constexpr int kDiffer = 1;   // velto diff: the pictures differ
constexpr int kFailure = 2;  // bad input, or a step that failed

struct CanvasDeleter {
    void operator()(velto_canvas *c) const { velto_canvas_destroy(c); }
};
using Canvas = std::unique_ptr<velto_canvas, CanvasDeleter>;

// An option a command takes: its long name ("size"), its letter or 0,
// whether a value follows it, and whether it may be given more than once.
struct OptionRule {
    const char *name;
    char letter;
    bool takes_value;
    bool repeats = false;
};

// A command line taken apart: the options given, by long name, and the
// operands in order.
struct Arguments {
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> operands;

    bool has(const char *name) const { return value(name) != nullptr; }
    const std::string *value(const char *name) const;  // nullptr when not given
};

// Whether -h or --help comes before any "--" in argv[1..].
bool wants_help(int argc, char **argv);

// Takes argv[1..] apart by the rules: "--name VALUE", "--name=VALUE", "-x VALUE", "-xVALUE",
// flags, and "--" after which everything is an operand ("-" alone is one too).
// false with *error for an unknown option, a missing or unwanted value, or an
// option given twice.
bool parse_arguments(int argc, char **argv, const std::vector<OptionRule> &rules, Arguments *out, std::string *error);

// Prints "velto COMMAND: message" on standard error, a line of it each,
// and returns kFailure.
int fail(const char *command, const std::string &message);
// fail, then a line that points to the command's help.
int usage_error(const char *command, const std::string &message);

// The whole text as a decimal integer in lo..hi; false with *error naming the
// option and the text otherwise.
bool parse_int(const char *option, const std::string &text, int lo, int hi, int *out, std::string *error);
// "#rrggbb" (alpha 255) or "#rrggbbaa", hexadecimal digits in either case;
// false with *error naming the option and the text otherwise.
bool parse_color(const char *option, const std::string &text, velto_color *out, std::string *error);
std::string hex(velto_color c);  // "#rrggbbaa"

// A picture file: PNG, or BMP of 32 bits that keeps alpha, so that a loaded
// file has exactly the pixels saved.
enum class Format { png, bmp };
const char *extension(Format format);  // "png" or "bmp"
// The format named by the extension of path (.png or .bmp, any case); false
// with *error otherwise.
bool format_of_path(const std::string &path, Format *out, std::string *error);
// Saves canvas at path in format: 0, or -1 with the reason in velto_last_error().
int save(const velto_canvas *canvas, const std::string &path, Format format);

// Where a command that makes pictures puts them: one file, whose extension
// gives the format, or a folder with one file per input, NAME.EXT in the
// format of --format (PNG when it is not given).
struct Output {
    bool folder = false;
    std::string path;
    Format format = Format::png;

    // The file of the input named stem: the path itself, or path/stem.EXT.
    std::string file_for(const std::string &stem) const;
};

// The output of a command with inputs inputs and -o path: a folder when there
// are several inputs, when path ends in '/' or names an existing folder.
// format_option (or nullptr) is the value of --format, refused for a file.
bool plan_output(const std::string &path, const std::string *format_option, size_t inputs, Output *out,
                 std::string *error);
// Makes the folder of a folder output, with any missing parent; false with
// *error when it cannot (or a file is in the way). Nothing for a file output.
bool prepare_output(const Output &output, std::string *error);

// The whole file at path into *text, refused when it is longer than limit
// bytes or is no regular file; false with *error ("cannot open 'x': No such
// file or directory") otherwise.
bool read_text(const std::string &path, size_t limit, std::string *text, std::string *error);
// Writes bytes as the file at path the way the kit saves pictures: into a new
// file beside it, renamed over it once whole, so that a failure leaves the
// old file as it was and nothing else behind; false with *error ("cannot
// write 'x': No space left on device") then.
bool write_file(const std::string &path, const std::string &bytes, std::string *error);

}  // namespace cli
