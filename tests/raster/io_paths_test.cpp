// The bulk paths of fills, copies, comparisons and PNG loading against the
// plain per-pixel rule, on seeded random inputs and at the sizes where the
// paths change: long runs filled by string stores, rows compared a row at a
// time, keyed rows copied without a branch, PNG rows decoded straight into
// the canvas.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#ifdef VELTO_IO_TEST_PNG
#include <png.h>
#endif

#include "core/file_write.h"
#include "raster/canvas.h"
#include "support/differential.h"
#include "support/random.h"
#include "support/test_support.h"

namespace {

using Pixels = std::vector<velto_color>;

bool same(velto_color a, velto_color b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// ---- fills ------------------------------------------------------------------

TEST(IoPaths, FillLargeWritesExactlyTheRunAtEverySizeAndAlignment) {
    const std::size_t k = velto::kLargeRun;
    const std::size_t sizes[] = {0, 1, 3, 17, k - 1, k, k + 1, k + 3, 2 * k + 5, 40000};
    const velto_color color = {1, 2, 3, 4}, guard = {9, 8, 7, 6};
    constexpr std::size_t kGuard = 19;
    for (std::size_t n : sizes)
        for (std::size_t offset = 0; offset < 4; ++offset) {
            Pixels buf(n + 2 * kGuard + 4, guard);
            velto::fill_large(buf.data() + kGuard + offset, n, color);
            for (std::size_t i = 0; i < buf.size(); ++i) {
                const bool inside = i >= kGuard + offset && i < kGuard + offset + n;
                ASSERT_TRUE(same(buf[i], inside ? color : guard)) << "n " << n << " offset " << offset << " at " << i;
            }
        }
}

// Clears and filled rectangles on plain canvases and views whose rows or
// areas lie just below, at and above the long-run threshold; the parent
// around a view keeps its pixels.
TEST(IoPaths, ClearsAndFillsAroundTheLongRunThresholdMatchThePlainRule) {
    const int k = static_cast<int>(velto::kLargeRun);
    struct Size {
        int w, h;
    };
    // Whole-canvas areas of k - 64, k and k + 64 pixels; rows of k - 1 .. k + 1.
    const Size sizes[] = {{64, k / 64 - 1}, {64, k / 64}, {64, k / 64 + 1}, {k - 1, 2}, {k, 2}, {k + 1, 3}, {5, 3}};
    vt::Random g(11);
    for (const Size &s : sizes)
        for (bool view : {false, true}) {
            vt::Layout layout = vt::plain_layout(s.w + (view ? 3 : 0), s.h + (view ? 2 : 0));
            if (view) layout.view("its view at 1, 1", 0, 1, 1, s.w, s.h);
            vt::Twins twins(layout);
            twins.fill(g);
            for (int round = 0; round < 40; ++round) {
                const velto_color c = g.color();
                if (round % 8 == 0) {
                    ASSERT_TRUE(twins.same(vt::call::clear(c)));
                } else {
                    // Mostly rectangles that cover whole rows, some far off
                    // or at the int limits.
                    const int64_t far = round % 5 == 0 ? INT_MAX : s.w + 2;
                    const int x = static_cast<int>(g.in(-far, 2)), y = static_cast<int>(g.in(-3, s.h));
                    const int w = static_cast<int>(g.in(0, round % 3 == 0 ? INT_MAX : s.w + 4));
                    const int h = static_cast<int>(g.in(0, s.h + 3));
                    ASSERT_TRUE(twins.same(vt::call::fill_rect(x, y, w, h, c)));
                }
            }
        }
}

// ---- keyed copies and comparisons ---------------------------------------------

// Keyed and plain blits of wide rows between two canvases, and between
// views of one parent that overlap within a row (either direction) or not
// at all; each against the plain rule on twins of the same pixels.
TEST(IoPaths, WideBlitsAndKeyedBlitsMatchThePlainRule) {
    vt::Random g(12);
    for (int round = 0; round < 600; ++round) {
        const int w = static_cast<int>(g.in(1, 300)), h = static_cast<int>(g.in(1, 6));
        const bool keyed = round % 3 != 0;
        // Two views: the second a few columns (and maybe a row) off the first.
        const int ax = static_cast<int>(g.in(0, 20)), bx = static_cast<int>(g.in(0, 20));
        const int ay = static_cast<int>(g.in(0, 2)), by = round % 2 == 0 ? ay : static_cast<int>(g.in(0, 2));
        vt::Layout layout;
        const int parent = layout.wrap("the parent", 0, w + 40, h + 4, w + 40);
        const int a = layout.view("view a", parent, ax, ay, w, h), b = layout.view("view b", parent, bx, by, w, h);
        const int other = layout.wrap("a canvas apart", static_cast<std::size_t>((w + 40) * (h + 5)), w, h, w);
        layout.guard_after(static_cast<std::size_t>(w));
        vt::Twins twins(layout);
        twins.fill([&g] { return g.color_some_clear(); });
        const int sx = static_cast<int>(g.in(-3, 3)), sy = static_cast<int>(g.in(-1, 1));
        const int dx = static_cast<int>(g.in(-3, 3)), dy = static_cast<int>(g.in(-1, 1));
        const int bw = round % 7 == 0 ? INT_MAX : static_cast<int>(g.in(0, w + 3)),
                  bh = static_cast<int>(g.in(0, h + 2));
        // Within one parent, or from a view onto a canvas of its own.
        ASSERT_TRUE(twins.same(vt::call::blit(round % 2 == 0 ? b : other, dx, dy, a, sx, sy, bw, bh, keyed)))
            << "round " << round;
    }
}

// Blits of whole rows between canvases whose rows follow each other without
// a gap (one block of memory on each side): onto another canvas, and onto
// the same canvas moved up or down, where the block overlaps itself.
TEST(IoPaths, WholeRowBlitsMatchThePlainRule) {
    vt::Random g(13);
    for (int round = 0; round < 300; ++round) {
        const int w = static_cast<int>(g.in(1, 40)), h = static_cast<int>(g.in(1, 12));
        vt::Layout layout;
        const int a = layout.wrap("canvas a", static_cast<std::size_t>(w), w, h, w);
        const int b = layout.wrap("canvas b", static_cast<std::size_t>(w * (h + 2)), w, h, w);
        layout.guard_after(static_cast<std::size_t>(w));
        vt::Twins twins(layout);
        twins.fill(g);
        const int sy = static_cast<int>(g.in(-2, h)), dy = static_cast<int>(g.in(-2, h));
        const int bh = round % 5 == 0 ? INT_MAX : static_cast<int>(g.in(0, h + 2));
        const int bw = round % 2 == 0 ? w : INT_MAX;
        ASSERT_TRUE(twins.same(vt::call::blit(round % 2 == 0 ? b : a, 0, dy, a, 0, sy, bw, bh, false)))
            << "round " << round;
    }
}

// Wide pictures that are equal but for a few pixels (or a single channel of
// one), in rows that are otherwise equal; compared without a picture, into a
// third canvas and into a and b themselves.
TEST(IoPaths, WideComparisonsCountAndPaintLikeThePlainRule) {
    vt::Random g(13);
    for (int round = 0; round < 200; ++round) {
        const int w = static_cast<int>(g.in(1, 260)), h = static_cast<int>(g.in(1, 5));
        vt::Layout layout;
        const int parent = layout.wrap("the parent", 0, w + 9, h, w + 9);
        const int a = layout.view("view a", parent, 9, 0, w, h);
        const int b = layout.wrap("canvas b", static_cast<std::size_t>((w + 9) * (h + 1)), w, h, w);
        const int apart =
            layout.wrap("a canvas apart", static_cast<std::size_t>((w + 9) * (h + 1) + w * (h + 1)), w, h, w);
        vt::Twins twins(layout);
        twins.fill(g);
        struct Change {
            int x, y, byte, bit;
        };
        std::vector<Change> changes;
        for (int64_t k = g.in(0, 6); k > 0; --k)
            changes.push_back({static_cast<int>(g.in(0, w - 1)), static_cast<int>(g.in(0, h - 1)),
                               static_cast<int>(g.in(0, 3)), static_cast<int>(g.in(0, 7))});
        twins.prepare([&](const vt::Side &s) {
            velto_canvas_blit(s[b], 0, 0, s[a], 0, 0, w, h);
            for (const Change &k : changes) {
                velto_color c = velto_canvas_pixel_get(s[b], k.x, k.y);
                (&c.r)[k.byte] ^= static_cast<uint8_t>(1u << k.bit);
                velto_canvas_pixel(s[b], k.x, k.y, c);
            }
        });
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(twins.same(vt::call::compare(a, b, -1)));
        ASSERT_TRUE(twins.same(vt::call::compare(a, b, apart)));
        ASSERT_TRUE(twins.same(vt::call::compare(a, b, round % 2 == 0 ? a : b)));
    }
}

// ---- files ----------------------------------------------------------------------

// Writes of every length, from none to several buffers' worth, in random
// order: the file holds exactly the bytes given, in order.
TEST(IoPaths, TheFileSinkWritesExactlyTheBytesGivenWhateverTheirLengths) {
    vt::Random g(16);
    vt::TempDir dir;
    for (int round = 0; round < 40; ++round) {
        std::vector<uint8_t> want;
        std::vector<std::size_t> lengths;
        for (int64_t k = g.in(0, 30); k > 0; --k) {
            const int64_t kind = g.in(0, 3);
            lengths.push_back(static_cast<std::size_t>(kind == 0   ? g.in(0, 16)
                                                       : kind == 1 ? g.in(65530, 65542)
                                                                   : g.in(0, 300000)));
        }
        const std::string path = dir / "sink.bin";
        const int rc = velto::write_file(path.c_str(), CORE_FILE_REPLACE, [&](core_byte_sink &sink) {
            for (std::size_t n : lengths) {
                std::vector<uint8_t> bytes(n);
                for (uint8_t &b : bytes) b = g.byte();
                want.insert(want.end(), bytes.begin(), bytes.end());
                if (core_byte_sink_write(&sink, bytes.data(), n) != 0) return false;
            }
            return true;
        });
        ASSERT_EQ(rc, 0) << velto_last_error();
        ASSERT_EQ(vt::read_file(path), want) << "round " << round;
    }
}

// The plain BMP file of a canvas: the 54-byte header, then the rows bottom
// first, b, g, r (and a), 24-bit rows padded with zeros to 4 bytes.
std::vector<uint8_t> reference_bmp(const velto_canvas *c, bool alpha) {
    const int w = velto_canvas_width(c), h = velto_canvas_height(c), bpp = alpha ? 4 : 3;
    const std::size_t row = (static_cast<std::size_t>(w) * bpp + 3) / 4 * 4;
    std::vector<uint8_t> f(54 + row * static_cast<std::size_t>(h), 0);
    const auto le = [&](std::size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) f[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    f[0] = 'B', f[1] = 'M';
    le(2, static_cast<uint32_t>(f.size()), 4), le(10, 54, 4), le(14, 40, 4);
    le(18, static_cast<uint32_t>(w), 4), le(22, static_cast<uint32_t>(h), 4), le(26, 1, 2), le(28, bpp * 8u, 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const velto_color p = velto_canvas_pixel_get(c, x, y);
            uint8_t *o = &f[54 + row * static_cast<std::size_t>(h - 1 - y) + static_cast<std::size_t>(x) * bpp];
            o[0] = p.b, o[1] = p.g, o[2] = p.r;
            if (alpha) o[3] = p.a;
        }
    return f;
}

// Saved and encoded BMP files of pictures from one pixel to 1920 x 1080,
// plain canvases and views, are the plain file byte for byte.
TEST(IoPaths, BmpFilesOfEverySizeAreThePlainBytes) {
    vt::Random g(17);
    vt::TempDir dir;
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1, 1}, {3, 2}, {45, 7}, {1001, 67}, {1920, 1080}};
    for (const Size &s : sizes)
        for (bool view : {false, true}) {
            vt::Canvas parent = vt::make_canvas(s.w + 5, s.h + 1);
            for (int i = 0; i < 60; ++i)
                velto_canvas_fill_rect(parent.get(), static_cast<int>(g.in(-5, s.w)), static_cast<int>(g.in(-5, s.h)),
                                       static_cast<int>(g.in(1, s.w)), static_cast<int>(g.in(1, s.h)), g.color());
            vt::Canvas v(velto_canvas_view(parent.get(), 2, 1, s.w, s.h));
            vt::Canvas own = vt::make_canvas(s.w, s.h);
            velto_canvas_blit(own.get(), 0, 0, v.get(), 0, 0, s.w, s.h);
            const velto_canvas *c = view ? v.get() : own.get();
            for (bool alpha : {false, true}) {
                SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h) + (view ? " view" : "") +
                             (alpha ? " 32-bit" : " 24-bit"));
                const std::vector<uint8_t> want = reference_bmp(c, alpha);
                const std::string path = dir / "p.bmp";
                ASSERT_EQ((alpha ? velto_canvas_save_bmp_rgba : velto_canvas_save_bmp)(c, path.c_str()), 0);
                ASSERT_EQ(vt::read_file(path), want);
                unsigned char *data = nullptr;
                std::size_t size = 0;
                ASSERT_EQ(velto_canvas_encode_bmp(c, alpha ? 1 : 0, &data, &size), 0);
                const std::vector<uint8_t> encoded(data, data + size);
                velto_free(data);
                ASSERT_EQ(encoded, want);
            }
        }
}

