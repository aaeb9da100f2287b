// Packing into display formats: the fast path against the plain rule on
// random pictures, areas and strides in every format, hand-worked pixels
// that pin each format's formula, the layouts of the one-bit formats as
// maps, the sizes, and the refusals that leave dst untouched.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "raster/reference/reference.h"
#include "support/random.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kSentinel = 0xA5;  // what dst holds where nothing may be written

const int kFormats[] = {VELTO_FORMAT_RGB565, VELTO_FORMAT_RGB565_BE, VELTO_FORMAT_BGR565,     VELTO_FORMAT_RGB888,
                        VELTO_FORMAT_BGR888, VELTO_FORMAT_XRGB8888,  VELTO_FORMAT_ARGB8888,   VELTO_FORMAT_RGB332,
                        VELTO_FORMAT_GRAY8,  VELTO_FORMAT_MONO1,     VELTO_FORMAT_MONO1_PAGES};

bool pages(int format) { return format == VELTO_FORMAT_MONO1_PAGES; }

// The bytes of one row (a page row) of w pixels, and the number of rows.
std::size_t row_bytes(int format, int w) {
    return pages(format) ? static_cast<std::size_t>(w) : velto_pack_size(format, w, 1);
}
std::size_t rows(int format, int h) {
    return pages(format) ? static_cast<std::size_t>((h + 7) / 8) : static_cast<std::size_t>(h);
}

std::string hex(const Bytes &b) {
    std::string s;
    char buf[4];
    for (uint8_t v : b) {
        std::snprintf(buf, sizeof buf, "%s%02X", s.empty() ? "" : " ", v);
        s += buf;
    }
    return s;
}

// The bytes velto_canvas_pack writes into `bytes` sentinels with rows
// stride apart, as hex, or why it failed.
std::string packed(const velto_canvas *c, const velto_rect *area, int format, std::size_t bytes, std::size_t stride) {
    Bytes got(bytes, kSentinel);
    if (velto_canvas_pack(c, area, format, got.data(), stride) != 0)
        return std::string("failed: ") + velto_last_error();
    return hex(got);
}

void fill(velto_canvas *c, vt::Random &g) {
    for (int y = 0; y < velto_canvas_height(c); ++y)
        for (int x = 0; x < velto_canvas_width(c); ++x) {
            // One pixel in four grey, so that the one-bit formats see both
            // sides of their threshold often, the rest any four bytes.
            velto_color p = g.color();
            if (g.one_in(4)) p.g = p.b = p.r = static_cast<uint8_t>(g.in(120, 136));
            velto_canvas_pixel(c, x, y, p);
        }
}

// The w x h area at (x, y) of c in format, by the fast path and by the plain
// rule, each into a buffer of sentinels with rows stride bytes apart and a
// row's worth of sentinels after the last: every byte of the two buffers
// must be equal, and those between and after the rows must be untouched.
::testing::AssertionResult same_packing(const velto_canvas *c, int x, int y, int w, int h, int format,
                                        std::size_t stride) {
    const std::size_t n = row_bytes(format, w), count = rows(format, h);
    const std::size_t size = (count + 1) * stride;
    Bytes fast(size, kSentinel), plain(size, kSentinel);
    const velto_rect area = {x, y, w, h};
    const std::string call = "velto_canvas_pack(c, {" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                             std::to_string(w) + ", " + std::to_string(h) + "}, " + std::to_string(format) + ", dst, " +
                             std::to_string(stride) + ") on a " + std::to_string(velto_canvas_width(c)) + " x " +
                             std::to_string(velto_canvas_height(c)) + " canvas of stride " +
                             std::to_string(velto_canvas_stride(c));
    if (velto_canvas_pack(c, &area, format, fast.data(), stride) != 0)
        return ::testing::AssertionFailure() << call << " failed: " << velto_last_error();
    velto::reference::pack(c, x, y, w, h, format, plain.data(), stride);
    for (std::size_t i = 0; i < size; ++i) {
        if (fast[i] != plain[i])
            return ::testing::AssertionFailure()
                   << call << ": byte " << i << " (row " << i / stride << ", byte " << i % stride << ") is "
                   << int{fast[i]} << ", the rule gives " << int{plain[i]};
        const bool written = i / stride < count && i % stride < n;
        if (!written && fast[i] != kSentinel)
            return ::testing::AssertionFailure() << call << ": byte " << i << " outside the rows was written";
    }
    return ::testing::AssertionSuccess();
}

