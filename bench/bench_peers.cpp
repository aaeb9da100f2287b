// The workloads of bench/workloads.h drawn with the libraries a user would
// pick instead, each built only when its development package was found
// (BENCH_HAVE_<PEER> from bench/CMakeLists.txt). Every peer draws on its own
// 1920 x 1080 image in its aliased, non-blending mode, with the palette
// converted to its colour format once, before any timing. A workload a
// peer has no call for is not registered, and its cell stays empty.
//
// Names are "<workload>/<peer>", as in bench_velto.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pictures.h"

#if BENCH_HAVE_GD
#include <gd.h>
#include <gdfontt.h>
#endif
#if BENCH_HAVE_CAIRO
#include <cairo.h>
#endif
#if BENCH_HAVE_CAIRO && BENCH_HAVE_CAIRO_FT
#include <cairo-ft.h>
#endif
#if BENCH_HAVE_PIXMAN
#include <pixman.h>
#endif
#if BENCH_HAVE_AGG
#include <agg_embedded_raster_fonts.h>
#include <agg_gamma_functions.h>
#include <agg_glyph_raster_bin.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_primitives.h>
#include <agg_renderer_raster_text.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_bin.h>
#endif
#if BENCH_HAVE_SDL2
#include <SDL.h>
#endif
#if BENCH_HAVE_SDL2_GFX
#include <SDL2_gfxPrimitives.h>
#endif
#if BENCH_HAVE_SDL2_IMAGE
#include <SDL_image.h>
#endif
#if BENCH_HAVE_SDL2_TTF
#include <SDL_ttf.h>
#endif
#if BENCH_HAVE_SPNG
#include <spng.h>
#endif
#if BENCH_HAVE_STB
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#endif

namespace {

using namespace bench;

// One runnable cell of the result table. The benchmark registration in main keeps the address of
// run, not a copy, so an Entry must stay where it is in memory until the benchmarks have finished.
struct Entry {
    std::string workload, peer;
    std::function<void()> run;
};
// A function-local static, so it is built on the first call and lives until exit. Its order is the
// order of registration, which both the dump loop and the benchmark list follow.
std::vector<Entry> &entries() {
    static std::vector<Entry> v;
    return v;
}
// Appends without checking for duplicates. Call it only before main starts handing out pointers to
// entries: a later push_back could reallocate the vector and leave those pointers dangling.
void add(const char *workload, const char *peer, std::function<void()> run) {
    entries().push_back({workload, peer, std::move(run)});
}

// For the pixel dumps: how a peer clears its image to opaque black and
// reads it back as r, g, b, a bytes, top row first.
struct Readback {
    // clear_black overwrites the whole image, so a dump shows one workload's pixels and nothing
    // from the one before. read expects a vector already sized to kWidth * kHeight * 4 bytes,
    // since most implementations store by index and do not resize it.
    std::function<void()> clear_black;
    std::function<void(std::vector<uint8_t> &)> read;
};
std::map<std::string, Readback> &readbacks() {
    static std::map<std::string, Readback> m;
    return m;
}
[[maybe_unused]] void put_rgba(std::vector<uint8_t> &out, std::size_t i, int r, int g, int b, int a) {
    out[4 * i + 0] = static_cast<uint8_t>(r);
    out[4 * i + 1] = static_cast<uint8_t>(g);
    out[4 * i + 2] = static_cast<uint8_t>(b);
    out[4 * i + 3] = static_cast<uint8_t>(a);
}
void fail(const char *what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

#if BENCH_HAVE_CAIRO || BENCH_HAVE_PIXMAN
// Rows of 32-bit a8r8g8b8 words (cairo's and pixman's format).
void read_argb32(const uint8_t *data, int stride, std::vector<uint8_t> &out) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint32_t v;
            std::memcpy(&v, data + static_cast<std::size_t>(y) * stride + 4 * x, 4);
            put_rgba(out, std::size_t{kWidth} * y + x, v >> 16 & 255, v >> 8 & 255, v & 255, v >> 24);
        }
}
// r, g, b, a bytes as a8r8g8b8 words (cairo's and pixman's format; every
// source pixel is opaque, so premultiplying changes nothing).
void to_argb32(const std::vector<uint8_t> &rgba, int w, int h, uint8_t *data, int stride) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t *p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            const uint32_t v = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
            std::memcpy(data + static_cast<std::size_t>(y) * stride + 4 * x, &v, 4);
        }
}
#endif

