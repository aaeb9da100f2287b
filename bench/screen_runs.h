// A screen's repaints (bench_velto): a 480 x 272 settings screen of 20
// widgets, timed for a full repaint, one hover change, one typed
// character and one slider drag step, each with the render that repaints
// what it changed. Each reports the RGB565 bytes its rectangles would
// send to a display (velto_pack_size of each), and the rectangles' count.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "veltosdk.h"

namespace bench {

class SettingsScreen {
public:
    static constexpr int kW = 480, kH = 272;
    // Where the steps happen: two buttons side by side, the name field, the slider's track.
    static constexpr int kCancelX = 330, kSaveX = 420, kButtonsY = 238;
    static constexpr int kFieldX = 200, kFieldY = 159;
    static constexpr int kSliderX = 200, kSliderY = 108;

    SettingsScreen() {
        velto_theme_default(&theme_);
        canvas_ = velto_canvas_create(kW, kH);
        screen_ = velto_screen_create(canvas_, &theme_);
        velto_canvas *c = canvas_;
        const velto_theme *t = &theme_;
        velto_widget *widgets[] = {
            velto_widget_titlebar(c, t, "Settings", 0, 0, kW, 20),
            velto_widget_tabs(c, t, "General|Display|Sound|Network", 10, 26, 320, 18, 0),
            velto_widget_label(c, t, "Wi-Fi", 20, 57),
            velto_widget_toggle(c, t, 130, 52, 36, 16, 1),
            velto_widget_label(c, t, "Bluetooth", 20, 81),
            velto_widget_toggle(c, t, 130, 76, 36, 16, 0),
            velto_widget_label(c, t, "Brightness", 20, 105),
            velto_widget_slider(c, t, 130, 104, 160, 0.6),
            velto_widget_label(c, t, "Volume", 20, 129),
            velto_widget_stepper(c, t, 130, 124, 90, 18, 5),
            velto_widget_label(c, t, "Device name", 20, 155),
            velto_widget_textbox(c, t, "Kitchen", 130, 150, 160, 18),
            velto_widget_checkbox(c, t, "Update automatically", 20, 180, 1),
            velto_widget_radio(c, t, "12-hour clock", 20, 200, 0),
            velto_widget_radio(c, t, "24-hour clock", 130, 200, 1),
            velto_widget_dropdown(c, t, "English", 320, 68, 140, 18, 0),
            velto_widget_progress(c, t, 320, 116, 140, 10, 0.42),
            velto_widget_button(c, t, "Cancel", 290, 228, 80, 22),
            velto_widget_button(c, t, "Save", 380, 228, 80, 22),
            velto_widget_statusbar(c, t, "Ready", 0, 256, kW, 16),
        };
        static_assert(sizeof widgets / sizeof widgets[0] == 20, "a screen of 20 widgets");
        for (velto_widget *w : widgets)
            if (velto_screen_add(screen_, w, nullptr) < 0) velto_widget_destroy(w);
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
    if (s.widgets() != 20) return state.SkipWithError("the screen was not made");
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
            velto_widget_set_text(velto_screen_widget(s.get(), 11), "Kitchen");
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
    benchmark::RegisterBenchmark("screen_hover_480x272/velto", screen_hover)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("screen_type_480x272/velto", screen_type)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("screen_drag_480x272/velto", screen_drag)->Unit(benchmark::kMicrosecond);
}

}  // namespace bench
