// velto_canvas_compare_ex: the facts about the differing pixels outside the
// masks, the difference picture with its dimming, hatch and two colours,
// the refusals, and agreement with velto_canvas_compare's count.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/random.h"
#include "support/test_support.h"

namespace {

// Compares small canvases with velto_canvas_compare_ex and checks its return value, the result
// record and the difference picture. Hand-made cases probe chosen pixels, a 4 x 3 case checks the
// whole picture, refused calls are checked for side effects, and random pictures are checked
// against a box found by a plain scan. The canvases are filled first and compared into a separate
// diff; calls that write the picture over a or b come last, because they destroy an input. The
// colour constants are the expected output, so they must change together with the picture's rules.
constexpr velto_color kGround = {40, 40, 40, 255}, kLight = {250, 250, 250, 255};
constexpr velto_color kRed = {0xff, 0x3b, 0x30, 255}, kBlue = {0x0a, 0x84, 0xff, 255}, kHatch = {128, 128, 128, 255};
// Both fit v / 4 + 32 in whole numbers: 40 gives 10 + 32 = 42, and 250 gives 62 + 32 = 94.
constexpr velto_color kDimGround = {42, 42, 42, 255}, kDimLight = {94, 94, 94, 255};

// Looks for a part of the message, so text around the expected reason does not fail the check.
bool reason_has(const char *text) { return std::string(velto_last_error()).find(text) != std::string::npos; }

// Lights the 2 x 2 pixels whose top left corner is (x, y), so a square at (4, 2) ends at (5, 3).
void square(velto_canvas *c, int x, int y) {
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) velto_canvas_pixel(c, x + dx, y + dy, kLight);
}

bool same_box(velto_rect p, velto_rect q) { return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h; }

// Reads row by row through velto_canvas_pixel_get, so two lists compare equal only if every
// visible pixel does, alpha included.
std::vector<velto_color> pixels_of(const velto_canvas *c) {
    std::vector<velto_color> out;
    for (int y = 0; y < velto_canvas_height(c); ++y)
        for (int x = 0; x < velto_canvas_width(c); ++x) out.push_back(velto_canvas_pixel_get(c, x, y));
    return out;
}

struct Probe {
    int x, y;
    velto_color want;
};

// One row of the table: the scene and masks go in, the other fields are what must come out.
struct Case {
    const char *name;
    // 0: a and b equal; 1: b one pixel off by one in g; 2: b one pixel of
    // another alpha; 3: a light square at (1, 1) in a, at (4, 2) in b.
    int scene;
    std::vector<velto_rect> masks;
    long long pixels;
    velto_rect box;
    int max_delta;
    std::vector<Probe> probes;  // pixels of the difference picture
};

