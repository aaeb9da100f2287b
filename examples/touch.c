/* A 480 x 272 settings screen on a pretend RGB565 display: an event script
 * is played step by step; after each step the screen repaints what changed
 * and only those rectangles are packed, a few rows at a time into a small
 * buffer, and written to the display. At the end the display must hold
 * exactly the canvas packed whole. Prints the bytes flushed per step;
 * velto_touch OUT.png also saves the last frame. */
#include <stdio.h>
#include <string.h>

#include "touch_screen.h"
#include "veltosdk.h"

enum { W = TOUCH_W, H = TOUCH_H, BPP = 2 /* RGB565 */ };

/* ---- the pretend display ---------------------------------------------- */

static unsigned char s_framebuffer[W * H * BPP];
static size_t s_written;

/* Takes w x h pixels for the window at (x, y), rows packed one after the
 * other (w * 2 bytes each), as an SPI display takes a window and its data. */
static void display_write(int x, int y, int w, int h, const unsigned char *bytes, size_t n) {
    for (int row = 0; row < h; ++row)
        memcpy(&s_framebuffer[((size_t)(y + row) * W + (size_t)x) * BPP], bytes + (size_t)row * (size_t)w * BPP,
               (size_t)w * BPP);
    s_written += n;
}

/* Packs rect r of the canvas into the display, as many rows at a time as
 * the transfer buffer holds. */
static int flush(const velto_canvas *canvas, velto_rect r) {
    static unsigned char buffer[4096];
    const size_t row = velto_pack_size(VELTO_FORMAT_RGB565, r.w, 1);
    const int rows = (int)(sizeof buffer / row);
    for (int y = r.y; y < r.y + r.h; y += rows) {
        velto_rect band = {r.x, y, r.w, r.y + r.h - y < rows ? r.y + r.h - y : rows};
        if (velto_canvas_pack(canvas, &band, VELTO_FORMAT_RGB565, buffer, row) != 0) return -1;
        display_write(band.x, band.y, band.w, band.h, buffer, row * (size_t)band.h);
    }
    return 0;
}

/* The event script, one step a line: what a finger and a keyboard do. */
static const char *const kScript[] = {
    "{\"pointer\": [420, 238]}",                   /* over Save */
    "{\"pointer\": [330, 238]}",                   /* over Cancel instead */
    "{\"pointer\": [148, 60], \"down\": true}",    /* Wi-Fi pressed */
    "{\"pointer\": [148, 60], \"down\": false}",   /* and released: off */
    "{\"pointer\": [200, 108], \"down\": true}",   /* the brightness knob taken */
    "{\"pointer\": [250, 108]}",                   /* dragged */
    "{\"pointer\": [250, 108], \"down\": false}",
    "{\"key\": \"tab\"}",                          /* on to the volume */
    "{\"key\": \"right\"}",                        /* one step up */
    "{\"pointer\": [200, 159], \"down\": true}",   /* the name field */
    "{\"pointer\": [200, 159], \"down\": false}",
    "{\"text\": \" 2\"}",                          /* typed at the end */
    "{\"key\": \"backspace\"}",
    "{\"pointer\": [180, 34], \"down\": true}",    /* the Sound tab */
    "{\"pointer\": [180, 34], \"down\": false}",
    "{\"pointer\": [24, 184], \"down\": true}",    /* no automatic updates */
    "{\"pointer\": [24, 184], \"down\": false}",
    "{\"pointer\": [420, 238], \"down\": true}",   /* Save */
    "{\"pointer\": [420, 238], \"down\": false}",
};

int main(int argc, char **argv) {
    velto_theme theme;
    velto_theme_default(&theme);
    velto_canvas *canvas = velto_canvas_create(W, H);
    velto_screen *screen = velto_screen_create(canvas, &theme);
    if (screen == NULL || touch_screen_build(screen, canvas, &theme) != 0) {
        fprintf(stderr, "touch: %s\n", velto_last_error());
        return 1;
    }

    size_t total = 0;
    int status = 0;
    for (size_t step = 0; step <= sizeof kScript / sizeof kScript[0]; ++step) {
        char json[128];
        int events = 0;
        if (step > 0) {  /* step 0: the first render, the whole screen */
            snprintf(json, sizeof json, "[%s]", kScript[step - 1]);
            events = velto_screen_play(screen, json);
            if (events < 0) {
                fprintf(stderr, "touch: %s\n", velto_last_error());
                status = 1;
                break;
            }
        }
        velto_event e;
        while (velto_screen_poll(screen, &e) == 1) {
            if (e.kind == VELTO_EVENT_CLICK && e.widget == velto_screen_find(screen, "save"))
                printf("      Save clicked\n");
        }

        /* repaint what changed and flush only that */
        velto_rect dirty[8];
        int n = velto_screen_render(screen, dirty, 8);
        s_written = 0;
        for (int i = 0; i < n; ++i)
            if (flush(canvas, dirty[i]) != 0) n = -1;
        if (n < 0) {
            fprintf(stderr, "touch: %s\n", velto_last_error());
            status = 1;
            break;
        }
        total += s_written;
        printf("step %2zu %-44s %d events, %d rects, %6zu bytes\n", step, step ? kScript[step - 1] : "(first frame)",
               events, n, s_written);
    }

    /* the display holds what the canvas holds */
    static unsigned char whole[W * H * BPP];
    if (status == 0 && (velto_canvas_pack(canvas, NULL, VELTO_FORMAT_RGB565, whole, W * BPP) != 0 ||
                        memcmp(whole, s_framebuffer, sizeof whole) != 0)) {
        fprintf(stderr, "touch: the display differs from the canvas\n");
        status = 1;
    }
    if (status == 0)
        printf("%zu bytes flushed in all, %zu for one full frame; the display matches the canvas\n", total,
               sizeof whole);
    if (status == 0 && argc > 1 && velto_canvas_save_png(canvas, argv[1]) != 0) {
        fprintf(stderr, "touch: %s\n", velto_last_error());
        status = 1;
    }
    velto_screen_destroy(screen);  /* and its widgets */
    velto_canvas_destroy(canvas);
    return status;
}
