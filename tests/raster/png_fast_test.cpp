// The quick PNG decoder (src/raster/png_fast.cpp) against the general one
// (libpng): on every file, a picture from the quick decoder must be the
// general decoder's picture, and a load must give what the general decoder
// alone gives (the same pixels, or the same failure and reason). Clean files
// of the kinds the quick decoder reads must be read by it.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "raster/canvas.h"
#include "raster/png_fast.h"
#include "support/deflate_bits.h"
#include "support/png_reader.h"
#include "support/random.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr velto::PngLimits kLimits = {65535, int64_t{1} << 28};

struct Loaded {
    bool ok = false;
    int width = 0, height = 0;
    Bytes pixels;
    std::string error;
};

Loaded from_canvas(velto_canvas *c) {
    Loaded r;
    if (c == nullptr) {
        r.error = velto_last_error();
        return r;
    }
    r.ok = true;
    r.width = velto_canvas_width(c);
    r.height = velto_canvas_height(c);
    for (int y = 0; y < r.height; ++y) {
        const auto *row = reinterpret_cast<const uint8_t *>(velto::row_ptr(c, y));
        r.pixels.insert(r.pixels.end(), row, row + 4 * static_cast<std::size_t>(r.width));
    }
    velto_canvas_destroy(c);
    return r;
}

Loaded load(const Bytes &file, bool fast) {
    velto::set_png_fast_path(fast);
    Loaded r = from_canvas(velto_canvas_load_memory(file.data(), file.size()));
    velto::set_png_fast_path(true);
    return r;
}

void expect_same(const Loaded &a, const Loaded &b, const std::string &what) {
    ASSERT_EQ(a.ok, b.ok) << what << ": " << a.error << " / " << b.error;
    EXPECT_EQ(a.error, b.error) << what;
    ASSERT_EQ(a.width, b.width) << what;
    ASSERT_EQ(a.height, b.height) << what;
    ASSERT_TRUE(a.pixels == b.pixels) << what;
}

// Checks one file; true when the quick decoder read it.
bool check(const Bytes &file, const std::string &what) {
    const Loaded general = load(file, false);
    velto_canvas *c = velto::png_fast_decode(file.data(), file.size(), kLimits);
    const bool quick = c != nullptr;
    if (quick) {
        const Loaded q = from_canvas(c);
        EXPECT_TRUE(general.ok) << what << ": read quickly, refused by libpng: " << general.error;
        if (general.ok) expect_same(q, general, what + " (quick decoder)");
    }
    expect_same(load(file, true), general, what);
    return quick;
}

// ---- files made byte by byte -------------------------------------------------

void put32(Bytes &b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

void add_chunk(Bytes &file, const char *name, const Bytes &data) {
    put32(file, static_cast<uint32_t>(data.size()));
    const std::size_t start = file.size();
    file.insert(file.end(), name, name + 4);
    file.insert(file.end(), data.begin(), data.end());
    put32(file, static_cast<uint32_t>(crc32(0, file.data() + start, static_cast<uInt>(file.size() - start))));
}

struct Chunk {
    std::string name;
    Bytes data;
};

// The chunks of a file, signature left out (a well-formed file only).
std::vector<Chunk> chunks_of(const Bytes &file) {
    std::vector<Chunk> out;
    for (std::size_t p = 8; p + 12 <= file.size();) {
        const uint32_t len = uint32_t{file[p]} << 24 | uint32_t{file[p + 1]} << 16 | uint32_t{file[p + 2]} << 8 | file[p + 3];
        out.push_back({std::string(file.begin() + p + 4, file.begin() + p + 8),
                       Bytes(file.begin() + p + 8, file.begin() + p + 8 + len)});
        p += 12 + std::size_t{len};
    }
    return out;
}

Bytes file_of(const std::vector<Chunk> &chunks) {
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Chunk &c : chunks) add_chunk(file, c.name.c_str(), c.data);
    return file;
}

