// Copying between canvases, comparing them and hashing one.
//
// The plain rules of the blits and of the comparison read every pixel into
// a temporary before they write one: velto::reference::blit and compare
// (raster/reference/copy.cpp), taken with VELTO_PLAIN=1.
//
// Source and destination may share pixels (a canvas and itself, a view and
// its parent, two views of one canvas): a copy gives what a copy through a
// temporary would. When both have the same stride, every source pixel moves
// by the same number of pixels in memory, and a walk that reads each pixel
// before anything lands on it needs no temporary: forwards when the
// destination lies before the source, backwards (last row first, last
// pixel of a row first) when it lies after it. Only canvases that share
// memory with different strides, which only wrapped memory can do, go
// through a temporary of the rectangle.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>

#include "core/error.h"
#include "raster/canvas.h"
#include "raster/reference/reference.h"

namespace {

// The rectangle a copy moves, once cut to both canvases: rows of n pixels
// from src to dst.
struct Rows {
    const velto_color *src;
    velto_color *dst;
    std::ptrdiff_t src_stride, dst_stride;
    std::size_t n, count;
};

// Cuts the w x h rectangle at (sx, sy) of src, to land at (dx, dy) of dst,
// to the pixels of src and the clip box of dst. False when nothing is left.
bool cut(velto_canvas *dst, int dx, int dy, const velto_canvas *src, int sx, int sy, int w, int h, Rows &rows) {
    if (w < 1 || h < 1) return false;
    // Source columns and rows, inclusive, cut to the source.
    int64_t x0 = std::max<int64_t>(sx, 0), y0 = std::max<int64_t>(sy, 0);
    int64_t x1 = std::min<int64_t>(int64_t{sx} + w, src->width) - 1;
    int64_t y1 = std::min<int64_t>(int64_t{sy} + h, src->height) - 1;
    if (x0 > x1 || y0 > y1) return false;
    // The same pixels where they land, cut to the destination.
    const int64_t shift_x = int64_t{dx} - sx, shift_y = int64_t{dy} - sy;
    int64_t tx0 = x0 + shift_x, ty0 = y0 + shift_y, tx1 = x1 + shift_x, ty1 = y1 + shift_y;
    if (!dst->clip.clip(tx0, ty0, tx1, ty1)) return false;
    rows.src = velto::row_ptr(src, ty0 - shift_y) + (tx0 - shift_x);
    rows.dst = velto::row_ptr(dst, ty0) + tx0;
    rows.src_stride = src->stride;
    rows.dst_stride = dst->stride;
    rows.n = static_cast<std::size_t>(tx1 - tx0 + 1);
    rows.count = static_cast<std::size_t>(ty1 - ty0 + 1);
    return true;
}

// The memory from the first pixel of the first row to the last pixel of the
// last row.
struct Span {
    const velto_color *begin, *end;
};

Span span_of(const velto_color *first, std::ptrdiff_t stride, std::size_t n, std::size_t count) {
    return {first, first + static_cast<std::ptrdiff_t>(count - 1) * stride + static_cast<std::ptrdiff_t>(n)};
}

// Pointers into unrelated blocks are ordered with std::less, which is
// defined for them where the operator is not.
bool before(const velto_color *a, const velto_color *b) { return std::less<const velto_color *>{}(a, b); }

bool overlap(Span a, Span b) { return before(a.begin, b.end) && before(b.begin, a.end); }

bool clear_pixel(velto_color c) { return c.a == 0; }

// One keyed row between rows that share no memory, without a branch per
// pixel: a clear source pixel writes back the pixel that was there.
void keyed_row(const velto_color *s, velto_color *d, std::size_t n) {
    const uint32_t alpha = velto::pixel_word({0, 0, 0, 255});  // the alpha byte's bits in a pixel's word
    for (std::size_t j = 0; j < n; ++j) {
        const uint32_t sw = velto::pixel_word(s[j]), dw = velto::pixel_word(d[j]);
        const uint32_t out = (sw & alpha) == 0 ? dw : sw;
        std::memcpy(d + j, &out, sizeof out);
    }
}

// Copies the rows in the order given, each pixel read before the walk writes
// over it; keyed leaves out source pixels whose alpha is 0.
template <bool keyed>
void copy_rows(const Rows &r, bool backwards) {
    const std::size_t bytes = r.n * sizeof(velto_color);
    if (!keyed && r.src_stride == r.dst_stride && r.n == static_cast<std::size_t>(r.src_stride)) {
        // Whole rows of the same width on both sides: the rectangle is one
        // block of memory in each, copied in one call as if through a
        // temporary, which is what the ordered rows give too.
        std::memmove(r.dst, r.src, bytes * r.count);
        return;
    }
    for (std::size_t k = 0; k < r.count; ++k) {
        const std::size_t i = backwards ? r.count - 1 - k : k;
        const velto_color *s = r.src + static_cast<std::ptrdiff_t>(i) * r.src_stride;
        velto_color *d = r.dst + static_cast<std::ptrdiff_t>(i) * r.dst_stride;
        if (!keyed) {
            std::memmove(d, s, bytes);  // either order within the row
        } else if (!overlap({s, s + r.n}, {d, d + r.n})) {
            keyed_row(s, d, r.n);
        } else if (backwards) {
            for (std::size_t j = r.n; j-- > 0;)
                if (!clear_pixel(s[j])) d[j] = s[j];
        } else {
            for (std::size_t j = 0; j < r.n; ++j)
                if (!clear_pixel(s[j])) d[j] = s[j];
        }
    }
}

template <bool keyed>
void blit(const char *name, velto_canvas *dst, int dx, int dy, const velto_canvas *src, int sx, int sy, int w, int h) {
    if (dst == nullptr || src == nullptr) return;
    if (velto::plain_rules()) return velto::reference::blit(name, dst, dx, dy, src, sx, sy, w, h, keyed);
    Rows r;
    if (!cut(dst, dx, dy, src, sx, sy, w, h, r)) return;
    if (r.src_stride == r.dst_stride) return copy_rows<keyed>(r, before(r.src, r.dst));
    const Span from = span_of(r.src, r.src_stride, r.n, r.count), to = span_of(r.dst, r.dst_stride, r.n, r.count);
    if (!overlap(from, to)) return copy_rows<keyed>(r, false);
    // Shared memory seen with two strides: the rectangle goes through a
    // temporary, which then is a source that shares nothing.
    std::unique_ptr<velto_color[]> tmp(new (std::nothrow) velto_color[r.n * r.count]);
    if (!tmp) {
        core_set_error("%s: out of memory for a temporary of %zu x %zu pixels", name, r.n, r.count);
        return;
    }
    copy_rows<false>({r.src, tmp.get(), r.src_stride, static_cast<std::ptrdiff_t>(r.n), r.n, r.count}, false);
    copy_rows<keyed>({tmp.get(), r.dst, static_cast<std::ptrdiff_t>(r.n), r.dst_stride, r.n, r.count}, false);
}

constexpr velto_color kDiffering = {255, 0, 0, 255};

// The pixels of row pa that differ from row pb, n pixels each.
std::size_t count_differing(const velto_color *pa, const velto_color *pb, std::size_t n) {
    if (std::memcmp(pa, pb, n * sizeof(velto_color)) == 0) return 0;
    std::size_t count = 0;
    for (std::size_t x = 0; x < n; ++x) count += velto::pixel_word(pa[x]) != velto::pixel_word(pb[x]);
    return count;
}

// As count_differing, and paints the row of the difference picture: red
// where the pixels differ, else the pixel of a at a quarter of each channel
// (each byte shifted right by two, whatever the byte order) and opaque. Each
// pixel of a and b is read before the same pixel of pd is written.
std::size_t paint_differing(const velto_color *pa, const velto_color *pb, velto_color *pd, std::size_t n) {
    const uint32_t red = velto::pixel_word(kDiffering), opaque = velto::pixel_word({0, 0, 0, 255});
    std::size_t count = 0;
    for (std::size_t x = 0; x < n; ++x) {
        const uint32_t wa = velto::pixel_word(pa[x]), wb = velto::pixel_word(pb[x]);
        const bool differs = wa != wb;
        count += differs;
        const uint32_t out = differs ? red : ((wa >> 2) & 0x3F3F3F3Fu) | opaque;
        std::memcpy(pd + x, &out, sizeof out);
    }
    return count;
}

// Counts the pixels of a and b that differ and, unless diff is NULL, paints
// the difference picture into it, each pixel of a and b read before the same
// pixel of diff is written: diff may be a or b.
long long compare_into(const velto_canvas *a, const velto_canvas *b, velto_canvas *diff) {
    long long count = 0;
    const std::size_t n = static_cast<std::size_t>(a->width);
    for (int y = 0; y < a->height; ++y) {
        const velto_color *pa = velto::row_ptr(a, y), *pb = velto::row_ptr(b, y);
        if (diff == nullptr)
            count += static_cast<long long>(count_differing(pa, pb, n));
        else
            count += static_cast<long long>(paint_differing(pa, pb, velto::row_ptr(diff, y), n));
    }
    return count;
}

Span span_of(const velto_canvas *c) {
    return span_of(c->pixels, c->stride, static_cast<std::size_t>(c->width), static_cast<std::size_t>(c->height));
}

// Whether writing diff could change a pixel of c before it is read: they
// share memory and are not the same pixels.
bool clashes(const velto_canvas *diff, const velto_canvas *c) {
    if (diff->pixels == c->pixels && diff->stride == c->stride) return false;  // the same pixels, same size
    return overlap(span_of(diff), span_of(c));
}

constexpr uint64_t kFnvBasis = 14695981039346656037ull, kFnvPrime = 1099511628211ull;

uint64_t fnv_bytes(uint64_t h, const unsigned char *p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * kFnvPrime;
    return h;
}

uint64_t fnv_le32(uint64_t h, uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    return fnv_bytes(h, b, sizeof b);
}

}  // namespace