// ---- PNG loading ---------------------------------------------------------------

#ifdef VELTO_IO_TEST_PNG

// A PNG file in memory, written with libpng from stored rows as given.
struct PngOut {
    std::vector<unsigned char> bytes;
};

void append(png_structp png, png_bytep data, size_t n) {
    auto *out = static_cast<PngOut *>(png_get_io_ptr(png));
    out->bytes.insert(out->bytes.end(), data, data + n);
}

void no_flush(png_structp) {}

// An 8-bit picture of the colour type, rows of stored samples; palette
// pictures get a palette of `entries` colours with a shorter tRNS.
std::vector<unsigned char> write_png(int w, int h, int color_type, bool interlaced,
                                     const std::vector<std::vector<unsigned char>> &rows,
                                     const std::vector<png_color> &palette, const std::vector<png_byte> &trns) {
    PngOut out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, append, no_flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, color_type,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (color_type == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        if (!trns.empty()) png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
    }
    std::vector<png_bytep> pointers;
    for (const auto &r : rows) pointers.push_back(const_cast<png_bytep>(r.data()));
    png_set_rows(png, info, pointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out.bytes;
}

// Every 8-bit colour type, with and without interlace, at widths around the
// vector steps and at 1920 x 1080: the loaded pixels are the stored samples
// by the plain rule (grey spread to r, g and b; alpha 255 where none is
// stored; palette alpha from tRNS, 255 past its entries).
TEST(IoPaths, EightBitPngFilesLoadToTheStoredSamples) {
    struct Kind {
        int color_type, channels;
    };
    const Kind kinds[] = {{PNG_COLOR_TYPE_RGB_ALPHA, 4},
                          {PNG_COLOR_TYPE_RGB, 3},
                          {PNG_COLOR_TYPE_GRAY, 1},
                          {PNG_COLOR_TYPE_GRAY_ALPHA, 2},
                          {PNG_COLOR_TYPE_PALETTE, 1}};
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1, 1}, {3, 5}, {17, 9}, {64, 3}, {1920, 1080}};
    vt::Random g(14);
    for (const Kind &k : kinds)
        for (const Size &s : sizes)
            for (bool interlaced : {false, true}) {
                if (s.w == 1920 && interlaced && k.color_type != PNG_COLOR_TYPE_RGB_ALPHA) continue;
                SCOPED_TRACE("type " + std::to_string(k.color_type) + " " + std::to_string(s.w) + " x " +
                             std::to_string(s.h) + (interlaced ? " interlaced" : ""));
                std::vector<png_color> palette;
                std::vector<png_byte> trns;
                if (k.color_type == PNG_COLOR_TYPE_PALETTE) {
                    for (int i = 0; i < 200; ++i) palette.push_back({g.byte(), g.byte(), g.byte()});
                    for (int i = 0; i < 90; ++i) trns.push_back(g.byte());
                }
                // Noise in part of the picture and flat runs in the rest,
                // so that both kinds of compressed data occur.
                std::vector<std::vector<unsigned char>> rows(static_cast<std::size_t>(s.h));
                for (int y = 0; y < s.h; ++y)
                    for (int x = 0; x < s.w * k.channels; ++x) {
                        unsigned char v = x < s.w ? g.byte() : static_cast<unsigned char>(y * 7 + x / 64);
                        if (k.color_type == PNG_COLOR_TYPE_PALETTE) v = static_cast<unsigned char>(v % 200);
                        rows[static_cast<std::size_t>(y)].push_back(v);
                    }
                const std::vector<unsigned char> file =
                    write_png(s.w, s.h, k.color_type, interlaced, rows, palette, trns);
                ASSERT_FALSE(file.empty());
                vt::Canvas c(velto_canvas_load_memory(file.data(), file.size()));
                ASSERT_TRUE(c) << velto_last_error();
                ASSERT_EQ(velto_canvas_width(c.get()), s.w);
                ASSERT_EQ(velto_canvas_height(c.get()), s.h);
                for (int y = 0; y < s.h; ++y) {
                    const unsigned char *r = rows[static_cast<std::size_t>(y)].data();
                    for (int x = 0; x < s.w; ++x) {
                        const unsigned char *p = r + static_cast<std::size_t>(x) * static_cast<std::size_t>(k.channels);
                        velto_color want{};
                        switch (k.color_type) {
                            case PNG_COLOR_TYPE_RGB_ALPHA:
                                want = {p[0], p[1], p[2], p[3]};
                                break;
                            case PNG_COLOR_TYPE_RGB:
                                want = {p[0], p[1], p[2], 255};
                                break;
                            case PNG_COLOR_TYPE_GRAY:
                                want = {p[0], p[0], p[0], 255};
                                break;
                            case PNG_COLOR_TYPE_GRAY_ALPHA:
                                want = {p[0], p[0], p[0], p[1]};
                                break;
                            default:
                                want = {palette[p[0]].red, palette[p[0]].green, palette[p[0]].blue,
                                        p[0] < trns.size() ? trns[p[0]] : uint8_t{255}};
                                break;
                        }
                        ASSERT_TRUE(same(velto_canvas_pixel_get(c.get(), x, y), want)) << x << ", " << y;
                    }
                }
            }
}

