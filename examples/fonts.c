/* One sentence in three scripts and three bitmap fonts of Debian's
 * xfonts-base, with a Japanese font as the fallback of each: writes
 * fonts.png (or the path given).
 *
 *   velto_fonts [OUT.png] [FONT_FOLDER]
 */
#include <stdio.h>

#include "veltosdk.h"

/* Draws one UTF-8 sentence as a row per bitmap font on a shared canvas, each font borrowing
   missing glyphs from one fallback, then saves a PNG. A font that fails loses its row and makes
   the exit status 1, but the rest are still drawn. The literal is split after \x9f because the
   following e is a hex digit and would join the escape. */
static const char *const kText = "Zo\xc3\xab Stra\xc3\x9f" "e \xc2\xb7 \xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1 \xc2\xb7 "
                                 "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xc2\xb7 "
                                 "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e";

int main(int argc, char **argv) {
    const char *out = argc > 1 ? argv[1] : "fonts.png";
    const char *folder = argc > 2 ? argv[2] : "/usr/share/fonts/X11/misc";
    const char *const names[3] = {"6x13.pcf.gz", "9x15.pcf.gz", "10x20.pcf.gz"};
    const velto_color background = {30, 30, 46, 255}, ink = {205, 214, 244, 255}, label = {108, 112, 134, 255};
    char path[512];
    int status = 0;

    snprintf(path, sizeof path, "%s/12x13ja.pcf.gz", folder);
    velto_font *japanese = velto_font_load(path);
    velto_canvas *c = velto_canvas_create(440, 86);
    if (japanese == NULL || c == NULL) {
        fprintf(stderr, "velto_fonts: %s\n", velto_last_error());
        return 1;
    }
    velto_canvas_clear(c, background);
    int y = 6;
    for (int i = 0; i < 3; ++i) {
        snprintf(path, sizeof path, "%s/%s", folder, names[i]);
        velto_font *font = velto_font_load(path);
        velto_font_metrics m;
        /* Short-circuit order matters: m is filled only if the first two steps succeed. */
        if (font == NULL || velto_font_set_fallback(font, japanese) != 0 || velto_font_get_metrics(font, &m) != 0) {
            fprintf(stderr, "velto_fonts: %s\n", velto_last_error());
            status = 1;
            velto_font_destroy(font);
            /* y has not advanced, so the next font takes this row. */
            continue;
        }
        /* Centres the 7-pixel label on the row: a line_height of 13 lowers it by 3. */
        velto_text_draw(c, names[i], 6, y + (m.line_height - 7) / 2, label);
        velto_font_draw(c, font, kText, 84, y, 1, ink);
        y += m.line_height + 8;
        velto_font_destroy(font);
    }
    if (velto_canvas_save_png(c, out) != 0) {
        fprintf(stderr, "velto_fonts: %s\n", velto_last_error());
        status = 1;
    }
    velto_canvas_destroy(c);
    /* Freed after the loop because each font keeps its fallback by pointer. */
    velto_font_destroy(japanese);
    return status;
}