extern "C" {

VELTO_API void velto_canvas_blit(velto_canvas *dst, int dx, int dy, const velto_canvas *src, int sx, int sy, int w,
                                 int h) {
    blit<false>("velto_canvas_blit", dst, dx, dy, src, sx, sy, w, h);
}

VELTO_API void velto_canvas_blit_keyed(velto_canvas *dst, int dx, int dy, const velto_canvas *src, int sx, int sy,
                                       int w, int h) {
    blit<true>("velto_canvas_blit_keyed", dst, dx, dy, src, sx, sy, w, h);
}

VELTO_API velto_canvas *velto_canvas_copy(const velto_canvas *canvas) {
    if (canvas == nullptr) {
        core_set_error("velto_canvas_copy: canvas is NULL");
        return nullptr;
    }
    velto_canvas *c = velto::allocate_canvas(canvas->width, canvas->height);
    if (c == nullptr) {
        core_set_error("velto_canvas_copy: out of memory for %d x %d pixels", canvas->width, canvas->height);
        return nullptr;
    }
    const std::size_t bytes = static_cast<std::size_t>(canvas->width) * sizeof(velto_color);
    for (int y = 0; y < canvas->height; ++y) std::memcpy(velto::row_ptr(c, y), velto::row_ptr(canvas, y), bytes);
    return c;
}

VELTO_API long long velto_canvas_compare(const velto_canvas *a, const velto_canvas *b, velto_canvas *diff) {
    if (a == nullptr || b == nullptr) {
        core_set_error("velto_canvas_compare: canvas %s is NULL", a == nullptr ? "a" : "b");
        return -1;
    }
    if (a->width != b->width || a->height != b->height) {
        core_set_error("velto_canvas_compare: the sizes differ, %d x %d and %d x %d", a->width, a->height, b->width,
                       b->height);
        return -1;
    }
    if (velto::plain_rules()) return velto::reference::compare(a, b, diff);
    if (diff == nullptr || diff->width != a->width || diff->height != a->height) return compare_into(a, b, nullptr);
    if (!clashes(diff, a) && !clashes(diff, b)) return compare_into(a, b, diff);
    // diff shares pixels with a or b at another place: the picture is made
    // aside and copied in once both have been read.
    velto_canvas *tmp = velto::allocate_canvas(a->width, a->height);
    if (tmp == nullptr) {
        core_set_error("velto_canvas_compare: out of memory for a %d x %d difference picture", a->width, a->height);
        return -1;
    }
    const long long count = compare_into(a, b, tmp);
    velto_canvas_blit(diff, 0, 0, tmp, 0, 0, tmp->width, tmp->height);
    velto_canvas_destroy(tmp);
    return count;
}

VELTO_API uint64_t velto_canvas_hash(const velto_canvas *canvas) {
    if (canvas == nullptr) {
        core_set_error("velto_canvas_hash: canvas is NULL");
        return 0;
    }
    uint64_t h = fnv_le32(kFnvBasis, static_cast<uint32_t>(canvas->width));
    h = fnv_le32(h, static_cast<uint32_t>(canvas->height));
    const std::size_t bytes = static_cast<std::size_t>(canvas->width) * sizeof(velto_color);
    for (int y = 0; y < canvas->height; ++y)
        h = fnv_bytes(h, reinterpret_cast<const unsigned char *>(velto::row_ptr(canvas, y)), bytes);
    return h;
}

}  // extern "C"