TEST(CanvasCompareEx, FactsAndPictureOfHandMadeCases) {
    // moved spans both squares: columns 1 to 5 and rows 1 to 3, hence 5 wide and 3 high. The
    // largest channel difference there is 250 - 40 = 210.
    const velto_rect none{0, 0, 0, 0}, moved{1, 1, 5, 3};
    // A masked pixel shows a, dimmed: (4, 2) is light only in b, yet is expected as kDimGround.
    // The masked probes that expect kHatch have x + y divisible by 4, such as (2, 2) and (5, 3). A
    // mask from INT_MIN with size INT_MAX ends at -1 and misses the canvas, while one from INT_MAX
    // has an end that does not fit an int. With the overlapping masks only (2, 2) of a's square
    // stays uncovered, so 1 + 4 = 5 pixels count.
    const Case cases[] = {
        {"no difference", 0, {}, 0, none, 0, {{0, 0, kDimGround}, {7, 5, kDimGround}}},
        {"one pixel", 1, {}, 1, {3, 2, 1, 1}, 1, {{3, 2, kBlue}, {2, 2, kDimGround}}},
        {"alpha alone", 2, {}, 1, {7, 5, 1, 1}, 255, {{7, 5, kRed}}},
        {"a moved shape", 3, {}, 8, moved, 210,
         {{1, 1, kRed}, {2, 2, kRed}, {4, 2, kBlue}, {5, 3, kBlue}, {3, 1, kDimGround}, {0, 0, kDimGround}}},
        {"its old place masked", 3, {{1, 1, 2, 2}}, 4, {4, 2, 2, 2}, 210,
         {{1, 1, kDimLight}, {2, 2, kHatch}, {1, 2, kDimLight}, {4, 2, kBlue}}},
        {"all masked", 3, {{-5, -5, 100, 100}}, 0, none, 0, {{1, 1, kDimLight}, {4, 4, kHatch}, {5, 3, kHatch}}},
        {"masks wholly off the canvas", 3, {{8, 0, 5, 5}, {0, 6, 9, 9}, {-3, -3, 3, 9}, {INT_MIN, INT_MIN, 3, 3}}, 8,
         moved, 210, {{1, 1, kRed}, {4, 2, kBlue}}},
        {"huge values", 3, {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
                            {INT_MAX, 0, INT_MAX, 1}, {INT_MIN, 0, INT_MAX, INT_MAX}}, 8, moved, 210,
         {{1, 1, kRed}, {4, 2, kBlue}}},
        {"a huge mask over all", 3, {{0, 0, INT_MAX, INT_MAX}}, 0, none, 0, {{2, 2, kHatch}, {4, 2, kDimGround}}},
        {"a mask from INT_MIN over all", 3, {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-1, -1, INT_MAX, INT_MAX}}, 0,
         none, 0, {{1, 1, kDimLight}}},
        {"empty masks mask nothing", 3, {{1, 1, 0, 5}, {1, 1, 5, -3}, {1, 1, INT_MIN, INT_MIN}}, 8, moved, 210,
         {{1, 1, kRed}, {4, 2, kBlue}}},
        {"overlapping masks", 3, {{0, 0, 3, 2}, {1, 1, 1, 2}, {1, 1, 1, 1}}, 5, {2, 2, 4, 2}, 210,
         {{1, 1, kDimLight}, {2, 1, kDimLight}, {1, 2, kDimLight}, {2, 2, kRed}, {0, 0, kHatch}, {4, 0, kDimGround}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        vt::Canvas a = vt::make_canvas(8, 6), b = vt::make_canvas(8, 6), diff = vt::make_canvas(8, 6);
        velto_canvas_clear(a.get(), kGround);
        velto_canvas_clear(b.get(), kGround);
        if (c.scene == 1) velto_canvas_pixel(b.get(), 3, 2, {40, 41, 40, 255});
        // Only alpha differs, by 255; the colour sums tie, which is why the probe expects kRed.
        if (c.scene == 2) velto_canvas_pixel(b.get(), 7, 5, {40, 40, 40, 0});
        if (c.scene == 3) square(a.get(), 1, 1), square(b.get(), 4, 2);
        // Filled with -7, which no case expects, so a field the call fails to set shows up.
        velto_compare_result out{-7, {-7, -7, -7, -7}, -7};
        const int count = static_cast<int>(c.masks.size());
        EXPECT_EQ(velto_canvas_compare_ex(a.get(), b.get(), c.masks.data(), count, &out, diff.get()), c.pixels);
        EXPECT_EQ(out.pixels, c.pixels);
        EXPECT_TRUE(same_box(out.box, c.box))
            << out.box.x << ", " << out.box.y << ", " << out.box.w << ", " << out.box.h;
        EXPECT_EQ(out.max_delta, c.max_delta);
        for (const Probe &p : c.probes) EXPECT_EQ(velto_canvas_pixel_get(diff.get(), p.x, p.y), p.want) << p.x << ", " << p.y;
        // The same facts without out or picture, and with diff being a.
        EXPECT_EQ(velto_canvas_compare_ex(a.get(), b.get(), c.masks.data(), count, nullptr, nullptr), c.pixels);
        // Must be the last comparison of the case, since the picture replaces a. It also shows
        // that writing in place does not disturb pixels still to be read.
        EXPECT_EQ(velto_canvas_compare_ex(a.get(), b.get(), c.masks.data(), count, nullptr, a.get()), c.pixels);
        EXPECT_EQ(pixels_of(a.get()), pixels_of(diff.get()));
    }
}

// Every byte of a 4 x 3 picture: the two colours (a tie of r + g + b counts
// as a lighter), a masked difference that is neither counted nor coloured,
// the hatch, and the dimming of a pixel with every channel different.
TEST(CanvasCompareEx, ThePictureOfATinyCaseByteForByte) {
    vt::Canvas a = vt::make_canvas(4, 3), b = vt::make_canvas(4, 3), diff = vt::make_canvas(4, 3);
    velto_canvas_clear(a.get(), kGround);
    velto_canvas_clear(b.get(), kGround);
    velto_canvas_pixel(a.get(), 0, 0, kLight);
    velto_canvas_pixel(b.get(), 3, 0, kLight);
    velto_canvas_pixel(a.get(), 1, 1, {255, 3, 130, 7});
    velto_canvas_pixel(b.get(), 1, 1, {255, 3, 130, 7});
    // Both sums are 10, so this is the tie and comes out red, with a largest difference of 10.
    velto_canvas_pixel(a.get(), 2, 1, {10, 0, 0, 255});
    velto_canvas_pixel(b.get(), 2, 1, {0, 10, 0, 255});
    velto_canvas_pixel(b.get(), 1, 2, kLight);
    // Covers columns 1 to 3 of the last row. It hides the difference at (1, 2), so three pixels
    // remain and the box stops after row 1.
    const velto_rect mask{1, 2, 3, 1};
    velto_compare_result out{};
    EXPECT_EQ(velto_canvas_compare_ex(a.get(), b.get(), &mask, 1, &out, diff.get()), 3);
    EXPECT_TRUE(same_box(out.box, {0, 0, 4, 2}));
    EXPECT_EQ(out.max_delta, 210);
    EXPECT_TRUE(vt::same_map(vt::map(diff.get(), {{kRed, 'R'}, {kBlue, 'B'}, {kHatch, 'H'}, {kDimGround, 'd'},
                                                   {{95, 32, 64, 255}, 'x'}}),
                             "RddB"
                             "dxRd"
                             "ddHd",
                             4));
    // The first row as raw bytes in the order r, g, b, a: red, two dimmed ground pixels, blue.
    // Comparing memory also pins the layout of velto_color, which comparing colours would not.
    const unsigned char want[] = {255, 59, 48, 255, 42, 42, 42, 255, 42, 42, 42, 255, 10, 132, 255, 255};
    const velto_color first_row[] = {velto_canvas_pixel_get(diff.get(), 0, 0), velto_canvas_pixel_get(diff.get(), 1, 0),
                                     velto_canvas_pixel_get(diff.get(), 2, 0), velto_canvas_pixel_get(diff.get(), 3, 0)};
    EXPECT_EQ(std::memcmp(first_row, want, sizeof want), 0);
}

TEST(CanvasCompareEx, RefusesBadArgumentsAndLeavesOutAndDiffAlone) {
    // tall has the same 12 pixels as a, so comparing the pixel counts alone would not catch the
    // different shape.
    vt::Canvas a = vt::make_canvas(4, 3), b = vt::make_canvas(4, 3), tall = vt::make_canvas(3, 4);
    // One real difference, so a call that wrongly went ahead would return 1 and not 0.
    velto_canvas_pixel(b.get(), 1, 1, vt::kInk);
    vt::Canvas diff = vt::make_canvas(4, 3), wide = vt::make_canvas(5, 3);
    velto_canvas_clear(diff.get(), vt::kInk);
    velto_canvas_clear(wide.get(), vt::kInk);
    const std::vector<velto_color> untouched = pixels_of(diff.get()), wide_untouched = pixels_of(wide.get());
    const velto_rect mask{0, 0, 1, 1};
    struct Refusal {
        const velto_canvas *a, *b;
        const velto_rect *masks;
        int count;
        const char *reason;
    };
    // Each row breaks one rule and keeps the other arguments valid, so the reason can only come
    // from that rule.
    const Refusal refusals[] = {
        {nullptr, b.get(), nullptr, 0, "velto_canvas_compare_ex: canvas a is NULL"},
        {a.get(), nullptr, nullptr, 0, "velto_canvas_compare_ex: canvas b is NULL"},
        {a.get(), tall.get(), nullptr, 0, "velto_canvas_compare_ex: the sizes differ, 4 x 3 and 3 x 4"},
        {a.get(), b.get(), &mask, -1, "velto_canvas_compare_ex: mask_count is -1, below 0"},
        {a.get(), b.get(), &mask, INT_MIN, "velto_canvas_compare_ex: mask_count is -2147483648, below 0"},
        {a.get(), b.get(), nullptr, 1, "velto_canvas_compare_ex: masks is NULL with mask_count 1"},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.reason);
        velto_compare_result out{-7, {-7, -7, -7, -7}, -7};
        EXPECT_EQ(velto_canvas_compare_ex(r.a, r.b, r.masks, r.count, &out, diff.get()), -1);
        EXPECT_TRUE(reason_has(r.reason)) << velto_last_error();
        EXPECT_EQ(out.pixels, -7);
        EXPECT_TRUE(same_box(out.box, {-7, -7, -7, -7}));
        EXPECT_EQ(out.max_delta, -7);
        // diff is shared by all the rows, so a write by one refused call would also fail the rows
        // after it.
        EXPECT_EQ(pixels_of(diff.get()), untouched);
    }
    // masks NULL with no masks is fine; a diff of another size gets no
    // picture and the facts are still given.
    velto_compare_result out{};
    EXPECT_EQ(velto_canvas_compare_ex(a.get(), b.get(), nullptr, 0, &out, wide.get()), 1);
    EXPECT_EQ(out.pixels, 1);
    EXPECT_TRUE(same_box(out.box, {1, 1, 1, 1}));
    EXPECT_EQ(pixels_of(wide.get()), wide_untouched);
}