// A palette index past the palette still fails the load, on the 8-bit path.
TEST(IoPaths, AnEightBitPaletteIndexPastThePaletteIsRefused) {
    std::vector<png_color> palette = {{1, 2, 3}, {4, 5, 6}};
    for (bool interlaced : {false, true}) {
        std::vector<std::vector<unsigned char>> rows = {{0, 1, 0, 1}, {1, 0, 2, 0}};
        const std::vector<unsigned char> file = write_png(4, 2, PNG_COLOR_TYPE_PALETTE, interlaced, rows, palette, {});
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(velto_canvas_load_memory(file.data(), file.size()), nullptr);
        EXPECT_NE(std::string(velto_last_error()).find("palette index past the palette"), std::string::npos)
            << velto_last_error();
    }
}

// The kit's own RGBA files, saved and loaded back at 1920 x 1080: the rows
// the decoder writes straight into the canvas are the pixels saved.
TEST(IoPaths, LargeRgbaFilesRoundTripThroughTheDirectRows) {
    vt::Random g(15);
    vt::Canvas c = vt::make_canvas(1920, 1080);
    for (int i = 0; i < 300; ++i)
        velto_canvas_fill_rect(c.get(), static_cast<int>(g.in(-50, 1920)), static_cast<int>(g.in(-50, 1080)),
                               static_cast<int>(g.in(1, 400)), static_cast<int>(g.in(1, 300)), g.color());
    for (int y = 500; y < 600; ++y)
        for (int x = 0; x < 1920; ++x) velto_canvas_pixel(c.get(), x, y, g.color());
    unsigned char *data = nullptr;
    std::size_t size = 0;
    ASSERT_EQ(velto_canvas_encode_png(c.get(), &data, &size), 0);
    vt::Canvas back(velto_canvas_load_memory(data, size));
    velto_free(data);
    ASSERT_TRUE(back) << velto_last_error();
    EXPECT_EQ(velto_canvas_compare(c.get(), back.get(), nullptr), 0);
}

#endif

}  // namespace