// ---- libgd: a truecolor image, alpha blending off -----------------------------
#if BENCH_HAVE_GD
void register_gd() {
    static gdImagePtr im = gdImageCreateTrueColor(kWidth, kHeight);
    if (im == nullptr) fail("gdImageCreateTrueColor");
    gdImageAlphaBlending(im, 0);
    static int pal[kPaletteSize];
    const auto gdc = [](Rgba c) { return gdTrueColorAlpha(c.r, c.g, c.b, gdAlphaOpaque); };
    for (int i = 0; i < kPaletteSize; ++i) pal[i] = gdc(palette()[i]);
    static const int clear = gdc(kClearColor), fill = gdc(kFillColor);
    readbacks()["gd"] = {[] { gdImageFilledRectangle(im, 0, 0, kWidth - 1, kHeight - 1, gdTrueColorAlpha(0, 0, 0, 0)); },
                         [](std::vector<uint8_t> &out) {
                             for (int y = 0; y < kHeight; ++y)
                                 for (int x = 0; x < kWidth; ++x) {
                                     const int p = gdImageTrueColorPixel(im, x, y);
                                     put_rgba(out, std::size_t{kWidth} * y + x, gdTrueColorGetRed(p),
                                              gdTrueColorGetGreen(p), gdTrueColorGetBlue(p), 255);
                                 }
                         }};

    // No clear call: a rectangle over the whole image is the way.
    add("clear", "gd", [] { gdImageFilledRectangle(im, 0, 0, kWidth - 1, kHeight - 1, clear); });
    add("fill", "gd", [] { gdImageFilledRectangle(im, 0, 0, kWidth - 1, kHeight - 1, fill); });
    add("rects_filled", "gd", [] {
        for (const Rect &r : fill_rects()) gdImageFilledRectangle(im, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, pal[r.color]);
    });
    add("rects_outline", "gd", [] {
        for (const Rect &r : outline_rects()) gdImageRectangle(im, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, pal[r.color]);
    });
    add("lines", "gd", [] {
        for (const Line &l : lines()) gdImageLine(im, l.x0, l.y0, l.x1, l.y1, pal[l.color]);
    });
    // Ellipse sizes are diameters: 2r gives the semi-axes r.
    add("discs", "gd", [] {
        for (const Circle &c : discs()) gdImageFilledEllipse(im, c.cx, c.cy, 2 * c.r, 2 * c.r, pal[c.color]);
    });
    add("circles", "gd", [] {
        for (const Circle &c : circles()) gdImageEllipse(im, c.cx, c.cy, 2 * c.r, 2 * c.r, pal[c.color]);
    });
    const auto tris = [](const std::vector<Triangle> &v) {
        for (const Triangle &t : v) {
            gdPoint p[3] = {{t.x0, t.y0}, {t.x1, t.y1}, {t.x2, t.y2}};
            gdImageFilledPolygon(im, p, 3, pal[t.color]);
        }
    };
    add("triangles_small", "gd", [tris] { tris(small_triangles()); });
    add("triangles_large", "gd", [tris] { tris(large_triangles()); });
    add("text", "gd", [] {
        static gdFontPtr font = gdFontGetTiny();  // 5 x 8
        for (const Text &t : texts())
            gdImageString(im, font, t.x, t.y, reinterpret_cast<unsigned char *>(const_cast<char *>(t.s)), pal[t.color]);
    });
    add("bmp_save24", "gd", [] {
        static const std::string path = save_path("gd", 24);
        std::FILE *f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) fail("gd save");
        gdImageBmp(im, f, 0);
        std::fclose(f);
    });
    // The blit sources and the pair compared, as truecolor images.
    const auto image_of = [](const std::vector<uint8_t> &rgba, int w, int h) {
        gdImagePtr p = gdImageCreateTrueColor(w, h);
        if (p == nullptr) fail("gdImageCreateTrueColor");
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t *q = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                p->tpixels[y][x] = gdTrueColorAlpha(q[0], q[1], q[2], gdAlphaOpaque);
            }
        return p;
    };
    static gdImagePtr blit_src = image_of(photo(), kWidth, kHeight), sheet_src = image_of(sheet(), kSheetSize, kSheetSize);
    static gdImagePtr cmp_a = image_of(photo(), kWidth, kHeight), cmp_b = image_of(photo(), kWidth, kHeight);
    add("blit_full", "gd", [] { gdImageCopy(im, blit_src, 0, 0, 0, 0, kWidth, kHeight); });
    add("blit_sprites", "gd", [] {
        for (const Sprite &p : sprites()) gdImageCopy(im, sheet_src, p.dx, p.dy, p.sx, p.sy, kSpriteSize, kSpriteSize);
    });
    add("compare", "gd", [] {
        if (gdImageCompare(cmp_a, cmp_b) != 0) fail("gdImageCompare: the images differ");
    });
    add("bmp_load24", "gd", [] {
        std::FILE *f = std::fopen(load_path().c_str(), "rb");
        if (f == nullptr) fail("gd load");
        gdImagePtr p = gdImageCreateFromBmp(f);
        std::fclose(f);
        if (p == nullptr) fail("gdImageCreateFromBmp");
        gdImageDestroy(p);
    });
}
#endif