TEST(PackPaths, EveryFormatMatchesThePlainRuleOnRandomAreasAndStrides) {
    vt::Random g(1);
    // A canvas of its own and a view (stride 61 pixels) of a larger one.
    vt::Canvas parent = vt::make_canvas(61, 50), own = vt::make_canvas(45, 40);
    fill(parent.get(), g);
    fill(own.get(), g);
    vt::Canvas view(velto_canvas_view(parent.get(), 7, 3, 45, 40));
    ASSERT_NE(view, nullptr);
    const velto_canvas *canvases[] = {own.get(), view.get()};
    // Widths around the byte and vector boundaries, the rest at random.
    const int widths[] = {1, 2, 3, 7, 8, 9, 15, 16, 17, 31, 33, 45};
    for (const velto_canvas *c : canvases)
        for (int format : kFormats)
            for (int round = 0; round < 150; ++round) {
                const int w = round < 12 ? widths[round] : g.coord(1, 45);
                const int x = g.coord(0, 45 - w);
                int y, h;
                if (pages(format)) {
                    y = 8 * g.coord(0, 4);
                    h = 8 * g.coord(1, 5 - y / 8);
                } else {
                    h = g.coord(1, 40);
                    y = g.coord(0, 40 - h);
                }
                const std::size_t stride =
                    row_bytes(format, w) + static_cast<std::size_t>(g.one_in(3) ? 0 : g.in(1, 9));
                ASSERT_TRUE(same_packing(c, x, y, w, h, format, stride));
            }
}

TEST(PackPaths, AViewPacksAsTheSameAreaOfItsParent) {
    vt::Random g(2);
    vt::Canvas parent = vt::make_canvas(40, 32);
    fill(parent.get(), g);
    vt::Canvas view(velto_canvas_view(parent.get(), 5, 8, 19, 16));
    const velto_rect in_parent = {5, 8, 19, 16};
    for (int format : kFormats) {
        SCOPED_TRACE(format);
        const std::size_t size = velto_pack_size(format, 19, 16);
        Bytes a(size, kSentinel), b(size, kSentinel);
        ASSERT_EQ(velto_canvas_pack(view.get(), nullptr, format, a.data(), row_bytes(format, 19)), 0);
        ASSERT_EQ(velto_canvas_pack(parent.get(), &in_parent, format, b.data(), row_bytes(format, 19)), 0);
        EXPECT_EQ(a, b);
    }
}

// ---- the formulas, worked by hand ---------------------------------------------

