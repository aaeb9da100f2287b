// The five-minute tour of the README in C++, kept here so that it is built and run.
#include <cstdio>
#include "veltosdk.hpp"

int main() {
    auto made = velto::Canvas::create(240, 120);         // opaque black
    if (!made) return 1;
    velto::Canvas &c = *made;
    const velto::Color ink(0x89B4FA), red(0xF38BA8);
    const velto::Theme theme = velto::Theme::dark();    // the dark palette
    c.clear(theme.background());

    // shapes: one-pixel outlines and fills, clipped to the canvas
    c.fill_circle(30, 40, 20, ink);
    c.rect(60, 20, 40, 40, ink);
    c.fill_triangle(110, 60, 130, 20, 150, 60, red);
    c.line(0, 119, 239, 70, ink);
    c.thick_line(80, 110, 150, 90, 3, red);              // a 3 x 3 square at every point
    c.fill_rounded_rect(160, 80, 70, 30, 8, theme.surface());

    // text in the built-in 5x7 font; a cell is 6 pixels wide
    c.text("hello", 170, 30, theme.text());
    c.text_scaled("Hi", 172, 88, 2, theme.text());       // each font pixel a 2 x 2 block
    std::printf("width of hello: %d\n", velto::text_width("hello"));  // 29

    // an icon: cut-outs take the colour found under its top-left corner
    c.icon("wifi", 200, 10, 24, theme.accent());

    // a widget: made once, state set by the application, painted on demand;
    // it is destroyed with its object
    if (auto button = velto::Widget::button(c, theme, "OK", 10, 80, 61, 21)) {
        button->set_hover(true);
        button->draw();
    }

    // a view: a canvas onto a rectangle of another, sharing its pixels; what is
    // drawn into it is clipped to it (the parent must outlive it)
    if (auto corner = c.view(200, 60, 40, 20))
        corner->fill_circle(20, 10, 30, red);            // only the view's 40 x 20 change

    // saving: false on any failure (the old file, if any, kept as it was)
    if (!c.save_bmp("tour.bmp") || !c.save_png("tour.png"))
        std::fprintf(stderr, "could not save: %s\n", velto::last_error().data());

    // loading (BMP or PNG, told by the bytes) and comparing: a golden-image test
    if (auto stored = velto::Canvas::load("tour.png"))
        std::printf("pixels that differ: %lld\n", stored->compare(c).value_or(-1));  // 0
    std::printf("hash: %016llx\n", static_cast<unsigned long long>(c.hash()));       // stable

    // the file's bytes in memory, for a socket or a hash
    if (auto png = c.encode_png()) std::printf("PNG of %zu bytes\n", png->size());

    // every failure leaves its reason for the calling thread
    if (!velto::Canvas::load("missing.png")) std::printf("%s\n", velto::last_error().data());
    return 0;
}
