// Copying between canvases, comparing them and hashing one: blits and
// comparisons against their plain rules on canvases that share memory in
// every way the kit allows, copies and hashes against their definitions.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "support/differential.h"
#include "support/random.h"
#include "support/test_support.h"

namespace {

// Mostly small, sometimes at the ends of the int range.
int coord(vt::Random &g) {
    static const int kFar[] = {INT_MIN, INT_MIN + 1, -1, 0, INT_MAX - 1, INT_MAX};
    return g.one_in(10) ? kFar[g.in(0, 5)] : g.coord(-25, 25);
}
int size(vt::Random &g) {
    static const int kFar[] = {INT_MIN, -1, 0, INT_MAX - 1, INT_MAX};
    return g.one_in(10) ? kFar[g.in(0, 4)] : g.coord(-2, 30);
}

bool reason_has(const char *text) { return std::string(velto_last_error()).find(text) != std::string::npos; }

// Canvases that share memory in every way the kit allows: a wrapped canvas
// whose rows carry padding, views of it and of a view, a second wrapped
// canvas over the same memory with another stride, and a separate canvas
// with a view of its own. The first memory ends with pixels that belong to
// none.
vt::Layout shared() {
    vt::Layout l;
    const int first = l.wrap("wrapped 20x14, stride 23", 0, 20, 14, 23);
    const int view = l.view("its view at 3, 2", first, 3, 2, 12, 9);
    l.view("a view of that view", view, -2, 4, 30, 30);
    l.wrap("wrapped 15x12, stride 19, over the first", 7, 15, 12, 19);
    const int separate = l.wrap("wrapped 9x7", 23 * 14 + 8 + 16, 9, 7, 9);
    l.view("its view at 2, 1", separate, 2, 1, 6, 5);
    l.guard_after(8);
    return l;
}
constexpr int kShared = 6;  // the parts of shared()

void fill(vt::Twins &twins, vt::Random &g) {
    twins.fill([&g] { return g.color_some_clear(); });
}

TEST(CanvasBlit, OverlappingCopiesInEveryDirectionActAsThroughATemporary) {
    vt::Twins twins(shared());
    vt::Random g(1);
    struct Pair {
        int dst, src;
    };
    // One canvas onto itself, a view and its parent both ways, two nested
    // views, and the two wrapped canvases over one memory with two strides.
    const Pair pairs[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}, {3, 0}, {0, 3}, {4, 4}, {5, 4}, {4, 5}};
    const int shifts[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {3, 2}, {-3, -2}, {3, -2}, {-3, 2}, {0, 0}, {7, 0}};
    for (bool keyed : {false, true})
        for (const Pair &p : pairs)
            for (const auto &d : shifts) {
                fill(twins, g);
                ASSERT_TRUE(twins.same(vt::call::blit(p.dst, 2 + d[0], 2 + d[1], p.src, 2, 2, 12, 10, keyed)));
            }
}

TEST(CanvasBlit, RandomRectanglesAnyIntValues) {
    vt::Twins twins(shared());
    vt::Random g(2);
    for (int round = 0; round < 4000; ++round) {
        fill(twins, g);
        const int dst = g.coord(0, kShared - 1), src = g.coord(0, kShared - 1);
        const int dx = coord(g), dy = coord(g), sx = coord(g), sy = coord(g), w = size(g), h = size(g);
        ASSERT_TRUE(twins.same(vt::call::blit(dst, dx, dy, src, sx, sy, w, h, round % 2 == 1)));
    }
}

std::vector<velto_color> pixels_of(const velto_canvas *c) {
    std::vector<velto_color> p;
    for (int y = 0; y < velto_canvas_height(c); ++y)
        for (int x = 0; x < velto_canvas_width(c); ++x) p.push_back(velto_canvas_pixel_get(c, x, y));
    return p;
}

TEST(CanvasBlit, NullCanvasesAreIgnored) {
    vt::Canvas c = vt::make_canvas(3, 3);
    velto_canvas_blit(nullptr, 0, 0, c.get(), 0, 0, 3, 3);
    velto_canvas_blit(c.get(), 0, 0, nullptr, 0, 0, 3, 3);
    velto_canvas_blit_keyed(nullptr, 0, 0, c.get(), 0, 0, 3, 3);
    velto_canvas_blit_keyed(c.get(), 0, 0, nullptr, 0, 0, 3, 3);
    EXPECT_EQ(vt::map(c.get()), ".........");
}

