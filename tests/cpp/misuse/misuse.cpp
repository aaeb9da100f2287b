// Uses of the C++ header, one chosen by MISUSE: 0 is well formed, every
// other one keeps a pointer to a temporary, or hands a screen a widget
// without std::move, and must not compile.
#include "veltosdk.hpp"

void uses() {
    auto canvas = velto::Canvas::create(40, 20);
    const velto::Theme theme = velto::Theme::dark();
#if MISUSE == 0
    auto button = velto::Widget::button(*canvas, theme, "OK", 1, 1, 20, 10);
    auto view = canvas->view(0, 0, 5, 5);
    const velto::Font font = velto::Font::builtin();
    button->set_font(font);
    auto screen = velto::Screen::create(*canvas, theme);
    screen->add(std::move(*button), "ok");
    screen->widget(0).set_font(font);
#elif MISUSE == 1
    auto button = velto::Widget::button(*canvas, velto::Theme::dark(), "OK", 1, 1, 20, 10);
#elif MISUSE == 2
    auto item = velto::Widget::list_item(*canvas, velto::Theme::light(), "x", std::nullopt, 0, 0, 9, 9, 0);
#elif MISUSE == 3
    auto view = std::move(*canvas).view(0, 0, 5, 5);
#elif MISUSE == 4
    auto label = velto::Widget::label(*canvas, std::move(theme), "x", 0, 0);
#elif MISUSE == 5
    auto label = velto::Widget::label(*canvas, theme, "x", 0, 0);
    label->set_font(velto::Font::builtin());
#elif MISUSE == 6
    auto screen = velto::Screen::create(*canvas, velto::Theme::light());
#elif MISUSE == 7
    auto screen = velto::Screen::create(std::move(*canvas), theme);
#elif MISUSE == 8
    auto screen = velto::Screen::create(*canvas, theme);
    auto button = velto::Widget::button(*canvas, theme, "OK", 1, 1, 20, 10);
    screen->add(*button);
#elif MISUSE == 9
    auto scene = velto::Scene::parse("{}");
    auto screen = velto::Screen::from_scene(*scene, std::move(*canvas));
#elif MISUSE == 10
    auto screen = velto::Screen::create(*canvas, theme);
    screen->widget(0).set_font(velto::Font::builtin());
#endif
}
