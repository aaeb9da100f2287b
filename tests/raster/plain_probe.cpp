// Makes every drawing call that has a fast path, first from four threads at
// once (the first drawing calls of the process), then, after turning
// VELTO_PLAIN the other way, once more from this thread; after each round it
// checks how many calls took their plain rule: all of them with
// `plain_probe plain`, none with `plain_probe fast`. Exits 0 when they did.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "raster/reference/reference.h"
#include "veltosdk.h"

namespace {

constexpr velto_color kInk = {200, 100, 50, 255};
constexpr int kCalls = 14;

// kCalls drawing calls, one of each kind, on a canvas of its own.
void round_of_calls() {
    velto_canvas *c = velto_canvas_create(40, 30), *d = velto_canvas_create(40, 30);
    velto_canvas_clear(c, kInk);
    velto_canvas_line(c, -3, 2, 50, 17, kInk);
    velto_canvas_rect(c, 2, 3, 20, 10, kInk);
    velto_canvas_fill_rect(c, 5, 5, 8, 9, kInk);
    velto_canvas_circle(c, 20, 15, 9, kInk);
    velto_canvas_fill_circle(c, 20, 15, 5, kInk);
    velto_canvas_fill_triangle(c, 1, 1, 30, 4, 9, 25, kInk);
    velto_canvas_thick_line(c, 0, 0, 39, 29, 3, kInk);
    velto_text_draw(c, "Plain", 1, 20, kInk);
    velto_text_draw_scaled(c, "P", 30, 2, 3, kInk);
    velto_canvas_blit(d, 0, 0, c, 0, 0, 40, 30);
    velto_canvas_blit_keyed(d, 3, 2, c, 0, 0, 20, 20);
    velto_canvas_compare(c, d, nullptr);
    unsigned char packed[40 * 30 * 2];
    velto_canvas_pack(c, nullptr, VELTO_FORMAT_RGB565, packed, 40 * 2);
    velto_canvas_destroy(c);
    velto_canvas_destroy(d);
}

bool expect(const char *what, uint64_t got, uint64_t want) {
    std::printf("%s: %llu calls took the plain rule, %llu expected\n", what, static_cast<unsigned long long>(got),
                static_cast<unsigned long long>(want));
    return got == want;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2 || (std::strcmp(argv[1], "plain") != 0 && std::strcmp(argv[1], "fast") != 0)) {
        std::fprintf(stderr, "usage: plain_probe plain|fast\n");
        return 2;
    }
    const bool plain = std::strcmp(argv[1], "plain") == 0;
    constexpr int kThreads = 4;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) threads.emplace_back(round_of_calls);
    for (std::thread &t : threads) t.join();
    bool ok = expect("first round, four threads", velto::plain_rule_calls(), plain ? kThreads * kCalls : 0);
    // The switch was read at the first drawing call; changing it now changes nothing.
    const char *value = std::getenv("VELTO_PLAIN");
    setenv("VELTO_PLAIN", value != nullptr && std::strcmp(value, "1") == 0 ? "0" : "1", 1);
    round_of_calls();
    ok = expect("second round, VELTO_PLAIN turned", velto::plain_rule_calls(), plain ? (kThreads + 1) * kCalls : 0) &&
         ok;
    return ok ? 0 : 1;
}
