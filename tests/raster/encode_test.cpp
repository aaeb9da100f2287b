// The encoders against the saves: for every canvas and format the buffer
// holds exactly the bytes of the saved file; NULL arguments and failures
// give -1, a NULL buffer of size 0 and a reason.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "raster/canvas.h"
#include "support/mapped_canvas.h"
#include "support/test_support.h"
#include "support/valgrind.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The three file formats, each as its save and its encoder.
struct Format {
    const char *name;
    int (*save)(const velto_canvas *, const char *);
    int (*encode)(const velto_canvas *, unsigned char **, size_t *);
};
const Format kFormats[] = {
    {"BMP 24", velto_canvas_save_bmp,
     [](const velto_canvas *c, unsigned char **d, size_t *n) { return velto_canvas_encode_bmp(c, 0, d, n); }},
    {"BMP 32", velto_canvas_save_bmp_rgba,
     [](const velto_canvas *c, unsigned char **d, size_t *n) { return velto_canvas_encode_bmp(c, 7, d, n); }},
    {"PNG", velto_canvas_save_png, velto_canvas_encode_png},
};

bool png_supported() {
    vt::TempDir dir;
    vt::Canvas c = vt::make_canvas(1, 1);
    return velto_canvas_save_png(c.get(), (dir / "probe.png").c_str()) == 0;
}

// The encoder's buffer as bytes, released with velto_free; false on failure.
bool encoded(const Format &f, const velto_canvas *c, Bytes *out) {
    unsigned char *data = nullptr;
    size_t size = 0;
    if (f.encode(c, &data, &size) != 0) return false;
    out->assign(data, data + size);
    velto_free(data);
    return true;
}

void randomise(velto_canvas *c, std::mt19937 &gen) {
    for (int y = 0; y < velto_canvas_height(c); ++y)
        for (int x = 0; x < velto_canvas_width(c); ++x) {
            const uint32_t v = gen();
            velto_canvas_pixel(c, x, y,
                               {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                                static_cast<uint8_t>(v >> 24)});
        }
}

// Encodes and saves c in every format of this build and compares.
void expect_encode_is_save(const velto_canvas *c, const std::string &what) {
    const bool png = png_supported();
    vt::TempDir dir;
    for (const Format &f : kFormats) {
        if (f.save == velto_canvas_save_png && !png) continue;
        SCOPED_TRACE(what + ", " + f.name);
        const std::string path = dir / "saved";
        ASSERT_EQ(f.save(c, path.c_str()), 0);
        Bytes got;
        ASSERT_TRUE(encoded(f, c, &got)) << velto_last_error();
        EXPECT_TRUE(got == vt::read_file(path))
            << got.size() << " bytes encoded, " << vt::read_file(path).size() << " saved";
    }
}

TEST(Encode, GivesTheBytesOfTheSavedFile) {
    // Widths 1 to 7 give every padding of a 24-bit row; 300 x 300 makes a
    // BMP of more than one block of rows and a PNG of many chunks.
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 5}, {6, 1}, {7, 4}, {1, 9}, {33, 17}, {300, 300}};
    std::mt19937 gen(20240611);
    for (const Size &s : sizes) {
        vt::Canvas c = vt::make_canvas(s.w, s.h);
        expect_encode_is_save(c.get(), std::to_string(s.w) + " x " + std::to_string(s.h) + " new");
        randomise(c.get(), gen);
        expect_encode_is_save(c.get(), std::to_string(s.w) + " x " + std::to_string(s.h) + " random");
    }
}

TEST(Encode, ReadsRowsByTheStrideAndNothingBeyondTheWidth) {
    // A 5 x 4 canvas record whose rows are 9 pixels apart, the gaps full of
    // another colour: the files are those of a plain canvas with the same
    // pixels, with or without the gaps.
    const int w = 5, h = 4, stride = 9;
    std::vector<velto_color> pixels(stride * h, velto_color{0xEE, 0xDD, 0xCC, 0xBB});
    std::mt19937 gen(7);
    vt::Canvas plain = vt::make_canvas(w, h);
    randomise(plain.get(), gen);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[y * stride + x] = velto_canvas_pixel_get(plain.get(), x, y);
    const velto_canvas strided = {w, h, stride, pixels.data(), {0, 0, w, h}};
    expect_encode_is_save(&strided, "stride 9");
    const bool png = png_supported();
    for (const Format &f : kFormats) {
        if (f.save == velto_canvas_save_png && !png) continue;
        Bytes a, b;
        ASSERT_TRUE(encoded(f, &strided, &a));
        ASSERT_TRUE(encoded(f, plain.get(), &b));
        EXPECT_TRUE(a == b) << f.name;
    }
}

