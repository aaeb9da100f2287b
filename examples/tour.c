/* The five-minute tour of the README, kept here so that it is built and run. */
#include <stdio.h>
#include "veltosdk.h"

int main(void) {
    velto_theme theme;
    velto_canvas *c = velto_canvas_create(240, 120);   /* opaque black */
    velto_color ink = {137, 180, 250, 255}, red = {243, 139, 168, 255};
    if (c == NULL) return 1;

    velto_theme_default(&theme);                        /* the dark palette */
    velto_canvas_clear(c, theme.background);

    /* shapes: one-pixel outlines and fills, clipped to the canvas */
    velto_canvas_fill_circle(c, 30, 40, 20, ink);
    velto_canvas_rect(c, 60, 20, 40, 40, ink);
    velto_canvas_fill_triangle(c, 110, 60, 130, 20, 150, 60, red);
    velto_canvas_line(c, 0, 119, 239, 70, ink);

    /* text in the built-in 5x7 font; a cell is 6 pixels wide */
    velto_text_draw(c, "hello", 170, 30, theme.text);
    printf("width of hello: %d\n", velto_text_width("hello"));   /* 29 */

    /* an icon: cut-outs take the colour found under its top-left corner */
    velto_draw_icon(c, "wifi", 200, 10, 24, theme.accent);

    /* a widget: made once, state set by the application, painted on demand */
    velto_widget *button = velto_widget_button(c, &theme, "OK", 10, 80, 61, 21);
    velto_widget_set_hover(button, 1);
    velto_widget_draw(button);
    velto_widget_destroy(button);

    /* saving: 0 on success, -1 on any failure (and no partial file left) */
    if (velto_canvas_save_bmp(c, "tour.bmp") != 0 || velto_canvas_save_png(c, "tour.png") != 0)
        fprintf(stderr, "could not save\n");
    velto_canvas_destroy(c);
    return 0;
}