TEST(Pack, HandWorkedPixelsInEveryFormat) {
    struct Case {
        velto_color pixel;
        int format;
        Bytes want;
    };
    const velto_color red = {255, 0, 0, 255}, green = {0, 255, 0, 255}, blue = {0, 0, 255, 7};
    const velto_color mixed = {0x12, 0x34, 0x56, 0x78}, white = {255, 255, 255, 0};
    const Case cases[] = {
        // 0xF800 little-endian, big-endian, and with r and b exchanged (0x001F)
        {red, VELTO_FORMAT_RGB565, {0x00, 0xF8}},
        {red, VELTO_FORMAT_RGB565_BE, {0xF8, 0x00}},
        {red, VELTO_FORMAT_BGR565, {0x1F, 0x00}},
        {green, VELTO_FORMAT_RGB565, {0xE0, 0x07}},
        {blue, VELTO_FORMAT_RGB565_BE, {0x00, 0x1F}},
        {blue, VELTO_FORMAT_BGR565, {0x00, 0xF8}},
        // r 0x12 >> 3 = 2, g 0x34 >> 2 = 13, b 0x56 >> 3 = 10: 2 << 11 | 13 << 5 | 10 = 0x11AA; exchanged 0x51A2
        {mixed, VELTO_FORMAT_RGB565, {0xAA, 0x11}},
        {mixed, VELTO_FORMAT_RGB565_BE, {0x11, 0xAA}},
        {mixed, VELTO_FORMAT_BGR565, {0xA2, 0x51}},
        {mixed, VELTO_FORMAT_RGB888, {0x12, 0x34, 0x56}},
        {mixed, VELTO_FORMAT_BGR888, {0x56, 0x34, 0x12}},
        {mixed, VELTO_FORMAT_XRGB8888, {0x56, 0x34, 0x12, 0xFF}},
        {mixed, VELTO_FORMAT_ARGB8888, {0x56, 0x34, 0x12, 0x78}},
        {white, VELTO_FORMAT_XRGB8888, {0xFF, 0xFF, 0xFF, 0xFF}},
        {white, VELTO_FORMAT_ARGB8888, {0xFF, 0xFF, 0xFF, 0x00}},
        // 0 << 5 | 1 << 2 | 1; red 7 << 5; blue 3
        {mixed, VELTO_FORMAT_RGB332, {0x05}},
        {red, VELTO_FORMAT_RGB332, {0xE0}},
        {blue, VELTO_FORMAT_RGB332, {0x03}},
        {white, VELTO_FORMAT_RGB332, {0xFF}},
        // (77 * 18 + 150 * 52 + 29 * 86 + 128) >> 8 = 11808 >> 8 = 46; red 19763 >> 8 = 77; green 38378 >> 8 = 149;
        // blue 7523 >> 8 = 29; white 65408 >> 8 = 255
        {mixed, VELTO_FORMAT_GRAY8, {46}},
        {red, VELTO_FORMAT_GRAY8, {77}},
        {green, VELTO_FORMAT_GRAY8, {149}},
        {blue, VELTO_FORMAT_GRAY8, {29}},
        {white, VELTO_FORMAT_GRAY8, {255}},
        // grey v gives GRAY8 v: the bit is set from 128 on
        {{128, 128, 128, 255}, VELTO_FORMAT_MONO1, {0x80}},
        {{127, 127, 127, 255}, VELTO_FORMAT_MONO1, {0x00}},
        {green, VELTO_FORMAT_MONO1, {0x80}},
        {red, VELTO_FORMAT_MONO1, {0x00}},
    };
    for (const Case &k : cases) {
        vt::Canvas c = vt::make_canvas(1, 1);
        velto_canvas_pixel(c.get(), 0, 0, k.pixel);
        EXPECT_EQ(packed(c.get(), nullptr, k.format, k.want.size(), k.want.size()), hex(k.want))
            << "format " << k.format << ", pixel " << int{k.pixel.r} << ", " << int{k.pixel.g} << ", " << int{k.pixel.b}
            << ", " << int{k.pixel.a};
    }
}

// A canvas drawn from a map: '#' white, '.' black.
vt::Canvas from_map(int w, int h, const char *map) {
    vt::Canvas c = vt::make_canvas(w, h);
    for (int i = 0; i < w * h; ++i)
        if (map[i] == '#') velto_canvas_pixel(c.get(), i % w, i / w, {255, 255, 255, 255});
    return c;
}

TEST(Pack, Mono1RowsStartOnAByteTheLeftmostPixelHighestAndSpareBitsZero) {
    vt::Canvas c = from_map(10, 2,
                            "#.#....##."
                            ".#######.#");
    // Rows of two bytes three apart: the third byte of each is not written.
    EXPECT_EQ(packed(c.get(), nullptr, VELTO_FORMAT_MONO1, 6, 3), "A1 80 A5 7F 40 A5");
    // An area from column 1: the byte boundary moves with the area.
    const velto_rect area = {1, 0, 9, 1};
    EXPECT_EQ(packed(c.get(), &area, VELTO_FORMAT_MONO1, 2, 2), "43 00");
}

