/* icon_sheet: draws every built-in icon at the sizes 16, 24 and 48, with its
 * name, into one picture, so that the whole catalogue can be checked by eye.
 * Body, detail and cut-out colours are all different, and each icon box is
 * tinted, so that details, holes and shapes reaching past the box show.
 *
 *   icon_sheet [output.bmp]      (default: icon_sheet.bmp)
 */
#include <stdio.h>

#include "veltosdk.h"

#define COLUMNS 6
#define CELL_W 128
#define CELL_H 80
#define MARGIN 8

static const int kSizes[3] = {16, 24, 48};

int main(int argc, char **argv) {
    const char *path = argc > 1 ? argv[1] : "icon_sheet.bmp";
    const velto_color paper = {250, 250, 250, 255};
    const velto_color box = {222, 226, 232, 255};
    const velto_color body = {30, 60, 150, 255};
    const velto_color detail = {235, 120, 20, 255};
    const velto_color cutout = {255, 225, 110, 255};
    const velto_color ink = {40, 40, 40, 255};
    int count = 0;
    const char **names = velto_icon_list(&count);
    const int rows = (count + COLUMNS - 1) / COLUMNS;
    velto_canvas *canvas = velto_canvas_create(COLUMNS * CELL_W, rows * CELL_H);
    int i, k, failed = 0;
    if (canvas == NULL) {
        fprintf(stderr, "icon_sheet: cannot create the canvas\n");
        return 1;
    }
    velto_canvas_clear(canvas, paper);
    for (i = 0; i < count; ++i) {
        const int left = (i % COLUMNS) * CELL_W + MARGIN, top = (i / COLUMNS) * CELL_H + MARGIN;
        int x = left;
        for (k = 0; k < 3; ++k) {
            const int s = kSizes[k], y = top + 48 - s; /* the three boxes share their bottom row */
            velto_canvas_fill_rect(canvas, x, y, s, s, box);
            if (velto_draw_icon_ex(canvas, names[i], x, y, s, body, detail, cutout) != 0) failed = 1;
            x += s + 10;
        }
        velto_text_draw(canvas, names[i], left, top + 48 + 12, ink);
    }
    if (velto_canvas_save_bmp(canvas, path) != 0) {
        fprintf(stderr, "icon_sheet: cannot write %s\n", path);
        velto_canvas_destroy(canvas);
        return 1;
    }
    velto_canvas_destroy(canvas);
    printf("icon_sheet: %d icons written to %s\n", count, path);
    return failed;
}