// ---- cairo: an ARGB32 image surface, no antialiasing, SOURCE -------------------
// Pixel centres sit at half-integer user coordinates: shapes are placed at
// +0.5 so that the pixel (i, j) is sampled where this library's pixel (i, j)
// is, and one-pixel strokes run along the centres. Square caps keep both
// end points of a line.
#if BENCH_HAVE_CAIRO
void register_cairo() {
    static cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    static cairo_t *cr = cairo_create(surface);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) fail("cairo_create");
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    static cairo_pattern_t *pal[kPaletteSize];
    const auto pattern = [](Rgba c) { return cairo_pattern_create_rgba(c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0); };
    for (int i = 0; i < kPaletteSize; ++i) pal[i] = pattern(palette()[i]);
    static cairo_pattern_t *clear = pattern(kClearColor), *fill = pattern(kFillColor);
    const auto done = [] { cairo_surface_flush(surface); };
    readbacks()["cairo"] = {[] {
                                cairo_set_source_rgb(cr, 0, 0, 0);
                                cairo_paint(cr);
                                cairo_surface_flush(surface);
                            },
                            [](std::vector<uint8_t> &out) {
                                read_argb32(cairo_image_surface_get_data(surface),
                                            cairo_image_surface_get_stride(surface), out);
                            }};

    add("clear", "cairo", [done] {
        cairo_set_source(cr, clear);
        cairo_paint(cr);
        done();
    });
    add("fill", "cairo", [done] {
        cairo_set_source(cr, fill);
        cairo_rectangle(cr, 0, 0, kWidth, kHeight);
        cairo_fill(cr);
        done();
    });
    add("rects_filled", "cairo", [done] {
        for (const Rect &r : fill_rects()) {
            cairo_set_source(cr, pal[r.color]);
            cairo_rectangle(cr, r.x, r.y, r.w, r.h);
            cairo_fill(cr);
        }
        done();
    });
    add("rects_outline", "cairo", [done] {
        for (const Rect &r : outline_rects()) {
            cairo_set_source(cr, pal[r.color]);
            cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1);
            cairo_stroke(cr);
        }
        done();
    });
    add("lines", "cairo", [done] {
        for (const Line &l : lines()) {
            cairo_set_source(cr, pal[l.color]);
            cairo_move_to(cr, l.x0 + 0.5, l.y0 + 0.5);
            cairo_line_to(cr, l.x1 + 0.5, l.y1 + 0.5);
            cairo_stroke(cr);
        }
        done();
    });
    add("discs", "cairo", [done] {
        for (const Circle &c : discs()) {
            cairo_set_source(cr, pal[c.color]);
            cairo_arc(cr, c.cx + 0.5, c.cy + 0.5, c.r, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        done();
    });
    add("circles", "cairo", [done] {
        for (const Circle &c : circles()) {
            cairo_set_source(cr, pal[c.color]);
            cairo_arc(cr, c.cx + 0.5, c.cy + 0.5, c.r, 0, 2 * M_PI);
            cairo_stroke(cr);
        }
        done();
    });
    const auto tris = [done](const std::vector<Triangle> &v) {
        for (const Triangle &t : v) {
            cairo_set_source(cr, pal[t.color]);
            cairo_move_to(cr, t.x0 + 0.5, t.y0 + 0.5);
            cairo_line_to(cr, t.x1 + 0.5, t.y1 + 0.5);
            cairo_line_to(cr, t.x2 + 0.5, t.y2 + 0.5);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        done();
    };
    add("triangles_small", "cairo", [tris] { tris(small_triangles()); });
    add("triangles_large", "cairo", [tris] { tris(large_triangles()); });
    // A block: the source surface placed so that its (sx, sy) falls on
    // (dx, dy), then the destination rectangle filled (SOURCE: copied).
    const auto surface_of = [](const std::vector<uint8_t> &rgba, int w, int h) {
        cairo_surface_t *p = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        if (cairo_surface_status(p) != CAIRO_STATUS_SUCCESS) fail("cairo_image_surface_create");
        cairo_surface_flush(p);
        to_argb32(rgba, w, h, cairo_image_surface_get_data(p), cairo_image_surface_get_stride(p));
        cairo_surface_mark_dirty(p);
        return p;
    };
    static cairo_surface_t *blit_src = surface_of(photo(), kWidth, kHeight);
    static cairo_surface_t *sheet_src = surface_of(sheet(), kSheetSize, kSheetSize);
    add("blit_full", "cairo", [done] {
        cairo_set_source_surface(cr, blit_src, 0, 0);
        cairo_paint(cr);
        done();
    });
    add("blit_sprites", "cairo", [done] {
        for (const Sprite &p : sprites()) {
            cairo_set_source_surface(cr, sheet_src, p.dx - p.sx, p.dy - p.sy);
            cairo_rectangle(cr, p.dx, p.dy, kSpriteSize, kSpriteSize);
            cairo_fill(cr);
        }
        done();
    });
#if BENCH_HAVE_CAIRO_FT
    // font_text: a FreeType face of the same PCF file at its 13-pixel strike,
    // no antialiasing or hinting, drawn with OVER (opaque colours: the set
    // bits are written, the rest kept) from the baseline.
    static FT_Library ft = nullptr;
    static FT_Face face = nullptr;
    if (FT_Init_FreeType(&ft) != 0 || FT_New_Face(ft, kFixedFont, 0, &face) != 0) {
        std::fprintf(stderr, "font_text/cairo left out: FreeType cannot open %s\n", kFixedFont);
        return;
    }
    static cairo_font_face_t *font = cairo_ft_font_face_create_for_ft_face(face, 0);
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_set_font_face(cr, font);
    cairo_set_font_size(cr, 13);
    add("font_text", "cairo", [done] {
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        for (const Text &t : texts()) {
            cairo_set_source(cr, pal[t.color]);
            cairo_move_to(cr, t.x, t.y + kFixedAscent);
            cairo_show_text(cr, t.s);
        }
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        done();
    });
#endif
}
#endif

// ---- pixman: an a8r8g8b8 image, SRC fills -------------------------------------
// Triangles composite an opaque solid through an a1 mask with OVER: with a
// mask, SRC would also clear the destination outside the triangle, while
// OVER of an opaque colour sets exactly the covered pixels.
#if BENCH_HAVE_PIXMAN
void register_pixman() {
    static std::vector<uint32_t> bits(std::size_t{kWidth} * kHeight);
    static pixman_image_t *img =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, bits.data(), kWidth * 4);
    if (img == nullptr) fail("pixman_image_create_bits");
    // The fill calls clip to the clip region only: without one they would
    // write outside the image.
    pixman_region32_t bounds;
    pixman_region32_init_rect(&bounds, 0, 0, kWidth, kHeight);
    pixman_image_set_clip_region32(img, &bounds);
    pixman_region32_fini(&bounds);
    const auto color16 = [](Rgba c) {
        return pixman_color_t{static_cast<uint16_t>(c.r * 257), static_cast<uint16_t>(c.g * 257),
                              static_cast<uint16_t>(c.b * 257), static_cast<uint16_t>(c.a * 257)};
    };
    static pixman_color_t pal[kPaletteSize];
    static pixman_image_t *solid[kPaletteSize];
    for (int i = 0; i < kPaletteSize; ++i) {
        pal[i] = color16(palette()[i]);
        solid[i] = pixman_image_create_solid_fill(&pal[i]);
    }
    static const pixman_color_t fill = color16(kFillColor);
    static const uint32_t clear = uint32_t{kClearColor.a} << 24 | uint32_t{kClearColor.r} << 16 |
                                  uint32_t{kClearColor.g} << 8 | kClearColor.b;
    readbacks()["pixman"] = {[] { pixman_fill(bits.data(), kWidth, 32, 0, 0, kWidth, kHeight, 0xFF000000u); },
                             [](std::vector<uint8_t> &out) {
                                 read_argb32(reinterpret_cast<const uint8_t *>(bits.data()), kWidth * 4, out);
                             }};

    add("clear", "pixman", [] { pixman_fill(bits.data(), kWidth, 32, 0, 0, kWidth, kHeight, clear); });
    add("fill", "pixman", [] {
        const pixman_rectangle16_t all = {0, 0, kWidth, kHeight};
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, img, &fill, 1, &all);
    });
    const auto r16 = [](int x, int y, int w, int h) {
        return pixman_rectangle16_t{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(w),
                                    static_cast<uint16_t>(h)};
    };
    add("rects_filled", "pixman", [r16] {
        for (const Rect &r : fill_rects()) {
            const pixman_rectangle16_t box = r16(r.x, r.y, r.w, r.h);
            pixman_image_fill_rectangles(PIXMAN_OP_SRC, img, &pal[r.color], 1, &box);
        }
    });
    // An outline as its four sides, in one call.
    add("rects_outline", "pixman", [r16] {
        for (const Rect &r : outline_rects()) {
            const pixman_rectangle16_t sides[4] = {r16(r.x, r.y, r.w, 1), r16(r.x, r.y + r.h - 1, r.w, 1),
                                                   r16(r.x, r.y, 1, r.h), r16(r.x + r.w - 1, r.y, 1, r.h)};
            pixman_image_fill_rectangles(PIXMAN_OP_SRC, img, &pal[r.color], 4, sides);
        }
    });
    const auto tris = [](const std::vector<Triangle> &v) {
        const auto fx = [](int c) { return pixman_int_to_fixed(c) + pixman_fixed_1 / 2; };
        for (const Triangle &t : v) {
            const pixman_triangle_t tri = {{fx(t.x0), fx(t.y0)}, {fx(t.x1), fx(t.y1)}, {fx(t.x2), fx(t.y2)}};
            pixman_composite_triangles(PIXMAN_OP_OVER, solid[t.color], img, PIXMAN_a1, 0, 0, 0, 0, 1, &tri);
        }
    };
    add("triangles_small", "pixman", [tris] { tris(small_triangles()); });
    add("triangles_large", "pixman", [tris] { tris(large_triangles()); });
    // Blocks: SRC composites without a mask, cut to the destination's clip.
    const auto image_of = [](const std::vector<uint8_t> &rgba, int w, int h, std::vector<uint32_t> &store) {
        store.resize(static_cast<std::size_t>(w) * h);
        to_argb32(rgba, w, h, reinterpret_cast<uint8_t *>(store.data()), w * 4);
        pixman_image_t *p = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, store.data(), w * 4);
        if (p == nullptr) fail("pixman_image_create_bits");
        return p;
    };
    static std::vector<uint32_t> src_bits, sheet_bits;
    static pixman_image_t *blit_src = image_of(photo(), kWidth, kHeight, src_bits);
    static pixman_image_t *sheet_src = image_of(sheet(), kSheetSize, kSheetSize, sheet_bits);
    add("blit_full", "pixman", [] {
        pixman_image_composite32(PIXMAN_OP_SRC, blit_src, nullptr, img, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    });
    add("blit_sprites", "pixman", [] {
        for (const Sprite &p : sprites())
            pixman_image_composite32(PIXMAN_OP_SRC, sheet_src, nullptr, img, p.sx, p.sy, 0, 0, p.dx, p.dy, kSpriteSize,
                                     kSpriteSize);
    });
}
#endif

