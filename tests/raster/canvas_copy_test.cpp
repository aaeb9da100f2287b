// Copying between canvases, comparing them and hashing one, against plain
// references that work pixel by pixel on the memory the canvases share.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

struct Rng {
    std::mt19937_64 gen;
    int in(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); }
    velto_color color() {
        // A third of them clear, for the keyed copy.
        return {static_cast<unsigned char>(in(0, 255)), static_cast<unsigned char>(in(0, 255)),
                static_cast<unsigned char>(in(0, 255)), static_cast<unsigned char>(in(0, 2) == 0 ? 0 : in(1, 255))};
    }
    // Mostly small, sometimes at the ends of the int range.
    int coord() {
        static const int kFar[] = {INT_MIN, INT_MIN + 1, -1, 0, INT_MAX - 1, INT_MAX};
        return in(0, 9) == 0 ? kFar[in(0, 5)] : in(-25, 25);
    }
    int size() {
        static const int kFar[] = {INT_MIN, -1, 0, INT_MAX - 1, INT_MAX};
        return in(0, 9) == 0 ? kFar[in(0, 4)] : in(-2, 30);
    }
};

bool reason_has(const char *text) { return std::string(velto_last_error()).find(text) != std::string::npos; }

// A canvas as the references see it: pixel (x, y) is element
// offset + y * stride + x of a block of memory.
struct Target {
    const char *name;
    velto_canvas *canvas;
    int block;
    std::size_t offset;
    int stride, w, h;
    std::size_t at(int64_t x, int64_t y) const { return offset + static_cast<std::size_t>(y * stride + x); }
};

using Blocks = std::vector<std::vector<velto_color>>;

// Canvases that share memory in every way the kit allows: a wrapped canvas
// whose rows carry padding, views of it and of a view, a second wrapped
// canvas over the same memory with another stride, and a separate canvas
// with a view of its own. Block 0 ends with pixels that belong to none.
class Shared {
public:
    Shared() : blocks_(2) {
        blocks_[0].resize(23 * 14 + 8);
        blocks_[1].resize(9 * 7);
        own_.emplace_back(velto_canvas_wrap(blocks_[0].data(), 20, 14, 23));
        own_.emplace_back(velto_canvas_view(own_[0].get(), 3, 2, 12, 9));
        own_.emplace_back(velto_canvas_view(own_[1].get(), -2, 4, 30, 30));
        own_.emplace_back(velto_canvas_wrap(blocks_[0].data() + 7, 15, 12, 19));
        own_.emplace_back(velto_canvas_wrap(blocks_[1].data(), 9, 7, 9));
        own_.emplace_back(velto_canvas_view(own_[4].get(), 2, 1, 6, 5));
        const char *names[] = {"wrapped 20x14, stride 23",
                               "its view at 3, 2",
                               "a view of that view",
                               "wrapped 15x12, stride 19, over the first",
                               "wrapped 9x7",
                               "its view at 2, 1"};
        for (std::size_t i = 0; i < own_.size(); ++i) {
            velto_canvas *c = own_[i].get();
            const int block = i < 4 ? 0 : 1;
            targets_.push_back({names[i], c, block,
                                static_cast<std::size_t>(velto_canvas_pixels(c) - blocks_[block].data()),
                                velto_canvas_stride(c), velto_canvas_width(c), velto_canvas_height(c)});
        }
    }
    const std::vector<Target> &targets() const { return targets_; }
    Blocks &blocks() { return blocks_; }
    void fill(Rng &g) {
        for (auto &b : blocks_)
            for (velto_color &c : b) c = g.color();
    }

private:
    Blocks blocks_;
    std::vector<vt::Canvas> own_;
    std::vector<Target> targets_;
};

struct Blit {
    int dx, dy, sx, sy, w, h;
};

