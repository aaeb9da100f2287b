/*
 * Writes BMP files to disk or builds them in memory, has the kit draw them and compares the canvas
 * pixel by pixel, by a text map or by a hash. The files come from canvases the kit saved itself,
 * from forged headers that header() fills field by field, and from the bmpsuite folder with its
 * table of expected hashes. Most tests go through velto_icon_draw_bitmap, so they also cover the
 * lookup by name in the icons folder. The mask and memory tests call read_bmp_format and draw_bmp
 * on a MemorySource instead. Rejection tests also check that the canvas kept its old pixels.
 */
#include "raster/bmp_read.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <random>

#include "core/byte_source.h"
#include "raster/canvas.h"
#include "raster/pixel_convert.h"
#include "support/test_support.h"

namespace {

using vt::IconsFolder;

// Stores v low byte first, so 54 becomes 36 00 00 00 in hex. It overwrites in place and does not
// grow b, which must already hold at + 4 bytes.
void put32(std::vector<uint8_t> &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A canvas with a different colour in every pixel.
vt::Canvas pattern(int w, int h, bool with_clear_pixels) {
    vt::Canvas c = vt::make_canvas(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The second branch yields 1 to 255, so alpha 0 occurs just where with_clear_pixels
            // asks for it, on the diagonals where x + y is a multiple of 5.
            const uint8_t a = with_clear_pixels && (x + y) % 5 == 0 ? 0 : static_cast<uint8_t>(1 + (x * 7 + y) % 255);
            // 13 and 29 are odd, so their multiples modulo 256 do not repeat within 256 columns or
            // rows. Red thus tells the column and green the row, and a pixel drawn in the wrong
            // place cannot match by chance.
            velto_canvas_pixel(c.get(), x, y, {static_cast<uint8_t>(x * 13), static_cast<uint8_t>(y * 29), static_cast<uint8_t>(x ^ y), a});
        }
    return c;
}

// Rewrites a bottom-up file as the same picture stored top-down.
std::vector<uint8_t> top_down(const std::vector<uint8_t> &b, int w, int h, int bytes_pp) {
    // Rows are padded to a multiple of 4 bytes: 13 pixels take 39 bytes at 3 bytes each and are
    // stored as 40, while at 4 bytes each they take 52 and need no padding.
    const size_t row = (static_cast<size_t>(w) * bytes_pp + 3) / 4 * 4;
    std::vector<uint8_t> out(b.begin(), b.begin() + 54);
    // A negative height is how a BMP says that its top row comes first. The rest of the 54 header
    // bytes stays valid, since the pixel data keeps its place and size.
    put32(out, 22, static_cast<uint32_t>(-h));
    // The last stored row is the top of the picture, so rows are copied from the last to the
    // first, each with its padding.
    for (int i = h - 1; i >= 0; --i) out.insert(out.end(), b.begin() + 54 + i * row, b.begin() + 54 + (i + 1) * row);
    return out;
}

// Backdrop for telling left-out pixels from drawn ones: its alpha of 4 differs from the 255 of a
// pixel drawn from a 24-bit file and from the 0 of a cleared one.
constexpr velto_color kMark = {1, 2, 3, 4};

TEST(BmpRead, SavedCanvasesDrawBackExactlyInBothVariantsAndRowOrders) {
    IconsFolder icons;
    const int w = 13, h = 7;  // 13 * 3 = 39: rows carry padding
    for (int bytes_pp : {3, 4}) {
        vt::Canvas src = pattern(w, h, bytes_pp == 4);
        const std::string file = icons.path("pic.bmp");
        ASSERT_EQ((bytes_pp == 3 ? velto_canvas_save_bmp : velto_canvas_save_bmp_rgba)(src.get(), file.c_str()), 0);
        icons.put("pic-td.bmp", top_down(vt::read_file(file), w, h, bytes_pp));
        // The bare name "pic" has to be completed to pic.bmp, so the same file is drawn through
        // both forms of its name.
        for (const char *name : {"pic.bmp", "pic", "pic-td.bmp"}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(bytes_pp * 8));
            vt::Canvas dst = vt::make_canvas(w, h);
            velto_canvas_clear(dst.get(), kMark);
            ASSERT_EQ(velto_icon_draw_bitmap(dst.get(), name, 0, 0), 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    velto_color want = velto_canvas_pixel_get(src.get(), x, y);
                    // A 24-bit file has no room for alpha, so its pixels come back opaque whatever
                    // the source canvas held.
                    if (bytes_pp == 3) want.a = 255;
                    if (want.a == 0) want = kMark;  // transparent pixels are left out
                    ASSERT_EQ(velto_canvas_pixel_get(dst.get(), x, y), want) << x << ", " << y;
                }
        }
    }
}

TEST(BmpRead, PlacementIsClippedToTheCanvas) {
    IconsFolder icons;
    vt::Canvas src = pattern(10, 10, false);
    ASSERT_EQ(velto_canvas_save_bmp(src.get(), icons.path("p.bmp").c_str()), 0);
    vt::Canvas dst = vt::make_canvas(8, 8);
    // Source pixel 5, 5 lands on 0, 0 and source pixel 9, 9 on 4, 4, so a 5 x 5 corner is drawn
    // and the rest of the canvas stays paper.
    ASSERT_EQ(velto_icon_draw_bitmap(dst.get(), "p.bmp", -5, -5), 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            velto_color want = x < 5 && y < 5 ? velto_canvas_pixel_get(src.get(), x + 5, y + 5) : vt::kPaper;
            if (x < 5 && y < 5) want.a = 255;
            ASSERT_EQ(velto_canvas_pixel_get(dst.get(), x, y), want) << x << ", " << y;
        }
    vt::Canvas other = vt::make_canvas(8, 8);
    // The first four positions miss the canvas by exactly one pixel: at -10 the last column or row
    // falls on -1. At INT_MAX, adding the picture's size would overflow an int, so clipping must
    // not compute it that way. Missing the canvas still counts as success.
    for (auto [x, y] : {std::pair{0, 8}, {8, 0}, {-10, 0}, {0, -10}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}}) {
        EXPECT_EQ(velto_icon_draw_bitmap(other.get(), "p.bmp", x, y), 0);
        EXPECT_EQ(vt::map(other.get()), std::string(64, '.')) << x << ", " << y;
    }
}