// ---- AGG: rgba32 pixels, the aliased renderers ---------------------------------
#if BENCH_HAVE_AGG
void register_agg() {
    using pixfmt = agg::pixfmt_rgba32;
    using ren_base = agg::renderer_base<pixfmt>;
    static std::vector<agg::int8u> bytes(std::size_t{kWidth} * kHeight * 4);
    static agg::rendering_buffer rbuf(bytes.data(), kWidth, kHeight, kWidth * 4);
    static pixfmt pf(rbuf);
    static ren_base rb(pf);
    static agg::renderer_primitives<ren_base> prim(rb);
    // Aliased polygons: cells under half coverage are dropped, the rest set.
    static agg::rasterizer_scanline_aa<> ras;
    ras.gamma(agg::gamma_threshold(0.5));
    ras.clip_box(0, 0, kWidth, kHeight);
    static agg::scanline_bin sl;
    static agg::renderer_scanline_bin_solid<ren_base> solid(rb);
    static agg::glyph_raster_bin<agg::rgba8> glyph(agg::gse5x7);
    static agg::renderer_raster_htext_solid<ren_base, agg::glyph_raster_bin<agg::rgba8>> rtext(rb, glyph);
    static agg::rgba8 pal[kPaletteSize];
    const auto ac = [](Rgba c) { return agg::rgba8(c.r, c.g, c.b, c.a); };
    for (int i = 0; i < kPaletteSize; ++i) pal[i] = ac(palette()[i]);
    static const agg::rgba8 clear = ac(kClearColor), fill = ac(kFillColor);
    readbacks()["agg"] = {[] { rb.clear(agg::rgba8(0, 0, 0, 255)); },
                          [](std::vector<uint8_t> &out) { out.assign(bytes.begin(), bytes.end()); }};

    add("clear", "agg", [] { rb.clear(clear); });
    add("fill", "agg", [] { rb.copy_bar(0, 0, kWidth - 1, kHeight - 1, fill); });
    add("rects_filled", "agg", [] {
        for (const Rect &r : fill_rects()) {
            prim.fill_color(pal[r.color]);
            prim.solid_rectangle(r.x, r.y, r.x + r.w - 1, r.y + r.h - 1);
        }
    });
    add("rects_outline", "agg", [] {
        for (const Rect &r : outline_rects()) {
            prim.line_color(pal[r.color]);
            prim.rectangle(r.x, r.y, r.x + r.w - 1, r.y + r.h - 1);
        }
    });
    // The Bresenham interpolator takes 24.8 fixed-point end points; the
    // centre of pixel (i, j) is (i + 0.5, j + 0.5).
    add("lines", "agg", [] {
        using P = agg::renderer_primitives<ren_base>;
        for (const Line &l : lines()) {
            prim.line_color(pal[l.color]);
            prim.line(P::coord(l.x0 + 0.5), P::coord(l.y0 + 0.5), P::coord(l.x1 + 0.5), P::coord(l.y1 + 0.5), true);
        }
    });
    add("discs", "agg", [] {
        for (const Circle &c : discs()) {
            prim.fill_color(pal[c.color]);
            prim.solid_ellipse(c.cx, c.cy, c.r, c.r);
        }
    });
    add("circles", "agg", [] {
        for (const Circle &c : circles()) {
            prim.line_color(pal[c.color]);
            prim.ellipse(c.cx, c.cy, c.r, c.r);
        }
    });
    const auto tris = [](const std::vector<Triangle> &v) {
        for (const Triangle &t : v) {
            ras.reset();
            ras.move_to_d(t.x0 + 0.5, t.y0 + 0.5);
            ras.line_to_d(t.x1 + 0.5, t.y1 + 0.5);
            ras.line_to_d(t.x2 + 0.5, t.y2 + 0.5);
            solid.color(pal[t.color]);
            agg::render_scanlines(ras, sl, solid);
        }
    };
    add("triangles_small", "agg", [tris] { tris(small_triangles()); });
    add("triangles_large", "agg", [tris] { tris(large_triangles()); });
    // The glyph box's top row is at y - baseline + 1.
    add("text", "agg", [] {
        const int baseline = agg::gse5x7[1];
        for (const Text &t : texts()) {
            rtext.color(pal[t.color]);
            rtext.render_text(t.x, t.y + baseline - 1, t.s, false);
        }
    });
    // Blocks: renderer_base::copy_from, which cuts the rectangle to both buffers.
    static std::vector<agg::int8u> src_bytes(photo().begin(), photo().end());
    static std::vector<agg::int8u> sheet_bytes(sheet().begin(), sheet().end());
    static agg::rendering_buffer src_buf(src_bytes.data(), kWidth, kHeight, kWidth * 4);
    static agg::rendering_buffer sheet_buf(sheet_bytes.data(), kSheetSize, kSheetSize, kSheetSize * 4);
    add("blit_full", "agg", [] { rb.copy_from(src_buf); });
    add("blit_sprites", "agg", [] {
        for (const Sprite &p : sprites()) {
            const agg::rect_i r(p.sx, p.sy, p.sx + kSpriteSize - 1, p.sy + kSpriteSize - 1);
            rb.copy_from(sheet_buf, &r, p.dx - p.sx, p.dy - p.sy);
        }
    });
}
#endif

