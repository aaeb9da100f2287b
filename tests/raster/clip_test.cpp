// The clip box and the row stride, against the plain canvas: drawing with a
// clip box must set exactly the plain canvas's pixels inside the box and
// nothing outside it, and a canvas whose rows lie further apart in memory
// must show the same pixels as a plain one.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/byte_source.h"
#include "raster/bmp_read.h"
#include "raster/canvas.h"
#include "raster/pen.h"
#include "support/test_support.h"

namespace {

// Draws the same random steps on two canvases and compares them pixel by pixel. Lcg yields
// coordinates and colours from a fixed seed, random_op turns them into a step that can be
// replayed, and sample_bmp supplies the picture for one kind of step. Each round applies six steps
// in the same order to a plain canvas and to a second one that is clipped or has longer rows. The
// generator runs on from round to round, so changing how many numbers a step draws changes the
// steps after it.
constexpr int kW = 41, kH = 29;

struct Lcg {
    uint64_t s;
    // Keeps the upper 31 bits of the state, because the low bits of a generator modulo 2^64 repeat
    // after short periods.
    uint32_t next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(s >> 33);
    }
    // Both ends are included and lo must not exceed hi: in(0, 11) takes the number modulo 12 and
    // gives 0 to 11.
    int in(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1)); }
    // Mostly near the canvas, sometimes far away.
    int coord() { return next() % 8 == 0 ? in(-100000, 100000) : in(-20, 60); }
    velto_color color() { return {static_cast<unsigned char>(in(1, 255)), static_cast<unsigned char>(in(0, 255)), 7, 255}; }
};

using Op = std::function<void(velto_canvas *)>;

// A random drawing step of every kind the raster and the pen have.
Op random_op(Lcg &g, const std::vector<uint8_t> &bmp) {
    // Drawn before the kind is chosen, so a step takes 15 numbers whichever kind comes out.
    const int a = g.coord(), b = g.coord(), c = g.coord(), d = g.coord(), e = g.coord(), f = g.coord();
    const velto_color k = g.color();
    switch (g.in(0, 11)) {
        case 0: return [=](velto_canvas *cv) { velto_canvas_pixel(cv, a, b, k); };
        case 1: return [=](velto_canvas *cv) { velto_canvas_line(cv, a, b, c, d, k); };
        case 2: return [=](velto_canvas *cv) { velto_canvas_rect(cv, a, b, c, d, k); };
        case 3: return [=](velto_canvas *cv) { velto_canvas_fill_rect(cv, a, b, c, d, k); };
        case 4: return [=](velto_canvas *cv) { velto_canvas_circle(cv, a, b, c < 0 ? -c : c, k); };
        case 5: return [=](velto_canvas *cv) { velto_canvas_fill_circle(cv, a, b, c < 0 ? -c : c, k); };
        case 6: return [=](velto_canvas *cv) { velto_canvas_fill_triangle(cv, a, b, c, d, e, f, k); };
        case 7: return [=](velto_canvas *cv) { velto_text_draw(cv, "Clip me, 42!", a, b, k); };
        // The mask keeps the size within 0 to 63 for a negative c too: -1 gives 63.
        case 8: return [=](velto_canvas *cv) { velto_draw_icon_ex(cv, "settings", a, b, c & 63, k, k, vt::kInk); };
        case 9:
            // bmp is captured by reference and must outlive the step; the source is built inside,
            // so each replay starts from a fresh one.
            return [=, &bmp](velto_canvas *cv) {
                velto::MemorySource src(bmp.data(), bmp.size());
                velto::draw_bmp(cv, src, a, b);
            };
        case 10:
            return [=](velto_canvas *cv) {
                velto::CanvasPen pen(cv);
                velto::fill_rounded_rect(pen, a, b, c, d, 3, k);
            };
        default: return [=](velto_canvas *cv) { velto_canvas_clear(cv, k); };
    }
}

// A 13 x 9 picture with transparent pixels, as a 32-bit BMP file's bytes.
std::vector<uint8_t> sample_bmp() {
    vt::Canvas pic = vt::make_canvas(13, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x)
            velto_canvas_pixel(pic.get(), x, y,
                               {static_cast<unsigned char>(x * 19), static_cast<unsigned char>(y * 27), 99,
                                static_cast<unsigned char>((x + y) % 3 == 0 ? 0 : 255)});
    vt::TempDir dir;
    // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and this function
    // returns one.
    EXPECT_EQ(velto_canvas_save_bmp_rgba(pic.get(), (dir / "p.bmp").c_str()), 0);
    return vt::read_file(dir / "p.bmp");
}

TEST(ClipBox, EveryWriteStaysInsideAndMatchesThePlainCanvasThere) {
    const std::vector<uint8_t> bmp = sample_bmp();
    Lcg g{7};
    for (int round = 0; round < 400; ++round) {
        const int l = g.in(0, kW - 1), t = g.in(0, kH - 1);
        // Never empty: l = 40 leaves only 41 for the right edge, one past the last column.
        const velto::ClipBox box = {l, t, g.in(l + 1, kW), g.in(t + 1, kH)};
        vt::Canvas plain = vt::make_canvas(kW, kH), clipped = vt::make_canvas(kW, kH);
        // Set after the canvas is made, so the pixels outside the box are expected to keep kPaper.
        clipped->clip = box;
        for (int k = 0; k < 6; ++k) {
            const Op op = random_op(g, bmp);
            op(plain.get());
            op(clipped.get());
        }
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const velto_color want = box.contains(x, y) ? velto_canvas_pixel_get(plain.get(), x, y) : vt::kPaper;
                ASSERT_EQ(velto_canvas_pixel_get(clipped.get(), x, y), want)
                    << "round " << round << " at " << x << ", " << y << " box " << box.left << "," << box.top << " - "
                    << box.right << "," << box.bottom;
            }
    }
}

TEST(Stride, RowsFurtherApartShowTheSamePixels) {
    const std::vector<uint8_t> bmp = sample_bmp();
    constexpr int kStride = kW + 5;
    constexpr velto_color kGuard = {1, 2, 3, 4};
    Lcg g{11};
    for (int round = 0; round < 200; ++round) {
        vt::Canvas plain = vt::make_canvas(kW, kH);
        std::vector<velto_color> memory(static_cast<std::size_t>(kStride) * kH, kGuard);
        // Copies the record, including the pointer to plain's pixels; until stride and pixels are
        // replaced, drawing on wide would land in plain.
        velto_canvas wide = *plain;
        wide.stride = kStride;
        wide.pixels = memory.data();
        // Needs the new stride and pixels in place; it paints the visible 41 columns and must
        // leave kGuard in the other 5.
        velto_canvas_clear(&wide, vt::kPaper);
        for (int k = 0; k < 6; ++k) {
            const Op op = random_op(g, bmp);
            op(plain.get());
            op(&wide);
        }
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x)
                ASSERT_EQ(velto_canvas_pixel_get(&wide, x, y), velto_canvas_pixel_get(plain.get(), x, y))
                    << "round " << round << " at " << x << ", " << y;
            for (int x = kW; x < kStride; ++x)  // the gap after each row is never written
                ASSERT_EQ(memory[static_cast<std::size_t>(y) * kStride + x], kGuard) << "round " << round;
        }
    }
}

}  // namespace
