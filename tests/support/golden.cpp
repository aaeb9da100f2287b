/*
 * Compares a canvas with its stored PNG and returns a gtest result that explains any mismatch. The
 * entry point decodes the stored picture, then either hands over to the update path, which may
 * rewrite the file, or scans both pictures into a tally and a diff canvas. On a mismatch the
 * pictures at hand go to the output folder and their paths into the failure text; a match deletes
 * what an earlier failure left there. Without libpng the decoder is replaced by a stub, and every
 * comparison fails with the reason.
 */
#include "support/golden.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#ifdef VELTO_TEST_HAVE_PNG
#include <png.h>
#endif

namespace vt {

namespace {

constexpr velto_color kDiffMark = {255, 0, 0, 255};

std::string describe(velto_color c) {
    std::ostringstream os;
    os << c;
    return os.str();
}

// A pixel of the picture, or nothing when (x, y) lies outside it.
bool pixel_at(const velto_canvas *c, int x, int y, velto_color *out) {
    // Only the upper bounds are tested, so callers must pass coordinates of 0 or more. On false
    // *out keeps its old value.
    if (c == nullptr || x >= velto_canvas_width(c) || y >= velto_canvas_height(c)) return false;
    *out = velto_canvas_pixel_get(c, x, y);
    return true;
}

// Differing pixels over the area that either picture covers; a pixel that
// only one of them has counts as differing.
struct Comparison {
    long differing = 0;
    int first_x = -1, first_y = -1;
    Canvas diff;
};

Comparison compare(const velto_canvas *expected, const velto_canvas *actual) {
    // Width and height are maximised separately: a 4 x 3 and a 3 x 5 picture are scanned, and
    // drawn as a diff, over 4 x 5.
    const int w = std::max(velto_canvas_width(expected), velto_canvas_width(actual));
    const int h = std::max(velto_canvas_height(expected), velto_canvas_height(actual));
    Comparison out;
    out.diff = make_canvas(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            velto_color e{}, a{};
            const bool has_e = pixel_at(expected, x, y, &e), has_a = pixel_at(actual, x, y, &a);
            if (has_e && has_a && e == a) {
                // The unchanged picture as a dark grey, so that the red marks stand out.
                const auto grey = static_cast<unsigned char>((e.r + e.g + e.b) / 12);
                velto_canvas_pixel(out.diff.get(), x, y, {grey, grey, grey, 255});
                continue;
            }
            // The count is tested before it goes up, so only the first mismatch sets the position.
            // Rows are scanned from the top, which makes it the leftmost one in the topmost
            // differing row.
            if (out.differing++ == 0) out.first_x = x, out.first_y = y;
            velto_canvas_pixel(out.diff.get(), x, y, kDiffMark);
        }
    return out;
}

bool update_mode() {
    const char *v = std::getenv("VELTO_UPDATE_GOLDEN");
    // Exactly "1" switches updating on; "0", "true" or an empty value still compares.
    return v != nullptr && std::strcmp(v, "1") == 0;
}

std::string out_path(const std::string &name, const char *what) {
    return std::string(VELTO_GOLDEN_OUT_DIR) + "/" + name + "." + what + ".png";
}

// Writes what is there to compare into the output folder; the paths, or
// the reason the files could not be written.
std::string write_outputs(const std::string &name, const velto_canvas *expected, const velto_canvas *actual,
                          const velto_canvas *diff) {
    std::error_code ec;
    // An error here is not reported by itself: the saves below then fail, and each path is listed
    // as not written.
    std::filesystem::create_directories(VELTO_GOLDEN_OUT_DIR, ec);
    std::string listing;
    const std::pair<const char *, const velto_canvas *> files[] = {
        {"expected", expected}, {"actual", actual}, {"diff", diff}};
    for (const auto &[what, picture] : files) {
        // With no golden file there is only the actual picture to write.
        if (picture == nullptr) continue;
        const std::string path = out_path(name, what);
        const bool ok = velto_canvas_save_png(picture, path.c_str()) == 0;
        listing += "\n  " + std::string(what) + ": " + path + (ok ? "" : " (could not be written)");
    }
    return listing;
}

void remove_outputs(const std::string &name) {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing; a file that does not exist is
    // no error at all.
    for (const char *what : {"expected", "actual", "diff"}) std::filesystem::remove(out_path(name, what), ec);
}

::testing::AssertionResult update(const velto_canvas *canvas, const std::string &name, const std::string &path,
                                  const velto_canvas *stored) {
    // stored is null when the golden file is absent or could not be decoded; both cases go on to
    // write it. An equal picture leaves the file untouched.
    if (stored != nullptr && same_pixels(stored, canvas)) {
        std::printf("VELTO_UPDATE_GOLDEN=1: %s is unchanged\n", path.c_str());
        return ::testing::AssertionSuccess();
    }
    if (velto_canvas_save_png(canvas, path.c_str()) != 0)
        return ::testing::AssertionFailure() << "VELTO_UPDATE_GOLDEN=1: could not write " << path;
    remove_outputs(name);
    std::printf("VELTO_UPDATE_GOLDEN=1: wrote %s\n", path.c_str());
    return ::testing::AssertionSuccess();
}

}  // namespace

#ifdef VELTO_TEST_HAVE_PNG

const char *png_unavailable() { return nullptr; }

Canvas read_png(const std::string &path, std::string *error) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    auto fail = [&](const char *why) {
        // The message lives inside img, so it is copied before the image is freed.
        if (error != nullptr)
            *error = std::string(why) + (img.message[0] != '\0' ? std::string(": ") + img.message : "");
        png_image_free(&img);
        return Canvas();
    };
    // Reads the header only, which makes the size known before any pixel memory is allocated.
    if (!png_image_begin_read_from_file(&img, path.c_str())) return fail("not a readable PNG file");
    img.format = PNG_FORMAT_RGBA;
    // At the limit of 16384 x 16384 the RGBA buffer is 1 GiB.
    if (img.width > 1u << 14 || img.height > 1u << 14) return fail("larger than a test picture can be");
    // PNG_IMAGE_SIZE depends on img.format, so the format must be set first. The decoder writes
    // straight into the velto_color array, which relies on that type being four bytes in the order
    // r, g, b, a.
    std::vector<velto_color> px(PNG_IMAGE_SIZE(img) / sizeof(velto_color));
    // A row stride of 0 means rows without padding, hence the index y * w + x below. This call
    // also releases libpng's own state, so success needs no png_image_free.
    if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) return fail("the pixels do not decode");
    const int w = static_cast<int>(img.width), h = static_cast<int>(img.height);
    Canvas c = make_canvas(w, h);
    if (c == nullptr) return fail("out of memory");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) velto_canvas_pixel(c.get(), x, y, px[static_cast<size_t>(y) * w + x]);
    return c;
}