// ---- SDL2: an ABGR8888 surface (r, g, b, a bytes) and its software renderer ----
#if BENCH_HAVE_SDL2
SDL_Surface *sdl_surface() {
    static SDL_Surface *s = [] {
        SDL_Surface *p = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ABGR8888);
        if (p == nullptr) fail(SDL_GetError());
        return p;
    }();
    return s;
}
SDL_Renderer *sdl_renderer() {
    static SDL_Renderer *r = [] {
        SDL_Renderer *p = SDL_CreateSoftwareRenderer(sdl_surface());
        if (p == nullptr) fail(SDL_GetError());
        SDL_SetRenderDrawBlendMode(p, SDL_BLENDMODE_NONE);
        return p;
    }();
    return r;
}
void set_draw_color(SDL_Renderer *r, Rgba c) { SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a); }

void register_sdl2() {
    static SDL_Surface *s = sdl_surface();
    static SDL_Renderer *ren = sdl_renderer();
    // The same pixels seen without alpha: SDL_SaveBMP writes 24 bits for it.
    static SDL_Surface *rgb =
        SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, kWidth, kHeight, 32, s->pitch, SDL_PIXELFORMAT_XBGR8888);
    if (rgb == nullptr) fail(SDL_GetError());
    static Uint32 pal[kPaletteSize];
    const auto sc = [](Rgba c) { return SDL_MapRGBA(sdl_surface()->format, c.r, c.g, c.b, c.a); };
    for (int i = 0; i < kPaletteSize; ++i) pal[i] = sc(palette()[i]);
    static const Uint32 clear = sc(kClearColor), fill = sc(kFillColor);
    const Readback sdl_readback = {[] { SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 255)); },
                                   [](std::vector<uint8_t> &out) {
                                       for (int y = 0; y < kHeight; ++y)
                                           std::memcpy(out.data() + std::size_t{kWidth} * 4 * y,
                                                       static_cast<const uint8_t *>(s->pixels) + y * s->pitch,
                                                       std::size_t{kWidth} * 4);
                                   }};
    readbacks()["sdl2"] = sdl_readback;
    readbacks()["sdl2_gfx"] = sdl_readback;

    add("clear", "sdl2", [] { SDL_FillRect(s, nullptr, clear); });
    add("fill", "sdl2", [] {
        const SDL_Rect all = {0, 0, kWidth, kHeight};
        SDL_FillRect(s, &all, fill);
    });
    add("rects_filled", "sdl2", [] {
        for (const Rect &r : fill_rects()) {
            const SDL_Rect box = {r.x, r.y, r.w, r.h};
            SDL_FillRect(s, &box, pal[r.color]);
        }
    });
    add("rects_outline", "sdl2", [] {
        for (const Rect &r : outline_rects()) {
            const SDL_Rect box = {r.x, r.y, r.w, r.h};
            set_draw_color(ren, palette()[r.color]);
            SDL_RenderDrawRect(ren, &box);
        }
        SDL_RenderFlush(ren);
    });
    add("lines", "sdl2", [] {
        for (const Line &l : lines()) {
            set_draw_color(ren, palette()[l.color]);
            SDL_RenderDrawLine(ren, l.x0, l.y0, l.x1, l.y1);
        }
        SDL_RenderFlush(ren);
    });
    const auto tris = [](const std::vector<Triangle> &v) {
        for (const Triangle &t : v) {
            const Rgba c = palette()[t.color];
            const SDL_Color col = {c.r, c.g, c.b, c.a};
            const auto f = [](int coord) { return static_cast<float>(coord) + 0.5f; };
            const SDL_Vertex vert[3] = {{{f(t.x0), f(t.y0)}, col, {0, 0}},
                                        {{f(t.x1), f(t.y1)}, col, {0, 0}},
                                        {{f(t.x2), f(t.y2)}, col, {0, 0}}};
            SDL_RenderGeometry(ren, nullptr, vert, 3, nullptr, 0);
        }
        SDL_RenderFlush(ren);
    };
    add("triangles_small", "sdl2", [tris] { tris(small_triangles()); });
    add("triangles_large", "sdl2", [tris] { tris(large_triangles()); });
    add("bmp_save24", "sdl2", [] {
        static const std::string path = save_path("sdl2", 24);
        if (SDL_SaveBMP(rgb, path.c_str()) != 0) fail(SDL_GetError());
    });
    add("bmp_save32", "sdl2", [] {
        static const std::string path = save_path("sdl2", 32);
        if (SDL_SaveBMP(s, path.c_str()) != 0) fail(SDL_GetError());
    });
    add("bmp_load24", "sdl2", [] {
        SDL_Surface *p = SDL_LoadBMP(load_path().c_str());
        if (p == nullptr) fail(SDL_GetError());
        SDL_FreeSurface(p);
    });
    // Blocks: SDL_BlitSurface between surfaces of the same format, blend
    // mode none (a plain copy), cut to both surfaces.
    const auto surface_of = [](const std::vector<uint8_t> &rgba, int w, int h) {
        SDL_Surface *p = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
        if (p == nullptr) fail(SDL_GetError());
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t *>(p->pixels) + y * p->pitch, &rgba[std::size_t{4} * w * y],
                        std::size_t{4} * w);
        SDL_SetSurfaceBlendMode(p, SDL_BLENDMODE_NONE);
        return p;
    };
    static SDL_Surface *blit_src = surface_of(photo(), kWidth, kHeight);
    static SDL_Surface *sheet_src = surface_of(sheet(), kSheetSize, kSheetSize);
    add("blit_full", "sdl2", [] {
        SDL_Rect to = {0, 0, kWidth, kHeight};
        if (SDL_BlitSurface(blit_src, nullptr, s, &to) != 0) fail(SDL_GetError());
    });
    add("blit_sprites", "sdl2", [] {
        for (const Sprite &p : sprites()) {
            SDL_Rect from = {p.sx, p.sy, kSpriteSize, kSpriteSize}, to = {p.dx, p.dy, kSpriteSize, kSpriteSize};
            if (SDL_BlitSurface(sheet_src, &from, s, &to) != 0) fail(SDL_GetError());
        }
    });
}
#endif

