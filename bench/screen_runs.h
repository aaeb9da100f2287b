// A screen's repaints (bench_velto): the 480 x 272 settings screen of 20
// widgets of examples/touch.c, timed for a full repaint, a render with
// nothing to repaint, one hover change, one typed character and one slider
// drag step, each with the render that repaints what it changed. Each
// reports the RGB565 bytes its rectangles would send to a display
// (velto_pack_size of each), and the rectangles' count.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "touch_screen.h"  // examples/: the screen of the touch example
#include "veltosdk.h"

namespace bench {

class SettingsScreen {
public:
    static constexpr int kW = TOUCH_W, kH = TOUCH_H;
    // Where the steps happen: two buttons side by side, the name field, the slider's track.
    static constexpr int kCancelX = 330, kSaveX = 420, kButtonsY = 238;
    static constexpr int kFieldX = 200, kFieldY = 159;
    static constexpr int kSliderX = 200, kSliderY = 108;

    SettingsScreen() {
        velto_theme_default(&theme_);
        canvas_ = velto_canvas_create(kW, kH);
        screen_ = velto_screen_create(canvas_, &theme_);
        if (touch_screen_build(screen_, canvas_, &theme_) != 0) return;
        render();
    }
    ~SettingsScreen() {
        velto_screen_destroy(screen_);
        velto_canvas_destroy(canvas_);
    }
    SettingsScreen(const SettingsScreen &) = delete;
    SettingsScreen &operator=(const SettingsScreen &) = delete;

    velto_screen *get() const { return screen_; }
    int widgets() const { return velto_screen_widget_count(screen_); }

    // Renders; the rectangles' count, and their RGB565 bytes into *bytes.
    int render(std::size_t *bytes = nullptr) {
        const int n = velto_screen_render(screen_, dirty_, kMaxRects);
        if (bytes != nullptr) {
            *bytes = 0;
            for (int i = 0; i < n; ++i) *bytes += velto_pack_size(VELTO_FORMAT_RGB565, dirty_[i].w, dirty_[i].h);
        }
        return n;
    }

private:
    static constexpr int kMaxRects = 16;
    velto_theme theme_{};
    velto_canvas *canvas_ = nullptr;
    velto_screen *screen_ = nullptr;
    velto_rect dirty_[kMaxRects];
};

// Runs step then a render each iteration; step(i) is given the iteration's
// number so that it can alternate. The counters come from one more step,
// outside the timing.
template <typename Step>
void time_screen_step(benchmark::State &state, SettingsScreen &s, Step step) {
    if (s.widgets() != TOUCH_WIDGETS) return state.SkipWithError("the screen was not made");
    std::int64_t i = 0;
    for (auto _ : state) {
        step(i++);
        s.render();
        benchmark::ClobberMemory();
    }
    step(i);
    std::size_t bytes = 0;
    const int rects = s.render(&bytes);
    state.counters["rects"] = rects;
    state.counters["rgb565_bytes"] = static_cast<double>(bytes);
}

// (a) everything repainted: the whole canvas invalidated, then rendered.
inline void screen_full(benchmark::State &state) {
    SettingsScreen s;
    time_screen_step(state, s, [&](std::int64_t) { velto_screen_invalidate(s.get(), nullptr); });
}

// A render with nothing changed: what every render costs before it paints
// (each widget checked against how it was last seen).
inline void screen_idle(benchmark::State &state) {
    SettingsScreen s;
    time_screen_step(state, s, [](std::int64_t) {});
}

// (b) the pointer moved from one button to the other: two hovers change.
inline void screen_hover(benchmark::State &state) {
    SettingsScreen s;
    velto_screen_pointer(s.get(), SettingsScreen::kCancelX, SettingsScreen::kButtonsY, 0);
    s.render();
    time_screen_step(state, s, [&](std::int64_t i) {
        velto_screen_pointer(s.get(), i % 2 ? SettingsScreen::kCancelX : SettingsScreen::kSaveX,
                             SettingsScreen::kButtonsY, 0);
    });
}

// (c) one character typed at the end of the focused text field; every 32
// characters the text is set back, untimed, so it stays the length of a
// name (7 to 39 bytes): the field's work grows with its text.
inline void screen_type(benchmark::State &state) {
    SettingsScreen s;
    velto_screen_pointer(s.get(), SettingsScreen::kFieldX, SettingsScreen::kFieldY, 1);
    velto_screen_pointer(s.get(), SettingsScreen::kFieldX, SettingsScreen::kFieldY, 0);
    s.render();
    time_screen_step(state, s, [&](std::int64_t i) {
        if (i % 32 == 31) {
            state.PauseTiming();
            velto_widget_set_text(velto_screen_widget(s.get(), velto_screen_find(s.get(), "name")), "Kitchen");
            velto_screen_key(s.get(), VELTO_KEY_END);
            s.render();
            state.ResumeTiming();
        }
        velto_screen_text(s.get(), "a");
        velto_event e;
        while (velto_screen_poll(s.get(), &e) == 1) {
        }
    });
}

// (d) a pressed slider's knob dragged 8 pixels one way, then back.
inline void screen_drag(benchmark::State &state) {
    SettingsScreen s;
    velto_screen_pointer(s.get(), SettingsScreen::kSliderX, SettingsScreen::kSliderY, 1);
    s.render();
    time_screen_step(state, s, [&](std::int64_t i) {
        velto_screen_pointer(s.get(), SettingsScreen::kSliderX + (i % 2 ? 0 : 8), SettingsScreen::kSliderY, 1);
        velto_event e;
        while (velto_screen_poll(s.get(), &e) == 1) {
        }
    });
}

inline void register_screen_runs() {
    benchmark::RegisterBenchmark("screen_full_480x272/velto", screen_full)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("screen_idle_480x272/velto", screen_idle)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("screen_hover_480x272/velto", screen_hover)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("screen_type_480x272/velto", screen_type)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("screen_drag_480x272/velto", screen_drag)->Unit(benchmark::kMicrosecond);
}

}  // namespace bench
