// The benchmark inputs: seeded, deterministic sets of shapes, texts and
// files on a 1920 x 1080 canvas, shared by the programs that measure this
// library and the programs that measure the peers, so that every
// implementation draws exactly the same list.
//
// Every set comes from std::mt19937_64 with its own fixed seed. Numbers are
// mapped to ranges with a plain modulo (not std::uniform_int_distribution,
// whose algorithm differs between standard libraries), so the lists are the
// same with every compiler.
#pragma once

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <ftw.h>
#include <sys/stat.h>

namespace bench {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// One colour: r, g, b, a bytes, the canvas's own byte order.
struct Rgba {
    uint8_t r, g, b, a;
};

// Shapes take their colour from this palette by index, so that every peer
// converts the sixteen colours to its own format once, outside the timed
// loop. All are opaque: no peer blends, whatever its operator.
constexpr int kPaletteSize = 16;
inline const std::array<Rgba, kPaletteSize> &palette() {
    static const std::array<Rgba, kPaletteSize> p = {{
        {0xE6, 0x19, 0x4B, 255}, {0x3C, 0xB4, 0x4B, 255}, {0xFF, 0xE1, 0x19, 255}, {0x43, 0x63, 0xD8, 255},
        {0xF5, 0x82, 0x31, 255}, {0x91, 0x1E, 0xB4, 255}, {0x46, 0xF0, 0xF0, 255}, {0xF0, 0x32, 0xE6, 255},
        {0xBC, 0xF6, 0x0C, 255}, {0xFA, 0xBE, 0xBE, 255}, {0x00, 0x80, 0x80, 255}, {0xE6, 0xBE, 0xFF, 255},
        {0x9A, 0x63, 0x24, 255}, {0xFF, 0xFA, 0xC8, 255}, {0x80, 0x00, 0x00, 255}, {0xAA, 0xFF, 0xC3, 255},
    }};
    return p;
}

constexpr Rgba kClearColor = {0x20, 0x30, 0x40, 255};
constexpr Rgba kFillColor = {0xC0, 0x80, 0x40, 255};

struct Rect {
    int x, y, w, h;
    uint8_t color;
};
struct Line {
    int x0, y0, x1, y1;
    uint8_t color;
};
struct Circle {
    int cx, cy, r;
    uint8_t color;
};
struct Triangle {
    int x0, y0, x1, y1, x2, y2;
    uint8_t color;
};
constexpr int kTextLength = 40;
struct Text {
    int x, y;
    uint8_t color;
    char s[kTextLength + 1];
};

// A number in [lo, hi).
inline int uniform(std::mt19937_64 &rng, int lo, int hi) {
    return lo + static_cast<int>(rng() % static_cast<uint64_t>(int64_t{hi} - lo));
}
inline uint8_t pick_color(std::mt19937_64 &rng) { return static_cast<uint8_t>(rng() % kPaletteSize); }

// ---- the sets ---------------------------------------------------------------

// Set to a folder, $VELTO_BENCH_DUMP asks for pixel dumps instead of timings
// (see below); the sets are then cut to their first 1/200 (at least 10
// items), so that the shapes seldom cover each other.
inline const char *dump_dir() {
    const char *d = std::getenv("VELTO_BENCH_DUMP");
    return d != nullptr && *d != '\0' ? d : nullptr;
}
inline std::size_t set_size(int n) {
    return static_cast<std::size_t>(dump_dir() == nullptr ? n : std::max(10, n / 200));
}

constexpr int kRectCount = 100000;
constexpr int kLineCount = 100000;
constexpr int kCircleCount = 20000;
constexpr int kSmallTriangleCount = 20000;
constexpr int kLargeTriangleCount = 2000;
constexpr int kTextCount = 10000;

// Corners in [-32, 1950) x [-32, 1110), sides 1 to 64.
inline std::vector<Rect> make_rects(uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<Rect> v(set_size(kRectCount));
    for (Rect &r : v) {
        r.x = uniform(rng, -32, 1950);
        r.y = uniform(rng, -32, 1110);
        r.w = uniform(rng, 1, 65);
        r.h = uniform(rng, 1, 65);
        r.color = pick_color(rng);
    }
    return v;
}
inline const std::vector<Rect> &fill_rects() {
    static const std::vector<Rect> v = make_rects(0x5EED0001);
    return v;
}
inline const std::vector<Rect> &outline_rects() {
    static const std::vector<Rect> v = make_rects(0x5EED0002);
    return v;
}

// End points in [-64, 1984) x [-64, 1144).
inline const std::vector<Line> &lines() {
    static const std::vector<Line> v = [] {
        std::mt19937_64 rng(0x5EED0003);
        std::vector<Line> out(set_size(kLineCount));
        for (Line &l : out) {
            l.x0 = uniform(rng, -64, 1984);
            l.y0 = uniform(rng, -64, 1144);
            l.x1 = uniform(rng, -64, 1984);
            l.y1 = uniform(rng, -64, 1144);
            l.color = pick_color(rng);
        }
        return out;
    }();
    return v;
}

// Centres in [-32, 1950) x [-32, 1110), radius 1 to 48.
inline std::vector<Circle> make_circles(uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<Circle> v(set_size(kCircleCount));
    for (Circle &c : v) {
        c.cx = uniform(rng, -32, 1950);
        c.cy = uniform(rng, -32, 1110);
        c.r = uniform(rng, 1, 49);
        c.color = pick_color(rng);
    }
    return v;
}
inline const std::vector<Circle> &discs() {
    static const std::vector<Circle> v = make_circles(0x5EED0004);
    return v;
}
inline const std::vector<Circle> &circles() {
    static const std::vector<Circle> v = make_circles(0x5EED0005);
    return v;
}

// Small: three corners within 64 pixels (on each axis) of a point in
// [-32, 1950) x [-32, 1110). Large: corners anywhere in [-64, 1984) x [-64, 1144).
inline const std::vector<Triangle> &small_triangles() {
    static const std::vector<Triangle> v = [] {
        std::mt19937_64 rng(0x5EED0006);
        std::vector<Triangle> out(set_size(kSmallTriangleCount));
        for (Triangle &t : out) {
            const int px = uniform(rng, -32, 1950), py = uniform(rng, -32, 1110);
            t.x0 = px + uniform(rng, -64, 65);
            t.y0 = py + uniform(rng, -64, 65);
            t.x1 = px + uniform(rng, -64, 65);
            t.y1 = py + uniform(rng, -64, 65);
            t.x2 = px + uniform(rng, -64, 65);
            t.y2 = py + uniform(rng, -64, 65);
            t.color = pick_color(rng);
        }
        return out;
    }();
    return v;
}
inline const std::vector<Triangle> &large_triangles() {
    static const std::vector<Triangle> v = [] {
        std::mt19937_64 rng(0x5EED0007);
        std::vector<Triangle> out(set_size(kLargeTriangleCount));
        for (Triangle &t : out) {
            t.x0 = uniform(rng, -64, 1984);
            t.y0 = uniform(rng, -64, 1144);
            t.x1 = uniform(rng, -64, 1984);
            t.y1 = uniform(rng, -64, 1144);
            t.x2 = uniform(rng, -64, 1984);
            t.y2 = uniform(rng, -64, 1144);
            t.color = pick_color(rng);
        }
        return out;
    }();
    return v;
}

// 40 printable characters (32 to 126) each, top-left corners in
// [-240, 1920) x [-8, 1080): a text 239 pixels wide and 7 or 8 high may be
// whole, cut at an edge or (just) off the canvas.
inline const std::vector<Text> &texts() {
    static const std::vector<Text> v = [] {
        std::mt19937_64 rng(0x5EED0008);
        std::vector<Text> out(set_size(kTextCount));
        for (Text &t : out) {
            t.x = uniform(rng, -240, 1920);
            t.y = uniform(rng, -8, 1080);
            t.color = pick_color(rng);
            for (int i = 0; i < kTextLength; ++i) t.s[i] = static_cast<char>(uniform(rng, 32, 127));
            t.s[kTextLength] = '\0';
        }
        return out;
    }();
    return v;
}

// font_text draws the same texts in misc-fixed 6x13 (xfonts-base), which
// this library and the peers that take a FreeType font all load from this
// file: 240 x 13 pixels a text. Without the file the workload draws nothing.
constexpr const char *kFixedFont = "/usr/share/fonts/X11/misc/6x13.pcf.gz";
constexpr int kFixedAscent = 11;

// ---- the scaling checks -----------------------------------------------------

// Triangles with every corner in [0, 64) x [0, 64): the same pixels on a
// 64 x 64 canvas and on an 8192 x 64 one, so only the canvas width differs.
constexpr int kScaleHeight = 64;
constexpr int kNarrowWidth = 64;
constexpr int kWideWidth = 8192;
inline const std::vector<Triangle> &corner_triangles() {
    static const std::vector<Triangle> v = [] {
        std::mt19937_64 rng(0x5EED0009);
        std::vector<Triangle> out(set_size(kSmallTriangleCount));
        for (Triangle &t : out) {
            t.x0 = uniform(rng, 0, 64);
            t.y0 = uniform(rng, 0, 64);
            t.x1 = uniform(rng, 0, 64);
            t.y1 = uniform(rng, 0, 64);
            t.x2 = uniform(rng, 0, 64);
            t.y2 = uniform(rng, 0, 64);
            t.color = pick_color(rng);
        }
        return out;
    }();
    return v;
}

// 1024 of each: horizontal lines across the canvas (x 0 to 1919) at random
// rows, the same rows from x = -10^9 to 10^9, slanted lines from
// (-10^9, y - 10^6) to (10^9, y + 10^6) (1920 pixels over about two rows
// visible) and, for comparison, lines across from (0, y) to (1919, y + 2), circles of radius 100 000 whose top arc crosses the canvas at
// a random row, and discs of that radius centred above the canvas whose
// bottom cap shows as three rows (about 2200 pixels, close to the 1920 of
// a line across, so the ratio measures cost, not pixel count).
constexpr int kFarCount = 1024;
constexpr int kFar = 1000000000;
constexpr int kFarRadius = 100000;
inline const std::vector<Line> &lines_across() {
    static const std::vector<Line> v = [] {
        std::mt19937_64 rng(0x5EED000A);
        std::vector<Line> out(kFarCount);
        for (Line &l : out) {
            const int y = uniform(rng, 0, kHeight);
            l = {0, y, kWidth - 1, y, pick_color(rng)};
        }
        return out;
    }();
    return v;
}
inline const std::vector<Line> &lines_far() {
    static const std::vector<Line> v = [] {
        std::vector<Line> out = lines_across();
        for (Line &l : out) l.x0 = -kFar, l.x1 = kFar;
        return out;
    }();
    return v;
}
inline const std::vector<Line> &lines_across_slanted() {
    static const std::vector<Line> v = [] {
        std::vector<Line> out = lines_across();
        for (Line &l : out) l.y1 = l.y0 + 2;
        return out;
    }();
    return v;
}
inline const std::vector<Line> &lines_far_slanted() {
    static const std::vector<Line> v = [] {
        std::vector<Line> out = lines_across();
        for (Line &l : out) l = {-kFar, l.y0 - 1000000, kFar, l.y0 + 1000000, l.color};
        return out;
    }();
    return v;
}
inline const std::vector<Circle> &circles_far() {
    static const std::vector<Circle> v = [] {
        std::mt19937_64 rng(0x5EED000B);
        std::vector<Circle> out(kFarCount);
        for (Circle &c : out) {
            c.cx = uniform(rng, 0, kWidth);
            c.cy = uniform(rng, 100, kHeight - 100) + kFarRadius;  // the top of the circle
            c.r = kFarRadius;
            c.color = pick_color(rng);
        }
        return out;
    }();
    return v;
}
inline const std::vector<Circle> &discs_far() {
    static const std::vector<Circle> v = [] {
        std::mt19937_64 rng(0x5EED000C);
        std::vector<Circle> out(kFarCount);
        for (Circle &c : out) {
            c.cx = uniform(rng, 0, kWidth);
            c.cy = 2 - kFarRadius;  // rows 0 to 2 show
            c.r = kFarRadius;
            c.color = pick_color(rng);
        }
        return out;
    }();
    return v;
}

// ---- copies, comparisons and pictures -----------------------------------------

// A photograph-like 1920 x 1080 picture as r, g, b, a bytes (alpha 255): a
// brightness field of value noise at four scales (lattices 256, 64, 16 and
// 4 pixels apart, bilinear between the lattice points, each scale weaker
// than the one above), two colour fields at the two coarse scales, and
// independent noise of -3 to 3 on every sample, as a camera's sensor adds.
// Integer arithmetic only, so the bytes are the same everywhere. Saved as a
// PNG file it compresses about as a photograph does; the blit sources are
// cut from it as well.
struct NoiseLayer {
    int step, amplitude;  // lattice spacing; the layer spans -amplitude / 2 to amplitude / 2
    int cols;
    std::vector<int> lattice;  // 0 to 255, (width / step + 2) x (height / step + 2)
    NoiseLayer(std::mt19937_64 &rng, int step_, int amplitude_, int w, int h)
        : step(step_), amplitude(amplitude_), cols(w / step_ + 2),
          lattice(static_cast<std::size_t>(cols) * (h / step_ + 2)) {
        for (int &v : lattice) v = uniform(rng, 0, 256);
    }
    int at(int x, int y) const {
        const int ix = x / step, iy = y / step, fx = x % step, fy = y % step, gx = step - fx, gy = step - fy;
        const std::size_t i = static_cast<std::size_t>(iy) * cols + ix;
        const int v = (lattice[i] * gx * gy + lattice[i + 1] * fx * gy + lattice[i + cols] * gx * fy +
                       lattice[i + cols + 1] * fx * fy) / (step * step);
        return (v - 128) * amplitude / 256;
    }
};
inline std::vector<uint8_t> make_photo(int w, int h) {
    std::mt19937_64 rng(0x5EED000E);
    const NoiseLayer light[] = {{rng, 256, 200, w, h}, {rng, 64, 80, w, h}, {rng, 16, 32, w, h}, {rng, 4, 12, w, h}};
    const NoiseLayer tint[3][2] = {{{rng, 256, 80, w, h}, {rng, 64, 24, w, h}},
                                   {{rng, 256, 80, w, h}, {rng, 64, 24, w, h}},
                                   {{rng, 256, 80, w, h}, {rng, 64, 24, w, h}}};
    std::vector<uint8_t> px(std::size_t{4} * w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int l = 128;
            for (const NoiseLayer &n : light) l += n.at(x, y);
            uint8_t *p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            for (int c = 0; c < 3; ++c) {
                const int v = l + tint[c][0].at(x, y) + tint[c][1].at(x, y) + uniform(rng, -3, 4);
                p[c] = static_cast<uint8_t>(std::clamp(v, 0, 255));
            }
            p[3] = 255;
        }
    return px;
}
inline const std::vector<uint8_t> &photo() {
    static const std::vector<uint8_t> v = make_photo(kWidth, kHeight);
    return v;
}

// The sprite blits: a sheet of 4 x 4 sprites of 64 x 64 pixels (the
// photograph's top-left 256 x 256 pixels), 10 000 of them copied to
// top-left corners in [-63, 1920) x [-63, 1080), so that some are cut at
// an edge, down to one column or row.
constexpr int kSpriteSize = 64;
constexpr int kSheetSize = 4 * kSpriteSize;
constexpr int kSpriteCount = 10000;
struct Sprite {
    int dx, dy, sx, sy;
};
inline const std::vector<Sprite> &sprites() {
    static const std::vector<Sprite> v = [] {
        std::mt19937_64 rng(0x5EED000F);
        std::vector<Sprite> out(kSpriteCount);
        for (Sprite &s : out) {
            s.dx = uniform(rng, 1 - kSpriteSize, kWidth);
            s.dy = uniform(rng, 1 - kSpriteSize, kHeight);
            s.sx = kSpriteSize * uniform(rng, 0, 4);
            s.sy = kSpriteSize * uniform(rng, 0, 4);
        }
        return out;
    }();
    return v;
}
// The sheet's pixels, r, g, b, a, kSheetSize a row.
inline const std::vector<uint8_t> &sheet() {
    static const std::vector<uint8_t> v = [] {
        std::vector<uint8_t> out(std::size_t{4} * kSheetSize * kSheetSize);
        for (int y = 0; y < kSheetSize; ++y)
            std::memcpy(&out[std::size_t{4} * kSheetSize * y], &photo()[std::size_t{4} * kWidth * y],
                        std::size_t{4} * kSheetSize);
        return out;
    }();
    return v;
}

// ---- pixel dumps ---------------------------------------------------------------

// With $VELTO_BENCH_DUMP set to a folder, the programs draw each shape and
// text workload once on a canvas cleared to opaque black and write the
// result there as raw r, g, b, a bytes, "<workload>__<implementation>.rgba",
// instead of timing anything: bench/compare.py then counts the pixels in
// which each peer differs from this library.
inline bool dumped_workload(const std::string &name) {
    static const char *const kNames[] = {"rects_filled",    "rects_outline",   "lines", "discs", "circles",
                                         "triangles_small", "triangles_large", "text",
                                         "font_text"};
    for (const char *n : kNames)
        if (name == n) return true;
    return false;
}
inline void write_dump(const std::string &workload, const std::string &impl, const std::vector<uint8_t> &rgba) {
    const std::string path = std::string(dump_dir()) + "/" + workload + "__" + impl + ".rgba";
    std::FILE *f = std::fopen(path.c_str(), "wb");
    const bool ok = f != nullptr && std::fwrite(rgba.data(), 1, rgba.size(), f) == rgba.size();
    if (f == nullptr || std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// ---- files ------------------------------------------------------------------

inline char made_dir[4096];
inline int remove_entry(const char *path, const struct stat *, int, struct FTW *) { return std::remove(path); }

// The folder the files go to: $VELTO_BENCH_DIR, or a fresh one under
// $TMPDIR (or /tmp), made once. It also holds "Icons/", the resource
// folder for loading pictures by name.
inline const std::string &work_dir() {
    static const std::string dir = [] {
        if (const char *d = std::getenv("VELTO_BENCH_DIR"); d != nullptr && *d != '\0') return std::string(d);
        const char *tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/velto-bench-XXXXXX";
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()) == nullptr || buf.size() > sizeof made_dir) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        // A folder made here is removed, with all it holds, at exit.
        std::memcpy(made_dir, buf.data(), buf.size());
        std::atexit([] { nftw(made_dir, remove_entry, 8, FTW_DEPTH | FTW_PHYS); });
        return std::string(buf.data());
    }();
    return dir;
}

// Writes a plain 24-bit BMP (40-byte header, bottom-up rows padded to four
// bytes) of a deterministic pattern; false on any failure.
inline bool write_pattern_bmp(const std::string &path, int w, int h) {
    const uint32_t row = (static_cast<uint32_t>(w) * 3 + 3) / 4 * 4;
    const uint32_t size = 54 + row * static_cast<uint32_t>(h);
    uint8_t hdr[54] = {'B', 'M'};
    const auto put = [&hdr](int at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) hdr[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put(2, size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(w), 4);
    put(22, static_cast<uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, row * static_cast<uint32_t>(h), 4);
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(hdr, 1, sizeof hdr, f) == sizeof hdr;
    std::vector<uint8_t> line(row, 0);
    std::mt19937_64 rng(0x5EED000D);
    for (int y = 0; ok && y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            line[3 * x + 0] = static_cast<uint8_t>(x ^ y);
            line[3 * x + 1] = static_cast<uint8_t>((x + y) >> 2);
            line[3 * x + 2] = static_cast<uint8_t>(rng());
        }
        ok = std::fwrite(line.data(), 1, row, f) == row;
    }
    return (std::fclose(f) == 0) && ok;
}

// The name (in "Icons") and path of the 1920 x 1080 24-bit file the load
// workload reads, written on first use.
constexpr const char *kLoadName = "bench_load.bmp";
inline const std::string &icons_dir() {
    static const std::string dir = [] {
        const std::string d = work_dir() + "/Icons";
        if (mkdir(d.c_str(), 0755) != 0 && errno != EEXIST) {
            std::perror(d.c_str());
            std::exit(1);
        }
        return d;
    }();
    return dir;
}
inline const std::string &load_path() {
    static const std::string path = [] {
        const std::string p = icons_dir() + "/" + kLoadName;
        if (!write_pattern_bmp(p, kWidth, kHeight)) {
            std::fprintf(stderr, "cannot write %s\n", p.c_str());
            std::exit(1);
        }
        return p;
    }();
    return path;
}

// Where each implementation saves; the file is overwritten on every run.
inline std::string save_path(const char *who, int bits) {
    return work_dir() + "/save_" + who + "_" + std::to_string(bits) + ".bmp";
}

}  // namespace bench
