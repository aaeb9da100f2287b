// Every widget kind built with arbitrary texts, geometry and state, and painted.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "veltosdk.h"

namespace {

// Turns the bytes of an input into one widget, paints it, changes its state and paints it again,
// on a canvas and a light theme that live across runs. Reader is the cursor the arguments come
// from: a read takes its bytes off the front, so the order of the calls decides what each byte
// means. A number read with too few bytes left gives 0 and consumes nothing, so no read passes the
// end of the input.
struct Reader {
    const uint8_t *p;
    size_t n;
    int32_t i32() {
        int32_t v = 0;
        if (n >= 4) std::memcpy(&v, p, 4), p += 4, n -= 4;
        return v;
    }
    double f64() {
        double v = 0;
        // The bits are taken as they stand, so NaN and infinities come through too.
        if (n >= 8) std::memcpy(&v, p, 8), p += 8, n -= 8;
        return v;
    }
    uint8_t u8() {
        uint8_t v = 0;
        if (n >= 1) v = *p++, --n;
        return v;
    }
    std::string text() {
        // min takes its arguments by reference, so n is compared after u8() has taken the length
        // byte off it, whichever argument is evaluated first. With only the byte 5 left, u8()
        // gives 5, n is then 0 and the text is empty.
        const size_t len = std::min<size_t>(u8(), n);
        std::string s(reinterpret_cast<const char *>(p), len);
        p += len, n -= len;
        return s;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static velto_canvas *canvas = velto_canvas_create(120, 90);
    static velto_theme theme = [] {
        velto_theme t;
        velto_theme_light(&t);
        return t;
    }();
    Reader r{data, size};
    // Declarators are evaluated from left to right, here and below, which fixes the layout: kind,
    // fold, two length-prefixed texts, five integers, a double. Reordering them changes what saved
    // inputs test.
    const uint8_t kind = r.u8() % 28, fold = r.u8();
    const std::string text = r.text(), icon = r.text();
    const char *t = text.c_str();
    int32_t x = r.i32(), y = r.i32(), w = r.i32(), h = r.i32(), k = r.i32();
    // The remainder keeps its sign: positions fold into -299..299 and sizes into -399..399, zero
    // and negative ones included. k stays as read.
    if (fold & 1) x %= 300, y %= 300, w %= 400, h %= 400;
    const double v = r.f64();
    velto_canvas *c = canvas;
    const velto_theme *th = &theme;
    velto_widget *wd = nullptr;
    switch (kind) {
        case 0: wd = velto_widget_window(c, th, t, x, y, w, h); break;
        case 1: wd = velto_widget_panel(c, th, x, y, w, h); break;
        case 2: wd = velto_widget_label(c, th, t, x, y); break;
        case 3: wd = velto_widget_button(c, th, t, x, y, w, h); break;
        case 4: wd = velto_widget_toggle(c, th, x, y, w, h, k); break;
        case 5: wd = velto_widget_checkbox(c, th, t, x, y, k); break;
        case 6: wd = velto_widget_slider(c, th, x, y, w, v); break;
        case 7: wd = velto_widget_progress(c, th, x, y, w, h, v); break;
        case 8: wd = velto_widget_textbox(c, th, t, x, y, w, h); break;
        case 9: wd = velto_widget_icon(c, th, t, x, y, w); break;
        case 10: wd = velto_widget_image(c, th, t, x, y); break;
        case 11: wd = velto_widget_separator(c, th, x, y, w); break;
        case 12: wd = velto_widget_card(c, th, x, y, w, h); break;
        case 13: wd = velto_widget_radio(c, th, t, x, y, k); break;
        case 14: wd = velto_widget_dropdown(c, th, t, x, y, w, h, k); break;
        case 15: wd = velto_widget_spinner(c, th, x, y, w, v); break;
        case 16: wd = velto_widget_rating(c, th, x, y, v); break;
        case 17: wd = velto_widget_stepper(c, th, x, y, w, h, k); break;
        case 18: wd = velto_widget_tabs(c, th, t, x, y, w, h, k); break;
        case 19: wd = velto_widget_avatar(c, th, (fold & 2) ? nullptr : t, x, y, w); break;
        case 20: wd = velto_widget_badge(c, th, x, y, k); break;
        case 21: wd = velto_widget_titlebar(c, th, t, x, y, w, h); break;
        case 22: wd = velto_widget_list_item(c, th, t, icon.c_str(), x, y, w, h, k); break;
        case 23: wd = velto_widget_menu(c, th, t, x, y, w, h, k); break;
        case 24: wd = velto_widget_bars(c, th, x, y, w, h); break;
        case 25: wd = velto_widget_search(c, th, t, x, y, w, h); break;
        case 26: wd = velto_widget_tooltip(c, th, t, x, y); break;
        case 27: wd = velto_widget_statusbar(c, th, t, x, y, w, h); break;
    }
    if (wd == nullptr) return 0;
    velto_widget_draw(wd);
    // Then the setters with the rest of the input, and a second paint.
    velto_widget_set_hover(wd, r.u8());
    velto_widget_set_active(wd, r.u8());
    velto_widget_set_amount(wd, r.i32());
    velto_widget_set_value(wd, r.f64());
    double values[16];
    // The remainder lies in 0..16, so the loop stays inside values; a byte of 35 gives one value.
    const int count = r.u8() % 17;
    for (int i = 0; i < count; ++i) values[i] = r.f64();
    velto_widget_set_data(wd, values, count);
    velto_widget_draw(wd);
    velto_widget_destroy(wd);
    return 0;
}