// ---- SDL2_ttf onto the same surface ---------------------------------------------
// font_text: the PCF file opened through SDL2_ttf's FreeType at its 13-pixel
// strike; each text rendered solid (an 8-bit surface whose clear pixels are
// its colour key) and blitted with its top-left at the text's corner.
#if BENCH_HAVE_SDL2 && BENCH_HAVE_SDL2_TTF
void register_sdl2_ttf() {
    static SDL_Surface *s = sdl_surface();
    if (TTF_Init() != 0) fail(TTF_GetError());
    static TTF_Font *font = TTF_OpenFont(kFixedFont, 13);
    if (font == nullptr) {
        std::fprintf(stderr, "font_text/sdl2_ttf left out: %s\n", TTF_GetError());
        return;
    }
    readbacks()["sdl2_ttf"] = readbacks().at("sdl2");
    add("font_text", "sdl2_ttf", [] {
        for (const Text &t : texts()) {
            const Rgba c = palette()[t.color];
            SDL_Surface *text = TTF_RenderUTF8_Solid(font, t.s, SDL_Color{c.r, c.g, c.b, c.a});
            if (text == nullptr) fail(TTF_GetError());
            SDL_Rect to{t.x, t.y, text->w, text->h};
            if (SDL_BlitSurface(text, nullptr, s, &to) != 0) fail(SDL_GetError());
            SDL_FreeSurface(text);
        }
    });
}
#endif

// ---- SDL2_gfx on the same software renderer -----------------------------------
// Its colours are four bytes r, g, b, a in memory, read through a Uint32.
#if BENCH_HAVE_SDL2 && BENCH_HAVE_SDL2_GFX
void register_sdl2_gfx() {
    static SDL_Renderer *ren = sdl_renderer();
    static Uint32 pal[kPaletteSize];
    for (int i = 0; i < kPaletteSize; ++i) std::memcpy(&pal[i], &palette()[i], sizeof(Uint32));
    using S = Sint16;
    const auto s16 = [](int v) { return static_cast<S>(v); };

    add("rects_filled", "sdl2_gfx", [s16] {
        for (const Rect &r : fill_rects()) boxColor(ren, s16(r.x), s16(r.y), s16(r.x + r.w - 1), s16(r.y + r.h - 1), pal[r.color]);
        SDL_RenderFlush(ren);
    });
    // Its outline stops one pixel short of x2 and y2 (boxColor does not):
    // the corner past the last pixel gives the same outline.
    add("rects_outline", "sdl2_gfx", [s16] {
        for (const Rect &r : outline_rects())
            rectangleColor(ren, s16(r.x), s16(r.y), s16(r.x + r.w), s16(r.y + r.h), pal[r.color]);
        SDL_RenderFlush(ren);
    });
    add("lines", "sdl2_gfx", [s16] {
        for (const Line &l : lines()) lineColor(ren, s16(l.x0), s16(l.y0), s16(l.x1), s16(l.y1), pal[l.color]);
        SDL_RenderFlush(ren);
    });
    add("discs", "sdl2_gfx", [s16] {
        for (const Circle &c : discs()) filledCircleColor(ren, s16(c.cx), s16(c.cy), s16(c.r), pal[c.color]);
        SDL_RenderFlush(ren);
    });
    add("circles", "sdl2_gfx", [s16] {
        for (const Circle &c : circles()) circleColor(ren, s16(c.cx), s16(c.cy), s16(c.r), pal[c.color]);
        SDL_RenderFlush(ren);
    });
    const auto tris = [s16](const std::vector<Triangle> &v) {
        for (const Triangle &t : v)
            filledTrigonColor(ren, s16(t.x0), s16(t.y0), s16(t.x1), s16(t.y1), s16(t.x2), s16(t.y2), pal[t.color]);
        SDL_RenderFlush(ren);
    };
    add("triangles_small", "sdl2_gfx", [tris] { tris(small_triangles()); });
    add("triangles_large", "sdl2_gfx", [tris] { tris(large_triangles()); });
    add("text", "sdl2_gfx", [s16] {
        for (const Text &t : texts()) stringColor(ren, s16(t.x), s16(t.y), t.s, pal[t.color]);
        SDL_RenderFlush(ren);
    });
}
#endif

