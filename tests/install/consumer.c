/* A program that uses an installed VeltoSDK: draws a little and saves it. */
#include <stdio.h>
#include <string.h>

#include <veltosdk.h>

int main(int argc, char **argv) {
    const char *path = argc > 1 ? argv[1] : "consumer.bmp";
    velto_canvas *c = velto_canvas_create(40, 20);
    velto_color ink = {255, 200, 0, 255};
    int ok;
    if (c == NULL || strcmp(velto_version(), "0.1.0") != 0) return 1;
    velto_canvas_fill_circle(c, 10, 10, 8, ink);
    velto_text_draw(c, "ok", 22, 7, ink);
    ok = velto_canvas_save_bmp(c, path) == 0 && velto_canvas_pixel_get(c, 10, 10).r == 255;
    velto_canvas_destroy(c);
    printf("%s %s\n", ok ? "consumer: wrote" : "consumer: FAILED", path);
    return ok ? 0 : 1;
}