Bytes ihdr(uint32_t w, uint32_t h, int depth, int color_type, int interlace = 0) {
    Bytes b;
    put32(b, w);
    put32(b, h);
    b.insert(b.end(), {static_cast<uint8_t>(depth), static_cast<uint8_t>(color_type), 0, 0,
                       static_cast<uint8_t>(interlace)});
    return b;
}

Bytes deflated(const Bytes &raw, int level) {
    uLongf n = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(n);
    EXPECT_EQ(compress2(out.data(), &n, raw.data(), static_cast<uLong>(raw.size()), level), Z_OK);
    out.resize(n);
    return out;
}

// The stream cut into IDAT chunks of at most piece bytes.
void add_idats(std::vector<Chunk> &chunks, const Bytes &z, std::size_t piece) {
    for (std::size_t at = 0; at < z.size(); at += piece)
        chunks.push_back({"IDAT", Bytes(z.begin() + at, z.begin() + std::min(z.size(), at + piece))});
}

int channels_of(int color_type) {
    switch (color_type) {
        case 0:
        case 3:
            return 1;
        case 2:
            return 3;
        case 4:
            return 2;
        default:
            return 4;
    }
}

// ---- files made by libpng ------------------------------------------------------

struct Encoded {
    int width, height, color_type;
    Bytes file;
};

