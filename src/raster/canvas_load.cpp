// velto_canvas_load and velto_canvas_load_memory: a BMP or PNG picture, told
// by its first bytes, into a new canvas of its size.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/byte_source.h"
#include "core/error.h"
#include "core/file_read.h"
#include "raster/bmp_read.h"
#include "raster/canvas.h"
#include "raster/png_fast.h"
#include "raster/png_read.h"

namespace velto {

namespace {
std::atomic<bool> png_fast_on{true};
}  // namespace

void set_png_fast_path(bool on) { png_fast_on.store(on, std::memory_order_relaxed); }

bool png_fast_path_built() {
#ifdef VELTO_HAVE_LIBDEFLATE
    return true;
#else
    return false;
#endif
}

}  // namespace velto

namespace {

// The largest picture that loads, whatever its format.
constexpr int64_t kMaxSide = 65535;
constexpr int64_t kMaxPixels = int64_t{1} << 28;

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Why a load failed: the cause, which the entry points put after the name
// of the file or of the call.
struct Cause {
    char text[256] = "";

    __attribute__((format(printf, 2, 3))) void set(const char *format, ...) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
    }
};

bool within_limits(int64_t width, int64_t height) {
    return width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

void set_too_large(Cause &why, const char *size) {
    why.set("a picture of %s pixels is too large (at most 65535 pixels a side and 2^28 in all)", size);
}

// A new canvas for a picture within the limits; null with the cause set.
velto_canvas *new_picture(int64_t width, int64_t height, Cause &why) {
    velto_canvas *c = velto_canvas_create(static_cast<int>(width), static_cast<int>(height));
    if (c == nullptr) why.set("out of memory");
    return c;
}

// Without an alpha mask, a 32-bit picture whose fourth bytes are all 0 was
// written by a program that left them unused: it is made opaque. Any other
// picture keeps its alpha as stored.
void opaque_when_all_clear(velto_canvas *c) {
    for (int y = 0; y < c->height; ++y) {
        const velto_color *row = velto::row_ptr(c, y);
        for (int x = 0; x < c->width; ++x)
            if (row[x].a != 0) return;
    }
    for (int y = 0; y < c->height; ++y) {
        velto_color *row = velto::row_ptr(c, y);
        for (int x = 0; x < c->width; ++x) row[x].a = 255;
    }
}

velto_canvas *load_bmp(velto::ByteSource &src, Cause &why) {
    velto::BmpLayout bmp;
    velto::BmpFormat format;
    switch (velto::read_bmp_format(src, bmp, format, why.text, sizeof why.text)) {
        case velto::BmpHeader::Accepted:
            break;
        case velto::BmpHeader::Short:
            why.set("the BMP data ends inside its header");
            return nullptr;
        case velto::BmpHeader::Refused:
            return nullptr;
    }
    if (bmp.width == 0 || bmp.rows == 0) {
        why.set("the BMP picture has no pixels (%" PRId64 " x %" PRId64 ")", bmp.width, bmp.rows);
        return nullptr;
    }
    // The size is checked before the rows are counted: a claim past the
    // limits is refused as such, whatever the file holds.
    if (!within_limits(bmp.width, bmp.rows)) {
        char size[48];
        std::snprintf(size, sizeof size, "%" PRId64 " x %" PRId64, bmp.width, bmp.rows);
        set_too_large(why, size);
        return nullptr;
    }
    const int64_t complete = velto::complete_rows(bmp, src.size());
    if (complete < bmp.rows) {
        why.set("the BMP data ends early (%" PRId64 " of %" PRId64 " rows)", complete, bmp.rows);
        return nullptr;
    }
    velto_canvas *c = new_picture(bmp.width, bmp.rows, why);
    if (c == nullptr) return nullptr;
    switch (velto::copy_bmp_rows(src, bmp, c, 0, 0, 0, bmp.rows, 0, bmp.width, velto::BmpAlpha::Keep, &format)) {
        case velto::BmpCopy::Done:
            if (format.implicit_alpha) opaque_when_all_clear(c);
            return c;
        case velto::BmpCopy::ReadFailed:
            why.set("the BMP data ends early");
            break;
        case velto::BmpCopy::NoMemory:
            why.set("out of memory");
            break;
    }
    velto_canvas_destroy(c);
    return nullptr;
}

// The PNG decoder's view of a load: the bytes in order from the source, the
// rows of the canvas it asks for.
struct PngLoad {
    velto::ByteSource *src;
    int64_t offset;
    velto_canvas *canvas;
};

int png_read_bytes(void *ctx, void *dst, std::size_t n) {
    auto *load = static_cast<PngLoad *>(ctx);
    if (!load->src->read_at(load->offset, dst, n)) return -1;
    load->offset += static_cast<int64_t>(n);
    return 0;
}

int png_begin(void *ctx, unsigned width, unsigned height) {
    auto *load = static_cast<PngLoad *>(ctx);
    if (!within_limits(width, height)) return RASTER_PNG_TOO_LARGE;
    // Not cleared first: the decoder writes every pixel of a picture it
    // reads to the end (all seven passes of an interlaced one cover each
    // pixel once), and the canvas of a failed load is destroyed unseen.
    load->canvas = velto::allocate_canvas(static_cast<int>(width), static_cast<int>(height));
    return load->canvas != nullptr ? RASTER_PNG_OK : RASTER_PNG_NO_MEMORY;
}

int png_read_bytes_at(void *ctx, unsigned long long offset, void *dst, std::size_t n) {
    auto *load = static_cast<PngLoad *>(ctx);
    if (offset > static_cast<unsigned long long>(INT64_MAX)) return -1;
    return load->src->read_at(static_cast<int64_t>(offset), dst, n) ? 0 : -1;
}

unsigned char *png_row(void *ctx, unsigned y) {
    return reinterpret_cast<unsigned char *>(velto::row_ptr(static_cast<PngLoad *>(ctx)->canvas, y));
}

velto_canvas *load_png_general(velto::ByteSource &src, Cause &why) {
    PngLoad load = {&src, 0, nullptr};
    const int64_t size = src.size();
    raster_png_reader reader = {};
    reader.ctx = &load;
    reader.size = size > 0 ? static_cast<unsigned long long>(size) : 0;
    reader.max_side = kMaxSide;
    reader.max_pixels = kMaxPixels;
    reader.read = png_read_bytes;
    reader.begin = png_begin;
    reader.row = png_row;
    reader.read_at = png_read_bytes_at;
    char detail[160];
    const int rc = raster_png_read(&reader, detail, sizeof detail);
    if (rc == RASTER_PNG_OK) return load.canvas;
    velto_canvas_destroy(load.canvas);
    switch (rc) {
        case RASTER_PNG_NOT_BUILT:
            why.set("the kit was built without PNG support");
            break;
        case RASTER_PNG_TRUNCATED:
            if (detail[0] != '\0')
                why.set("the PNG data ends early (%s)", detail);
            else
                why.set("the PNG data ends early");
            break;
        case RASTER_PNG_TOO_LARGE:
            set_too_large(why, detail);
            break;
        case RASTER_PNG_NO_MEMORY:
            why.set("out of memory");
            break;
        default:
            why.set("corrupt PNG data (%s)", detail);
            break;
    }
    return nullptr;
}

#ifdef VELTO_HAVE_LIBDEFLATE
// A file larger than this is not read whole for the quick decoder.
constexpr int64_t kMaxWholeFile = int64_t{256} << 20;
#endif

// The quick decoder first when the file is one it reads, else the general
// one. bytes is the whole of src when it is in memory, else null: a file is
// then read whole, and the general decoder reads that copy if it is needed.
velto_canvas *load_png(velto::ByteSource &src, const uint8_t *bytes, Cause &why) {
#ifdef VELTO_HAVE_LIBDEFLATE
    if (velto::png_fast_on.load(std::memory_order_relaxed)) {
        const velto::PngLimits limits = {kMaxSide, kMaxPixels};
        const int64_t size = src.size();
        if (bytes != nullptr) {
            velto_canvas *c = velto::png_fast_decode(bytes, static_cast<std::size_t>(size), limits);
            if (c != nullptr) return c;
        } else if (size > 0 && size <= kMaxWholeFile) {
            auto *copy = static_cast<uint8_t *>(std::malloc(static_cast<std::size_t>(size)));
            if (copy != nullptr && src.read_at(0, copy, static_cast<std::size_t>(size))) {
                velto_canvas *c = velto::png_fast_decode(copy, static_cast<std::size_t>(size), limits);
                if (c == nullptr) {
                    velto::MemorySource mem(copy, static_cast<std::size_t>(size));
                    c = load_png_general(mem, why);
                }
                std::free(copy);
                return c;
            }
            std::free(copy);
        }
    }
#else
    (void)bytes;
#endif
    return load_png_general(src, why);
}

// The picture in src, by its first bytes; bytes is the whole of src when it
// is in memory, else null.
velto_canvas *load(velto::ByteSource &src, const uint8_t *bytes, Cause &why) {
    uint8_t head[8] = {};
    const int64_t size = src.size();
    const std::size_t n = size < 0 ? 0 : static_cast<std::size_t>(std::min<int64_t>(size, sizeof head));
    if (size < 0 || !src.read_at(0, head, n)) {
        why.set("the file cannot be read");
        return nullptr;
    }
    if (n >= 2 && head[0] == 'B' && head[1] == 'M') return load_bmp(src, why);
    // A file cut inside the signature is a PNG that ends early.
    if (n > 0 && std::memcmp(head, kPngSignature, n) == 0) return load_png(src, bytes, why);
    why.set("not a BMP or PNG picture");
    return nullptr;
}

}  // namespace