// Without masks the count is velto_canvas_compare's, the box is the least
// one holding every differing pixel, and a diff that is b gets the picture a
// separate diff gets.
TEST(CanvasCompareEx, AgreesWithCompareOnRandomPictures) {
    vt::Random g(11);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const int w = g.coord(1, 13), h = g.coord(1, 9);
        vt::Canvas a = vt::make_canvas(w, h), diff = vt::make_canvas(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) velto_canvas_pixel(a.get(), x, y, g.color_some_clear());
        vt::Canvas b(velto_canvas_copy(a.get()));
        // Zero changes is possible and leaves the pictures equal, which tests the empty box.
        for (int64_t k = g.in(0, 12); k > 0; --k) {
            const int x = g.coord(0, w - 1), y = g.coord(0, h - 1);
            // Taken from b and not a, so changes to the same pixel add up. The XOR with 1 to 255
            // alters one channel each time, but a later change can undo an earlier one; the
            // expected box is therefore scanned from the pixels, not derived from k.
            velto_color c = velto_canvas_pixel_get(b.get(), x, y);
            (&c.r)[g.in(0, 3)] ^= static_cast<uint8_t>(g.in(1, 255));
            velto_canvas_pixel(b.get(), x, y, c);
        }
        // Starts inside out, so the first differing pixel sets all four edges; x1 still at -1
        // means that none differed.
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (velto_canvas_pixel_get(a.get(), x, y) != velto_canvas_pixel_get(b.get(), x, y))
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        // The edges are inclusive, hence the + 1: columns 2 to 5 give a width of 4.
        const velto_rect box = x1 < 0 ? velto_rect{0, 0, 0, 0} : velto_rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
        velto_compare_result out{};
        const long long count = velto_canvas_compare(a.get(), b.get(), nullptr);
        EXPECT_EQ(velto_canvas_compare_ex(a.get(), b.get(), nullptr, 0, &out, diff.get()), count);
        EXPECT_EQ(out.pixels, count);
        EXPECT_TRUE(same_box(out.box, box));
        // The largest difference is 0 exactly when nothing differs, which holds only if alpha
        // counts as a channel too.
        EXPECT_EQ(out.max_delta == 0, count == 0);
        // Comes after every other use of b in the round, because the picture overwrites it.
        EXPECT_EQ(velto_canvas_compare_ex(a.get(), b.get(), nullptr, 0, nullptr, b.get()), count);
        EXPECT_EQ(pixels_of(b.get()), pixels_of(diff.get()));
    }
}

}  // namespace
