/* A program that uses an installed VeltoSDK: draws a little, saves it, loads
 * it back and compares, and encodes it in memory. */
#include <stdio.h>
#include <string.h>

#include <veltosdk.h>

int main(int argc, char **argv) {
    const char *path = argc > 1 ? argv[1] : "consumer.bmp";
    velto_canvas *c = velto_canvas_create(40, 20), *back;
    velto_color ink = {255, 200, 0, 255};
    unsigned char *png = NULL;
    size_t size = 0;
    int ok;
    if (c == NULL || strcmp(velto_version(), "0.1.0") != 0) return 1;
    velto_canvas_fill_circle(c, 10, 10, 8, ink);
    velto_text_draw_scaled(c, "ok", 22, 3, 2, ink);
    ok = velto_canvas_save_bmp(c, path) == 0 && velto_canvas_pixel_get(c, 10, 10).r == 255;
    back = velto_canvas_load(path);
    ok = ok && velto_canvas_compare(back, c, NULL) == 0 && velto_canvas_hash(back) == velto_canvas_hash(c);
    ok = ok && velto_canvas_encode_png(c, &png, &size) == 0 && size > 8 && png[1] == 'P';
    if (!ok) fprintf(stderr, "consumer: %s\n", velto_last_error());
    velto_free(png);
    velto_canvas_destroy(back);
    velto_canvas_destroy(c);
    printf("%s %s\n", ok ? "consumer: wrote" : "consumer: FAILED", path);
    return ok ? 0 : 1;
}