TEST(Pack, Mono1PagesAreColumnsOfEightRowsTheLowestBitOnTop) {
    vt::Canvas c = from_map(3, 16,
                            ".#."  // page 0, bit 0
                            "..."
                            "..."
                            "..."
                            "..."
                            "..."
                            "..."
                            "#.#"  // bit 7
                            "..."  // page 1, bit 0
                            ".#."
                            "..."
                            "..."
                            "..."
                            "..."
                            "..."
                            "##.");
    // Page rows of three bytes five apart.
    EXPECT_EQ(packed(c.get(), nullptr, VELTO_FORMAT_MONO1_PAGES, 8, 5), "80 01 80 A5 A5 80 82 00");
    // The second page alone, from column 1.
    const velto_rect area = {1, 8, 2, 8};
    EXPECT_EQ(packed(c.get(), &area, VELTO_FORMAT_MONO1_PAGES, 2, 2), "82 00");
}

// ---- sizes ------------------------------------------------------------------

TEST(PackSize, BytesAtTheSmallestStride) {
    struct Case {
        int format, w, h;
        std::size_t want;
    };
    const Case cases[] = {
        {VELTO_FORMAT_RGB565, 480, 272, 480 * 272 * 2},
        {VELTO_FORMAT_RGB565_BE, 3, 5, 30},
        {VELTO_FORMAT_BGR565, 1, 1, 2},
        {VELTO_FORMAT_RGB888, 7, 3, 63},
        {VELTO_FORMAT_BGR888, 1, 2, 6},
        {VELTO_FORMAT_XRGB8888, 9, 2, 72},
        {VELTO_FORMAT_ARGB8888, 1, 1, 4},
        {VELTO_FORMAT_RGB332, 9, 3, 27},
        {VELTO_FORMAT_GRAY8, 5, 5, 25},
        {VELTO_FORMAT_MONO1, 8, 3, 3},  // one byte a row
        {VELTO_FORMAT_MONO1, 9, 3, 6},  // two
        {VELTO_FORMAT_MONO1, 1, 1, 1},
        {VELTO_FORMAT_MONO1_PAGES, 128, 64, 1024},
        {VELTO_FORMAT_MONO1_PAGES, 5, 9, 10},  // two page rows of five
        {VELTO_FORMAT_MONO1_PAGES, 5, 1, 5},
        {VELTO_FORMAT_MONO1, INT_MAX, 1, 268435456},  // ceil((2^31 - 1) / 8), without overflow of w + 7
        {0, 4, 4, 0},
        {12, 4, 4, 0},
        {-1, 4, 4, 0},
        {VELTO_FORMAT_RGB565, 0, 4, 0},
        {VELTO_FORMAT_RGB565, 4, 0, 0},
        {VELTO_FORMAT_MONO1_PAGES, -8, 8, 0},
        {VELTO_FORMAT_GRAY8, 4, INT_MIN, 0},
    };
    for (const Case &k : cases)
        EXPECT_EQ(velto_pack_size(k.format, k.w, k.h), k.want) << k.format << ", " << k.w << " x " << k.h;
    // The largest: 4 (2^31 - 1)^2 bytes, which only a 64-bit size_t holds.
    const unsigned long long largest = 4ull * INT_MAX * INT_MAX;
    EXPECT_EQ(velto_pack_size(VELTO_FORMAT_ARGB8888, INT_MAX, INT_MAX),
              sizeof(std::size_t) >= 8 ? static_cast<std::size_t>(largest) : 0);
}

// ---- refusals ---------------------------------------------------------------

