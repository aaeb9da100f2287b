/*
 * Checks the loader that turns BMP and PNG bytes into a canvas: which files it accepts, the exact
 * pixels it gives and the exact words it refuses with. Helpers build small files byte by byte,
 * with correct lengths and checksums, so that a test can break one thing at a time; two picture
 * suites on disk are compared with tables of sizes and pixel hashes. The files go through one of
 * the two load overloads, and a refusal shows as a null canvas with its reason in
 * velto_last_error, which has to be read before the next load. Tests that switch the PNG fast path
 * off switch it on again before they assert, because the setting outlives the call. Limits on
 * memory and blocking are tried in child processes, so that they cannot disturb the rest of the
 * run.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "raster/png_fast.h"
#include "support/deflate_bits.h"
#include "support/golden.h"
#include "support/png_reader.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Puts the raw result in an owning vt::Canvas at once, so a test can drop it or compare it with
// nullptr without freeing anything itself.
vt::Canvas load(const std::string &path) { return vt::Canvas(velto_canvas_load(path.c_str())); }
// An empty vector may hand over a null pointer with size 0, so tests that load no bytes look only
// for a null canvas and not for a particular reason.
vt::Canvas load(const Bytes &b) { return vt::Canvas(velto_canvas_load_memory(b.data(), b.size())); }

// The sizes are compared first and && stops at a difference, so vt::same_pixels is reached only
// with two canvases of equal width and height.
bool same(const velto_canvas *a, const velto_canvas *b) {
    return velto_canvas_width(a) == velto_canvas_width(b) && velto_canvas_height(a) == velto_canvas_height(b) &&
           vt::same_pixels(a, b);
}

bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// ---- writing test files ------------------------------------------------------

void put_be32(Bytes &b, uint32_t v) {
    // Most significant byte first, as PNG stores its numbers: 0x01020304 appends 01 02 03 04.
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}
// Overwrites n bytes in place, lowest first, and never grows the buffer: b must already reach at +
// n. A negative size cast to uint32_t keeps its two's complement bits, so a height of -1 is
// written as FF FF FF FF.
void put_le(Bytes &b, size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The bitwise CRC-32 that PNG uses, lowest bit first. The inversion on entry undoes the one on
// exit, so passing an earlier result as crc continues the sum over further bytes; the default 0
// starts a new one.
uint32_t crc32(const uint8_t *p, size_t n, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// One PNG chunk: length, name, data, CRC.
Bytes chunk(const std::string &name, const Bytes &data) {
    // The name has to be four characters long, since nothing here pads or cuts it. The data may be
    // empty, as in IEND, which still gets a length of 0 and a CRC.
    Bytes b;
    put_be32(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), name.begin(), name.end());
    b.insert(b.end(), data.begin(), data.end());
    // The CRC covers the name and the data but not the length, hence the start at byte 4. It is
    // computed over whatever data is passed, so damage put into the data beforehand gets past the
    // CRC and reaches the later checks.
    put_be32(b, crc32(b.data() + 4, b.size() - 4));
    return b;
}

// The two fixed zeros are the compression and filter methods, the only ones PNG defines. With 13
// data bytes the chunk takes 4 + 4 + 13 + 4 = 25 bytes, and in a whole file the colour type lands
// at byte 25, which the damage test reads.
Bytes ihdr(uint32_t w, uint32_t h, int depth, int color_type, int interlace = 0) {
    Bytes d;
    put_be32(d, w);
    put_be32(d, h);
    for (int v : {depth, color_type, 0, 0, interlace}) d.push_back(static_cast<uint8_t>(v));
    return chunk("IHDR", d);
}

// A zlib stream of stored blocks: no compression, the bytes as they are.
Bytes zlib_stored(const Bytes &raw) {
    // The two header bytes announce deflate with a 32 KiB window; read as one big-endian number
    // they must be a multiple of 31, and 0x7801 = 31 * 991 is.
    Bytes z = {0x78, 0x01};
    size_t pos = 0;
    // The body runs once even for empty input, because a stream needs a last block: no bytes give
    // one final block of length 0.
    do {
        // A stored block has a 16-bit length, so 65535 bytes is the most one can carry.
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        // The lowest bit marks the last block and the next two, left 0, mean stored. The length
        // starts on a byte boundary, so the header can be written as one whole byte.
        z.push_back(pos + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        // The length is repeated with its bits inverted, as a check on it: 300 bytes are written
        // as 2C 01 D3 FE.
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes: a sums them starting from 1 and b sums the values of a,
    // both modulo 65521. The single byte 1 gives a = 2 and b = 2, stored as 00 02 00 02.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put_be32(z, b << 16 | a);
    return z;
}

// The last test on truncated input also takes the first five bytes of this, to present a file that
// breaks off inside its signature.
const Bytes kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Joins the chunks in the order given and checks nothing, so a test can leave out, repeat or
// misplace a chunk.
Bytes png(const std::vector<Bytes> &chunks) {
    Bytes b = kSignature;
    for (const Bytes &c : chunks) b.insert(b.end(), c.begin(), c.end());
    return b;
}

// Rows of samples packed at the given depth (high bits first), each led by
// filter byte 0: the image data of a picture without interlace.
Bytes rows(const std::vector<std::vector<unsigned>> &samples, int depth) {
    // A row lists its samples with the channels side by side, so two RGB pixels are six entries.
    // Each row starts on a new byte, whatever the depth.
    Bytes raw;
    for (const auto &row : samples) {
        raw.push_back(0);
        if (depth >= 8) {
            for (unsigned v : row) {
                // 16-bit samples go high byte first; at depth 8 only the low byte is written.
                if (depth == 16) raw.push_back(static_cast<uint8_t>(v >> 8));
                raw.push_back(static_cast<uint8_t>(v));
            }
            continue;
        }
        // The size is rounded up to whole bytes and starts as zeros, so unused bits at the end of
        // a row stay 0: three 1-bit samples take one byte.
        Bytes line((row.size() * depth + 7) / 8, 0);
        // The shift places sample i below the ones already in its byte. At depth 2 the samples 0,
        // 1, 2, 3 are shifted by 6, 4, 2 and 0 and make the byte 0x1B. A sample has to fit the
        // depth, or it would spill into its neighbour.
        for (size_t i = 0; i < row.size(); ++i)
            line[i * depth / 8] |= static_cast<uint8_t>(row[i] << (8 - depth - i * depth % 8));
        raw.insert(raw.end(), line.begin(), line.end());
    }
    return raw;
}

// A whole PNG file: IHDR, the extra chunks, the image data in one IDAT, IEND.
Bytes png_file(uint32_t w, uint32_t h, int depth, int color_type, const Bytes &raw,
               const std::vector<Bytes> &extra = {}) {
    // The extra chunks go between IHDR and IDAT, the place where PLTE and tRNS have to stand for
    // the decoder to know them before the pixels.
    std::vector<Bytes> c = {ihdr(w, h, depth, color_type)};
    c.insert(c.end(), extra.begin(), extra.end());
    c.push_back(chunk("IDAT", zlib_stored(raw)));
    c.push_back(chunk("IEND", {}));
    return png(c);
}

// A BMP header of 54 bytes and the given pixel bytes.
Bytes bmp_file(int32_t w, int32_t h, int bpp, size_t pixel_bytes) {
    // The pixel bytes are all 0x5A and pixel_bytes need not match w, h and bpp: several tests
    // claim a larger picture than the file holds.
    Bytes b(54 + pixel_bytes, 0x5A);
    std::fill(b.begin(), b.begin() + 54, 0);
    b[0] = 'B';
    b[1] = 'M';
    // The fields are the file size at 2, the pixel offset at 10, the information header's size at
    // 14, width and height at 18 and 22, planes at 26 and bits per pixel at 28. Compression at 30
    // stays 0, which means uncompressed, and a negative height means that the rows run from the
    // top down.
    put_le(b, 2, static_cast<uint32_t>(b.size()), 4);
    put_le(b, 10, 54, 4);
    put_le(b, 14, 40, 4);
    put_le(b, 18, static_cast<uint32_t>(w), 4);
    put_le(b, 22, static_cast<uint32_t>(h), 4);
    put_le(b, 26, 1, 2);
    put_le(b, 28, static_cast<uint32_t>(bpp), 2);
    return b;
}

// A BMP whose pixels follow its headers: an information header of
// header_size bytes, the bit-field masks after a 40-byte one or inside a
// larger one (red, green, blue, and alpha from 56 bytes on), palette unused
// entries of 4 bytes, then the pixel bytes.
Bytes masked_bmp(int32_t w, int32_t h, int bpp, uint32_t compression, uint32_t header_size,
                 const std::vector<uint32_t> &masks, const Bytes &pixels, uint32_t palette = 0) {
    // Compression 3 means bit fields, whose three masks take 12 bytes after a 40-byte header,
    // hence 52. The headers then end at 14 + 52 = 66; a 124-byte header holds the masks itself and
    // ends at 138, and an uncompressed 40-byte one ends at 54.
    const size_t after_masks = 14 + std::max<size_t>(header_size, compression == 3 ? 52 : 40);
    const size_t offset = after_masks + 4 * palette;
    Bytes b(offset, 0);
    b.insert(b.end(), pixels.begin(), pixels.end());
    b[0] = 'B';
    b[1] = 'M';
    put_le(b, 2, static_cast<uint32_t>(b.size()), 4);
    put_le(b, 10, static_cast<uint32_t>(offset), 4);
    put_le(b, 14, header_size, 4);
    put_le(b, 18, static_cast<uint32_t>(w), 4);
    put_le(b, 22, static_cast<uint32_t>(h), 4);
    put_le(b, 26, 1, 2);
    put_le(b, 28, static_cast<uint32_t>(bpp), 2);
    put_le(b, 30, compression, 4);
    // The number of colours used. Its entries stay zero but push the pixels back by 4 bytes each.
    put_le(b, 46, palette, 4);
    // Byte 54 is right both for masks that follow a 40-byte header and for masks inside a larger
    // one, which has the same first 40 bytes. A fourth mask lands at byte 66, so it needs a header
    // of at least 56 bytes; after a 40-byte one it would overwrite the first pixels.
    for (size_t k = 0; k < masks.size(); ++k) put_le(b, 54 + 4 * k, masks[k], 4);
    return b;
}

// Little-endian pixel values of bytes_pp bytes, rows padded to 4 bytes.
Bytes pixel_rows(const std::vector<std::vector<uint32_t>> &values, int bytes_pp) {
    // The padding looks at the size of the whole buffer, which works because the rows before it
    // already ended on a multiple of 4. Two 3-byte pixels give 6 bytes and are padded to 8.
    Bytes b;
    for (const auto &row : values) {
        for (uint32_t v : row)
            for (int i = 0; i < bytes_pp; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        while (b.size() % 4 != 0) b.push_back(0);
    }
    return b;
}

std::string suite_path(const std::string &suite, const std::string &file) {
    return std::string(VELTO_TESTDATA_DIR) + "/" + suite + "/" + file;
}

// One row of an expectation table: the key that find looks up, the size, and the vt::pixel_fnv
// hash of the canvas the file must load as.
struct Expected {
    const char *file;
    int w, h;
    uint64_t hash;
};

// ---- the PNG suite -----------------------------------------------------------

const Expected kPngSuite[] = {
#include "pngsuite_expected.inc"
};

// Loads a suite file by its path and from its bytes: both refused when
// expected is null, else both the expected picture.
void check_suite_file(const std::string &path, const Expected *expected) {
    // Loads both ways because the two entry points word their reasons differently: the path form
    // quotes the path, the memory form names its function.
    const vt::Canvas c = load(path);
    // Copied now because the load from memory below may replace the text.
    const std::string reason = velto_last_error();
    const vt::Canvas m = load(vt::read_file(path));
    if (expected == nullptr) {
        EXPECT_EQ(c, nullptr);
        // rfind with position 0 can match only at the very start, so a result of 0 means that the
        // reason begins with this text.
        EXPECT_EQ(reason.rfind("cannot load '" + path + "': ", 0), 0u) << reason;
        EXPECT_EQ(m, nullptr);
        EXPECT_EQ(std::string(velto_last_error()).rfind("velto_canvas_load_memory: ", 0), 0u) << velto_last_error();
        return;
    }
    // A failed ASSERT leaves this helper but not the loop that called it, so the remaining suite
    // files are still checked.
    ASSERT_NE(c, nullptr) << reason;
    EXPECT_EQ(velto_canvas_width(c.get()), expected->w);
    EXPECT_EQ(velto_canvas_height(c.get()), expected->h);
    EXPECT_EQ(vt::pixel_fnv(c.get()), expected->hash);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(same(c.get(), m.get()));
}

// Takes the table by reference so that its length comes from its type. A file without a row gives
// null, which check_suite_file reads as a demand that the file be refused.
template <std::size_t N>
const Expected *find(const Expected (&table)[N], const std::string &file) {
    for (const Expected &e : table)
        if (file == e.file) return &e;
    return nullptr;
}

// The file name decides what is expected: a leading x means that the file must be refused, any
// other name must have a row in the table.
TEST(LoadPngSuite, EveryFileLoadsWithTheExpectedPixelsAndEveryXFileIsRefused) {
    VT_SKIP_WITHOUT_PNG();
    int loaded = 0, refused = 0;
    for (const auto &entry : std::filesystem::directory_iterator(VELTO_TESTDATA_DIR "/pngsuite")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(name);
        const Expected *e = find(kPngSuite, name);
        // Without this stop, a good file missing from the table would be passed on as null and be
        // tested for refusal instead.
        if (name[0] != 'x') ASSERT_NE(e, nullptr) << "not in pngsuite_expected.inc";
        check_suite_file(entry.path().string(), name[0] == 'x' ? nullptr : e);
        ++(name[0] == 'x' ? refused : loaded);
    }
    // The counts are of files visited, not of checks passed. They catch a missing or incomplete
    // suite directory, over which the loop would otherwise pass having tested little or nothing.
    EXPECT_EQ(loaded, 161);
    EXPECT_EQ(refused, 14);
    // Compared with the files found above, this shows a table row that is left over after its file
    // has gone.
    EXPECT_EQ(std::size(kPngSuite), 161u);
}

TEST(LoadPngSuite, ReasonsNameTheCause) {
    VT_SKIP_WITHOUT_PNG();
    struct Case {
        const char *file, *reason;
    };
    // The message has to begin with the given reason and may go on after it, so two of the cases
    // stop at the open bracket and leave the rest of the wording free.
    const Case cases[] = {
        {"xcsn0g01.png", "corrupt PNG data (IDAT: CRC error)"},
        {"xhdn0g08.png", "corrupt PNG data (IHDR: CRC error)"},
        {"xs1n0g01.png", "not a BMP or PNG picture"},
        {"xdtn0g01.png", "corrupt PNG data ("},
        {"xd9n2c08.png", "corrupt PNG data ("},
    };
    for (const Case &k : cases) {
        const std::string path = suite_path("pngsuite", k.file);
        EXPECT_EQ(load(path), nullptr) << k.file;
        EXPECT_EQ(std::string(velto_last_error()).rfind("cannot load '" + path + "': " + k.reason, 0), 0u)
            << velto_last_error();
    }
}

// ---- the BMP suite -----------------------------------------------------------

const Expected kBmpSuite[] = {
#include "bmpsuite_load_expected.inc"
};

// Here the table alone decides: a file with a row must load as described and a file without one
// must be refused. A new suite file therefore counts as refused until it gets a row.
TEST(LoadBmpSuite, AcceptedFilesLoadWithAlphaAsStoredAndTheRestAreRefused) {
    int loaded = 0, refused = 0;
    for (const char *set : {"g", "q", "b"}) {
        for (const auto &entry : std::filesystem::directory_iterator(suite_path("bmpsuite", set))) {
            // The directory is part of the key, as in g/rgb24.bmp, in the same form as the table's
            // names.
            const std::string rel = std::string(set) + "/" + entry.path().filename().string();
            SCOPED_TRACE(rel);
            const Expected *e = find(kBmpSuite, rel);
            check_suite_file(entry.path().string(), e);
            ++(e == nullptr ? refused : loaded);
        }
    }
    EXPECT_EQ(loaded, 23);
    EXPECT_EQ(refused, 67);
    EXPECT_EQ(std::size(kBmpSuite), 23u);
    // 3000000 x 2000000 is 6 million million pixels, more than 32 bits can count, and the reason
    // must still give both sides unharmed.
    const std::string big = suite_path("bmpsuite", "b/reallybig.bmp");
    EXPECT_EQ(load(big), nullptr);
    EXPECT_TRUE(has(velto_last_error(), "3000000 x 2000000 pixels is too large")) << velto_last_error();
}

// ---- what the header says: masks, alpha, the pixel offset ---------------------

// Bit fields are read by their masks, each channel of n bits scaled to
// (v * 255 + m / 2) / m with m = 2^n - 1: 0 stays 0, the top value is 255.
TEST(LoadBmpMasks, ChannelsAreReadByTheirMasksAndScaledTo8Bits) {
    // Each case is one row of raw pixel values, with the colour wanted for each at the same index.
    // In 5-6-5 the value 0x8410 holds 16, 32 and 16: red is (16 * 255 + 15) / 31 = 132 and green
    // is (32 * 255 + 31) / 63 = 130. An empty mask list leaves the choice of layout to the bit
    // count.
    struct Case {
        const char *name;
        int bpp;
        uint32_t compression, header_size;
        std::vector<uint32_t> masks, values;
        std::vector<velto_color> want;
    };
    // clang-format off
    const Case cases[] = {
        {"16-bit 5-6-5", 16, 3, 40, {0xF800, 0x07E0, 0x001F},
         {0x0000, 0xFFFF, 0x8410, 0x0821}, {{0, 0, 0, 255}, {255, 255, 255, 255}, {132, 130, 132, 255}, {8, 4, 8, 255}}},
        {"16-bit uncompressed: 5-5-5, the top bit unused", 16, 0, 40, {},
         {0x7C00, 0x83E0, 0x001F, 0x4210}, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {132, 132, 132, 255}}},
        {"16-bit 4-4-4-4 in a 124-byte header", 16, 3, 124, {0x0F00, 0x00F0, 0x000F, 0xF000},
         {0x0F00, 0x80F0, 0xF00F, 0x1234}, {{255, 0, 0, 0}, {0, 255, 0, 136}, {0, 0, 255, 255}, {34, 51, 68, 17}}},
        {"16-bit 1-bit alpha", 16, 3, 56, {0x7C00, 0x03E0, 0x001F, 0x8000},
         {0x7FFF, 0x8000, 0x0001, 0x8421}, {{255, 255, 255, 0}, {0, 0, 0, 255}, {0, 0, 8, 0}, {8, 8, 8, 255}}},
        {"16-bit 2-3-1", 16, 3, 40, {0x30, 0x0E, 0x01},
         {0x3F, 0x15, 0x00, 0x20}, {{255, 255, 255, 255}, {85, 73, 255, 255}, {0, 0, 0, 255}, {170, 0, 0, 255}}},
        {"32-bit red in the top byte, no alpha", 32, 3, 40, {0xFF000000, 0x00000FF0, 0x00FF0000},
         {0x11ABC230, 0x00000000}, {{0x11, 0x23, 0xAB, 255}, {0, 0, 0, 255}}},
        {"32-bit x, b, g, r in a 124-byte header", 32, 3, 124, {0xFF000000, 0x00FF0000, 0x0000FF00, 0},
         {0x11223344, 0xFFFFFF00}, {{0x11, 0x22, 0x33, 255}, {255, 255, 255, 255}}},
        {"32-bit alpha in the third byte", 32, 3, 56, {0xFF000000, 0x0000FF00, 0x000000FF, 0x00FF0000},
         {0x11223344, 0x55000000}, {{0x11, 0x33, 0x44, 0x22}, {0x55, 0, 0, 0}}},
        {"32-bit 7-bit channels", 32, 3, 40, {0x7F0000, 0x7F00, 0x7F},
         {0x7F4001, 0x000000}, {{255, 129, 2, 255}, {0, 0, 0, 255}}},
        {"24-bit bit fields, r, g, b", 24, 3, 40, {0x0000FF, 0x00FF00, 0xFF0000},
         {0x112233, 0xFFFFFF}, {{0x33, 0x22, 0x11, 255}, {255, 255, 255, 255}}},
        {"32-bit plain masks declared with alpha", 32, 3, 124, {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
         {0x00112233, 0x80112233}, {{0x11, 0x22, 0x33, 0}, {0x11, 0x22, 0x33, 0x80}}},
    };
    // clang-format on
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // The width follows from the number of values, so a case can be lengthened without other
        // changes as long as want grows with it.
        const int w = static_cast<int>(k.values.size());
        const Bytes file =
            masked_bmp(w, -1, k.bpp, k.compression, k.header_size, k.masks, pixel_rows({k.values}, k.bpp / 8));
        const vt::Canvas c = load(file);
        ASSERT_NE(c, nullptr) << velto_last_error();
        for (int x = 0; x < w; ++x) EXPECT_EQ(velto_canvas_pixel_get(c.get(), x, 0), k.want[x]) << "pixel " << x;
    }
}

// A usable mask is one unbroken run of at most 8 bits, lies inside the pixel and shares no bit
// with another mask; the three colour masks must also not be 0.
TEST(LoadBmpMasks, MasksThatCannotBeHonouredAreRefusedWithTheReason) {
    struct Case {
        int bpp;
        std::vector<uint32_t> masks;
        const char *reason;
    };
    // Some masks break two rules and so fix which one is reported. 0xF00000F0 also overlaps blue
    // but is called not contiguous, and where all three masks are ten bits wide, red is named.
    // 0xFF0000 and 0x1FE00 are each 8 bits wide and meet in bit 16 alone, which leaves the overlap
    // as the sole cause.
    const Case cases[] = {
        {32, {0xFF0000, 0xF0F0, 0xFF}, "the green mask 0x0000f0f0 is not contiguous"},
        {32, {0xFF0000, 0xFF00, 0xFF, 0xF00000F0}, "the alpha mask 0xf00000f0 is not contiguous"},
        {32, {0x3FF00000, 0xFFC00, 0x3FF}, "the red mask 0x3ff00000 is wider than 8 bits"},
        {16, {0xF800, 0x07E0, 0}, "the blue mask is 0"},
        {16, {0, 0x07E0, 0x1F}, "the red mask is 0"},
        {32, {0xFF0000, 0x1FE00, 0xFF}, "the red mask 0x00ff0000 and the green mask 0x0001fe00 overlap"},
        {32, {0xFF0000, 0xFF00, 0xFF, 0x0F000FF0}, "the alpha mask 0x0f000ff0 is not contiguous"},
        {32, {0xFF0000, 0xFF00, 0xFF, 0x0000F000}, "the green mask 0x0000ff00 and the alpha mask 0x0000f000 overlap"},
        {16, {0x1F0000, 0x07E0, 0x1F}, "the red mask 0x001f0000 lies outside the 16-bit pixel"},
        {24, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, "the alpha mask 0xff000000 lies outside the 24-bit pixel"},
    };
    for (const Case &k : cases) {
        // A fourth mask needs the 56-byte header to have a place. The 16 pixel bytes are enough
        // for 2 x 2 pixels at up to 32 bits, so a refusal cannot come from missing data.
        const Bytes file = masked_bmp(2, 2, k.bpp, 3, k.masks.size() > 3 ? 56 : 40, k.masks, Bytes(16, 0x5A));
        EXPECT_EQ(load(file), nullptr) << k.reason;
        EXPECT_EQ(std::string(velto_last_error()),
                  std::string("velto_canvas_load_memory: unsupported BMP bit fields (") + k.reason + ")");
    }
    // The suite's files of 9 to 18 bits a channel say which mask is too wide.
    const std::string wide = suite_path("bmpsuite", "q/rgba32-81284.bmp");
    EXPECT_EQ(load(wide), nullptr);
    EXPECT_TRUE(has(velto_last_error(), "the green mask 0x0fff0000 is wider than 8 bits")) << velto_last_error();
}

// Without an alpha mask, fourth bytes that are all 0 were never meant as
// alpha: the picture is opaque. Any other file keeps its alpha as stored.
TEST(LoadBmpMasks, FourthBytesAllZeroWithoutAnAlphaMaskLoadOpaque) {
    // The fourth mask is the only difference between the two sets; it turns the same zero bytes
    // from unused filler into a declared alpha of 0.
    const std::vector<uint32_t> plain = {0xFF0000, 0xFF00, 0xFF}, with_alpha = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    struct Case {
        const char *name;
        uint32_t compression, header_size;
        std::vector<uint32_t> masks, values;
        std::vector<uint8_t> alphas;
    };
    // The choice is made for the whole picture and not for each pixel: fourth bytes 0 and 1 load
    // as alphas 0 and 1, so a single byte that is not 0 keeps the zeros as well.
    const Case cases[] = {
        {"uncompressed, all 0", 0, 40, {}, {0x00102030, 0x00405060}, {255, 255}},
        {"bit fields, all 0", 3, 40, plain, {0x00102030, 0x00405060}, {255, 255}},
        {"no alpha mask in a 124-byte header, all 0", 3, 124, plain, {0x00102030, 0x00405060}, {255, 255}},
        {"uncompressed, one not 0", 0, 40, {}, {0x00102030, 0x01405060}, {0, 1}},
        {"bit fields, one not 0", 3, 40, plain, {0x80102030, 0x00405060}, {0x80, 0}},
        {"alpha mask declared, all 0", 3, 124, with_alpha, {0x00102030, 0x00405060}, {0, 0}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        const vt::Canvas c =
            load(masked_bmp(2, 1, 32, k.compression, k.header_size, k.masks, pixel_rows({k.values}, 4)));
        ASSERT_NE(c, nullptr) << velto_last_error();
        // The value 0x00102030 is stored as 30 20 10 00, blue first, and so reads back as red
        // 0x10, green 0x20 and blue 0x30.
        EXPECT_EQ(velto_canvas_pixel_get(c.get(), 0, 0), (velto_color{0x10, 0x20, 0x30, k.alphas[0]}));
        EXPECT_EQ(velto_canvas_pixel_get(c.get(), 1, 0), (velto_color{0x40, 0x50, 0x60, k.alphas[1]}));
    }
    // The kit's own 32-bit files declare no alpha mask (a 40-byte header,
    // uncompressed): one with any alpha not 0 loads with its alpha as saved,
    // clear pixels included; a wholly clear canvas comes back opaque.
    vt::TempDir dir;
    vt::Canvas mixed = vt::make_canvas(3, 2);
    velto_canvas_clear(mixed.get(), {9, 8, 7, 0});
    velto_canvas_pixel(mixed.get(), 1, 1, {1, 2, 3, 200});
    ASSERT_EQ(velto_canvas_save_bmp_rgba(mixed.get(), (dir / "mixed.bmp").c_str()), 0);
    const vt::Canvas back = load(dir / "mixed.bmp");
    ASSERT_NE(back, nullptr) << velto_last_error();
    // The comparison is exact, so the colour 9, 8, 7 under the clear pixels has to survive the
    // trip too, not just their alpha.
    EXPECT_TRUE(same(back.get(), mixed.get()));
    vt::Canvas clear = vt::make_canvas(3, 2);
    velto_canvas_clear(clear.get(), {9, 8, 7, 0});
    ASSERT_EQ(velto_canvas_save_bmp_rgba(clear.get(), (dir / "clear.bmp").c_str()), 0);
    const vt::Canvas opaque = load(dir / "clear.bmp");
    ASSERT_NE(opaque, nullptr) << velto_last_error();
    // Each of the 3 x 2 pixels has to be the opaque colour to get its letter, hence six of them:
    // the alpha changed and the colour did not.
    EXPECT_EQ(vt::map(opaque.get(), {{{9, 8, 7, 255}, 'o'}}), "oooooo");
}

// Pixel data that starts inside the headers, the masks or the palette would
// read them as pixels.
TEST(LoadBmpMasks, PixelOffsetInsideTheHeadersIsRefused) {
    // offset is the value put in place of the right one, and ends is the byte where headers, masks
    // and palette stop, as the message must print it.
    struct Case {
        const char *name;
        Bytes file;
        uint32_t offset;
        const char *ends;
    };
    // Eight bytes are exactly one row of two pixels, at 32 bits as they are and at 24 bits with
    // two bytes of padding.
    const Bytes px = Bytes(8, 0x5A);
    const Case cases[] = {
        {"offset 0", masked_bmp(2, 1, 24, 0, 40, {}, px), 0, "54"},
        {"inside the file header", masked_bmp(2, 1, 24, 0, 40, {}, px), 10, "54"},
        {"inside the information header", masked_bmp(2, 1, 24, 0, 124, {}, px), 54, "138"},
        {"inside the masks", masked_bmp(2, 1, 32, 3, 40, {0xFF0000, 0xFF00, 0xFF}, px), 54, "66"},
        {"inside the palette", masked_bmp(2, 1, 24, 0, 40, {}, px, 2), 58, "62"},
        {"negative", masked_bmp(2, 1, 24, 0, 40, {}, px), 0xFFFFFF00u, "54"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Bytes file = k.file;
        // The file is built sound and then only its offset field is changed, so nothing else can
        // be the cause of the refusal.
        put_le(file, 10, k.offset, 4);
        EXPECT_EQ(load(file), nullptr);
        // The message shows the offset as a signed number: 0xFFFFFF00 must appear as -256.
        const std::string want = "velto_canvas_load_memory: the BMP pixel data offset " +
                                 std::to_string(static_cast<int32_t>(k.offset)) +
                                 " lies inside its headers and palette (which end at " + k.ends + ")";
        EXPECT_EQ(std::string(velto_last_error()), want);
    }
    // Right after them, or anywhere past them, is fine.
    const Bytes after = masked_bmp(2, 1, 24, 0, 40, {}, px, 2);
    EXPECT_NE(load(after), nullptr) << velto_last_error();
    // Twelve bytes after the 54 of the headers make a file of 66, so an offset of 58 leaves a gap
    // of 4 and still the full 8-byte row.
    Bytes later = masked_bmp(2, 1, 24, 0, 40, {}, Bytes(12, 0x5A));
    put_le(later, 10, 58, 4);
    EXPECT_NE(load(later), nullptr) << velto_last_error();
}

// ---- round trips and conversions ---------------------------------------------

// A canvas with a different colour in every pixel, some with alpha 0.
vt::Canvas pattern(int w, int h, uint32_t seed) {
    // The standard fixes the sequence of mt19937, so a seed gives the same picture on each
    // platform and a failure can be repeated.
    std::mt19937 rng(seed);
    vt::Canvas c = vt::make_canvas(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // One draw supplies all four channels. Multiples of 3, about a third of the pixels,
            // get alpha 0 while keeping their colour, which shows whether a format drops the
            // colour under clear pixels.
            const uint32_t v = rng();
            velto_canvas_pixel(c.get(), x, y,
                               {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                                static_cast<uint8_t>(v % 3 == 0 ? 0 : v >> 24)});
        }
    return c;
}

TEST(Load, SavedFilesLoadBackExactlyWithClearPixelsKept) {
    vt::TempDir dir;
    // The 24-bit rows of these widths take 3, 39 and 192 bytes, so rows with a byte of padding and
    // rows without any are both covered.
    for (auto [w, h] : {std::pair{1, 1}, {13, 7}, {64, 3}}) {
        const vt::Canvas src = pattern(w, h, static_cast<uint32_t>(w * 100 + h));
        ASSERT_EQ(velto_canvas_save_bmp_rgba(src.get(), (dir / "a.bmp").c_str()), 0);
        ASSERT_EQ(velto_canvas_save_bmp(src.get(), (dir / "b.bmp").c_str()), 0);
        const vt::Canvas rgba = load(dir / "a.bmp");
        ASSERT_NE(rgba, nullptr) << velto_last_error();
        // The 32-bit file declares no alpha mask: a canvas whose every pixel
        // is clear (the 1 x 1 one here) comes back opaque, as the 24-bit file.
        bool wholly_clear = true;
        // Looks at the source instead of trusting the size, so the right expectation is picked for
        // whatever the seed produced.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) wholly_clear = wholly_clear && velto_canvas_pixel_get(src.get(), x, y).a == 0;
        if (!wholly_clear) EXPECT_TRUE(same(rgba.get(), src.get())) << w << " x " << h;
        const vt::Canvas rgb = load(dir / "b.bmp");
        ASSERT_NE(rgb, nullptr) << velto_last_error();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                velto_color want = velto_canvas_pixel_get(src.get(), x, y);
                // The 24-bit file has no place for alpha, so the colours must come back unchanged
                // and opaque. The same value serves for the 32-bit file of a wholly clear canvas.
                want.a = 255;
                ASSERT_EQ(velto_canvas_pixel_get(rgb.get(), x, y), want);
                if (wholly_clear) ASSERT_EQ(velto_canvas_pixel_get(rgba.get(), x, y), want);
            }
        // Null here means that PNG files can be handled. The PNG has to match in all cases, a
        // wholly clear canvas included, since the exception above is one of 32-bit BMP files.
        if (vt::png_unavailable() == nullptr) {
            ASSERT_EQ(velto_canvas_save_png(src.get(), (dir / "c.png").c_str()), 0);
            const vt::Canvas p = load(dir / "c.png");
            ASSERT_NE(p, nullptr) << velto_last_error();
            EXPECT_TRUE(same(p.get(), src.get())) << w << " x " << h;
        }
    }
}

TEST(Load, TopDownBmpLoadsTheSameAsBottomUp) {
    const int w = 5, h = 3;
    // The negative height alone marks the second file as top-down. At 32 bits a row is w * 4 bytes
    // and needs no padding.
    Bytes up = bmp_file(w, h, 32, w * h * 4), down = bmp_file(w, -h, 32, w * h * 4);
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w * 4; ++j) {
            // Picture row i goes to place h - 1 - i in the bottom-up file and to place i in the
            // other. The values i * 40 + j differ for every byte of the picture, so swapped rows
            // or columns would show.
            up[54 + (h - 1 - i) * w * 4 + j] = static_cast<uint8_t>(i * 40 + j);
            down[54 + i * w * 4 + j] = static_cast<uint8_t>(i * 40 + j);
        }
    const vt::Canvas a = load(up), b = load(down);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(same(a.get(), b.get()));
    // Row 2, column 1 starts at 2 * 40 + 4 = 84, so its four bytes are 84 to 87. Checking one
    // pixel by value rules out that both files load wrongly in the same way.
    EXPECT_EQ(velto_canvas_pixel_get(a.get(), 1, 2), (velto_color{86, 85, 84, 87}));  // b, g, r, a at row 2, column 1
}

// A grey or RGB pixel is clear when its stored samples all equal the tRNS
// colour; at 16 bits the whole sample counts, not the high byte kept. A key
// sample's bits above the bit depth are no part of it. Both decoders.
TEST(LoadPng, TransparentColourIsMatchedAtTheStoredDepth) {
    VT_SKIP_WITHOUT_PNG();
    // trns is the data of the tRNS chunk, two bytes for each channel whatever the depth; left
    // empty, no such chunk is written.
    struct Case {
        const char *name;
        int depth, color_type;
        std::vector<unsigned> samples;  // one row
        Bytes trns;
        std::vector<velto_color> want;
    };
    // 0x1234 and 0x12FF both end up as 0x12 in the canvas, yet only the first equals the key
    // 0x1234 and is clear, so the match has to come before the samples are cut to 8 bits. With
    // high bits set, the 2-bit key 0xFFFE counts as its low two bits, 2, and the 4-bit key 0x011E
    // as 14.
    const Case cases[] = {
        {"grey16",
         16,
         0,
         {0x1234, 0x12FF, 0x0034, 0xFFFF},
         {0x12, 0x34},
         {{0x12, 0x12, 0x12, 0}, {0x12, 0x12, 0x12, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}},
        {"rgb16",
         16,
         2,
         {0x1234, 0x5678, 0x9ABC, 0x1234, 0x5678, 0x9AFF, 0x1234, 0x5600, 0x9ABC},
         {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC},
         {{0x12, 0x56, 0x9A, 0}, {0x12, 0x56, 0x9A, 255}, {0x12, 0x56, 0x9A, 255}}},
        {"grey2",
         2,
         0,
         {0, 1, 2, 3},
         {0, 2},
         {{0, 0, 0, 255}, {85, 85, 85, 255}, {170, 170, 170, 0}, {255, 255, 255, 255}}},
        {"grey4", 4, 0, {15, 14, 1}, {0, 14}, {{255, 255, 255, 255}, {238, 238, 238, 0}, {17, 17, 17, 255}}},
        {"grey1", 1, 0, {1, 0, 1}, {0, 1}, {{255, 255, 255, 0}, {0, 0, 0, 255}, {255, 255, 255, 0}}},
        {"rgb8", 8, 2, {1, 2, 3, 1, 2, 4}, {0, 1, 0, 2, 0, 3}, {{1, 2, 3, 0}, {1, 2, 4, 255}}},
        {"grey8-none", 8, 0, {7, 8}, {}, {{7, 7, 7, 255}, {8, 8, 8, 255}}},
        {"ga16", 16, 4, {0x1234, 0xABCD}, {}, {{0x12, 0x12, 0x12, 0xAB}}},
        {"rgba16", 16, 6, {0x0102, 0x0304, 0x0506, 0x0708}, {}, {{1, 3, 5, 7}}},
        {"grey2, key with high bits", 2, 0, {2, 1}, {0xFF, 0xFE}, {{170, 170, 170, 0}, {85, 85, 85, 255}}},
        {"grey4, key with high bits", 4, 0, {14, 15}, {0x01, 0x1E}, {{238, 238, 238, 0}, {255, 255, 255, 255}}},
        {"grey8, key with high bits", 8, 0, {7, 8}, {0x81, 0x07}, {{7, 7, 7, 0}, {8, 8, 8, 255}}},
        {"rgb8, key with high bits",
         8,
         2,
         {1, 2, 3, 1, 2, 4},
         {0x01, 0x01, 0xFF, 0x02, 0x80, 0x03},
         {{1, 2, 3, 0}, {1, 2, 4, 255}}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Samples per pixel by colour type: 3 for RGB, 2 for grey with alpha, 4 for RGBA and 1 for
        // the rest.
        const int per_pixel = k.color_type == 2 ? 3 : k.color_type == 4 ? 2 : k.color_type == 6 ? 4 : 1;
        const uint32_t w = static_cast<uint32_t>(k.samples.size() / per_pixel);
        std::vector<Bytes> extra;
        if (!k.trns.empty()) extra.push_back(chunk("tRNS", k.trns));
        for (bool fast : {true, false}) {
            velto::set_png_fast_path(fast);
            const vt::Canvas c = load(png_file(w, 1, k.depth, k.color_type, rows({k.samples}, k.depth), extra));
            // Switched back before the checks, because a failing ASSERT leaves the test at once
            // and would keep the fast path off for the tests after it.
            velto::set_png_fast_path(true);
            ASSERT_NE(c, nullptr) << velto_last_error();
            // Guards the loop below, which uses the file's width to index k.want.
            ASSERT_EQ(velto_canvas_width(c.get()), static_cast<int>(k.want.size()));
            for (int x = 0; x < static_cast<int>(w); ++x)
                EXPECT_EQ(velto_canvas_pixel_get(c.get(), x, 0), k.want[x]) << x << (fast ? "" : ", general decoder");
        }
    }
}

TEST(LoadPng, PaletteAlphaComesFromTrnsAndAnIndexPastThePaletteIsRefused) {
    VT_SKIP_WITHOUT_PNG();
    const Bytes plte = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    // Four 4-bit indices pack into the two bytes 01 21, so the palette is looked up from samples
    // smaller than a byte.
    const Bytes raw = rows({{0, 1, 2, 1}}, 4);
    const vt::Canvas c = load(png_file(4, 1, 4, 3, raw, {chunk("PLTE", plte), chunk("tRNS", {0, 128})}));
    ASSERT_NE(c, nullptr) << velto_last_error();
    EXPECT_EQ(velto_canvas_pixel_get(c.get(), 0, 0), (velto_color{10, 20, 30, 0}));
    EXPECT_EQ(velto_canvas_pixel_get(c.get(), 1, 0), (velto_color{40, 50, 60, 128}));
    EXPECT_EQ(velto_canvas_pixel_get(c.get(), 2, 0), (velto_color{70, 80, 90, 255}));  // no tRNS entry
    // Index 3 fits in a 4-bit sample, but the three-entry palette ends at index 2.
    EXPECT_EQ(load(png_file(4, 1, 4, 3, rows({{0, 1, 3, 1}}, 4), {chunk("PLTE", plte)})), nullptr);
    EXPECT_TRUE(has(velto_last_error(), "palette index past the palette")) << velto_last_error();
}

// A plain reference over the stored samples, against the loader, for every
// colour type and depth on seeded random rows.
TEST(LoadPng, EveryColourTypeAndDepthMatchesAPlainReference) {
    VT_SKIP_WITHOUT_PNG();
    struct Kind {
        int color_type, channels;
        std::vector<int> depths;
    };
    // The 15 pairs of colour type and depth that PNG permits, with the channels of each type.
    const Kind kinds[] = {
        {0, 1, {1, 2, 4, 8, 16}}, {2, 3, {8, 16}}, {3, 1, {1, 2, 4, 8}}, {4, 2, {8, 16}}, {6, 4, {8, 16}}};
    // One generator runs through all kinds, so adding or moving one changes the pictures of those
    // after it. The sequence stays the same from run to run.
    std::mt19937 rng(7);
    for (const Kind &k : kinds)
        for (int depth : k.depths) {
            SCOPED_TRACE(std::to_string(k.color_type) + "/" + std::to_string(depth));
            // Small random sizes, 1 to 37 by 1 to 9, often leave the last byte of a row partly
            // used at depths below 8.
            const int w = 1 + static_cast<int>(rng() % 37), h = 1 + static_cast<int>(rng() % 9);
            const unsigned max = (1u << depth) - 1;
            // A palette may be shorter than the depth allows: at depth 2 it has 1 to 4 entries.
            // The samples below are drawn under that count, since an index past the palette would
            // be refused.
            const int entries = k.color_type == 3 ? 1 + static_cast<int>(rng() % (max + 1)) : 0;
            Bytes plte;
            for (int i = 0; i < 3 * entries; ++i) plte.push_back(static_cast<uint8_t>(rng()));
            std::vector<std::vector<unsigned>> s(h);
            for (auto &row : s)
                for (int i = 0; i < w * k.channels; ++i)
                    row.push_back(k.color_type == 3 ? rng() % entries : rng() & max);
            std::vector<Bytes> extra;
            if (k.color_type == 3) extra.push_back(chunk("PLTE", plte));
            const vt::Canvas c = load(png_file(w, h, depth, k.color_type, rows(s, depth), extra));
            ASSERT_NE(c, nullptr) << velto_last_error();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // The wanted 8-bit value of one channel. 16-bit samples keep their high byte;
                    // the others are scaled, exactly, because 255 is a multiple of 1, 3, 15 and
                    // 255: at depth 2 the sample 2 gives 2 * 255 / 3 = 170.
                    auto v = [&](int ch) {
                        const unsigned u = s[y][x * k.channels + ch];
                        return static_cast<uint8_t>(depth == 16 ? u >> 8 : u * 255 / max);
                    };
                    velto_color want;
                    switch (k.color_type) {
                        case 0:
                            want = {v(0), v(0), v(0), 255};
                            break;
                        case 2:
                            want = {v(0), v(1), v(2), 255};
                            break;
                        case 3: {
                            // An index is used as stored; scaling it as v does would look up a
                            // different entry.
                            const unsigned i = s[y][x];
                            want = {plte[3 * i], plte[3 * i + 1], plte[3 * i + 2], 255};
                            break;
                        }
                        case 4:
                            want = {v(0), v(0), v(0), v(1)};
                            break;
                        default:
                            want = {v(0), v(1), v(2), v(3)};
                            break;
                    }
                    // ASSERT stops at the first wrong pixel, so that one decoding mistake does not
                    // print a message for each pixel of the picture.
                    ASSERT_EQ(velto_canvas_pixel_get(c.get(), x, y), want) << x << ", " << y;
                }
        }
}

// ---- damaged files -----------------------------------------------------------

TEST(LoadPng, DamageAnywhereIsRefusedAndUnusualChunksAreSkipped) {
    VT_SKIP_WITHOUT_PNG();
    // Two rows of two RGB pixels, 7 bytes each with the filter byte, 14 in all. The cases that
    // claim three rows or one row use the same data and so find it too short or too long.
    const Bytes raw = rows({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}, 8);
    const Bytes idat = chunk("IDAT", zlib_stored(raw)), iend = chunk("IEND", {});
    const Bytes rgba_idat = chunk("IDAT", zlib_stored(rows({{1, 2, 3, 4, 5, 6, 7, 8}}, 8)));
    const Bytes index_idat = chunk("IDAT", zlib_stored(rows({{0, 0}, {0, 0}}, 8)));
    Bytes bad_text_crc = chunk("tEXt", {'a', 0, 'b'});
    // Flipping one bit of the stored CRC leaves the text itself intact, so the case shows that
    // skipped chunks are checked as well.
    bad_text_crc.back() ^= 1;
    // The checksum and the extra byte are altered before chunk() adds its CRC, so the chunk itself
    // is valid and only the check of the zlib stream can notice.
    Bytes bad_adler = zlib_stored(raw);
    bad_adler.back() ^= 1;
    Bytes extra_zlib = zlib_stored(raw);
    extra_zlib.push_back(0);
    const Bytes big_text(200000, 'x');
    // The start of a zTXt chunk: the keyword k, its closing zero and compression method 0. A zlib
    // stream that inflates to 1 MiB of zeros follows.
    Bytes ztxt = {'k', 0, 0};
    const Bytes bomb = zlib_stored(Bytes(1 << 20, 0));
    ztxt.insert(ztxt.end(), bomb.begin(), bomb.end());
    struct Case {
        const char *name;
        Bytes file;
        bool loads;
    };
    // A capital first letter marks a chunk as critical, so the unknown QUXX must be refused while
    // quXx is skipped. IDAT chunks have to follow one another directly, which is why text between
    // two of them is an error although text before or after them is not.
    const Case cases[] = {
        {"plain", png({ihdr(2, 2, 8, 2), idat, iend}), true},
        {"text before and after",
         png({ihdr(2, 2, 8, 2), chunk("tEXt", {'a', 0, 'b'}), idat, chunk("tEXt", {'c', 0}), iend}), true},
        {"big text", png({ihdr(2, 2, 8, 2), chunk("tEXt", big_text), idat, iend}), true},
        {"compressed text", png({ihdr(2, 2, 8, 2), chunk("zTXt", ztxt), idat, iend}), true},
        {"gamma, colour space, background",
         png({ihdr(2, 2, 8, 2), chunk("gAMA", {0, 0, 0, 1}), chunk("sRGB", {9}), chunk("bKGD", {0, 1, 0, 2, 0, 3}),
              idat, iend}),
         true},
        {"unknown ancillary", png({ihdr(2, 2, 8, 2), chunk("quXx", {1, 2, 3}), idat, iend}), true},
        {"empty IDAT after", png({ihdr(2, 2, 8, 2), idat, chunk("IDAT", {}), iend}), true},
        {"CRC of a skipped chunk", png({ihdr(2, 2, 8, 2), bad_text_crc, idat, iend}), false},
        {"adler32", png({ihdr(2, 2, 8, 2), chunk("IDAT", bad_adler), iend}), false},
        {"data after the stream", png({ihdr(2, 2, 8, 2), chunk("IDAT", extra_zlib), iend}), false},
        {"unknown critical", png({ihdr(2, 2, 8, 2), chunk("QUXX", {1}), idat, iend}), false},
        {"no IEND", png({ihdr(2, 2, 8, 2), idat}), false},
        {"second IDAT run", png({ihdr(2, 2, 8, 2), idat, chunk("tEXt", {'a', 0}), chunk("IDAT", {0}), iend}), false},
        {"too few rows", png({ihdr(2, 3, 8, 2), idat, iend}), false},
        {"too many rows", png({ihdr(2, 1, 8, 2), idat, iend}), false},
        {"RGBA", png({ihdr(2, 1, 8, 6), rgba_idat, iend}), true},
        {"tRNS with alpha", png({ihdr(2, 1, 8, 6), chunk("tRNS", {0, 1}), rgba_idat, iend}), false},
        {"palette", png({ihdr(2, 2, 8, 3), chunk("PLTE", {1, 2, 3}), index_idat, iend}), true},
        {"palette without PLTE", png({ihdr(2, 2, 8, 3), index_idat, iend}), false},
        {"PLTE in grey", png({ihdr(2, 2, 8, 0), chunk("PLTE", {1, 2, 3}), index_idat, iend}), false},
        {"tRNS longer than PLTE",
         png({ihdr(2, 2, 8, 3), chunk("PLTE", {1, 2, 3}), chunk("tRNS", {1, 2}), index_idat, iend}), false},
        {"bit depth 3", png({ihdr(2, 2, 3, 0), idat, iend}), false},
        {"width 0", png({ihdr(0, 2, 8, 2), idat, iend}), false},
    };
    for (const Case &k : cases) {
        const vt::Canvas c = load(k.file);
        EXPECT_EQ(c != nullptr, k.loads) << k.name << ": " << velto_last_error();
        // Byte 25 of the file is the colour type, and 2 is RGB. Those pictures share the same
        // rows, whose second pixel is 4, 5, 6, so a skipped chunk must not have disturbed the
        // pixels.
        if (c && k.file[25] == 2)
            EXPECT_EQ(velto_canvas_pixel_get(c.get(), 1, 0), (velto_color{4, 5, 6, 255})) << k.name;
    }
}

// A zlib stream of the stored rows raw (in stored blocks) that goes on with
// one block of 1 + 258 x copies zero bytes, two bits a 258-byte copy (the
// densest deflate allows), and ends with the Adler-32 of all it inflates to.
Bytes zlib_bomb(const Bytes &raw, uint64_t copies) {
    Bytes z = {0x78, 0x01};
    for (size_t pos = 0; pos < raw.size();) {
        // As in zlib_stored, but without the mark for the last block, since the block of zeros
        // still follows. Empty input writes no stored block here.
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        for (unsigned v : {0u, unsigned(n), unsigned(n >> 8), unsigned(~n & 0xFF), unsigned(~n >> 8 & 0xFF)})
            z.push_back(static_cast<uint8_t>(v));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    }
    // Deflate packs plain numbers from their lowest bit and Huffman codes from their highest, so
    // the two go through different calls, put and code.
    vt::DeflateBits w;
    w.put(1, 1);   // the last block
    w.put(2, 2);   // dynamic codes
    // The field holds the count less 257, so 29 stands for 286 symbols, enough to reach symbol
    // 285, the copy of length 258.
    w.put(29, 5);  // 286 length symbols
    w.put(0, 5);   // one distance
    w.put(14, 4);  // 18 code length lengths, in their order 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1
    // Three of the 18 entries are not 0: symbol 18 gets one bit, symbols 2 and 1 get two bits
    // each. That fills the code space exactly: 1/2 + 1/4 + 1/4 = 1.
    for (int len : {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2}) w.put(static_cast<unsigned>(len), 3);
    // Code length codes: 18 is 0, 1 is 10, 2 is 11. Literal 0 and the end
    // have two bits, length 258 one; distance 1 has one.
    const auto zeros = [&](unsigned n) {  // symbol 18: 11 to 138 zero lengths
        w.code(0, 1);
        w.put(n - 11, 7);
    };
    w.code(3, 2);  // literal 0: 2
    // Literals 1 to 255 are unused, which takes 138 + 117 = 255 zero lengths in two runs, as one
    // run holds 138 at most. The 28 further on cover symbols 257 to 284, so the lengths add up to
    // 1 + 255 + 1 + 28 + 1 = 286.
    zeros(138);
    zeros(117);
    w.code(3, 2);  // end of block: 2
    zeros(28);
    w.code(2, 2);  // length 258: 1
    w.code(2, 2);  // distance 1: 1
    // Puts one zero byte into the output, so that the copies at distance 1 repeat a zero and not
    // the last byte of the rows.
    w.code(2, 2);  // literal 0 (10)
    const size_t start = w.bit;
    // Length 258 and distance 1 each have a one-bit code 0 and no extra bits, so a copy is two
    // zero bits and growing the buffer with zeros writes all of them at once. The 2 leaves room
    // for the end code and the 7 rounds up to whole bytes.
    w.bytes.resize((start + 2 * copies + 2 + 7) / 8, 0);  // each copy is 0 then 0
    w.bit = start + 2 * copies;
    w.code(3, 2);  // the end (11)
    z.insert(z.end(), w.bytes.begin(), w.bytes.end());
    uint64_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // A zero byte leaves a as it is and adds a to b, so n zeros add n * a, with no need to go
    // through a gigabyte. The count 1 + 258 * copies is the literal and the copies. With a right
    // checksum, a refusal cannot be put down to a wrong one.
    b = (b + (1 + 258 * copies) % 65521 * a) % 65521;
    put_be32(z, static_cast<uint32_t>(b << 16 | a));
    return z;
}

// A small picture whose zlib stream goes on past its rows with a megabyte
// of deflated zeros, a gigabyte inflated, in the rows' IDAT or in more
// IDATs: refused as soon as the stream gives a byte past the last row, by
// both decoders, the general one having read little more of the file than
// the picture's own part.
TEST(LoadPng, AStreamGoingOnPastTheRowsIsRefusedWhereTheRowsEnd) {
    VT_SKIP_WITHOUT_PNG();
    std::mt19937 rng(11);
    // 16 rows of 16 RGBA pixels, 64 samples a row; with the filter bytes raw is 16 * 65 = 1040
    // bytes.
    std::vector<std::vector<unsigned>> s(16, std::vector<unsigned>(16 * 4));
    for (auto &row : s)
        for (unsigned &v : row) v = rng() & 255;
    const Bytes raw = rows(s, 8);
    // 4 << 20 copies at two bits each take 1 MiB in the file and inflate to 258 * 4194304 + 1 =
    // 1082130433 bytes.
    const Bytes z = zlib_bomb(raw, uint64_t{4} << 20);
    // The 2-byte zlib header, the rows and 5 bytes for each stored block: 2 + 1040 + 5 = 1047.
    // This is where the wanted part of the stream ends.
    const size_t honest = 2 + raw.size() + 5 * ((raw.size() + 65534) / 65535);  // the stream's rows
    struct Case {
        const char *name;
        size_t first, piece;  // the first IDAT's bytes, then IDATs of piece bytes
    };
    // A piece of 0 is allowed only where the first IDAT takes the whole stream, because the loop
    // that cuts the rest would not advance.
    for (const Case &k : {Case{"one IDAT", z.size(), 0}, Case{"IDATs of 64 KiB", 65536, 65536},
                          Case{"the rows in one IDAT, the rest in more", honest, 8192}}) {
        SCOPED_TRACE(k.name);
        std::vector<Bytes> chunks = {ihdr(16, 16, 8, 6), chunk("IDAT", Bytes(z.begin(), z.begin() + k.first))};
        for (size_t at = k.first; at < z.size(); at += k.piece)
            chunks.push_back(chunk("IDAT", Bytes(z.begin() + at, z.begin() + std::min(z.size(), at + k.piece))));
        chunks.push_back(chunk("IEND", {}));
        const Bytes file = png(chunks);
        // Reads the file both with and without access at offsets and counts the bytes taken. The
        // limit below comes to 42064 bytes, or twice that with offsets, against a file of more
        // than a megabyte, so a decoder that read on through the zeros would exceed it.
        for (bool random : {true, false}) {
            const vt::PngRead r = vt::read_png(file, random);
            EXPECT_EQ(r.rc, RASTER_PNG_CORRUPT);
            EXPECT_EQ(r.detail, "IDAT: Too much image data");
            // Past the rows' part of the file, at most the piece the decoder
            // had read when the stream went past them and a chunk's header;
            // read at offsets, the whole stream up to there a second time.
            EXPECT_LT(r.bytes, (random ? 2 : 1) * (8 + 25 + 12 + honest + 8192 + 2 * 16384 + 12))
                << "of " << file.size();
        }
        for (bool fast : {true, false}) {
            velto::set_png_fast_path(fast);
            EXPECT_EQ(load(file), nullptr);
            velto::set_png_fast_path(true);
            // The same text is wanted from both decoders, so a caller cannot tell from the reason
            // which of them ran.
            EXPECT_STREQ(velto_last_error(), "velto_canvas_load_memory: corrupt PNG data (IDAT: Too much image data)");
        }
    }
    // The same picture, its stream ending with its rows, loads.
    const vt::Canvas c = load(png_file(16, 16, 8, 6, raw));
    ASSERT_NE(c, nullptr) << velto_last_error();
    // Column 3 starts at sample 3 * 4 = 12 of row 2.
    EXPECT_EQ(velto_canvas_pixel_get(c.get(), 3, 2),
              (velto_color{static_cast<uint8_t>(s[2][12]), static_cast<uint8_t>(s[2][13]),
                           static_cast<uint8_t>(s[2][14]), static_cast<uint8_t>(s[2][15])}));
}

TEST(Load, EveryTruncationIsRefusedWithoutACrash) {
    std::vector<std::string> files = {suite_path("bmpsuite", "g/rgb24.bmp"), suite_path("bmpsuite", "g/rgb32.bmp"),
                                      suite_path("bmpsuite", "q/rgba32-1.bmp")};
    // The PNG files are added only where they can be read; elsewhere the test still covers the BMP
    // files.
    if (vt::png_unavailable() == nullptr)
        for (const char *f : {"basn0g01.png", "basi0g16.png", "basi3p02.png", "basn3p08.png", "basi6a16.png",
                              "tbrn2c08.png", "oi9n2c16.png", "z09n2c08.png"})
            files.push_back(suite_path("pngsuite", f));
    vt::TempDir dir;
    for (const std::string &path : files) {
        const Bytes whole = vt::read_file(path);
        // The whole file has to load first, otherwise the refusals of its shortened forms would
        // prove nothing about the cut.
        ASSERT_NE(load(whole), nullptr) << path;
        // Goes through each shorter length, from no bytes at all to one byte missing.
        for (size_t n = 0; n < whole.size(); ++n) {
            const Bytes cut(whole.begin(), whole.begin() + n);
            ASSERT_EQ(load(cut), nullptr) << path << " cut to " << n;
            // Writing a file for every length would be slow, so the path loader gets each 61st
            // length and the one that lacks a single byte.
            if (n % 61 == 0 || n + 1 == whole.size()) {  // and some of them as files
                vt::write_file(dir / "cut", cut);
                ASSERT_EQ(load(dir / "cut"), nullptr) << path << " cut to " << n;
            }
        }
    }
    const Bytes png_start(kSignature.begin(), kSignature.begin() + 5);
    EXPECT_EQ(load(png_start), nullptr);
    // Five bytes of the signature are enough to be taken for a PNG that breaks off, and not for
    // some unknown kind of file.
    if (vt::png_unavailable() == nullptr) EXPECT_TRUE(has(velto_last_error(), "ends early")) << velto_last_error();
}

// ---- limits ----------------------------------------------------------------

TEST(Load, PicturesPastTheLimitsAreRefusedBeforeAnyAllocation) {
    struct Case {
        int32_t w, h;
    };
    // The first two are one past the longest side, 65535. The third has sides well within that but
    // 16385 * 16385 = 268468225 pixels, just over 2^28; 16384 x 16384 is exactly 2^28, and the
    // next test expects it to get past the size check.
    for (const Case &k : {Case{65536, 1}, Case{1, 65536}, Case{16385, 16385}, Case{65535, 65535}}) {
        SCOPED_TRACE(std::to_string(k.w) + " x " + std::to_string(k.h));
        const std::string size = std::to_string(k.w) + " x " + std::to_string(k.h) + " pixels is too large";
        // The file carries just 64 pixel bytes, so getting the size as the reason shows that it is
        // checked before the amount of data.
        EXPECT_EQ(load(bmp_file(k.w, k.h, 24, 64)), nullptr);
        EXPECT_TRUE(has(velto_last_error(), size)) << velto_last_error();
        // The top-down form stores the height as a negative number, while the message has to give
        // it without the sign.
        EXPECT_EQ(load(bmp_file(k.w, -k.h, 32, 64)), nullptr);
        EXPECT_TRUE(has(velto_last_error(), size)) << velto_last_error();
        if (vt::png_unavailable() != nullptr) continue;
        // The header alone, and the header with some image data.
        const Bytes head = png({ihdr(static_cast<uint32_t>(k.w), static_cast<uint32_t>(k.h), 8, 0)});
        const Bytes more = png({ihdr(static_cast<uint32_t>(k.w), static_cast<uint32_t>(k.h), 8, 0),
                                chunk("IDAT", zlib_stored(Bytes(1000, 0)))});
        for (const Bytes *b : {&head, &more}) {
            EXPECT_EQ(load(*b), nullptr);
            EXPECT_TRUE(has(velto_last_error(), size)) << velto_last_error();
        }
    }
    // The largest sides load.
    for (auto [w, h] : {std::pair{65535, 1}, {1, 65535}}) {
        // Pixel bytes with padded rows: a one-pixel row takes 3 bytes and becomes 4, and a row of
        // 65535 pixels takes 196605 and becomes 196608.
        const vt::Canvas b = load(bmp_file(w, h, 24, static_cast<size_t>(w == 1 ? 4 * h : (3 * w + 3) / 4 * 4)));
        ASSERT_NE(b, nullptr) << velto_last_error();
        EXPECT_EQ(velto_canvas_width(b.get()), w);
        EXPECT_EQ(velto_canvas_height(b.get()), h);
        if (vt::png_unavailable() != nullptr) continue;
        const std::vector<std::vector<unsigned>> s(h, std::vector<unsigned>(w, 9));
        const vt::Canvas p = load(png_file(w, h, 8, 0, rows(s, 8)));
        ASSERT_NE(p, nullptr) << velto_last_error();
        EXPECT_EQ(velto_canvas_width(p.get()), w);
        EXPECT_EQ(velto_canvas_pixel_get(p.get(), w - 1, h - 1), (velto_color{9, 9, 9, 255}));
    }
}

TEST(Load, ShortFilesThatClaimLargePicturesNeedNoLargeBuffer) {
    // A PNG and a BMP of a few hundred bytes that claim 16384 x 16384
    // pixels (1 GiB of canvas): refused as cut short, in a child with 64 MiB
    // of heap (not under a sanitizer, whose shadow memory does not fit such
    // a limit).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "address space limits do not apply under a sanitizer";
#else
    std::vector<Bytes> files = {bmp_file(16384, 16384, 32, 300)};
    if (vt::png_unavailable() == nullptr)
        files.push_back(png({ihdr(16384, 16384, 8, 6), chunk("IDAT", zlib_stored(Bytes(300, 0))), chunk("IEND", {})}));
    // A lowered hard limit cannot in general be raised again, so it is set in a child and the test
    // process keeps its own. The result comes back as the return value, because failures recorded
    // in the child would not reach the parent.
    const int rc = vt::in_child([&] {
        const rlimit lim = {64 << 20, 64 << 20};
        // The files were built before this point, so the limit bears on what the loader allocates.
        // A canvas of 16384 * 16384 * 4 bytes is 1 GiB, sixteen times what is allowed.
        setrlimit(RLIMIT_DATA, &lim);
        int bad = 0;
        for (const Bytes &f : files)
            if (velto_canvas_load_memory(f.data(), f.size()) != nullptr || !has(velto_last_error(), "ends early"))
                bad = 1;
        return bad;
    });
    EXPECT_EQ(rc, 0);
#endif
}

// ---- arguments, paths and reasons ------------------------------------------

TEST(Load, PngWithoutSupportGivesAReason) {
    // The reverse of the usual guard: this test runs only where PNG files cannot be read.
    if (vt::png_unavailable() == nullptr) GTEST_SKIP() << "this build reads PNG files";
    EXPECT_EQ(load(suite_path("pngsuite", "basn0g08.png")), nullptr);
    EXPECT_TRUE(has(velto_last_error(), "without PNG support")) << velto_last_error();
}

TEST(Load, ArgumentsAndPathsGiveNullWithAReason) {
    vt::TempDir dir;
    vt::write_file(dir / "a.txt", {'h', 'e', 'l', 'l', 'o'});
    vt::write_file(dir / "empty", {});
    // Files that pass as BMP and fail at different stages: a bit count that is not supported, a
    // width of 0, and a header cut off after four bytes.
    vt::write_file(dir / "pal8.bmp", bmp_file(2, 2, 8, 16));
    vt::write_file(dir / "flat.bmp", bmp_file(0, 5, 24, 16));
    vt::write_file(dir / "short.bmp", Bytes{'B', 'M', 0, 0});
    struct Case {
        std::string path, reason;
    };
    // The division binds more tightly than the plus signs, so each dir / name becomes a full path
    // before the text around it is joined on. A missing file is reported as cannot open, the
    // others as cannot load.
    const Case cases[] = {
        {dir / "missing.png", "cannot open '" + dir / "missing.png" + "': No such file or directory"},
        {dir.path(), "cannot load '" + dir.path() + "': not a regular file"},
        {dir / "a.txt", "cannot load '" + dir / "a.txt" + "': not a BMP or PNG picture"},
        {dir / "empty", "cannot load '" + dir / "empty" + "': not a BMP or PNG picture"},
        {dir / "pal8.bmp", "cannot load '" + dir / "pal8.bmp" + "': unsupported BMP format"},
        {dir / "flat.bmp", "cannot load '" + dir / "flat.bmp" + "': the BMP picture has no pixels (0 x 5)"},
        {dir / "short.bmp", "cannot load '" + dir / "short.bmp" + "': the BMP data ends inside its header"},
    };
    for (const Case &k : cases) {
        EXPECT_EQ(load(k.path), nullptr) << k.path;
        EXPECT_EQ(std::string(velto_last_error()).rfind(k.reason, 0), 0u) << velto_last_error();
    }
    EXPECT_EQ(velto_canvas_load(nullptr), nullptr);
    EXPECT_STREQ(velto_last_error(), "velto_canvas_load: path is NULL");
    EXPECT_EQ(velto_canvas_load_memory(nullptr, 10), nullptr);
    EXPECT_STREQ(velto_last_error(), "velto_canvas_load_memory: data is NULL");
    const char text[] = "hello";
    EXPECT_EQ(velto_canvas_load_memory(text, 5), nullptr);
    EXPECT_STREQ(velto_last_error(), "velto_canvas_load_memory: not a BMP or PNG picture");
    // A length of 0 with a valid pointer must give null too; the reason is left open here.
    EXPECT_EQ(velto_canvas_load_memory(text, 0), nullptr);
    // A row of four 24-bit pixels is 12 bytes, so 20 bytes hold one whole row and part of a
    // second, and the message counts the whole one alone.
    const Bytes cut = bmp_file(4, 4, 24, 20);
    EXPECT_EQ(load(cut), nullptr);
    EXPECT_STREQ(velto_last_error(), "velto_canvas_load_memory: the BMP data ends early (1 of 4 rows)");
}

TEST(Load, SpecialFilesGiveNullWithoutBlocking) {
    vt::TempDir dir;
    for (vt::Special kind : vt::kSpecials) {
        // The name ends in .png, so the refusal has to come from the kind of file and not from its
        // extension.
        const std::string path = dir / ("p" + std::to_string(static_cast<int>(kind)) + ".png");
        ASSERT_TRUE(vt::make_special(kind, path));
        // A FIFO with no writer would block a plain open: the child's alarm ends a hang.
        const int rc = vt::in_child([&] { return velto_canvas_load(path.c_str()) == nullptr ? 0 : 1; }, 5);
        EXPECT_EQ(rc, 0) << vt::special_name(kind);
        // The reason set in the child stays in the child's memory, so the load is repeated here to
        // read the text.
        EXPECT_EQ(load(path), nullptr);
        EXPECT_EQ(std::string(velto_last_error()), "cannot load '" + path + "': not a regular file");
    }
}

}  // namespace
