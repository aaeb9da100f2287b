// Times every workload of bench/workloads.h drawn with this library, and the
// limits they are held against: std::fill_n over the canvas's own bytes for
// the clear and the fill, std::fill_n over exactly the spans each filled
// shape workload covers, a memcpy of the file's bytes plus one fwrite for
// the saves, one fread of the file for the load, a memcpy of each copied
// row for the blits and one memcmp of the two canvases' bytes for the
// comparison.
//
// Names are "<workload>/<implementation>" so that one table can put these
// next to the peers'.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "raster/canvas.h"  // the pixel bytes the limits run over
#include "pictures.h"
#include "screen_runs.h"
#include "span_limits.h"

namespace {

using namespace bench;

void timed(benchmark::State &state, void (*run)()) {
    encoded_bytes = 0;
    run();  // builds the inputs and warms the canvas outside the timing
    for (auto _ : state) {
        run();
        benchmark::ClobberMemory();
    }
    // An encoding reports the size of the file it made.
    if (encoded_bytes != 0) state.counters["file_bytes"] = static_cast<double>(encoded_bytes);
}

uint32_t packed(Rgba c) {
    uint32_t v;
    std::memcpy(&v, &c, sizeof v);
    return v;
}

void limit_fill(benchmark::State &state, Rgba color) {
    uint32_t *px = reinterpret_cast<uint32_t *>(screen()->pixels);
    const std::size_t n = std::size_t{kWidth} * kHeight;
    const uint32_t v = packed(color);
    for (auto _ : state) {
        std::fill_n(px, n, v);
        benchmark::ClobberMemory();
    }
}

// The file's bytes, copied out of the canvas and written with one call.
void limit_save(benchmark::State &state, int bytes_per_pixel) {
    const std::size_t bytes = std::size_t{kWidth} * kHeight * static_cast<std::size_t>(bytes_per_pixel);
    std::unique_ptr<uint8_t[]> buf(new uint8_t[54 + bytes]());
    const std::string path = save_path("limit", 8 * bytes_per_pixel);
    for (auto _ : state) {
        std::memcpy(buf.get() + 54, screen()->pixels, bytes);
        std::FILE *f = std::fopen(path.c_str(), "wb");
        if (f == nullptr || std::fwrite(buf.get(), 1, 54 + bytes, f) != 54 + bytes) state.SkipWithError("write");
        if (f != nullptr) std::fclose(f);
    }
}

void limit_load(benchmark::State &state) {
    const std::string &path = load_path();
    std::FILE *probe = std::fopen(path.c_str(), "rb");
    if (probe == nullptr) return state.SkipWithError("open");
    std::fseek(probe, 0, SEEK_END);
    const long size = std::ftell(probe);
    std::fclose(probe);
    std::unique_ptr<uint8_t[]> buf(new uint8_t[static_cast<std::size_t>(size)]);
    for (auto _ : state) {
        std::FILE *f = std::fopen(path.c_str(), "rb");
        if (f == nullptr || std::fread(buf.get(), 1, static_cast<std::size_t>(size), f) != static_cast<std::size_t>(size))
            state.SkipWithError("read");
        if (f != nullptr) std::fclose(f);
        benchmark::DoNotOptimize(buf.get());
    }
}

// Rows of 4 * w bytes from (sx, sy) of src to (dx, dy) of dst, cut to both
// as velto_canvas_blit cuts them: the least a copy of a block can do.
void copy_rows(velto_canvas *dst, int dx, int dy, const velto_canvas *src, int sx, int sy, int w, int h) {
    const int left = std::max({0, -dx, -sx}), top = std::max({0, -dy, -sy});
    const int right = std::min({w, velto_canvas_width(dst) - dx, velto_canvas_width(src) - sx});
    const int bottom = std::min({h, velto_canvas_height(dst) - dy, velto_canvas_height(src) - sy});
    if (left >= right || top >= bottom) return;
    const std::size_t ds = static_cast<std::size_t>(velto_canvas_stride(dst));
    const std::size_t ss = static_cast<std::size_t>(velto_canvas_stride(src));
    velto_color *d = velto_canvas_pixels(dst) + (dy + top) * ds + (dx + left);
    const velto_color *s = velto_canvas_pixels(const_cast<velto_canvas *>(src)) + (sy + top) * ss + (sx + left);
    const std::size_t bytes = std::size_t{4} * static_cast<std::size_t>(right - left);
    for (int y = top; y < bottom; ++y, d += ds, s += ss) std::memcpy(d, s, bytes);
}
void limit_blit_full(benchmark::State &state) {
    copy_rows(screen(), 0, 0, blit_source(), 0, 0, kWidth, kHeight);  // makes the source outside the timing
    for (auto _ : state) {
        copy_rows(screen(), 0, 0, blit_source(), 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    }
}
void limit_blit_sprites(benchmark::State &state) {
    const velto_canvas *src = sheet_canvas();
    copy_rows(screen(), 0, 0, src, 0, 0, kSheetSize, kSheetSize);  // touches both outside the timing
    for (auto _ : state) {
        for (const Sprite &s : sprites()) copy_rows(screen(), s.dx, s.dy, src, s.sx, s.sy, kSpriteSize, kSpriteSize);
        benchmark::ClobberMemory();
    }
}
void limit_compare(benchmark::State &state) {
    const void *a = velto_canvas_pixels(compare_a()), *b = velto_canvas_pixels(compare_b());
    for (auto _ : state) {
        const int r = std::memcmp(a, b, std::size_t{4} * kWidth * kHeight);
        benchmark::DoNotOptimize(r);
        if (r != 0) state.SkipWithError("the canvases differ");
    }
}

// The spans a shape workload covers, written with std::fill_n (span_limits.h).
void limit_spans(benchmark::State &state, const std::vector<Span> &(*spans)()) {
    write_spans(spans());  // finds the spans and touches the canvas outside the timing
    for (auto _ : state) {
        write_spans(spans());
        benchmark::ClobberMemory();
    }
}

// A 480 x 272 panel's frame packed to RGB565, whole and a 100 x 40 area of
// it (what a screen sends after a small change), from a canvas of busy
// pixels; the figure is the packing alone.
void pack_panel(benchmark::State &state, bool whole) {
    constexpr int kPanelW = 480, kPanelH = 272;
    velto_canvas *c = velto_canvas_create(kPanelW, kPanelH);
    for (int y = 0; y < kPanelH; ++y)
        for (int x = 0; x < kPanelW; ++x)
            velto_canvas_pixel(c, x, y,
                               velto_color{static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                           static_cast<uint8_t>(x ^ y), 255});
    const velto_rect area = whole ? velto_rect{0, 0, kPanelW, kPanelH} : velto_rect{190, 116, 100, 40};
    const std::size_t stride = velto_pack_size(VELTO_FORMAT_RGB565, area.w, 1);
    std::vector<uint8_t> frame(velto_pack_size(VELTO_FORMAT_RGB565, area.w, area.h));
    for (auto _ : state) {
        if (velto_canvas_pack(c, &area, VELTO_FORMAT_RGB565, frame.data(), stride) != 0) state.SkipWithError("pack");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(frame.size()));
    velto_canvas_destroy(c);
}

benchmark::internal::Benchmark *common(benchmark::internal::Benchmark *b) {
    return b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The pixels of each shape and text workload, for bench/compare.py.
void dump() {
    for (const VeltoRun &r : velto_runs()) {
        if (!dumped_workload(r.name)) continue;
        velto_canvas_clear(screen(), velto_color{0, 0, 0, 255});
        r.run();
        const uint8_t *px = reinterpret_cast<const uint8_t *>(screen()->pixels);
        write_dump(r.name, "velto", std::vector<uint8_t>(px, px + std::size_t{kWidth} * kHeight * 4));
    }
}

}  // namespace

// Google Benchmark's stock main, renamed: it reads the command line and runs
// what main() below has registered.
#define main run_benchmarks
BENCHMARK_MAIN();
#undef main

int main(int argc, char **argv) {
    velto_init();
    prepare_resources();
    if (dump_dir() != nullptr) {
        dump();
        velto_shutdown();
        return 0;
    }
    for (const VeltoRun &r : all_runs())
        common(benchmark::RegisterBenchmark((std::string(r.name) + "/velto").c_str(), timed, r.run));
    benchmark::RegisterBenchmark("pack_rgb565_480x272/velto", pack_panel, true)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("pack_rgb565_100x40/velto", pack_panel, false)->Unit(benchmark::kMicrosecond);
    register_screen_runs();
    common(benchmark::RegisterBenchmark("clear/limit", limit_fill, kClearColor));
    common(benchmark::RegisterBenchmark("fill/limit", limit_fill, kFillColor));
    common(benchmark::RegisterBenchmark("bmp_save24/limit", limit_save, 3));
    common(benchmark::RegisterBenchmark("bmp_save32/limit", limit_save, 4));
    common(benchmark::RegisterBenchmark("bmp_load24/limit", limit_load));
    common(benchmark::RegisterBenchmark("blit_full/limit", limit_blit_full));
    common(benchmark::RegisterBenchmark("blit_sprites/limit", limit_blit_sprites));
    common(benchmark::RegisterBenchmark("compare/limit", limit_compare));
    common(benchmark::RegisterBenchmark("rects_filled/limit", limit_spans, rect_spans));
    common(benchmark::RegisterBenchmark("discs/limit", limit_spans, disc_spans));
    common(benchmark::RegisterBenchmark("triangles_small/limit", limit_spans, small_triangle_spans));
    common(benchmark::RegisterBenchmark("triangles_large/limit", limit_spans, large_triangle_spans));
    const int rc = run_benchmarks(argc, argv);
    velto_shutdown();
    return rc;
}
