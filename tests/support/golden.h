// Golden pictures: a canvas compared pixel for pixel, alpha included, with a
// PNG file kept in tests/golden/.
//
//   TEST(Icons, Sheet) {
//       VT_SKIP_WITHOUT_PNG();
//       vt::Canvas c = paint_the_sheet();
//       EXPECT_TRUE(vt::matches_golden(c.get(), "icons"));  // tests/golden/icons.png
//   }
//
// On a mismatch <name>.expected.png, <name>.actual.png and <name>.diff.png
// (differing pixels red, the rest dimmed) are written into tests/golden-out/
// of the build folder, and the failure names them with the number of
// differing pixels and the first of them. A picture changed on purpose is
// stored again by running the tests with VELTO_UPDATE_GOLDEN=1: the canvas
// is then written as the golden file wherever it differs, and the test says
// which files it wrote.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace vt {

// Why PNG files cannot be read in this build, or nullptr when they can.
const char *png_unavailable();

// Skips the test when PNG files cannot be read.
#define VT_SKIP_WITHOUT_PNG()                                                 \
    do {                                                                      \
        if (const char *why_ = ::vt::png_unavailable()) GTEST_SKIP() << why_; \
    } while (0)

// The PNG file decoded to 8-bit RGBA; null, with the reason in *error
// (unless error is null), if it cannot be read.
Canvas read_png(const std::string &path, std::string *error = nullptr);

// Whether the canvas has the size and every pixel of tests/golden/<name>.png.
::testing::AssertionResult matches_golden(const velto_canvas *canvas, const std::string &name);

}  // namespace vt