#else

const char *png_unavailable() { return "the tests were built without libpng (Debian: libpng-dev)"; }

Canvas read_png(const std::string &, std::string *error) {
    if (error != nullptr) *error = png_unavailable();
    return Canvas();
}

#endif

::testing::AssertionResult matches_golden(const velto_canvas *canvas, const std::string &name) {
    if (const char *why = png_unavailable()) return ::testing::AssertionFailure() << why;
    if (canvas == nullptr) return ::testing::AssertionFailure() << "no canvas to compare with " << name;
    const std::string path = std::string(VELTO_GOLDEN_DIR) + "/" + name + ".png";
    const bool there = exists(path);
    std::string error;
    Canvas expected = there ? read_png(path, &error) : Canvas();
    // Comes before the checks for a missing or unreadable file, so that an update can create or
    // replace either.
    if (update_mode()) return update(canvas, name, path, expected.get());

    if (!there)
        return ::testing::AssertionFailure()
               << "there is no golden picture " << path << "; run the test with VELTO_UPDATE_GOLDEN=1 to create it"
               << " from this canvas, look at it, and commit it." << write_outputs(name, nullptr, canvas, nullptr);
    if (expected == nullptr) return ::testing::AssertionFailure() << path << ": " << error;

    const Comparison cmp = compare(expected.get(), canvas);
    if (cmp.differing == 0) {
        remove_outputs(name);
        return ::testing::AssertionSuccess();
    }
    const int ew = velto_canvas_width(expected.get()), eh = velto_canvas_height(expected.get());
    const int aw = velto_canvas_width(canvas), ah = velto_canvas_height(canvas);
    auto msg = ::testing::AssertionFailure();
    msg << "the canvas differs from " << path << " in " << cmp.differing << " of "
        << long{velto_canvas_width(cmp.diff.get())} * velto_canvas_height(cmp.diff.get()) << " pixels";
    if (ew != aw || eh != ah) msg << " (expected " << ew << " x " << eh << ", got " << aw << " x " << ah << ")";
    velto_color e{}, a{};
    // A mismatch was counted, so first_x and first_y are no longer -1. If a 5 x 3 canvas only adds
    // a column to a 4 x 3 golden picture, 3 of 15 pixels differ, the first at (4, 0), where "no
    // pixel" was expected.
    const bool has_e = pixel_at(expected.get(), cmp.first_x, cmp.first_y, &e);
    const bool has_a = pixel_at(canvas, cmp.first_x, cmp.first_y, &a);
    msg << "; the first at (" << cmp.first_x << ", " << cmp.first_y << "): expected "
        << (has_e ? describe(e) : "no pixel") << ", got " << (has_a ? describe(a) : "no pixel");
    msg << write_outputs(name, expected.get(), canvas, cmp.diff.get());
    msg << "\nIf the change is intended, run the test with VELTO_UPDATE_GOLDEN=1 to store the new picture.";
    return msg;
}

}  // namespace vt