void write_to(png_structp png, png_bytep data, png_size_t n) {
    auto *out = static_cast<Bytes *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// A picture of random kind, size and content, written by libpng with a
// random filter choice, compression level and IDAT size.
Encoded encode_random(vt::Random &rng) {
    Encoded e;
    static const int kTypes[] = {0, 2, 4, 6, 2, 6};
    e.color_type = kTypes[rng() % 6];
    e.width = 1 + static_cast<int>(rng() % 300);
    e.height = 1 + static_cast<int>(rng() % 200);
    const int ch = channels_of(e.color_type);
    const std::size_t rb = static_cast<std::size_t>(e.width) * ch;
    std::vector<Bytes> rows(e.height, Bytes(rb));
    const int mode = static_cast<int>(rng() % 3);  // noise, smooth, a few flat colours
    const uint8_t flat[4][4] = {{0, 0, 0, 255}, {255, 255, 255, 0}, {12, 200, 77, 128}, {12, 200, 78, 255}};
    for (int y = 0; y < e.height; ++y)
        for (int x = 0; x < e.width; ++x)
            for (int k = 0; k < ch; ++k) {
                uint8_t v;
                if (mode == 0)
                    v = static_cast<uint8_t>(rng());
                else if (mode == 1)
                    v = static_cast<uint8_t>(x * (k + 1) + y * 3 + (rng() % 3));
                else
                    v = flat[((x / 7) + (y / 5) + (rng() % 16 == 0)) % 4][k];
                rows[y][x * ch + k] = v;
            }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        ADD_FAILURE() << "libpng could not encode";
        png_destroy_write_struct(&png, &info);
        return e;
    }
    png_set_write_fn(png, &e.file, write_to, nullptr);
    static const int kFilters[] = {PNG_FILTER_NONE, PNG_FILTER_SUB,  PNG_FILTER_UP,
                                   PNG_FILTER_AVG,  PNG_FILTER_PAETH, PNG_ALL_FILTERS};
    png_set_filter(png, 0, kFilters[rng() % 6]);
    png_set_compression_level(png, static_cast<int>(rng() % 10));
    const bool small_idats = rng() % 2;
    const std::size_t idat_size = small_idats ? 64 + rng() % 512 : 8192;
    png_set_compression_buffer_size(png, idat_size);
    png_set_IHDR(png, info, e.width, e.height, 8, e.color_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if ((e.color_type == 0 || e.color_type == 2) && rng() % 2) {
        // A key colour taken from the picture, so that some pixels match it.
        const int x = static_cast<int>(rng() % e.width);
        const int y = static_cast<int>(rng() % e.height);
        png_color_16 key{};
        key.gray = rows[y][x * ch];
        key.red = rows[y][x * ch];
        key.green = rows[y][x * ch + (ch == 3 ? 1 : 0)];
        key.blue = rows[y][x * ch + (ch == 3 ? 2 : 0)];
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    if (rng() % 3 == 0) png_set_gAMA(png, info, 0.45455);
    if (rng() % 3 == 0) png_set_pHYs(png, info, 2835, 2835, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int y = 0; y < e.height; ++y) png_write_row(png, rows[y].data());
    if (rng() % 3 == 0) {
        png_text text{};
        text.compression = PNG_TEXT_COMPRESSION_NONE;
        text.key = const_cast<char *>("Comment");
        text.text = const_cast<char *>("after the pixels");
        png_set_text(png, info, &text, 1);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return e;
}

TEST(PngFast, LibpngFilesOfEveryFilterAndLevel) {
    if (!velto::png_fast_path_built()) GTEST_SKIP() << "built without libdeflate";
    vt::Random rng(20270102);
    int full = 0;
    for (int round = 0; round < 300; ++round) {
        const Encoded e = encode_random(rng);
        const std::string what = "round " + std::to_string(round) + ": " + std::to_string(e.width) + " x " +
                                 std::to_string(e.height) + ", type " + std::to_string(e.color_type);
        // libpng names a smaller window for small pictures; the quick
        // decoder leaves those to it.
        bool full_window = false;
        for (const Chunk &c : chunks_of(e.file))
            if (c.name == "IDAT") {
                full_window = c.data[0] == 0x78;
                break;
            }
        const bool quick = check(e.file, what);
        if (full_window) {
            ASSERT_TRUE(quick) << what << ": not read by the quick decoder";
            ++full;
        }
    }
    EXPECT_GT(full, 100);
}

// Random stored rows, every filter byte (some out of range) and random
// bytes, of every kind and depth, some interlaced, with chunks the quick
// decoder skips, refuses or reads; about half the files have a fault put in.
TEST(PngFast, HandMadeFilesAndFaults) {
    if (!velto::png_fast_path_built()) GTEST_SKIP() << "built without libdeflate";
    vt::Random rng(7);
    static const int kKinds[][2] = {{8, 0}, {8, 2}, {8, 3}, {8, 4}, {8, 6}, {8, 2}, {8, 6},
                                    {16, 2}, {16, 6}, {4, 0}, {1, 3}};
    static const char *kExtras[] = {"gAMA", "sRGB", "pHYs", "tEXt", "zTXt", "iTXt", "cHRM", "iCCP", "bKGD",
                                    "sBIT", "hIST", "tIME", "oFFs", "pCAL", "sCAL", "sPLT", "eXIf", "vpAg",
                                    "tRNS", "PLTE", "QQQQ", "acTL", "fcTL", "cICP", "IHDR"};
    int quick = 0;
    for (int round = 0; round < 1500; ++round) {
        const auto &kind = kKinds[rng() % (sizeof kKinds / sizeof kKinds[0])];
        const int depth = kind[0], type = kind[1];
        // Every draw of rng in a statement of its own: the order is fixed.
        const uint32_t w_max = rng() % 4 == 0 ? 300 : 20;
        const uint32_t w = 1 + static_cast<uint32_t>(rng() % w_max);
        const uint32_t h_max = rng() % 4 == 0 ? 200 : 20;
        const uint32_t h = 1 + static_cast<uint32_t>(rng() % h_max);
        const int interlace = rng() % 10 == 0 ? 1 : 0;
        const std::size_t rb = (std::size_t{w} * channels_of(type) * depth + 7) / 8;
        Bytes raw;
        // An interlaced file is given as many bytes as the plain layout; it
        // mostly fails, which is fine: both decoders must agree.
        for (uint32_t y = 0; y < h; ++y) {
            const int r = static_cast<int>(rng() % 100);
            const int bad = 5 + static_cast<int>(rng() % 251);
            raw.push_back(static_cast<uint8_t>(r < 97 ? r % 5 : bad));
            const int fill = static_cast<int>(rng() % 3);
            for (std::size_t i = 0; i < rb; ++i) {
                const uint8_t v = static_cast<uint8_t>(rng());
                raw.push_back(fill == 0 ? v : fill == 1 ? uint8_t{0} : static_cast<uint8_t>(v % 4));
            }
        }
        std::vector<Chunk> chunks = {{"IHDR", ihdr(w, h, depth, type, interlace)}};
        if (type == 3) {
            Bytes plte;
            const int n = 1 + static_cast<int>(rng() % 256);
            for (int i = 0; i < 3 * n; ++i) plte.push_back(static_cast<uint8_t>(rng()));
            chunks.push_back({"PLTE", plte});
        }
        if ((type == 0 || type == 2) && rng() % 3 == 0) {
            Bytes key;
            for (int i = 0; i < (type == 0 ? 2 : 6); ++i) {
                const bool high = rng() % 8 == 0;
                const uint8_t low = raw[1 + rng() % rb];
                key.push_back(i % 2 == 0 ? uint8_t{high} : low);
            }
            chunks.push_back({"tRNS", key});
        }
        const auto extra = [&] {
            const bool empty = rng() % 3 == 0;
            Bytes data(empty ? 0 : 1 + rng() % 20);
            for (uint8_t &b : data) b = static_cast<uint8_t>(rng());
            const char *name = kExtras[rng() % (sizeof kExtras / sizeof kExtras[0])];
            return Chunk{name, data};
        };
        if (rng() % 3 == 0) chunks.push_back(extra());
        const int level = static_cast<int>(rng() % 10);
        const std::size_t piece_max = rng() % 2 ? 50000 : 300;
        const std::size_t piece = 1 + rng() % piece_max;
        add_idats(chunks, deflated(raw, level), piece);
        if (rng() % 4 == 0) chunks.push_back(extra());
        chunks.push_back({"IEND", {}});
        Bytes file = file_of(chunks);
        std::string what = "round " + std::to_string(round);
        if (rng() % 2 == 0) {
            // A fault: a flipped byte (its CRC mended or not), a cut, bytes
            // after IEND, or a chunk moved.
            switch (rng() % 5) {
                case 0: {
                    const std::size_t at = 8 + rng() % (file.size() - 8);
                    const uint8_t flip = static_cast<uint8_t>(1 + rng() % 255);
                    file[at] ^= flip;
                    what += ", a flipped byte";
                    break;
                }
                case 1: {
                    std::vector<Chunk> cs = chunks_of(file);
                    Chunk &c = cs[rng() % cs.size()];
                    if (!c.data.empty()) {
                        const std::size_t at = rng() % c.data.size();
                        c.data[at] ^= static_cast<uint8_t>(1 + rng() % 255);
                    }
                    file = file_of(cs);
                    what += ", a flipped byte in " + c.name + " with its CRC mended";
                    break;
                }
                case 2:
                    file.resize(rng() % file.size());
                    what += ", cut";
                    break;
                case 3:
                    file.push_back(static_cast<uint8_t>(rng()));
                    what += ", a byte after IEND";
                    break;
                default: {
                    std::vector<Chunk> cs = chunks_of(file);
                    const std::size_t i = rng() % cs.size();
                    const std::size_t j = rng() % cs.size();
                    std::swap(cs[i], cs[j]);
                    file = file_of(cs);
                    what += ", chunks swapped";
                    break;
                }
            }
        }
        quick += check(file, what) ? 1 : 0;
    }
    EXPECT_GT(quick, 150);  // the clean 8-bit files of the quick kinds (192 with this seed) are read quickly
}

// A small RGB file with a key colour and several IDATs, and faults of each
// kind put in it.
TEST(PngFast, FaultsInASmallFile) {
    if (!velto::png_fast_path_built()) GTEST_SKIP() << "built without libdeflate";
    vt::Random rng(99);
    const uint32_t w = 13, h = 7;
    Bytes raw;
    for (uint32_t y = 0; y < h; ++y) {
        raw.push_back(static_cast<uint8_t>(y % 5));
        for (uint32_t i = 0; i < 3 * w; ++i) raw.push_back(static_cast<uint8_t>(y % 2 ? rng() : i / 6));
    }
    const Bytes z = deflated(raw, 9);
    std::vector<Chunk> base = {{"IHDR", ihdr(w, h, 8, 2)}, {"tRNS", {0, 0, 0, 1, 0, 2}}, {"gAMA", {0, 0, 0xB1, 0x8F}}};
    add_idats(base, z, 40);
    base.push_back({"tEXt", {'a', 0, 'b'}});
    base.push_back({"IEND", {}});
    const Bytes good = file_of(base);
    ASSERT_TRUE(check(good, "the clean file"));

    // Every cut, and every byte flipped.
    for (std::size_t n = 0; n < good.size(); ++n) check(Bytes(good.begin(), good.begin() + n), "cut at " + std::to_string(n));
    for (std::size_t at = 0; at < good.size(); ++at) {
        Bytes f = good;
        f[at] ^= static_cast<uint8_t>(1 + rng() % 255);
        check(f, "byte " + std::to_string(at) + " flipped");
    }
    // Every byte of every chunk flipped with the CRC mended.
    for (std::size_t c = 0; c < base.size(); ++c)
        for (std::size_t i = 0; i < base[c].data.size(); ++i) {
            std::vector<Chunk> cs = base;
            cs[c].data[i] ^= static_cast<uint8_t>(1 + rng() % 255);
            check(file_of(cs), base[c].name + " byte " + std::to_string(i) + " flipped, CRC mended");
        }

    // The zlib stream altered, CRCs right: a wrong Adler-32, bytes after the
    // stream, a stream one row short or one byte long, a preset dictionary
    // flag, a wider window.
    const auto with_stream = [&](const Bytes &stream, const std::string &what) {
        std::vector<Chunk> cs = {base[0], base[1], base[2]};
        add_idats(cs, stream, 40);
        cs.push_back({"IEND", {}});
        check(file_of(cs), what);
    };
    Bytes s = z;
    s.back() ^= 1;
    with_stream(s, "wrong Adler-32");
    s = z;
    s.push_back(0);
    with_stream(s, "a byte after the stream");
    with_stream(deflated(Bytes(raw.begin(), raw.end() - (3 * w + 1)), 6), "a row short");
    Bytes longer = raw;
    longer.push_back(0);
    with_stream(deflated(longer, 6), "a byte long");
    s = z;
    s[0] = 0x78;
    s[1] = static_cast<uint8_t>(0xBB);  // FDICT, check bits right
    with_stream(s, "preset dictionary");
    s = z;
    s[0] = 0x88;  // a 64 KiB window
    s[1] = static_cast<uint8_t>(31 - (0x88 * 256 % 31));
    with_stream(s, "too wide a window");

    // Chunks added around the pixels.
    const auto with = [&](std::size_t at, const Chunk &c, const std::string &what) {
        std::vector<Chunk> cs = base;
        cs.insert(cs.begin() + static_cast<std::ptrdiff_t>(at), c);
        check(file_of(cs), what);
    };
    const std::size_t first_idat = 3, iend = base.size() - 1;
    with(iend + 1, {"tEXt", {'k', 0}}, "a chunk after IEND");
    with(iend, {"IDAT", {}}, "an empty IDAT at the end");
    with(iend, {"IDAT", {1, 2, 3}}, "an IDAT after the stream");
    with(first_idat + 1, {"IDAT", {}}, "an empty IDAT inside");
    with(first_idat + 1, {"gAMA", {0, 0, 0xB1, 0x8F}}, "a chunk between IDATs");
    with(first_idat, {"tRNS", {0, 0, 0, 1, 0, 2}}, "a second tRNS");
    with(iend, {"tRNS", {0, 0, 0, 1, 0, 2}}, "tRNS after the pixels");
    with(1, {"PLTE", {1, 2, 3}}, "a suggested palette");
    with(1, {"IHDR", ihdr(w, h, 8, 2)}, "a second IHDR");
    with(iend, {"IEND", {}}, "two IENDs");
    with(1, {"vpAg", {1}}, "an unknown ancillary chunk");
    with(1, {"ZZZZ", {1}}, "an unknown critical chunk");
    with(1, {"gA1A", {1}}, "a name with a digit");
    static const char *kSkipped[] = {"bKGD", "cHRM", "eXIf", "gAMA", "hIST", "iCCP", "iTXt", "oFFs", "pCAL",
                                     "pHYs", "sBIT", "sCAL", "sPLT", "sRGB", "tEXt", "tIME", "zTXt"};
    for (const char *name : kSkipped) {
        // Malformed contents: the general decoder skips these chunks unread,
        // so the quick one may too, before the pixels or after them.
        with(1, {name, {0xFF}}, std::string("a malformed ") + name);
        with(iend, {name, {}}, std::string("an empty ") + name + " after the pixels");
    }
    std::vector<Chunk> cs = base;
    cs.back().data = {0};
    check(file_of(cs), "IEND not empty");
    cs = base;
    cs.pop_back();
    check(file_of(cs), "no IEND");
    for (int k = 0; k < 5; ++k) {
        cs = base;
        cs[0].data[10 + k % 3] = static_cast<uint8_t>(1 + k / 3);
        check(file_of(cs), "IHDR method byte " + std::to_string(10 + k % 3));
    }
}

// Deflate data that breaks zlib's rules in ways a more lenient inflater
// might let through, with right CRCs and Adler-32: the reserved length and
// distance symbols of the fixed code, too many symbols in a dynamic header.
// A 100 x 100 RGBA picture of zeros: a stored block of zeros, then a fixed
// block with the faulty symbol.
TEST(PngFast, DeflateDataZlibRefuses) {
    if (!velto::png_fast_path_built()) GTEST_SKIP() << "built without libdeflate";
    const uint32_t side = 100;
    const std::size_t total = side * (4 * side + 1);
    const auto stream = [&](std::size_t stored, int tail) {
        vt::DeflateBits w;
        w.put(0, 1);  // not the last block
        w.put(0, 2);  // stored
        w.bit = (w.bit + 7) / 8 * 8;
        w.put(static_cast<unsigned>(stored), 16);
        w.put(static_cast<unsigned>(~stored & 0xFFFF), 16);
        w.bytes.resize(w.bytes.size() + stored, 0);
        w.bit += 8 * stored;
        w.put(1, 1);  // the last block
        if (tail == 2) {
            w.put(2, 2);   // dynamic, with 287 length symbols: zlib refuses the header
            w.put(30, 5);  // 257 + 30
            w.put(0, 5);
            w.put(15, 4);
            for (int i = 0; i < 19; ++i) w.put(i == 0 ? 0 : 5, 3);  // unused from here on
        } else {
            w.put(1, 2);  // fixed
            if (tail == 0) {
                w.code(1, 7);  // length 3
                w.code(30, 5);  // distance code 30
                w.put(0, 13);
            } else {
                w.code(0xC0 + 6, 8);  // length symbol 286
                w.code(0, 5);         // distance 1
            }
            w.code(0, 7);  // end of block
        }
        Bytes z = {0x78, 0x01};
        z.insert(z.end(), w.bytes.begin(), w.bytes.end());
        const Bytes zeros(total, 0);
        put32(z, static_cast<uint32_t>(adler32(1, zeros.data(), static_cast<uInt>(total))));
        std::vector<Chunk> cs = {{"IHDR", ihdr(side, side, 8, 6)}};
        add_idats(cs, z, 8192);
        cs.push_back({"IEND", {}});
        return file_of(cs);
    };
    // The same picture, deflated by zlib: read quickly.
    std::vector<Chunk> cs = {{"IHDR", ihdr(side, side, 8, 6)}};
    add_idats(cs, deflated(Bytes(total, 0), 6), 8192);
    cs.push_back({"IEND", {}});
    ASSERT_TRUE(check(file_of(cs), "zeros deflated by zlib"));
    // A stream that names a 256-byte window and reaches back 1000 bytes:
    // left to libpng, whose zlib keeps to the window named.
    {
        vt::Random rng(5);
        Bytes raw(total);
        for (std::size_t i = 0; i < total; ++i) raw[i] = i < 1000 ? static_cast<uint8_t>(rng()) : raw[i - 1000];
        for (std::size_t y = 0; y < side; ++y) raw[y * (4 * side + 1)] = 0;
        Bytes z = deflated(raw, 9);
        z[0] = 0x08;
        z[1] = static_cast<uint8_t>((z[1] & 0xE0) + 31 - ((0x08 * 256 + (z[1] & 0xE0)) % 31));
        std::vector<Chunk> small = {{"IHDR", ihdr(side, side, 8, 6)}};
        add_idats(small, z, 8192);
        small.push_back({"IEND", {}});
        EXPECT_FALSE(check(file_of(small), "a 256-byte window")) << "read by the quick decoder";
    }
    for (const auto &[stored, tail, what] :
         {std::tuple{total - 3, 0, "distance code 30"}, {total - 258, 1, "length symbol 286"}, {total, 2, "287 length symbols"}}) {
        const Bytes file = stream(stored, tail);
        EXPECT_FALSE(load(file, false).ok) << what;
        EXPECT_FALSE(check(file, what)) << what << ": read by the quick decoder";
    }
}

// The zlib stream's end is judged on the stream whole, not on where its
// IDAT chunks are cut: the same stream, good, with a wrong Adler-32, with a
// byte after its end or a row short, is cut into IDATs of every size from 1 byte to the
// whole, and each cut must give the one-chunk verdict through both
// decoders (and, for the good stream, the same pixels, read quickly when
// the quick decoder reads such files), the general one reading the bytes
// at any offset (as loads do) or in order only.
TEST(PngFast, TheStreamsEndIsJudgedTheSameWhateverTheChunking) {
    if (!velto::png_fast_path_built()) GTEST_SKIP() << "built without libdeflate";
    vt::Random rng(23);
    struct Picture {
        const char *name;
        uint32_t w, h;
        int depth, color_type, interlace;
        bool quick;  // a kind the quick decoder reads
    };
    const Picture pictures[] = {{"RGB", 9, 5, 8, 2, 0, true}, {"grey 2-bit interlaced", 11, 6, 2, 0, 1, false}};
    for (const Picture &p : pictures) {
        Bytes raw;
        const std::size_t rb = (std::size_t{p.w} * channels_of(p.color_type) * p.depth + 7) / 8;
        // An interlaced picture's stored rows are those of its passes.
        std::size_t rows = p.h;
        if (p.interlace) rows = 0;
        static const unsigned kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                             {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        std::vector<std::size_t> row_bytes(rows, rb);
        if (p.interlace)
            for (const auto &q : kPass) {
                const uint32_t cols = p.w > q[0] ? (p.w - q[0] + q[2] - 1) / q[2] : 0;
                const uint32_t n = p.h > q[1] ? (p.h - q[1] + q[3] - 1) / q[3] : 0;
                if (cols == 0) continue;
                for (uint32_t i = 0; i < n; ++i) row_bytes.push_back((std::size_t{cols} * p.depth + 7) / 8);
            }
        for (std::size_t n : row_bytes) {
            raw.push_back(static_cast<uint8_t>(rng() % 5));
            for (std::size_t i = 0; i < n; ++i) raw.push_back(static_cast<uint8_t>(rng() % 7));
        }
        const Bytes z = deflated(raw, 6);
        Bytes bad_adler = z;
        bad_adler.back() ^= 0x10;
        Bytes junk = z;
        junk.push_back(0);
        const Bytes short_stream =
            deflated(Bytes(raw.begin(), raw.end() - static_cast<std::ptrdiff_t>(row_bytes.back() + 1)), 6);
        const struct {
            const char *name;
            const Bytes &stream;
            bool loads;
        } streams[] = {{"good", z, true},
                       {"wrong Adler-32", bad_adler, false},
                       {"a byte after the stream", junk, false},
                       {"a row short", short_stream, false}};
        for (const auto &s : streams) {
            Loaded whole;
            vt::PngRead whole_in_order{}, whole_random{};
            for (std::size_t piece = s.stream.size(); piece >= 1; --piece) {
                std::vector<Chunk> cs = {{"IHDR", ihdr(p.w, p.h, p.depth, p.color_type, p.interlace)}};
                add_idats(cs, s.stream, piece);
                cs.push_back({"IEND", {}});
                const Bytes file = file_of(cs);
                const std::string what = std::string(p.name) + ", " + s.name + ", IDATs of " + std::to_string(piece);
                const bool quick = check(file, what);
                if (s.loads && p.quick) EXPECT_TRUE(quick) << what << ": not read by the quick decoder";
                const Loaded general = load(file, false);
                EXPECT_EQ(general.ok, s.loads) << what << ": " << general.error;
                const vt::PngRead in_order = vt::read_png(file, false), random = vt::read_png(file, true);
                if (piece == s.stream.size()) {
                    whole = general;
                    whole_in_order = in_order;
                    whole_random = random;
                    EXPECT_EQ(in_order.rc == RASTER_PNG_OK, s.loads) << what << ": " << in_order.detail;
                    EXPECT_EQ(random.rc == RASTER_PNG_OK, s.loads) << what << ": " << random.detail;
                } else {
                    expect_same(general, whole, what);
                    for (const auto &[r, w] : {std::pair{&in_order, &whole_in_order}, {&random, &whole_random}}) {
                        EXPECT_EQ(r->rc, w->rc) << what << ": " << r->detail;
                        EXPECT_EQ(r->detail, w->detail) << what;
                        EXPECT_TRUE(r->pixels == w->pixels) << what;
                    }
                }
            }
        }
    }
}

TEST(PngFast, EveryPngSuiteFile) {
    if (!velto::png_fast_path_built()) GTEST_SKIP() << "built without libdeflate";
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(VELTO_TESTDATA_DIR "/pngsuite")) {
        if (entry.path().extension() != ".png") continue;
        check(vt::read_file(entry.path().string()), entry.path().filename().string());
        ++files;
    }
    EXPECT_GT(files, 150);
}

// A file loads by name as from memory: the quick decoder reads the whole
// file, and the general one that copy when it is needed.
TEST(PngFast, FilesByName) {
    if (!velto::png_fast_path_built()) GTEST_SKIP() << "built without libdeflate";
    vt::Random rng(3);
    vt::TempDir dir;
    for (int round = 0; round < 4; ++round) {
        Bytes file = encode_random(rng).file;
        if (round == 3) file[file.size() / 2] ^= 0x40;
        const std::string path = dir / "p.png";
        vt::write_file(path, file);
        for (bool fast : {true, false}) {
            velto::set_png_fast_path(fast);
            Loaded by_name = from_canvas(velto_canvas_load(path.c_str()));
            velto::set_png_fast_path(true);
            const Loaded general = load(file, false);
            ASSERT_EQ(by_name.ok, general.ok) << round;
            ASSERT_TRUE(by_name.pixels == general.pixels) << round;
        }
    }
}

}  // namespace