TEST(CanvasCopy, ACopyOwnsItsPixelsAndHoldsJustTheViewsRectangle) {
    vt::Twins twins(shared());
    vt::Random g(3);
    fill(twins, g);
    const vt::Side &side = twins.tested();
    const std::vector<velto_color> first = pixels_of(side[0]), separate = pixels_of(side[4]);
    for (int i = 0; i < kShared; ++i) {
        const vt::Layout::Part &part = twins.layout().parts()[static_cast<std::size_t>(i)];
        SCOPED_TRACE(part.name);
        vt::Canvas copy(velto_canvas_copy(side[i]));
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(velto_canvas_width(copy.get()), part.w);
        ASSERT_EQ(velto_canvas_height(copy.get()), part.h);
        EXPECT_EQ(velto_canvas_stride(copy.get()), part.w);
        EXPECT_EQ(pixels_of(copy.get()), pixels_of(side[i]));
        velto_canvas_clear(copy.get(), vt::kInk);  // shares nothing with the original
        EXPECT_EQ(pixels_of(side[0]), first);
        EXPECT_EQ(pixels_of(side[4]), separate);
    }
    // A copy outlives the canvas it was made from.
    vt::Canvas parent = vt::make_canvas(5, 4);
    velto_canvas_pixel(parent.get(), 3, 2, vt::kInk);
    velto_canvas *view = velto_canvas_view(parent.get(), 2, 1, 9, 9);
    vt::Canvas copy(velto_canvas_copy(view));
    velto_canvas_destroy(view);
    parent.reset();
    EXPECT_EQ(vt::map(copy.get()),
              "..."
              ".#."
              "...");
    EXPECT_EQ(velto_canvas_copy(nullptr), nullptr);
    EXPECT_TRUE(reason_has("velto_canvas_copy: canvas is NULL"));
}

// Two views a and b of one 23 x 9 parent, 11 x 9 each with a column to
// spare between them, so that a third view can overlap a one pixel to the
// side; and a canvas apart.
enum { kParent, kA, kB, kShifted, kApart };
vt::Layout compare_pair() {
    vt::Layout l;
    const int parent = l.wrap("a 23 x 9 parent", 23, 23, 9, 23);
    l.view("a, its view at 0, 0", parent, 0, 0, 11, 9);
    l.view("b, its view at 12, 0", parent, 12, 0, 11, 9);
    l.view("its view at 1, 0", parent, 1, 0, 11, 9);
    l.wrap("an 11 x 9 canvas apart", 23 * 11, 11, 9, 11);
    l.guard_after(11);
    return l;
}

TEST(CanvasCompare, CountsAndPaintsTheDifferencesWhereverDiffLies) {
    vt::Random g(4);
    vt::Twins twins(compare_pair());
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        // b a copy of a with some pixels changed in one byte.
        fill(twins, g);
        struct Change {
            int x, y, byte;
            unsigned char flip;
        };
        std::vector<Change> changes;
        for (int64_t k = g.in(0, 20); k > 0; --k)
            changes.push_back({g.coord(0, 10), g.coord(0, 8), g.coord(0, 3), static_cast<unsigned char>(g.in(1, 255))});
        twins.prepare([&](const vt::Side &s) {
            velto_canvas_blit(s[kB], 0, 0, s[kA], 0, 0, 11, 9);
            for (const Change &k : changes) {
                velto_color c = velto_canvas_pixel_get(s[kB], k.x, k.y);
                (&c.r)[k.byte] ^= k.flip;
                velto_canvas_pixel(s[kB], k.x, k.y, c);
            }
        });
        ASSERT_TRUE(twins.same(vt::call::compare(kA, kB, -1)));
        ASSERT_TRUE(twins.same(vt::call::compare(kA, kB, kApart)));
        // diff as a view one column right of a: each pixel of diff is the
        // next pixel of a, written before it would be read in place; and
        // diff as a or b.
        const int diffs[] = {kShifted, kA, kB};
        if (round % 4 < 3) {
            ASSERT_TRUE(twins.same(vt::call::compare(kA, kB, diffs[round % 4])));
        } else {
            velto_canvas *a = twins.tested()[kA];
            vt::Canvas copy(velto_canvas_copy(a));
            EXPECT_EQ(velto_canvas_compare(a, copy.get(), nullptr), 0);
            EXPECT_EQ(velto_canvas_compare(copy.get(), a, copy.get()), 0);
        }
    }
}

