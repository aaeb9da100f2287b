// Event scripts: any bytes read as a script and played on a small screen of
// every interactive kind. A script that reads is played; after each render
// the partial repaint must equal a full one.
#include <cstdint>
#include <cstring>
#include <string>

#include "veltosdk.h"

// Builds a fresh canvas and screen for each input, so no widget state carries over to the next.
// The widgets are drawn once, the script is played, and the repainted pixels are compared with a
// full redraw. A broken expectation traps, which the fuzzer records as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The copy adds the terminator that c_str() needs; a zero byte inside the input ends the
    // script there.
    const std::string text(reinterpret_cast<const char *>(data), size);
    velto_theme theme;
    velto_theme_default(&theme);
    velto_canvas *canvas = velto_canvas_create(120, 90);
    velto_screen *s = velto_screen_create(canvas, &theme);
    if (canvas == nullptr || s == nullptr) __builtin_trap();
    velto_screen_add(s, velto_widget_textbox(canvas, &theme, "Zo\xc3\xab", 4, 4, 80, 14), "name");
    velto_screen_add(s, velto_widget_slider(canvas, &theme, 4, 24, 80, 0.5), nullptr);
    velto_screen_add(s, velto_widget_toggle(canvas, &theme, 90, 4, 24, 12, 1), nullptr);
    velto_screen_add(s, velto_widget_radio(canvas, &theme, "a", 4, 40, 1), nullptr);
    velto_screen_add(s, velto_widget_radio(canvas, &theme, "b", 30, 40, 0), nullptr);
    velto_screen_add(s, velto_widget_tabs(canvas, &theme, "x|y|z", 4, 54, 90, 12, 0), nullptr);
    // One below the largest 32-bit int: one step up reaches 2147483647, and a second has no room
    // left.
    velto_screen_add(s, velto_widget_stepper(canvas, &theme, 4, 70, 60, 14, 2147483646), nullptr);
    velto_screen_add(s, velto_widget_search(canvas, &theme, "", 66, 70, 50, 14), nullptr);
    velto_rect dirty[4];
    velto_screen_render(s, dirty, 4);
    if (velto_screen_play(s, text.c_str()) >= 0) {
        if (velto_screen_render(s, dirty, 4) < 0) __builtin_trap();
        // Copied before the invalidate, because the full render draws over the same canvas.
        velto_canvas *partial = velto_canvas_copy(canvas);
        velto_screen_invalidate(s, nullptr);
        if (partial == nullptr || velto_screen_render(s, dirty, 1) != 1) __builtin_trap();
        if (velto_canvas_compare(partial, canvas, nullptr) != 0) __builtin_trap();
        velto_canvas_destroy(partial);
    }
    // Events are drained even when the script was rejected.
    velto_event e;
    while (velto_screen_poll(s, &e) == 1)
        if (e.kind < VELTO_EVENT_CLICK || e.kind > VELTO_EVENT_FOCUS) __builtin_trap();
    velto_screen_destroy(s);
    velto_canvas_destroy(canvas);
    return 0;
}