// The copy as its definition reads: every source pixel read first, then
// each destination pixel whose source lies in the rectangle and on the
// source canvas written (left alone for a clear source pixel when keyed).
Blocks reference_blit(const Blocks &before, const Target &dst, const Target &src, const Blit &b, bool keyed) {
    Blocks after = before;
    for (int ty = 0; ty < dst.h; ++ty)
        for (int tx = 0; tx < dst.w; ++tx) {
            const int64_t x = int64_t{tx} - b.dx + b.sx, y = int64_t{ty} - b.dy + b.sy;
            if (x < b.sx || x >= int64_t{b.sx} + b.w || y < b.sy || y >= int64_t{b.sy} + b.h) continue;
            if (x < 0 || x >= src.w || y < 0 || y >= src.h) continue;
            const velto_color c = before[src.block][src.at(x, y)];
            if (keyed && c.a == 0) continue;
            after[dst.block][dst.at(tx, ty)] = c;
        }
    return after;
}

void check_blit(Shared &s, const Target &dst, const Target &src, const Blit &b, bool keyed, const std::string &what) {
    const Blocks before = s.blocks();
    const Blocks want = reference_blit(before, dst, src, b, keyed);
    (keyed ? velto_canvas_blit_keyed : velto_canvas_blit)(dst.canvas, b.dx, b.dy, src.canvas, b.sx, b.sy, b.w, b.h);
    for (std::size_t k = 0; k < want.size(); ++k)
        for (std::size_t i = 0; i < want[k].size(); ++i)
            ASSERT_EQ(s.blocks()[k][i], want[k][i])
                << what << (keyed ? " keyed" : "") << ": " << src.name << " -> " << dst.name << " (" << b.dx << ", "
                << b.dy << ") from (" << b.sx << ", " << b.sy << ") " << b.w << " x " << b.h << ", block " << k
                << " element " << i;
}

TEST(CanvasBlit, OverlappingCopiesInEveryDirectionActAsThroughATemporary) {
    Shared s;
    const std::vector<Target> &t = s.targets();
    Rng g{std::mt19937_64(1)};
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
                s.fill(g);
                const Blit b = {2 + d[0], 2 + d[1], 2, 2, 12, 10};
                check_blit(s, t[p.dst], t[p.src], b, keyed, "shift");
                if (::testing::Test::HasFatalFailure()) return;
            }
}

