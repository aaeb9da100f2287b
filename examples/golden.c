/* A golden-image test to copy into a project: render a screen, compare it
 * with the picture stored beside the test, and when they differ write a
 * picture that shows where.
 *
 *   velto_golden GOLDEN.png            0 equal, 1 different, 2 error
 *   velto_golden GOLDEN.png --update   (re)writes the stored picture
 *
 * The difference picture (GOLDEN.png with "-diff.png" in place of ".png")
 * shows differing pixels in red over a darkened copy of the stored one. The
 * hash printed is a stable value a test may store instead of a picture. */
#include <inttypes.h>
#include <stdio.h>
#include <string.h>

#include "veltosdk.h"

/* The screen under test: a card with a title, a toggle and a button. */
static velto_canvas *render_screen(void) {
    velto_theme theme;
    velto_canvas *c = velto_canvas_create(160, 96);
    velto_widget *w;
    if (c == NULL) return NULL;
    velto_theme_default(&theme);
    velto_canvas_clear(c, theme.background);
    w = velto_widget_card(c, &theme, 8, 8, 144, 80);
    velto_widget_draw(w);
    velto_widget_destroy(w);
    w = velto_widget_label(c, &theme, "Wi-Fi", 18, 20);
    velto_widget_draw(w);
    velto_widget_destroy(w);
    w = velto_widget_toggle(c, &theme, 108, 16, 32, 16, 1);
    velto_widget_draw(w);
    velto_widget_destroy(w);
    w = velto_widget_button(c, &theme, "Connect", 18, 52, 70, 22);
    velto_widget_draw(w);
    velto_widget_destroy(w);
    return c;
}

int main(int argc, char **argv) {
    const char *golden_path;
    velto_canvas *actual, *golden, *diff;
    long long differing;
    char diff_path[4096];
    size_t n;

    if (argc < 2 || argc > 3 || (argc == 3 && strcmp(argv[2], "--update") != 0)) {
        fprintf(stderr, "usage: %s GOLDEN.png [--update]\n", argv[0]);
        return 2;
    }
    golden_path = argv[1];
    actual = render_screen();
    if (actual == NULL) {
        fprintf(stderr, "cannot render: %s\n", velto_last_error());
        return 2;
    }
    printf("hash of the rendered picture: 0x%016" PRIx64 "\n", velto_canvas_hash(actual));

    if (argc == 3) {
        int rc = velto_canvas_save_png(actual, golden_path);
        if (rc != 0) fprintf(stderr, "%s\n", velto_last_error());
        velto_canvas_destroy(actual);
        return rc == 0 ? 0 : 2;
    }

    golden = velto_canvas_load(golden_path);
    if (golden == NULL) {
        fprintf(stderr, "%s (run with --update to store the picture)\n", velto_last_error());
        velto_canvas_destroy(actual);
        return 2;
    }
    diff = velto_canvas_create(velto_canvas_width(golden), velto_canvas_height(golden));
    differing = velto_canvas_compare(golden, actual, diff);
    if (differing < 0) {
        fprintf(stderr, "%s is %dx%d, the rendered picture %dx%d\n", golden_path, velto_canvas_width(golden),
                velto_canvas_height(golden), velto_canvas_width(actual), velto_canvas_height(actual));
    } else if (differing > 0) {
        n = strlen(golden_path);
        if (n > 4 && strcmp(golden_path + n - 4, ".png") == 0) n -= 4;
        snprintf(diff_path, sizeof diff_path, "%.*s-diff.png", (int)n, golden_path);
        if (velto_canvas_save_png(diff, diff_path) == 0)
            fprintf(stderr, "%lld pixels differ; see %s\n", differing, diff_path);
        else
            fprintf(stderr, "%lld pixels differ; %s\n", differing, velto_last_error());
    } else {
        printf("%s: equal\n", golden_path);
    }
    velto_canvas_destroy(diff);
    velto_canvas_destroy(golden);
    velto_canvas_destroy(actual);
    return differing == 0 ? 0 : differing > 0 ? 1 : 2;
}