TEST(BmpRead, TruncatedFileDrawsItsCompleteRows) {
    IconsFolder icons;
    vt::Canvas src = pattern(4, 6, false);
    ASSERT_EQ(velto_canvas_save_bmp(src.get(), icons.path("t.bmp").c_str()), 0);
    std::vector<uint8_t> b = vt::read_file(icons.path("t.bmp"));
    // A row is 4 * 3 = 12 bytes without padding. The file is stored bottom-up, so the two whole
    // rows are 5 and 4, and row 3, with 7 of its 12 bytes, must be dropped entirely.
    b.resize(54 + 12 * 2 + 7);  // two rows and a part of the third
    icons.put("t.bmp", b);
    vt::Canvas dst = vt::make_canvas(4, 6);
    ASSERT_EQ(velto_icon_draw_bitmap(dst.get(), "t.bmp", 0, 0), 0);
    EXPECT_EQ(vt::map(dst.get(), {0, 0, 0, 1}).substr(0, 16), std::string(16, '.'));  // rows 0..3 untouched
    for (int y = 4; y < 6; ++y)
        for (int x = 0; x < 4; ++x) {
            velto_color want = velto_canvas_pixel_get(src.get(), x, y);
            want.a = 255;
            EXPECT_EQ(velto_canvas_pixel_get(dst.get(), x, y), want);
        }
}

// Builds a header for a bmp with the given fields and some pixel bytes.
std::vector<uint8_t> header(int32_t w, int32_t h, uint16_t bpp, uint32_t compression = 0, uint32_t info_size = 40,
                            size_t pixel_bytes = 64) {
    // The pixel bytes are a filler whose amount is independent of the width and height, so a
    // header can claim far more than the file holds.
    std::vector<uint8_t> b(54 + pixel_bytes, 0x7F);
    std::fill(b.begin(), b.begin() + 54, 0);
    b[0] = 'B';
    b[1] = 'M';
    // The pixel data starts at 54 whatever info_size claims, so a forged info_size changes that
    // one field alone.
    put32(b, 10, 54);
    put32(b, 14, info_size);
    put32(b, 18, static_cast<uint32_t>(w));
    put32(b, 22, static_cast<uint32_t>(h));
    b[26] = 1;
    // Both bytes of the depth are written so that 280, which is 0x118, leaves 24 in the low byte
    // and catches a reader that looks at no more than that.
    b[28] = static_cast<uint8_t>(bpp);
    b[29] = static_cast<uint8_t>(bpp >> 8);
    put32(b, 30, compression);
    return b;
}