extern "C" {

VELTO_API velto_canvas *velto_canvas_load(const char *path) {
    if (path == nullptr) {
        core_set_error("velto_canvas_load: path is NULL");
        return nullptr;
    }
    try {
        bool not_regular = false;
        std::FILE *f = velto::fopen_regular(path, not_regular);
        if (f == nullptr) {
            if (not_regular)
                core_set_error("cannot load %s: not a regular file", velto::quoted(path).c_str());
            else
                core_set_error_errno("open", path, errno);
            return nullptr;
        }
        velto::FileSource src(f);
        Cause why;
        velto_canvas *c = load(src, nullptr, why);
        std::fclose(f);
        if (c == nullptr) core_set_error("cannot load %s: %s", velto::quoted(path).c_str(), why.text);
        return c;
    } catch (...) {  // out of memory while quoting the path
        core_set_error("velto_canvas_load: out of memory");
        return nullptr;
    }
}

VELTO_API velto_canvas *velto_canvas_load_memory(const void *data, size_t size) {
    if (data == nullptr) {
        core_set_error("velto_canvas_load_memory: data is NULL");
        return nullptr;
    }
    velto::MemorySource src(static_cast<const uint8_t *>(data), size);
    Cause why;
    velto_canvas *c = load(src, static_cast<const uint8_t *>(data), why);
    if (c == nullptr) core_set_error("velto_canvas_load_memory: %s", why.text);
    return c;
}

}  // extern "C"