TEST(Encode, NullArgumentsGiveMinusOneAnEmptyResultAndTheReason) {
    vt::Canvas c = vt::make_canvas(2, 2);
    struct Case {
        bool canvas, data, size;
        const char *missing;
    };
    const Case cases[] = {{false, true, true, "canvas"},
                          {true, false, true, "data"},
                          {true, true, false, "size"},
                          {false, false, false, "canvas"},
                          {false, true, false, "canvas"}};
    struct Encoder {
        const char *name;
        int (*encode)(const velto_canvas *, unsigned char **, size_t *);
    };
    const Encoder encoders[] = {{"velto_canvas_encode_bmp", kFormats[0].encode},
                                {"velto_canvas_encode_bmp", kFormats[1].encode},
                                {"velto_canvas_encode_png", kFormats[2].encode}};
    for (const Encoder &e : encoders)
        for (const Case &k : cases) {
            SCOPED_TRACE(std::string(e.name) + " without " + k.missing);
            unsigned char junk = 0;
            unsigned char *data = &junk;  // must come back NULL
            size_t size = 99;
            EXPECT_EQ(e.encode(k.canvas ? c.get() : nullptr, k.data ? &data : nullptr, k.size ? &size : nullptr), -1);
            if (k.data) EXPECT_EQ(data, nullptr);
            if (k.size) EXPECT_EQ(size, 0u);
            EXPECT_EQ(std::string(velto_last_error()), std::string(e.name) + ": " + k.missing + " is NULL");
        }
    velto_free(nullptr);
}

TEST(Encode, BmpOverFourGibibytesIsRefusedBeforeAPixelIsRead) {
    struct Case {
        int with_alpha, w, h;
        const char *reason;
    };
    const Case cases[] = {
        {1, 32768, 32768, "velto_canvas_encode_bmp: a 32768 x 32768 canvas makes a 32-bit BMP file over 4 GiB"},
        {0, 65536, 21846, "velto_canvas_encode_bmp: a 65536 x 21846 canvas makes a 24-bit BMP file over 4 GiB"},
        {0, 1, 1073741811, "velto_canvas_encode_bmp: a 1 x 1073741811 canvas makes a 24-bit BMP file over 4 GiB"},
    };
    for (const Case &k : cases) {
        const vt::MappedCanvas c(k.w, k.h, PROT_NONE);
        ASSERT_NE(c.get(), nullptr) << std::strerror(errno);
        unsigned char junk = 0, *data = &junk;
        size_t size = 1;
        EXPECT_EQ(velto_canvas_encode_bmp(c.get(), k.with_alpha, &data, &size), -1);
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(size, 0u);
        EXPECT_STREQ(velto_last_error(), k.reason);
    }
}

TEST(Encode, RunningOutOfMemoryGivesMinusOneAndTheReason) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "address space limits do not apply under a sanitizer";
#else
    if (RUNNING_ON_VALGRIND) GTEST_SKIP() << "valgrind's allocator does not keep to the data limit";
    // A 1 GiB canvas of zeros that takes no memory, encoded as a 32-bit BMP
    // (1 GiB + 54 bytes) by a child that may have 256 MiB of data.
    const vt::MappedCanvas c(16384, 16384, PROT_READ);
    ASSERT_NE(c.get(), nullptr) << std::strerror(errno);
    const int status = vt::in_child([&] {
        const rlimit lim = {256 << 20, 256 << 20};
        setrlimit(RLIMIT_DATA, &lim);
        unsigned char *data = nullptr;
        size_t size = 1;
        if (velto_canvas_encode_bmp(c.get(), 1, &data, &size) != -1) return 1;
        if (data != nullptr || size != 0) return 2;
        const std::string why = velto_last_error();
        return why == "velto_canvas_encode_bmp: out of memory for a 16384 x 16384 canvas" ? 0 : 3;
    });
    EXPECT_EQ(status, 0) << "1: encoded, 2: a result left, 3: another reason, -1: killed";
#endif
}

TEST(Encode, PngTheEncoderRefusesFailsAsItsSaveDoes) {
    // Wider than the PNG library writes (a million pixels a row).
    const vt::MappedCanvas c(1000001, 1, PROT_READ);
    ASSERT_NE(c.get(), nullptr) << std::strerror(errno);
    vt::TempDir dir;
    EXPECT_EQ(velto_canvas_save_png(c.get(), (dir / "wide.png").c_str()), -1);
    unsigned char junk = 0, *data = &junk;
    size_t size = 1;
    EXPECT_EQ(velto_canvas_encode_png(c.get(), &data, &size), -1);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    const std::string why = velto_last_error();
    if (png_supported())
        EXPECT_EQ(why.rfind("velto_canvas_encode_png: the PNG encoder refused a 1000001 x 1 canvas (", 0), 0u) << why;
    else
        EXPECT_EQ(why, "velto_canvas_encode_png: the kit was built without PNG support");
}

TEST(Encode, PngWithoutSupportSaysSo) {
    if (png_supported()) GTEST_SKIP() << "this build writes PNG files";
    vt::Canvas c = vt::make_canvas(2, 2);
    unsigned char *data = nullptr;
    size_t size = 1;
    EXPECT_EQ(velto_canvas_encode_png(c.get(), &data, &size), -1);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_STREQ(velto_last_error(), "velto_canvas_encode_png: the kit was built without PNG support");
}

}  // namespace