TEST(BmpRead, RejectedFilesReturnMinusOneAndDrawNothing) {
    IconsFolder icons;
    std::vector<uint8_t> bad_sig = header(2, 2, 24);
    bad_sig[1] = 'A';
    std::vector<uint8_t> short_file = header(2, 2, 24);
    // One byte short of the 54 that the two headers take.
    short_file.resize(53);
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    struct Case { const char *name; std::vector<uint8_t> bytes; };
    // The extreme sizes aim at integer overflow: INT32_MIN has no positive counterpart in 32 bits,
    // and 3 * 715827883 = 2147483649 is 2 above INT32_MAX.
    const Case cases[] = {
        {"short.bmp", short_file},
        {"sig.bmp", bad_sig},
        {"pal8.bmp", header(2, 2, 8)},
        {"rgb16.bmp", header(2, 2, 16)},
        {"mono.bmp", header(2, 2, 1)},
        {"bpp280.bmp", header(2, 2, 280)},  // 24 in the low byte only
        {"negwidth.bmp", header(-2, 2, 24)},
        {"minheight.bmp", header(2, INT32_MIN, 24)},
        {"rowsize.bmp", header(INT32_MAX, 1, 32)},  // a row of 8 GiB
        {"rowsize24.bmp", header(715827883, 1, 24)},  // 3 * w + padding passes 2^31 - 1
        {"rle8.bmp", header(2, 2, 24, 1)},
        {"rle24.bmp", header(2, 2, 24, 4)},
        {"jpeg.bmp", header(2, 2, 24, 4)},
        {"png-in-bmp.bmp", header(2, 2, 32, 5)},
        {"alphabf.bmp", header(2, 2, 32, 6)},
        {"os2.bmp", header(2, 2, 24, 0, 12)},
        {"pic.png", png},
    };
    // All cases share this canvas, so the single map check at the end shows that none of them drew
    // a pixel.
    vt::Canvas c = vt::make_canvas(4, 4);
    for (const Case &k : cases) {
        icons.put(k.name, k.bytes);
        EXPECT_EQ(velto_icon_draw_bitmap(c.get(), k.name, 0, 0), -1) << k.name;
    }
    EXPECT_EQ(velto_icon_draw_bitmap(c.get(), "missing.bmp", 0, 0), -1);
    EXPECT_EQ(velto_icon_draw_bitmap(c.get(), "missing", 0, 0), -1);
    EXPECT_EQ(velto_icon_draw_bitmap(nullptr, "sig.bmp", 0, 0), -1);
    EXPECT_EQ(velto_icon_draw_bitmap(c.get(), nullptr, 0, 0), -1);
    EXPECT_EQ(vt::map(c.get()), std::string(16, '.'));
}

TEST(BmpRead, SpecialFilesAreNotRegularFiles) {
    IconsFolder icons;
    vt::Canvas c = vt::make_canvas(2, 2);
    for (vt::Special kind : vt::kSpecials) {
        const std::string name = "s" + std::to_string(static_cast<int>(kind)) + ".bmp";
        ASSERT_TRUE(vt::make_special(kind, icons.path(name)));
        EXPECT_EQ(velto_icon_draw_bitmap(c.get(), name.c_str(), 0, 0), -1) << vt::special_name(kind);
        // The message is checked as well because -1 alone would also result from a file that was
        // opened and then found not to be a BMP.
        EXPECT_EQ(std::string(velto_last_error()), "cannot open '" + icons.path(name) + "': not a regular file");
    }
    EXPECT_EQ(vt::map(c.get()), std::string(4, '.'));
}

// The loader's conversion by masks, given the plain masks, against the byte
// shuffles it leaves such files to.
TEST(BmpMasks, MaskedConversionOfPlainMasksMatchesTheByteShuffles) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(23);
    std::vector<uint8_t> bytes(4 * 1001);
    for (uint8_t &b : bytes) b = static_cast<uint8_t>(rng());
    bytes[3] = 1;  // some fourth byte not 0
    for (int bpp : {24, 32}) {
        SCOPED_TRACE(bpp);
        std::vector<uint8_t> file = header(1001, 1, static_cast<uint16_t>(bpp), 0, 40, 0);
        // Appends one padded row: 3003 bytes rounded up to 3004 at 24 bits, and 4004 at 32 bits,
        // which needs no padding.
        file.insert(file.end(), bytes.begin(), bytes.begin() + (bpp / 8 * 1001 + 3) / 4 * 4);
        velto::MemorySource src(file.data(), file.size());
        velto::BmpLayout bmp;
        velto::BmpFormat format;
        char why[160];
        ASSERT_EQ(velto::read_bmp_format(src, bmp, format, why, sizeof why), velto::BmpHeader::Accepted) << why;
        // The comparison has a meaning just for plain formats, since the shuffles assume the usual
        // byte order and ignore any masks.
        ASSERT_TRUE(format.plain);
        // Covers no pixels, one, a short run and the whole row; the odd counts leave a remainder
        // for a conversion that works in blocks of even size.
        for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{5}, std::size_t{1001}}) {
            std::vector<velto_color> masked(n), shuffled(n);
            velto::from_masked(bytes.data(), n, bpp / 8, format, masked.data());
            if (bpp == 24)
                velto::from_bgr(bytes.data(), n, shuffled.data());
            else
                velto::from_bgra(bytes.data(), n, shuffled.data());
            EXPECT_TRUE(std::equal(masked.begin(), masked.end(), shuffled.begin())) << n << " pixels";
        }
    }
}