TEST(CanvasBlit, RandomRectanglesAnyIntValues) {
    Shared s;
    const std::vector<Target> &t = s.targets();
    Rng g{std::mt19937_64(2)};
    for (int round = 0; round < 4000; ++round) {
        s.fill(g);
        const Target &dst = t[static_cast<std::size_t>(g.in(0, 5))], &src = t[static_cast<std::size_t>(g.in(0, 5))];
        const Blit b = {g.coord(), g.coord(), g.coord(), g.coord(), g.size(), g.size()};
        check_blit(s, dst, src, b, round % 2 == 1, "round " + std::to_string(round));
        if (::testing::Test::HasFatalFailure()) return;
    }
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
    Shared s;
    Rng g{std::mt19937_64(3)};
    s.fill(g);
    for (const Target &t : s.targets()) {
        SCOPED_TRACE(t.name);
        vt::Canvas copy(velto_canvas_copy(t.canvas));
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(velto_canvas_width(copy.get()), t.w);
        ASSERT_EQ(velto_canvas_height(copy.get()), t.h);
        EXPECT_EQ(velto_canvas_stride(copy.get()), t.w);
        const Blocks before = s.blocks();
        for (int y = 0; y < t.h; ++y)
            for (int x = 0; x < t.w; ++x)
                ASSERT_EQ(velto_canvas_pixel_get(copy.get(), x, y), before[t.block][t.at(x, y)]) << x << ", " << y;
        velto_canvas_clear(copy.get(), vt::kInk);  // shares nothing with the original
        EXPECT_EQ(s.blocks(), before);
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

// The difference picture and count as defined, pixel by pixel.
long long reference_compare(const velto_canvas *a, const velto_canvas *b, std::vector<velto_color> *picture) {
    long long n = 0;
    for (int y = 0; y < velto_canvas_height(a); ++y)
        for (int x = 0; x < velto_canvas_width(a); ++x) {
            const velto_color pa = velto_canvas_pixel_get(a, x, y), pb = velto_canvas_pixel_get(b, x, y);
            const bool differs = pa.r != pb.r || pa.g != pb.g || pa.b != pb.b || pa.a != pb.a;
            n += differs;
            picture->push_back(differs ? velto_color{255, 0, 0, 255}
                                       : velto_color{static_cast<unsigned char>(pa.r / 4),
                                                     static_cast<unsigned char>(pa.g / 4),
                                                     static_cast<unsigned char>(pa.b / 4), 255});
        }
    return n;
}

std::vector<velto_color> pixels_of(const velto_canvas *c) {
    std::vector<velto_color> p;
    for (int y = 0; y < velto_canvas_height(c); ++y)
        for (int x = 0; x < velto_canvas_width(c); ++x) p.push_back(velto_canvas_pixel_get(c, x, y));
    return p;
}

// a and b: two views of one parent, b a copy of a with some pixels changed
// in one byte; the parent has a column to spare so that a third view can
// overlap a one pixel to the side.
struct ComparePair {
    vt::Canvas parent = vt::make_canvas(2 * 11 + 1, 9);
    vt::Canvas a{velto_canvas_view(parent.get(), 0, 0, 11, 9)};
    vt::Canvas b{velto_canvas_view(parent.get(), 12, 0, 11, 9)};
    explicit ComparePair(Rng &g) {
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 2 * 11 + 1; ++x) velto_canvas_pixel(parent.get(), x, y, g.color());
        velto_canvas_blit(b.get(), 0, 0, a.get(), 0, 0, 11, 9);
        for (int k = g.in(0, 20); k > 0; --k) {
            const int x = g.in(0, 10), y = g.in(0, 8);
            velto_color c = velto_canvas_pixel_get(b.get(), x, y);
            unsigned char *bytes = &c.r;
            bytes[g.in(0, 3)] ^= static_cast<unsigned char>(g.in(1, 255));
            velto_canvas_pixel(b.get(), x, y, c);
        }
    }
};

TEST(CanvasCompare, CountsAndPaintsTheDifferencesWhereverDiffLies) {
    Rng g{std::mt19937_64(4)};
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        ComparePair p(g);
        std::vector<velto_color> want;
        const long long n = reference_compare(p.a.get(), p.b.get(), &want);
        EXPECT_EQ(velto_canvas_compare(p.a.get(), p.b.get(), nullptr), n);
        vt::Canvas apart = vt::make_canvas(11, 9);
        EXPECT_EQ(velto_canvas_compare(p.a.get(), p.b.get(), apart.get()), n);
        EXPECT_EQ(pixels_of(apart.get()), want);
        // diff as a view one column right of a: each pixel of diff is the
        // next pixel of a, written before it would be read in place.
        switch (round % 4) {
            case 0: {
                vt::Canvas shifted(velto_canvas_view(p.parent.get(), 1, 0, 11, 9));
                EXPECT_EQ(velto_canvas_compare(p.a.get(), p.b.get(), shifted.get()), n);
                EXPECT_EQ(pixels_of(shifted.get()), want);
                break;
            }
            case 1:
                EXPECT_EQ(velto_canvas_compare(p.a.get(), p.b.get(), p.a.get()), n);
                EXPECT_EQ(pixels_of(p.a.get()), want);
                break;
            case 2:
                EXPECT_EQ(velto_canvas_compare(p.a.get(), p.b.get(), p.b.get()), n);
                EXPECT_EQ(pixels_of(p.b.get()), want);
                break;
            default: {
                vt::Canvas copy(velto_canvas_copy(p.a.get()));
                EXPECT_EQ(velto_canvas_compare(p.a.get(), copy.get(), nullptr), 0);
                EXPECT_EQ(velto_canvas_compare(copy.get(), p.a.get(), copy.get()), 0);
                break;
            }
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

    Shared s;
    Rng g{std::mt19937_64(5)};
    for (int round = 0; round < 20; ++round) {
        s.fill(g);
        for (const Target &t : s.targets()) {
            vt::Canvas copy(velto_canvas_copy(t.canvas));
            EXPECT_EQ(velto_canvas_hash(t.canvas), reference_hash(t.canvas)) << t.name;
            EXPECT_EQ(velto_canvas_hash(copy.get()), velto_canvas_hash(t.canvas)) << t.name;
        }
    }
    EXPECT_EQ(velto_canvas_hash(nullptr), 0u);
    EXPECT_TRUE(reason_has("velto_canvas_hash: canvas is NULL"));
}

}  // namespace