// ---- stb_image_write and stb_image -------------------------------------------
// The writer takes tightly packed pixels of 3 or 4 bytes: a 32-bit file is
// written from the r, g, b, a canvas bytes as they are, a 24-bit one needs
// them repacked as r, g, b first, which is timed as part of the save.
#if BENCH_HAVE_STB
void register_stb() {
    static std::vector<uint8_t> rgba(std::size_t{kWidth} * kHeight * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    static std::vector<uint8_t> rgb(std::size_t{kWidth} * kHeight * 3);

    add("bmp_save24", "stb", [] {
        static const std::string path = save_path("stb", 24);
        for (std::size_t i = 0, n = std::size_t{kWidth} * kHeight; i < n; ++i) {
            rgb[3 * i + 0] = rgba[4 * i + 0];
            rgb[3 * i + 1] = rgba[4 * i + 1];
            rgb[3 * i + 2] = rgba[4 * i + 2];
        }
        if (stbi_write_bmp(path.c_str(), kWidth, kHeight, 3, rgb.data()) == 0) fail("stbi_write_bmp");
    });
    add("bmp_save32", "stb", [] {
        static const std::string path = save_path("stb", 32);
        if (stbi_write_bmp(path.c_str(), kWidth, kHeight, 4, rgba.data()) == 0) fail("stbi_write_bmp");
    });
    // Four channels asked for: the r, g, b, a pixels a canvas holds.
    add("bmp_load24", "stb", [] {
        int w = 0, h = 0, n = 0;
        stbi_uc *p = stbi_load(load_path().c_str(), &w, &h, &n, 4);
        if (p == nullptr) fail("stbi_load");
        stbi_image_free(p);
    });
}
#endif

// ---- PNG decoders and encoders --------------------------------------------------
// Every decoder reads the file's bytes from memory into a new buffer of
// r, g, b, a bytes (freed inside the timing, as a canvas that is loaded
// and destroyed is); every encoder makes the file of the picture's r, g,
// b, a bytes in memory with its default settings, and reports its size.
#if BENCH_HAVE_PNG
void add_png(const char *peer, void (*load)(const Picture &), std::size_t (*encode)(const Picture &)) {
    for (const Picture *p : {&photo_picture(), &ui_picture()}) {
        if (load != nullptr) add((std::string("png_load_") + p->name).c_str(), peer, [load, p] { load(*p); });
        if (encode != nullptr)
            add((std::string("png_encode_") + p->name).c_str(), peer, [encode, p] { encoded_bytes = encode(*p); });
    }
}

// libpng's simplified interface. The encoder writes into a buffer of the
// largest size the picture's file can have, allocated on each call.
void libpng_load(const Picture &p) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, p.file.data(), p.file.size()) == 0) fail(image.message);
    image.format = PNG_FORMAT_RGBA;
    std::unique_ptr<uint8_t[]> out(new uint8_t[PNG_IMAGE_SIZE(image)]);
    if (png_image_finish_read(&image, nullptr, out.get(), 0, nullptr) == 0) fail(image.message);
}
std::size_t libpng_encode(const Picture &p) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::unique_ptr<uint8_t[]> out(new uint8_t[size]);
    if (png_image_write_to_memory(&image, out.get(), &size, 0, p.rgba.data(), 0, nullptr) == 0) fail(image.message);
    return size;
}
#endif

#if BENCH_HAVE_PNG && BENCH_HAVE_STB
void stb_png_load(const Picture &p) {
    int w = 0, h = 0, n = 0;
    stbi_uc *px = stbi_load_from_memory(p.file.data(), static_cast<int>(p.file.size()), &w, &h, &n, 4);
    if (px == nullptr) fail("stbi_load_from_memory");
    stbi_image_free(px);
}
std::size_t stb_png_encode(const Picture &p) {
    int size = 0;
    unsigned char *out = stbi_write_png_to_mem(p.rgba.data(), kWidth * 4, kWidth, kHeight, 4, &size);
    if (out == nullptr) fail("stbi_write_png_to_mem");
    STBIW_FREE(out);
    return static_cast<std::size_t>(size);
}
#endif