TEST(BmpRead, NameCompletedToAnotherKindOfFileIsRejected) {
    IconsFolder icons;
    vt::Canvas c = vt::make_canvas(2, 2);
    ASSERT_EQ(velto_canvas_save_bmp(c.get(), icons.path("logo.bmp").c_str()), 0);
    EXPECT_EQ(velto_icon_draw_bitmap(c.get(), "logo", 0, 0), 0);
    icons.put("logo.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});  // tried before .bmp
    // The lookup settles on logo.wav and does not fall back to logo.bmp when that turns out to be
    // no BMP, although the same name worked a moment ago.
    EXPECT_EQ(velto_icon_draw_bitmap(c.get(), "logo", 0, 0), -1);
}

TEST(BmpRead, AcceptedOddHeadersDrawAsStored) {
    IconsFolder icons;
    // Bit fields: the bytes are read as b, g, r, a whatever the masks say.
    std::vector<uint8_t> bf = header(1, 1, 32, 3, 40, 4);
    // These bytes sit at offset 54, where the red mask would follow a 40-byte info header. They
    // are drawn as blue 10, green 20, red 30, alpha 40.
    const uint8_t px[4] = {10, 20, 30, 40};
    std::memcpy(bf.data() + 54, px, 4);
    icons.put("bf.bmp", bf);
    vt::Canvas c = vt::make_canvas(1, 1);
    ASSERT_EQ(velto_icon_draw_bitmap(c.get(), "bf.bmp", 0, 0), 0);
    EXPECT_EQ(velto_canvas_pixel_get(c.get(), 0, 0), (velto_color{30, 20, 10, 40}));
    // Width 0, height 0 and a header alone: accepted, nothing drawn.
    icons.put("w0.bmp", header(0, 5, 24));
    icons.put("h0.bmp", header(5, 0, 24));
    // Claims 5 x 5 pixels but ends with the header, so no row is complete; like a truncated file,
    // this is a success that draws nothing.
    icons.put("bare.bmp", header(5, 5, 24, 0, 40, 0));
    vt::Canvas d = vt::make_canvas(3, 3);
    for (const char *name : {"w0.bmp", "h0.bmp", "bare.bmp"}) {
        EXPECT_EQ(velto_icon_draw_bitmap(d.get(), name, 0, 0), 0) << name;
        EXPECT_EQ(vt::map(d.get()), std::string(9, '.')) << name;
    }
    // The drawing call reads the pixels where the header says they start,
    // even inside the headers (the loader refuses such a file).
    std::vector<uint8_t> at0 = header(1, 1, 24);
    put32(at0, 10, 0);
    icons.put("at0.bmp", at0);
    vt::Canvas e = vt::make_canvas(1, 1);
    ASSERT_EQ(velto_icon_draw_bitmap(e.get(), "at0.bmp", 0, 0), 0);
    // The row starts at byte 0, so the signature is read as colour: 'B' as blue, 'M' as green and
    // the byte after it as red.
    EXPECT_EQ(velto_canvas_pixel_get(e.get(), 0, 0), (velto_color{at0[2], 'M', 'B', 255}));
    // A pixel-data offset that points before the file: no row can be read.
    std::vector<uint8_t> neg = header(1, 1, 24);
    // Stored as 0xFFFFFF9C. Read as signed it lies before the file, read as unsigned far past its
    // end; neither way is there a row to draw, and the call still returns 0.
    put32(neg, 10, static_cast<uint32_t>(-100));
    icons.put("neg.bmp", neg);
    EXPECT_EQ(velto_icon_draw_bitmap(d.get(), "neg.bmp", 0, 0), 0);
    EXPECT_EQ(vt::map(d.get()), std::string(9, '.'));
}

TEST(BmpRead, MemoryStaysBoundedByWhatCanBeDrawn) {
    // A 60-byte file that claims 500 million pixels per row, and one that
    // claims 2^31 - 1 rows: both draw nothing and need no big buffer. The
    // child runs with 64 MiB of heap (not under AddressSanitizer, whose
    // shadow memory does not fit such a limit).
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "address space limits do not apply under AddressSanitizer";
#else
    // A row of 1.5 billion bytes stays below 2^31, so the header is accepted, yet a buffer for one
    // such row would break the 64 MiB limit. In the tall file the rows are just 4000 bytes, but a
    // buffer for the whole picture would take over 8 TB.
    std::vector<uint8_t> wide = header(500000000, 1, 24, 0, 40, 6);
    std::vector<uint8_t> tall = header(1000, INT32_MAX, 32, 0, 40, 6);
    velto_canvas *c = velto_canvas_create(2000, 100);
    ASSERT_NE(c, nullptr);
    // The limit is set in a child process so that it ends with the child and does not bind the
    // tests that follow.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const rlimit lim = {64 << 20, 64 << 20};
        setrlimit(RLIMIT_DATA, &lim);
        int bad = 0;
        for (auto *b : {&wide, &tall}) {
            velto::MemorySource src(b->data(), b->size());
            if (velto::draw_bmp(c, src, 0, 0) != 0) bad = 1;
        }
        velto_canvas_destroy(c);  // the child's copy, so a leak checker in it finds nothing lost
        // _exit skips the exit handlers and buffered output copied from the parent, so the child
        // reports through its exit status alone.
        _exit(bad);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child that dies of a failed allocation ends by a signal, not by an exit, and fails here
    // too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    velto_canvas_destroy(c);
#endif
}

// One suite file that must be accepted: its path below the suite folder, the size of the canvas to
// draw it on, and the hash of that canvas afterwards.
struct Expected {
    const char *file;
    int w, h;
    uint64_t hash;
};
// This table also defines the rejected set: a suite file missing from it is expected to fail.
const Expected kAccepted[] = {
#include "bmpsuite_expected.inc"
};

// A resource root whose "Icons" folder is the suite, so that its files are
// named "g/rgb24.bmp" and so on.
class SuiteRoot {
public:
    SuiteRoot() {
        symlink(VELTO_TESTDATA_DIR "/bmpsuite", (dir_ / "Icons").c_str());
        velto_set_resource_path(dir_.path().c_str());
    }

private:
    // Declared first, so it is constructed before the constructor body changes the resource path.
    vt::RootGuard guard_;
    vt::TempDir dir_;
};

TEST(BmpSuite, AcceptedFilesDrawTheExpectedPixels) {
    SuiteRoot root;
    for (const Expected &e : kAccepted) {
        vt::Canvas c = vt::make_canvas(e.w, e.h);
        // Pixels that the drawing leaves out keep this colour and enter the hash, so the expected
        // values depend on kMark.
        velto_canvas_clear(c.get(), kMark);
        EXPECT_EQ(velto_icon_draw_bitmap(c.get(), e.file, 0, 0), 0) << e.file;
        EXPECT_EQ(vt::pixel_fnv(c.get()), e.hash) << e.file;
    }
}

TEST(BmpSuite, EveryOtherFileIsRejectedWithTheCanvasUntouched) {
    SuiteRoot root;
    int rejected = 0;
    for (const char *set : {"g", "q", "b"}) {
        for (const auto &entry : std::filesystem::directory_iterator(std::string(VELTO_TESTDATA_DIR "/bmpsuite/") + set)) {
            const std::string rel = std::string(set) + "/" + entry.path().filename().string();
            // Entries are matched by relative path such as "g/rgb24.bmp", the form used in the
            // table.
            if (std::any_of(std::begin(kAccepted), std::end(kAccepted), [&](const Expected &e) { return rel == e.file; }))
                continue;
            vt::Canvas c = vt::make_canvas(130, 70);
            velto_canvas_clear(c.get(), kMark);
            EXPECT_EQ(velto_icon_draw_bitmap(c.get(), rel.c_str(), 0, 0), -1) << rel;
            EXPECT_EQ(vt::map(c.get(), kMark), std::string(130 * 70, '#')) << rel;
            ++rejected;
        }
    }
    // Without these counts an empty or incomplete suite folder would pass unnoticed. Adding or
    // removing a suite file means updating them.
    EXPECT_EQ(rejected, 69);
    EXPECT_EQ(std::size(kAccepted), 21u);
}

}  // namespace
