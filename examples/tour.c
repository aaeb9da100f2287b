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
    velto_canvas_thick_line(c, 80, 110, 150, 90, 3, red);  /* a 3 x 3 square at every point */
    velto_canvas_fill_rounded_rect(c, 160, 80, 70, 30, 8, theme.surface);

    /* text in the built-in 5x7 font; a cell is 6 pixels wide */
    velto_text_draw(c, "hello", 170, 30, theme.text);
    velto_text_draw_scaled(c, "Hi", 172, 88, 2, theme.text);  /* each font pixel a 2 x 2 block */
    printf("width of hello: %d\n", velto_text_width("hello"));   /* 29 */

    /* an icon: cut-outs take the colour found under its top-left corner */
    velto_draw_icon(c, "wifi", 200, 10, 24, theme.accent);

    /* a widget: made once, state set by the application, painted on demand */
    velto_widget *button = velto_widget_button(c, &theme, "OK", 10, 80, 61, 21);
    velto_widget_set_hover(button, 1);
    velto_widget_draw(button);
    velto_widget_destroy(button);

    /* a view: a canvas onto a rectangle of another, sharing its pixels; what is
       drawn into it is clipped to it (the parent must outlive it) */
    velto_canvas *corner = velto_canvas_view(c, 200, 60, 40, 20);
    velto_canvas_fill_circle(corner, 20, 10, 30, red);  /* only the view's 40 x 20 change */
    velto_canvas_destroy(corner);                        /* frees the record, not the pixels */

    /* saving: 0 on success, -1 on any failure (the old file, if any, kept as it was) */
    if (velto_canvas_save_bmp(c, "tour.bmp") != 0 || velto_canvas_save_png(c, "tour.png") != 0)
        fprintf(stderr, "could not save: %s\n", velto_last_error());

    /* loading (BMP or PNG, told by the bytes) and comparing: a golden-image test */
    velto_canvas *stored = velto_canvas_load("tour.png");
    printf("pixels that differ: %lld\n", velto_canvas_compare(stored, c, NULL));  /* 0 */
    printf("hash: %016llx\n", (unsigned long long)velto_canvas_hash(c));          /* stable */
    velto_canvas_destroy(stored);

    /* the file's bytes in memory, for a socket or a hash */
    unsigned char *png;
    size_t size;
    if (velto_canvas_encode_png(c, &png, &size) == 0) {
        printf("PNG of %zu bytes\n", size);
        velto_free(png);
    }

    /* every failure leaves its reason for the calling thread */
    if (velto_canvas_load("missing.png") == NULL) printf("%s\n", velto_last_error());
    velto_canvas_destroy(c);
    return 0;
}