#if BENCH_HAVE_PNG && BENCH_HAVE_SPNG
void spng_check(int rc, const char *call) {
    if (rc != 0) {
        std::fprintf(stderr, "%s: %s\n", call, spng_strerror(rc));
        std::exit(1);
    }
}
void spng_load(const Picture &p) {
    spng_ctx *ctx = spng_ctx_new(0);
    if (ctx == nullptr) fail("spng_ctx_new");
    spng_check(spng_set_png_buffer(ctx, p.file.data(), p.file.size()), "spng_set_png_buffer");
    std::size_t size = 0;
    spng_check(spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size), "spng_decoded_image_size");
    std::unique_ptr<uint8_t[]> out(new uint8_t[size]);
    spng_check(spng_decode_image(ctx, out.get(), size, SPNG_FMT_RGBA8, 0), "spng_decode_image");
    spng_ctx_free(ctx);
}
std::size_t spng_encode(const Picture &p) {
    spng_ctx *ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    if (ctx == nullptr) fail("spng_ctx_new");
    spng_check(spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1), "spng_set_option");
    spng_ihdr ihdr = {};
    ihdr.width = kWidth;
    ihdr.height = kHeight;
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_check(spng_set_ihdr(ctx, &ihdr), "spng_set_ihdr");
    spng_check(spng_encode_image(ctx, p.rgba.data(), p.rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE),
               "spng_encode_image");
    std::size_t size = 0;
    int rc = 0;
    void *out = spng_get_png_buffer(ctx, &size, &rc);
    spng_check(rc, "spng_get_png_buffer");
    std::free(out);
    spng_ctx_free(ctx);
    return size;
}
#endif

// SDL2_image: IMG_Load_RW from memory; the surface it makes is converted to
// ABGR8888 (the r, g, b, a bytes a canvas holds) only if it is in another
// format (for these 8-bit r, g, b, a files it is not). IMG_SavePNG_RW
// writes into a memory stream over a buffer of the largest size the file
// can have, allocated on each call.
#if BENCH_HAVE_PNG && BENCH_HAVE_SDL2 && BENCH_HAVE_SDL2_IMAGE
void sdl_image_load(const Picture &p) {
    SDL_RWops *rw = SDL_RWFromConstMem(p.file.data(), static_cast<int>(p.file.size()));
    SDL_Surface *s = rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr;
    if (s == nullptr) fail(SDL_GetError());
    if (s->format->format != SDL_PIXELFORMAT_ABGR8888) {
        SDL_Surface *t = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(s);
        if (t == nullptr) fail(SDL_GetError());
        s = t;
    }
    SDL_FreeSurface(s);
}
std::size_t sdl_image_encode(const Picture &p) {
    static SDL_Surface *photo_s = nullptr, *ui_s = nullptr;
    SDL_Surface *&s = std::strcmp(p.name, "photo") == 0 ? photo_s : ui_s;
    if (s == nullptr) {
        s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t *>(p.rgba.data()), kWidth, kHeight, 32, kWidth * 4,
                                               SDL_PIXELFORMAT_ABGR8888);
        if (s == nullptr) fail(SDL_GetError());
    }
    png_image image{};
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGBA;
    const std::size_t bound = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::unique_ptr<uint8_t[]> out(new uint8_t[bound]);
    SDL_RWops *rw = SDL_RWFromMem(out.get(), static_cast<int>(bound));
    if (rw == nullptr || IMG_SavePNG_RW(s, rw, 0) != 0) fail(SDL_GetError());
    const Sint64 size = SDL_RWtell(rw);
    SDL_RWclose(rw);
    return static_cast<std::size_t>(size);
}
#endif

void timed(benchmark::State &state, const std::function<void()> *run) {
    encoded_bytes = 0;
    (*run)();  // the first call builds inputs and caches outside the timing
    for (auto _ : state) {
        (*run)();
        benchmark::ClobberMemory();
    }
    // An encoding reports the size of the file it made.
    if (encoded_bytes != 0) state.counters["file_bytes"] = static_cast<double>(encoded_bytes);
}

}  // namespace

// Google Benchmark's stock main, renamed: it reads the command line and runs
// what main() below has registered.
#define main run_benchmarks
// The function this macro defines is named main, which the define turns into run_benchmarks. The
// #undef has to come before the real main below, or that one would be renamed too.
BENCHMARK_MAIN();
#undef main

int main(int argc, char **argv) {
    load_path();
#if BENCH_HAVE_PNG
    // The pictures are made before any timing; the user-interface one is
    // drawn by this library.
    photo_picture();
    ui_picture();
#endif
#if BENCH_HAVE_GD
    register_gd();
#endif
#if BENCH_HAVE_CAIRO
    register_cairo();
#endif
#if BENCH_HAVE_PIXMAN
    register_pixman();
#endif
#if BENCH_HAVE_AGG
    register_agg();
#endif
#if BENCH_HAVE_SDL2
    register_sdl2();
#endif
#if BENCH_HAVE_SDL2 && BENCH_HAVE_SDL2_GFX
    register_sdl2_gfx();
#endif
#if BENCH_HAVE_SDL2 && BENCH_HAVE_SDL2_TTF
    register_sdl2_ttf();
#endif
#if BENCH_HAVE_STB
    register_stb();
#endif
#if BENCH_HAVE_PNG
    add_png("libpng", libpng_load, libpng_encode);
#endif
#if BENCH_HAVE_PNG && BENCH_HAVE_STB
    add_png("stb", stb_png_load, stb_png_encode);
#endif
#if BENCH_HAVE_PNG && BENCH_HAVE_SPNG
    add_png("spng", spng_load, spng_encode);
#endif
#if BENCH_HAVE_PNG && BENCH_HAVE_SDL2 && BENCH_HAVE_SDL2_IMAGE
    add_png("sdl2_image", sdl_image_load, sdl_image_encode);
#endif
    if (dump_dir() != nullptr) {
        std::vector<uint8_t> rgba(std::size_t{kWidth} * kHeight * 4);
        for (const Entry &e : entries()) {
            if (!dumped_workload(e.workload)) continue;
            const Readback &rb = readbacks().at(e.peer);
            rb.clear_black();
            e.run();
            rb.read(rgba);
            write_dump(e.workload, e.peer, rgba);
        }
        return 0;
    }
    for (const Entry &e : entries())
        benchmark::RegisterBenchmark((e.workload + "/" + e.peer).c_str(), timed, &e.run)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return run_benchmarks(argc, argv);
}