TEST(Pack, RefusesWhatItCannotPackAndWritesNothing) {
    vt::Canvas c = vt::make_canvas(10, 16);
    vt::Canvas view(velto_canvas_view(c.get(), 2, 0, 8, 16));
    struct Case {
        const char *name;
        const velto_canvas *canvas;
        bool dst;  // false: NULL
        velto_rect area;
        bool whole;  // area NULL
        int format;
        std::size_t stride;
        const char *reason;
    };
    const velto_canvas *cv = c.get();
    const int k565 = VELTO_FORMAT_RGB565, kPages = VELTO_FORMAT_MONO1_PAGES, kMono = VELTO_FORMAT_MONO1;
    const Case cases[] = {
        {"canvas NULL", nullptr, true, {}, true, k565, 64, "velto_canvas_pack: canvas is NULL"},
        {"dst NULL", cv, false, {}, true, k565, 64, "velto_canvas_pack: dst is NULL"},
        {"format 0", cv, true, {}, true, 0, 64, "format 0 is not a display format"},
        {"format past the last", cv, true, {}, true, kPages + 1, 64, "format 12 is not"},
        {"format negative", cv, true, {}, true, -1, 64, "format -1 is not"},
        {"width 0", cv, true, {0, 0, 0, 4}, false, k565, 64, "the area 0 x 4 is empty"},
        {"height negative", cv, true, {0, 0, 4, -1}, false, k565, 64, "the area 4 x -1 is empty"},
        {"left of the canvas", cv, true, {-1, 0, 4, 4}, false, k565, 64, "leaves the 10 x 16 canvas"},
        {"above the canvas", cv, true, {0, -1, 4, 4}, false, k565, 64, "leaves"},
        {"one column past", cv, true, {7, 0, 4, 4}, false, k565, 64, "the area 4 x 4 at (7, 0) leaves"},
        {"one row past", cv, true, {0, 13, 4, 4}, false, k565, 64, "leaves"},
        {"x + w past INT_MAX", cv, true, {5, 0, INT_MAX, 1}, false, k565, 64, "leaves"},
        {"y + h past INT_MAX", cv, true, {0, INT_MAX, 1, INT_MAX}, false, k565, 64, "leaves"},
        {"past the view, inside its parent", view.get(), true, {1, 0, 8, 1}, false, k565, 64, "leaves the 8 x 16"},
        {"stride one byte short",
         cv,
         true,
         {0, 0, 5, 2},
         false,
         k565,
         9,
         "the stride 9 is below the 10 bytes of a row"},
        {"stride of a three-byte row", cv, true, {}, true, VELTO_FORMAT_BGR888, 29, "below the 30 bytes"},
        {"stride of a mono row", cv, true, {0, 0, 9, 2}, false, kMono, 1, "the stride 1 is below the 2 bytes"},
        {"stride of a page row", cv, true, {}, true, kPages, 9, "below the 10 bytes of a page row"},
        {"page top not on a page",
         cv,
         true,
         {0, 4, 10, 8},
         false,
         kPages,
         10,
         "whole pages of 8 rows, not rows 4 to 11"},
        {"page bottom not on a page", cv, true, {0, 0, 10, 12}, false, kPages, 10, "not rows 0 to 11"},
        {"stride past any memory", cv, true, {}, true, k565, SIZE_MAX / 4, "past any memory"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Bytes dst(2048, kSentinel);
        EXPECT_EQ(
            velto_canvas_pack(k.canvas, k.whole ? nullptr : &k.area, k.format, k.dst ? dst.data() : nullptr, k.stride),
            -1);
        EXPECT_NE(std::string(velto_last_error()).find(k.reason), std::string::npos) << velto_last_error();
        EXPECT_EQ(dst, Bytes(2048, kSentinel));
    }
}

TEST(Pack, TheSmallestStrideIsOneRowOfPackSize) {
    vt::Canvas c = vt::make_canvas(13, 16);
    for (int format : kFormats) {
        SCOPED_TRACE(format);
        const std::size_t size = velto_pack_size(format, 13, 16), least = size / rows(format, 16);
        Bytes dst(size, kSentinel);
        EXPECT_EQ(velto_canvas_pack(c.get(), nullptr, format, dst.data(), least), 0);
        EXPECT_EQ(velto_canvas_pack(c.get(), nullptr, format, dst.data(), least - 1), -1);
    }
}

}  // namespace
