/* Paints a small picture with shapes and text and saves it as a BMP file.
 *
 *   velto_example [output.bmp]
 */
#include <stdio.h>

#include "veltosdk.h"

/* Draws a 320 x 200 picture from back to front, saves it to the path given as first argument or to
   example.bmp, and destroys the canvas. Later calls paint over earlier ones, so the panel has to
   precede its title bar, shapes and texts. If the canvas cannot be made or saved, the program
   prints a message and returns 1. */
static velto_color rgb(unsigned char r, unsigned char g, unsigned char b) {
    velto_color c;
    c.r = r;
    c.g = g;
    c.b = b;
    c.a = 255;
    return c;
}

int main(int argc, char **argv) {
    const char *path = argc > 1 ? argv[1] : "example.bmp";
    const velto_color background = rgb(30, 30, 46), panel = rgb(40, 40, 58), border = rgb(69, 71, 90);
    const velto_color text = rgb(205, 214, 244), accent = rgb(137, 180, 250), warm = rgb(243, 139, 168);
    const velto_color green = rgb(166, 227, 161), yellow = rgb(249, 226, 175);
    velto_canvas *canvas;
    int i;

    velto_init();
    canvas = velto_canvas_create(320, 200);
    if (canvas == NULL) {
        fprintf(stderr, "out of memory\n");
        return 1;
    }
    velto_canvas_clear(canvas, background);

    /* A panel with a title bar. */
    velto_canvas_fill_rect(canvas, 10, 10, 300, 180, panel);
    velto_canvas_rect(canvas, 10, 10, 300, 180, border);
    /* Starts one pixel inside the outline and is 300 - 2 = 298 wide, so it meets the border on
       both sides. */
    velto_canvas_fill_rect(canvas, 11, 11, 298, 16, border);
    velto_text_draw(canvas, "VeltoSDK example", 16, 16, text);

    /* Shapes. */
    velto_canvas_fill_circle(canvas, 60, 80, 30, accent);
    velto_canvas_circle(canvas, 60, 80, 36, text);
    velto_canvas_fill_triangle(canvas, 110, 110, 150, 45, 190, 110, warm);
    velto_canvas_fill_rect(canvas, 210, 50, 80, 60, green);
    velto_canvas_rect(canvas, 205, 45, 90, 70, yellow);
    /* A fan of eleven lines from (20, 130), whose lower ends run from x = 20 to 300 in steps of
       28. */
    for (i = 0; i <= 10; ++i) velto_canvas_line(canvas, 20, 130, 20 + i * 28, 175, i % 2 ? accent : warm);

    /* A caption centred under the shapes. */
    {
        const char *caption = "lines, discs, triangles, text";
        /* Half the canvas width less half the text width: a caption 173 pixels wide starts at 160
           - 86 = 74. */
        velto_text_draw(canvas, caption, 160 - velto_text_width(caption) / 2, 180, text);
    }

    if (velto_canvas_save_bmp(canvas, path) != 0) {
        fprintf(stderr, "could not write %s\n", path);
        velto_canvas_destroy(canvas);
        return 1;
    }
    printf("wrote %s (%d x %d)\n", path, velto_canvas_width(canvas), velto_canvas_height(canvas));
    velto_canvas_destroy(canvas);
    velto_shutdown();
    return 0;
}
