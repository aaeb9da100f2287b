// velto diff: two pictures compared pixel by pixel, and their difference picture.
#include <cstdio>
#include <string>

#include "cli.h"
#include "commands.h"

namespace {

// The exit codes listed here have to stay in step with kSuccess, kDiffer and kFailure in cli.h.
const char kHelp[] =
    "Usage: velto diff A B [-o DIFF]\n"
    "\n"
    "Compares two pictures, BMP or PNG in any mix, pixel by pixel: two pixels are\n"
    "equal when all four bytes (red, green, blue, alpha) are. Prints that they are\n"
    "equal, or the number of pixels that differ and the first of them in reading\n"
    "order (top row first, left to right): its x and y, its colour in A and in B\n"
    "as #rrggbbaa.\n"
    "\n"
    "Options:\n"
    "  -o, --output DIFF  also write the difference picture (.png or .bmp): the\n"
    "                     differing pixels red (#ff0000ff), the others A's colour\n"
    "                     divided by 4 with alpha ff; only when the sizes match\n"
    "  -h, --help         show this help\n"
    "\n"
    "Exit codes:\n"
    "  0  the pictures are equal\n"
    "  1  they differ\n"
    "  2  bad arguments, a file that is missing or not a BMP or PNG picture,\n"
    "     pictures of different sizes, or a difference picture that cannot be written\n"
    "\n"
    "Example:\n"
    "  velto diff expected.png actual.bmp -o difference.png\n";

// Prints the reason itself when the picture cannot be loaded, so the caller has only to test for
// nullptr and return kFailure.
cli::Canvas load(const std::string &path) {
    cli::Canvas picture(velto_canvas_load(path.c_str()));
    if (picture == nullptr) cli::fail("diff", velto_last_error());
    return picture;
}

std::string size_of(const velto_canvas *c) {
    return std::to_string(velto_canvas_width(c)) + " x " + std::to_string(velto_canvas_height(c));
}

// Alpha counts like the colours: two fully transparent pixels with different red bytes are not the
// same.
bool same(velto_color p, velto_color q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }

// The first pixel in reading order whose bytes differ in a and b (of one size); false for none.
bool first_difference(velto_canvas *a, velto_canvas *b, int *x, int *y) {
    // The pixels are read directly, and the size of a serves for both pictures, so diff_main
    // compares the sizes before anything gets here.
    const velto_color *pa = velto_canvas_pixels(a), *pb = velto_canvas_pixels(b);
    const int w = velto_canvas_width(a), h = velto_canvas_height(a);
    // The stride is the distance between rows counted in pixels, as it indexes velto_color, and
    // each picture uses its own. With a stride of 10, row 2, column 3 is element 2*10+3 = 23. long
    // long keeps row * stride from overflowing an int.
    const long long sa = velto_canvas_stride(a), sb = velto_canvas_stride(b);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            if (!same(pa[row * sa + col], pb[row * sb + col])) {
                *x = col;
                *y = row;
                return true;
            }
    return false;
}

// Expects the count velto_canvas_compare gave for the same two pictures, not its negative failure
// value. Goes to standard output, as it is the result and not an error.
void report(const std::string &path_a, velto_canvas *a, const std::string &path_b, velto_canvas *b, long long count) {
    int x = 0, y = 0;
    // A count of 0 skips the scan; otherwise the scan fills x and y, which the second message
    // needs.
    if (count == 0 || !first_difference(a, b, &x, &y)) {
        std::printf("%s and %s are equal (%s pixels)\n", path_a.c_str(), path_b.c_str(), size_of(a).c_str());
        return;
    }
    // Widened before multiplying: 70000 x 70000 is 4,900,000,000, more than a 32-bit int holds.
    const long long total = static_cast<long long>(velto_canvas_width(a)) * velto_canvas_height(a);
    std::printf("%lld of %lld pixels differ; the first at x %d, y %d: %s in %s, %s in %s\n", count, total, x, y,
                cli::hex(velto_canvas_pixel_get(a, x, y)).c_str(), path_a.c_str(),
                cli::hex(velto_canvas_pixel_get(b, x, y)).c_str(), path_b.c_str());
}

// Compares a second time, now with a canvas of a's size for velto_canvas_compare to draw the
// difference into. Both pictures must have the same size.
bool write_difference(const velto_canvas *a, const velto_canvas *b, const std::string &path, cli::Format format) {
    cli::Canvas picture(velto_canvas_create(velto_canvas_width(a), velto_canvas_height(a)));
    // The || chain stops at the first step that fails, so velto_last_error() still speaks of that
    // step when it is printed.
    if (picture == nullptr || velto_canvas_compare(a, b, picture.get()) < 0 ||
        cli::save(picture.get(), path, format) != 0) {
        cli::fail("diff", velto_last_error());
        return false;
    }
    return true;
}

}  // namespace

namespace cli {

int diff_main(int argc, char **argv) {
    if (wants_help(argc, argv)) {
        std::fputs(kHelp, stdout);
        return kSuccess;
    }
    Arguments args;
    Format format = Format::png;
    std::string error;
    if (!parse_arguments(argc, argv, {{"output", 'o', true}}, &args, &error)) return usage_error("diff", error);
    if (args.operands.size() != 2) return usage_error("diff", "two pictures are needed, A and B");
    const std::string *out = args.value("output");
    // The extension is checked before any picture is loaded, so a bad -o is reported at once and
    // not after the comparison.
    if (out != nullptr && !format_of_path(*out, &format, &error)) return usage_error("diff", error);

    const std::string &path_a = args.operands[0], &path_b = args.operands[1];
    // b is loaded only when a was, so a run with two bad paths prints one message, about A.
    Canvas a = load(path_a), b = a != nullptr ? load(path_b) : nullptr;
    if (a == nullptr || b == nullptr) return kFailure;
    // This must come before the comparison and report: first_difference walks both pictures by the
    // width and height of a.
    if (velto_canvas_width(a.get()) != velto_canvas_width(b.get()) ||
        velto_canvas_height(a.get()) != velto_canvas_height(b.get()))
        return fail("diff", "the sizes differ: " + path_a + " is " + size_of(a.get()) + ", " + path_b + " is " +
                                size_of(b.get()));
    // nullptr asks for the count alone; the picture is made later, and only when -o was given.
    const long long count = velto_canvas_compare(a.get(), b.get(), nullptr);
    if (count < 0) return fail("diff", velto_last_error());
    report(path_a, a.get(), path_b, b.get(), count);
    // The report is already out by now, so a failed save still shows the result but returns 2 in
    // place of 0 or 1. Equal pictures get a difference picture too.
    if (out != nullptr && !write_difference(a.get(), b.get(), *out, format)) return kFailure;
    return count == 0 ? kSuccess : kDiffer;
}

}  // namespace cli
