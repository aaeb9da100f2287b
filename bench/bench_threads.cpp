// How this library's drawing scales over threads: each thread draws on a
// 1920 x 1080 canvas of its own the small triangles, the texts and the
// widget screen of bench/workloads.h (one thread's job). "threads1/velto"
// runs that job on one thread, "threads8/velto" on eight at once; both
// start their threads inside the timed loop and are timed on the wall
// clock, so 8 x threads1 / threads8 is the speed-up of the aggregate
// throughput (8 at best).
//
// Run unpinned (bench/run.sh runs this program apart from the two pinned
// ones), on a machine with at least eight CPUs to spare.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "velto_runs.h"

namespace {

using namespace bench;

constexpr int kMaxThreads = 8;

// One thread's canvas and its widgets (a widget paints on the canvas it
// was made for).
struct Job {
    velto_canvas *canvas = nullptr;
    WidgetScreen widgets;

    Job() : canvas(make_canvas(kWidth, kHeight)) {
        velto_theme_default(&widgets.dark);
        velto_theme_light(&widgets.light);
        add_widgets(widgets, canvas, &widgets.dark, 0);
        add_widgets(widgets, canvas, &widgets.light, kWidth / 2);
        for (velto_widget *w : widgets.widgets)
            if (w == nullptr) {
                std::fprintf(stderr, "a widget constructor failed\n");
                std::exit(1);
            }
    }
    ~Job() {
        for (velto_widget *w : widgets.widgets) velto_widget_destroy(w);
        velto_canvas_destroy(canvas);
    }
    Job(const Job &) = delete;
    Job &operator=(const Job &) = delete;

    void run() {
        draw_triangles(canvas, small_triangles());
        for (const Text &t : texts()) velto_text_draw(canvas, t.s, t.x, t.y, vcolor(t.color));
        for (velto_widget *w : widgets.widgets) velto_widget_draw(w);
    }
};

std::vector<std::unique_ptr<Job>> &jobs() {
    static std::vector<std::unique_ptr<Job>> v = [] {
        std::vector<std::unique_ptr<Job>> out;
        for (int i = 0; i < kMaxThreads; ++i) out.push_back(std::make_unique<Job>());
        return out;
    }();
    return v;
}

void run_threads(int n) {
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) threads.emplace_back([i] { jobs()[static_cast<std::size_t>(i)]->run(); });
    for (std::thread &t : threads) t.join();
}

void timed(benchmark::State &state, int n) {
    run_threads(n);  // builds the inputs and touches the canvases outside the timing
    for (auto _ : state) {
        run_threads(n);
        benchmark::ClobberMemory();
    }
    state.counters["threads"] = n;
}

}  // namespace

#define main run_benchmarks
BENCHMARK_MAIN();
#undef main

int main(int argc, char **argv) {
    velto_init();
    prepare_resources();
    jobs();
    for (int n : {1, kMaxThreads})
        benchmark::RegisterBenchmark(("threads" + std::to_string(n) + "/velto").c_str(), timed, n)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    const int rc = run_benchmarks(argc, argv);
    jobs().clear();
    velto_shutdown();
    return rc;
}