TEST(CanvasCompare, RefusesNullAndDifferentSizesAndLeavesAnUnfitDiffAlone) {
    vt::Canvas a = vt::make_canvas(4, 3), b = vt::make_canvas(4, 3), tall = vt::make_canvas(3, 4);
    velto_canvas_pixel(b.get(), 1, 1, vt::kInk);
    vt::Canvas diff = vt::make_canvas(4, 4);
    const std::vector<velto_color> untouched = pixels_of(diff.get());
    struct Case {
        const velto_canvas *a, *b;
        long long want;
        const char *reason;
    };
    const Case cases[] = {
        {nullptr, b.get(), -1, "velto_canvas_compare: canvas a is NULL"},
        {a.get(), nullptr, -1, "velto_canvas_compare: canvas b is NULL"},
        {a.get(), tall.get(), -1, "velto_canvas_compare: the sizes differ, 4 x 3 and 3 x 4"},
        {a.get(), b.get(), 1, nullptr},  // diff is 4 x 4: counted, not painted
    };
    for (const Case &c : cases) {
        EXPECT_EQ(velto_canvas_compare(c.a, c.b, diff.get()), c.want);
        if (c.reason != nullptr) EXPECT_TRUE(reason_has(c.reason)) << velto_last_error();
        EXPECT_EQ(pixels_of(diff.get()), untouched);
    }
}

// FNV-1a as defined: width and height as four little-endian bytes each, then
// every pixel's r, g, b, a, top row first.
uint64_t reference_hash(const velto_canvas *c) {
    uint64_t h = 14695981039346656037ull;
    const auto add = [&h](unsigned byte) { h = (h ^ byte) * 1099511628211ull; };
    for (uint32_t v : {static_cast<uint32_t>(velto_canvas_width(c)), static_cast<uint32_t>(velto_canvas_height(c))})
        for (int i = 0; i < 4; ++i) add(v >> (8 * i) & 0xFF);
    for (const velto_color p : pixels_of(c)) add(p.r), add(p.g), add(p.b), add(p.a);
    return h;
}

TEST(CanvasHash, KnownValuesAndThePlainReference) {
    // Worked out byte by byte from 02 00 00 00 01 00 00 00 01 02 03 04 05 06 07 08
    // and from 01 00 00 00 01 00 00 00 00 00 00 00.
    vt::Canvas two = vt::make_canvas(2, 1), one = vt::make_canvas(1, 1), tall = vt::make_canvas(1, 2);
    velto_canvas_pixel(two.get(), 0, 0, {1, 2, 3, 4});
    velto_canvas_pixel(two.get(), 1, 0, {5, 6, 7, 8});
    velto_canvas_pixel(one.get(), 0, 0, {0, 0, 0, 0});
    EXPECT_EQ(velto_canvas_hash(two.get()), 0xf86dd2cd636ccf86ull);
    EXPECT_EQ(velto_canvas_hash(one.get()), 0x7e1ef442cd317605ull);
    // The same eight bytes in another shape hash differently.
    velto_canvas_pixel(tall.get(), 0, 0, {1, 2, 3, 4});
    velto_canvas_pixel(tall.get(), 0, 1, {5, 6, 7, 8});
    EXPECT_NE(velto_canvas_hash(tall.get()), velto_canvas_hash(two.get()));

    vt::Twins twins(shared());
    vt::Random g(5);
    for (int round = 0; round < 20; ++round) {
        fill(twins, g);
        for (int i = 0; i < kShared; ++i) {
            velto_canvas *c = twins.tested()[i];
            const std::string &name = twins.layout().parts()[static_cast<std::size_t>(i)].name;
            vt::Canvas copy(velto_canvas_copy(c));
            EXPECT_EQ(velto_canvas_hash(c), reference_hash(c)) << name;
            EXPECT_EQ(velto_canvas_hash(copy.get()), velto_canvas_hash(c)) << name;
        }
    }
    EXPECT_EQ(velto_canvas_hash(nullptr), 0u);
    EXPECT_TRUE(reason_has("velto_canvas_hash: canvas is NULL"));
}

}  // namespace
