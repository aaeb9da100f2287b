/* Renders a fixed corpus through the public interface and prints one line per
 * item: a name and the FNV-1a 64 hash of its pixels or file bytes. The list
 * is checked in (tests/golden/pixel_corpus.txt); any change to a pixel, a
 * byte of a saved file or a result code shows as a changed line.
 *
 *   velto_pixel_corpus FIXTURES_DIR [LIST]   compare with LIST (exit 1 on a difference)
 *   velto_pixel_corpus FIXTURES_DIR           print the list
 *
 * With VELTO_UPDATE_GOLDEN=1 in the environment, LIST is rewritten instead.
 *
 * The corpus: every icon at sizes 1..64 in one colour and in three colours,
 * also half off the canvas; every widget kind in both themes and several
 * states, including boxes far off the canvas; every primitive on seeded
 * random inputs, near and far; text; both BMP variants, PNG and theme files;
 * BMP pictures drawn from the fixture suite. */
#define _XOPEN_SOURCE 700
#include <ftw.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "veltosdk.h"

/* A memory stream that main opens before the first section and closes after the last. The sections
   write their lines here, not to stdout, so that the finished list can be printed, stored or
   compared as one block. */
static FILE *out;

/* Takes the hash so far and returns the hash after n more bytes, so data can be fed in pieces:
   "ab" then "c" gives the same as "abc". With n = 0 it returns h as it was. */
static uint64_t fnv(uint64_t h, const void *data, size_t n) {
    /* The bytes have to be unsigned: a signed char of 0xff would widen to -1 and flip all 64 bits
       of the hash instead of the low eight. */
    const unsigned char *p = (const unsigned char *)data;
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

/* Pixels are read row by row through the public getter. The size itself is not hashed, so canvases
   of 2 x 3 and 3 x 2 in one colour give the same value. */
static uint64_t canvas_hash(const velto_canvas *c) {
    uint64_t h = 14695981039346656037ull;
    const int w = velto_canvas_width(c), hgt = velto_canvas_height(c);
    for (int y = 0; y < hgt; ++y)
        for (int x = 0; x < w; ++x) {
            velto_color px = velto_canvas_pixel_get(c, x, y);
            h = fnv(h, &px, sizeof px);
        }
    return h;
}

static void emit(const char *name, const velto_canvas *c, long result) {
    fprintf(out, "%s %016llx %ld\n", name, (unsigned long long)canvas_hash(c), result);
}

/* The size tells the outcomes apart: -1 with hash 0 when the file cannot be opened, 0 with the
   untouched starting value when it is empty. */
static uint64_t file_hash(const char *path, long *size) {
    uint64_t h = 14695981039346656037ull;
    unsigned char buf[65536];
    size_t n;
    *size = -1;
    FILE *f = fopen(path, "rb");
    if (!f) return 0;
    *size = 0;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
        h = fnv(h, buf, n);
        *size += (long)n;
    }
    fclose(f);
    return h;
}

/* One sequence feeds coord, color and primitives, and later the canvas that files saves. A draw
   added or removed shifts all that follow, and their hashes with them. The state must never be 0,
   since the shifts and xors would keep it there. */
static uint64_t rng_state = 0x9E3779B97F4A7C15ull;
static uint32_t rnd(void) {
    rng_state ^= rng_state << 13;
    rng_state ^= rng_state >> 7;
    rng_state ^= rng_state << 17;
    return (uint32_t)(rng_state >> 16);
}
/* Mostly near the canvas, sometimes far, sometimes at the int limits. */
static int coord(void) {
    /* Of the sixteen values, 0 gives INT_MAX - 2 to INT_MAX, 1 gives INT_MIN to INT_MIN + 2, 2 and
       3 give -100000 to 100000, and the other twelve give -30 to 109, around a canvas of 80 x 60. */
    uint32_t k = rnd() % 16;
    if (k == 0) return INT_MAX - (int)(rnd() % 3);
    if (k == 1) return INT_MIN + (int)(rnd() % 3);
    if (k < 4) return (int)(rnd() % 200001) - 100000;
    return (int)(rnd() % 140) - 30;
}
static velto_color color(void) {
    uint32_t v = rnd();
    velto_color c = {(unsigned char)v, (unsigned char)(v >> 8), (unsigned char)(v >> 16), (unsigned char)(v >> 24)};
    return c;
}

static void primitives(void) {
    char name[64];
    for (int kind = 0; kind < 6; ++kind) {
        for (int round = 0; round < 40; ++round) {
            velto_canvas *c = velto_canvas_create(80, 60);
            for (int k = 0; k < 12; ++k) {
                /* A shape takes 13 draws, two for each coordinate and one for the colour, whatever
                   its kind needs. Editing one case below therefore leaves the numbers of the
                   others alone. */
                int a = coord(), b = coord(), d = coord(), e = coord(), f = coord(), g = coord();
                velto_color col = color();
                switch (kind) {
                case 0: velto_canvas_line(c, a, b, d, e, col); break;
                case 1: velto_canvas_rect(c, a, b, d % 90, e % 70, col); break;
                case 2: velto_canvas_fill_rect(c, a, b, d, e, col); break;
                /* An odd k brings the radius down to -79 to 79, near the size of the canvas; an
                   even k leaves it anywhere coord can go, up to the int limits. */
                case 3: velto_canvas_circle(c, a, b, (k & 1) ? d % 80 : d, col); break;
                case 4: velto_canvas_fill_circle(c, a, b, (k & 1) ? d % 80 : d, col); break;
                case 5: velto_canvas_fill_triangle(c, a, b, d, e, f, g, col); break;
                }
                velto_canvas_pixel(c, a, b, col);
            }
            snprintf(name, sizeof name, "prim%d.%02d", kind, round);
            emit(name, c, 0);
            velto_canvas_destroy(c);
        }
    }
    /* A large canvas exercises the wide fill and run paths. */
    velto_canvas *big = velto_canvas_create(700, 500);
    for (int k = 0; k < 60; ++k) {
        int a = (int)(rnd() % 900) - 100, b = (int)(rnd() % 700) - 100, r = (int)(rnd() % 400);
        velto_canvas_fill_circle(big, a, b, r / 3, color());
        velto_canvas_circle(big, b, a, r, color());
        velto_canvas_fill_triangle(big, a, b, b, r, r, a, color());
        velto_canvas_line(big, a, r, b, a, color());
        velto_canvas_fill_rect(big, a, b, r, r / 2, color());
    }
    emit("prim.big", big, 0);
    velto_canvas_clear(big, color());
    emit("prim.clear", big, 0);
    velto_canvas_destroy(big);
}

static void text(void) {
    static const char *const texts[] = {"Hello, world!", "a\nbc\n\ndef", " !\"#$%&'()*+,-./0123456789:;<=>?@",
                                        "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
                                        "\x01\x7f\x80\xff\t tab", ""};
    char name[64];
    for (int t = 0; t < 6; ++t)
        for (int p = 0; p < 6; ++p) {
            /* xs and ys go in pairs and are not crossed: the first four pairs lie on the canvas or
               at its edges, and the last two put the coordinates at or near opposite int limits. */
            static const int xs[] = {0, 3, -4, 70, INT_MIN, INT_MAX - 3};
            static const int ys[] = {0, 5, -3, 55, INT_MAX, INT_MIN};
            velto_canvas *c = velto_canvas_create(90, 60);
            velto_color col = {250, 200, 10, 255};
            velto_text_draw(c, texts[t], xs[p], ys[p], col);
            snprintf(name, sizeof name, "text%d.%d", t, p);
            emit(name, c, velto_text_width(texts[t]));
            velto_canvas_destroy(c);
        }
}

static void icons(void) {
    int count = 0;
    /* The names come from the library, so a new icon adds lines by itself: 64 plain, 64 in three
       colours, one for the offsets and five for huge boxes, 134 in all. */
    const char **names = velto_icon_list(&count);
    char name[96];
    for (int i = 0; i < count; ++i) {
        for (int s = 1; s <= 64; ++s) {
            /* Two pixels are left free on each side of the box, so an icon that draws past its
               edge changes the hash. */
            velto_canvas *c = velto_canvas_create(s + 4, s + 4);
            velto_canvas_clear(c, (velto_color){20, 30, 40, 255});
            velto_color body = {230, 120, 30, 255};
            long r = velto_draw_icon(c, names[i], 2, 2, s, body);
            snprintf(name, sizeof name, "icon.%s.%d", names[i], s);
            emit(name, c, r);
            velto_canvas_clear(c, (velto_color){0, 0, 0, 0});
            r = velto_draw_icon_ex(c, names[i], 2, 2, s, body, (velto_color){10, 200, 90, 255},
                                   (velto_color){90, 10, 200, 128});
            snprintf(name, sizeof name, "icon_ex.%s.%d", names[i], s);
            emit(name, c, r);
            velto_canvas_destroy(c);
        }
        /* Half off every edge, and far away. */
        velto_canvas *c = velto_canvas_create(40, 40);
        /* With size 32 on a canvas of 40, (-20, -20) shows the last 12 pixels of the box and (20,
           20) its first 20. The last two offsets lie outside the canvas, and INT_MAX - 5 + 32 no
           longer fits an int. The six drawings pile up on one canvas and share one line. */
        static const int offs[][2] = {{-20, -20}, {25, -10}, {-10, 25}, {20, 20}, {INT_MIN, 0}, {0, INT_MAX - 5}};
        for (int k = 0; k < 6; ++k) velto_draw_icon(c, names[i], offs[k][0], offs[k][1], 32, (velto_color){200, 0, 0, 255});
        long r = velto_draw_icon(c, names[i], INT_MAX - 10, INT_MAX - 10, INT_MAX, (velto_color){1, 2, 3, 255});
        snprintf(name, sizeof name, "icon_off.%s", names[i]);
        emit(name, c, r);
        velto_canvas_destroy(c);
    }
    /* Boxes far larger than the canvas, placed so that each part of them
     * lies over it: coordinates inside the recipes leave the int range. */
    static const int sizes[] = {INT_MAX, INT_MAX - 1, 1 << 30, 123456789, 65537};
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < 5; ++k) {
            const int s = sizes[k];
            /* For s = 65537 these are 3, -32768, -21845, -65517, -49152 and INT_MAX - 40. They
               bring the box's start, middle, first third, last 20 pixels and last quarter over the
               canvas, and at the end nothing. s / 4 is taken before the times 3 because s * 3
               would overflow an int. */
            const int pos[] = {3, -(s / 2), -(s / 3), -s + 20, -(s / 4) * 3, INT_MAX - 40};
            uint64_t h = 14695981039346656037ull;
            for (int a = 0; a < 6; ++a)
                for (int b = 0; b < 6; ++b) {
                    velto_canvas *c = velto_canvas_create(48, 40);
                    velto_draw_icon_ex(c, names[i], pos[a], pos[b], s, (velto_color){200, 0, 0, 255},
                                       (velto_color){0, 200, 0, 255}, (velto_color){0, 0, 200, 255});
                    uint64_t one = canvas_hash(c);
                    h = fnv(h, &one, sizeof one);
                    velto_canvas_destroy(c);
                }
            snprintf(name, sizeof name, "icon_far.%s.%d", names[i], s);
            fprintf(out, "%s %016llx\n", name, (unsigned long long)h);
        }
    velto_canvas *c = velto_canvas_create(30, 30);
    long r = velto_draw_icon(c, "no-such-icon", 3, 3, 20, (velto_color){9, 9, 9, 255});
    emit("icon.unknown", c, r);
    velto_canvas_destroy(c);
}

typedef velto_widget *(*make_fn)(velto_canvas *, const velto_theme *, int x, int y, int w, int h, int variant);

/* The kind numbers stand in the line names, so new kinds belong at the end, and the loop bound in
   widgets has to grow with them. v chooses text and state at once; v = 4 passes a NULL text. */
static velto_widget *make(int kind, velto_canvas *c, const velto_theme *t, int x, int y, int w, int h, int v) {
    static const char *const texts[] = {"Save", "", "A long label that runs off", "Tab|Two|Three", NULL};
    const char *s = texts[v % 5];
    const char *items = (v % 2) ? "File|Edit|View|Help" : "One";
    switch (kind) {
    case 0: return velto_widget_window(c, t, s, x, y, w, h);
    case 1: return velto_widget_panel(c, t, x, y, w, h);
    case 2: return velto_widget_label(c, t, s, x, y);
    case 3: return velto_widget_button(c, t, s, x, y, w, h);
    case 4: return velto_widget_toggle(c, t, x, y, w, h, v & 1);
    case 5: return velto_widget_checkbox(c, t, s, x, y, v & 1);
    case 6: return velto_widget_slider(c, t, x, y, w, v * 0.3);
    case 7: return velto_widget_progress(c, t, x, y, w, h, v * 0.26);
    case 8: return velto_widget_textbox(c, t, s, x, y, w, h);
    case 9: return velto_widget_icon(c, t, (v % 2) ? "wifi" : "nope", x, y, h);
    case 10: return velto_widget_image(c, t, (v % 2) ? "rgb24" : "missing", x, y);
    case 11: return velto_widget_separator(c, t, x, y, w);
    case 12: return velto_widget_card(c, t, x, y, w, h);
    case 13: return velto_widget_radio(c, t, s, x, y, v & 1);
    case 14: return velto_widget_dropdown(c, t, s, x, y, w, h, v & 1);
    case 15: return velto_widget_spinner(c, t, x, y, h, v * 0.21);
    case 16: return velto_widget_rating(c, t, x, y, v * 0.23);
    case 17: return velto_widget_stepper(c, t, x, y, w, h, v * 37 - 50);
    case 18: return velto_widget_tabs(c, t, items, x, y, w, h, v - 1);
    /* An odd v has four entries and asks for 0 or 2, which exist; an even v has one entry and asks
       for -1, 1 or 3, which do not. */
    case 19: return velto_widget_avatar(c, t, s ? "AB" : NULL, x, y, h);
    case 20: return velto_widget_badge(c, t, x, y, v * 45 - 5);
    case 21: return velto_widget_titlebar(c, t, s, x, y, w, h);
    case 22: return velto_widget_list_item(c, t, s, (v % 2) ? "folder" : NULL, x, y, w, h, v & 1);
    case 23: return velto_widget_menu(c, t, items, x, y, w, h, v - 1);
    case 24: return velto_widget_bars(c, t, x, y, w, h);
    case 25: return velto_widget_search(c, t, s, x, y, w, h);
    case 26: return velto_widget_tooltip(c, t, s, x, y);
    case 27: return velto_widget_statusbar(c, t, s, x, y, w, h);
    }
    return NULL;
}

static void widgets(void) {
    char name[96];
    /* INT_MIN + INT_MAX is -1, so the seventh box ends just outside the canvas, while the right
       edge of the last, INT_MAX - 50 + INT_MAX, does not fit an int. */
    static const int boxes[][4] = {{4, 4, 90, 30}, {2, 3, 40, 12}, {10, 8, 120, 60}, {-20, -5, 70, 25},
                                   {60, 40, 200, 90}, {3, 3, 1, 1}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                                   {INT_MAX - 50, 5, INT_MAX, 20}};
    static const double data[] = {0.5, 1.2, -0.3, 0.9, 0.0, 0.77, 0.1};
    for (int theme = 0; theme < 2; ++theme) {
        velto_theme t;
        if (theme) velto_theme_light(&t); else velto_theme_default(&t);
        for (int kind = 0; kind < 28; ++kind)
            for (int b = 0; b < 8; ++b)
                for (int v = 0; v < 5; ++v) {
                    velto_canvas *c = velto_canvas_create(140, 80);
                    velto_widget *w = make(kind, c, &t, boxes[b][0], boxes[b][1], boxes[b][2], boxes[b][3], v);
                    /* A refused widget gets a line of its own, so a kind that starts or stops
                       accepting some arguments shows as a difference. */
                    if (!w) {
                        fprintf(out, "widget%d.%d.%d.%d null\n", theme, kind, b, v);
                        velto_canvas_destroy(c);
                        continue;
                    }
                    velto_widget_draw(w);
                    snprintf(name, sizeof name, "widget%d.%02d.%d.%d", theme, kind, b, v);
                    emit(name, c, 0);
                    velto_widget_set_hover(w, 1);
                    /* v + 2 is at most 6, which stays within the seven values of data. */
                    if (kind == 24) velto_widget_set_data(w, data, v + 2);
                    velto_widget_draw(w);
                    snprintf(name, sizeof name, "widget%d.%02d.%d.%d.hover", theme, kind, b, v);
                    emit(name, c, 0);
                    velto_widget_set_hover(w, 0);
                    /* For the kinds made with v & 1 this turns the state round. As v grows the
                       value falls from 1.0 to 0.2 and the amount goes from -1 to 11. The canvas is
                       cleared before the drawing, so that only the new state counts. */
                    velto_widget_set_active(w, !(v & 1));
                    velto_widget_set_value(w, 1.0 - v * 0.2);
                    velto_widget_set_amount(w, v * 3 - 1);
                    velto_canvas_clear(c, (velto_color){0, 0, 0, 255});
                    velto_widget_draw(w);
                    snprintf(name, sizeof name, "widget%d.%02d.%d.%d.state", theme, kind, b, v);
                    emit(name, c, 0);
                    velto_widget_destroy(w);
                    velto_canvas_destroy(c);
                }
    }
}

static int copy_file(const char *from, const char *to) {
    FILE *a = fopen(from, "rb"), *b = fopen(to, "wb");
    int ok = a && b;
    char buf[4096];
    size_t n;
    while (ok && (n = fread(buf, 1, sizeof buf, a)) > 0) ok = fwrite(buf, 1, n, b) == n;
    if (a) fclose(a);
    if (b) fclose(b);
    return ok ? 0 : -1;
}

static void files(const char *fixtures, const char *dir) {
    char path[4096], name[300];
    long size;
    /* 37 pixels of three bytes make 111, so the rows of the 24-bit BMP need one byte of padding to
       reach a multiple of four, and that padding is part of the file's hash. */
    velto_canvas *c = velto_canvas_create(37, 23);
    for (int k = 0; k < 30; ++k) velto_canvas_fill_triangle(c, coord(), coord(), coord(), coord(), coord(), coord(), color());
    velto_canvas_pixel(c, 0, 0, (velto_color){1, 2, 3, 0});
    const struct { const char *n; int (*save)(const velto_canvas *, const char *); } savers[] = {
        {"out24.bmp", velto_canvas_save_bmp}, {"out32.bmp", velto_canvas_save_bmp_rgba}, {"out.png", velto_canvas_save_png}};
    for (int i = 0; i < 3; ++i) {
        snprintf(path, sizeof path, "%s/%s", dir, savers[i].n);
        int r = savers[i].save(c, path);
        uint64_t h = file_hash(path, &size);
        fprintf(out, "file.%s %016llx %ld %d\n", savers[i].n, (unsigned long long)h, size, r);
    }
    velto_canvas_destroy(c);

    /* Theme files: save both palettes and a mixed one, load them back. */
    snprintf(path, sizeof path, "%s/UI", dir);
    velto_set_resource_path(dir);
    velto_theme t;
    velto_theme_light(&t);
    t.accent = (velto_color){1, 2, 3, 4};
    int r = velto_theme_save(&t, "mine");
    snprintf(path, sizeof path, "%s/UI/mine", dir);
    uint64_t h = file_hash(path, &size);
    /* The theme may have been saved under the name as given or with ".theme" added; the second is
       tried when the first cannot be opened. */
    if (size < 0) {
        snprintf(path, sizeof path, "%s/UI/mine.theme", dir);
        h = file_hash(path, &size);
    }
    velto_theme back;
    /* back starts as the default palette, not the light one that was saved, so a field that
       differs between them and is not loaded shows in the hash of the struct. */
    velto_theme_default(&back);
    int r2 = velto_theme_load(&back, "mine");
    fprintf(out, "file.theme %016llx %ld %d %d %016llx\n", (unsigned long long)h, size, r, r2,
            (unsigned long long)fnv(14695981039346656037ull, &back, sizeof back));

    /* BMP pictures from the fixture suite, drawn at several offsets. */
    static const char *const suite[] = {"g/rgb24", "g/rgb32", "g/rgb32bf", "g/pal8", "g/rgb16", "q/rgba32-1",
                                        "q/rgba32abf", "q/rgb32fakealpha", "q/rgb32h52", "b/badwidth",
                                        "b/reallybig", "b/shortfile", "g/rgb32bfdef",
                                        "q/rgb32-111110", "q/rgba32-1010102", "g/pal8topdown", "g/rgb24pal",
                                        "b/badbitcount", "q/rgba64", "g/pal1", "g/pal4rle", "q/rgb24jpeg"};
    for (size_t i = 0; i < sizeof suite / sizeof suite[0]; ++i) {
        /* "g/rgb24" is read from bmpsuite/g/rgb24.bmp and stored as Icons/rgb24.bmp, to be drawn
           by the name "rgb24". The folder letter is lost, so the names after the slash must differ
           from one another, and an entry without a slash would break the + 1. */
        const char *base = strrchr(suite[i], '/') + 1;
        char from[4096];
        snprintf(from, sizeof from, "%s/bmpsuite/%s.bmp", fixtures, suite[i]);
        snprintf(path, sizeof path, "%s/Icons/%s.bmp", dir, base);
        if (copy_file(from, path) != 0) {
            fprintf(out, "bmp.%s missing\n", base);
            continue;
        }
        static const int offs[][2] = {{0, 0}, {-30, -20}, {50, 40}, {INT_MIN, 3}};
        for (int k = 0; k < 4; ++k) {
            velto_canvas *p = velto_canvas_create(150, 90);
            long res = velto_icon_draw_bitmap(p, base, offs[k][0], offs[k][1]);
            snprintf(name, sizeof name, "bmp.%s.%d", base, k);
            emit(name, p, res);
            velto_canvas_destroy(p);
        }
    }
    /* The image widget reads from the same folder. */
    velto_theme dark;
    velto_theme_default(&dark);
    for (int v = 0; v < 5; ++v) {
        velto_canvas *p = velto_canvas_create(140, 80);
        /* The arguments do not depend on v, which only names the line, so the five hashes agree
           unless one drawing leaves something behind for the next. The picture is the rgb24 copied
           by the loop above. */
        velto_widget *w = make(10, p, &dark, 5, 5, 0, 0, 1);
        velto_widget_draw(w);
        snprintf(name, sizeof name, "widget.image.%d", v);
        emit(name, p, 0);
        velto_widget_destroy(w);
        velto_canvas_destroy(p);
    }
}

static int remove_entry(const char *path, const struct stat *st, int flag, struct FTW *ftw) {
    (void)st, (void)flag, (void)ftw;
    return remove(path);
}

#ifndef VELTO_TEST_HAVE_PNG
/* Removes the line that starts with prefix from text[0, *len), if there is one. */
static void drop_line(char *text, size_t *len, const char *prefix) {
    /* The prefix is looked for only where a line starts. In "a 1\nb 2\nc 3\n" with the prefix "b "
       the first 4 bytes are skipped, the last 4 move down over the match, and the length goes from
       12 to 8. */
    size_t at = 0, n = strlen(prefix);
    while (at < *len) {
        char *end = memchr(text + at, '\n', *len - at);
        size_t next = end ? (size_t)(end - text) + 1 : *len;
        if (next - at >= n && memcmp(text + at, prefix, n) == 0) {
            memmove(text + at, text + next, *len - next);
            *len -= next - at;
            return;
        }
        at = next;
    }
}
#endif

int main(int argc, char **argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s FIXTURES_DIR [LIST]\n", argv[0]);
        return 2;
    }
    char dir[] = "/tmp/velto_corpus_XXXXXX";
    if (!mkdtemp(dir)) return 2;
    char sub[4096];
    snprintf(sub, sizeof sub, "%s/Icons", dir);
    if (mkdir(sub, 0700)) return 2;
    snprintf(sub, sizeof sub, "%s/UI", dir);
    if (mkdir(sub, 0700)) return 2;

    char *text_buf = NULL;
    size_t text_len = 0;
    out = open_memstream(&text_buf, &text_len);
    /* The order is part of the list: primitives and files draw from one random sequence, and
       widgets runs before files puts any picture into Icons. */
    primitives();
    text();
    icons();
    widgets();
    files(argv[1], dir);
    /* The buffer and its length can be relied on only once the stream has been flushed or closed. */
    fclose(out);

    /* FTW_DEPTH visits a folder after its contents, when it is empty and can be removed; FTW_PHYS
       keeps the walk from following links. */
    nftw(dir, remove_entry, 16, FTW_DEPTH | FTW_PHYS);

    if (argc < 3) {
        fwrite(text_buf, 1, text_len, stdout);
        free(text_buf);
        return 0;
    }
    const char *update = getenv("VELTO_UPDATE_GOLDEN");
#ifndef VELTO_TEST_HAVE_PNG
    if (update != NULL && strcmp(update, "1") == 0) {
        fprintf(stderr, "the list is written only by a kit built with PNG files\n");
        return 1;
    }
#endif
    if (update != NULL && strcmp(update, "1") == 0) {
        FILE *f = fopen(argv[2], "wb");
        int ok = f != NULL && fwrite(text_buf, 1, text_len, f) == text_len;
        if (f != NULL && fclose(f) != 0) ok = 0;
        free(text_buf);
        fprintf(stderr, ok ? "wrote %s\n" : "cannot write %s\n", argv[2]);
        return ok ? 0 : 1;
    }
    /* Compare line by line with the stored list. */
    FILE *f = fopen(argv[2], "rb");
    if (!f) {
        fprintf(stderr, "cannot open %s\n", argv[2]);
        return 1;
    }
    char *want = NULL;
    size_t cap = 0;
    /* The list is text without a NUL byte, so asking for one reads the whole file at once. An
       empty file or a read error gives -1, which matches no length. */
    ssize_t n = getdelim(&want, &cap, '\0', f);
    fclose(f);
#ifndef VELTO_TEST_HAVE_PNG
    /* A kit built without PNG files writes no PNG file: that one line of the
       list is left out, and every other is compared. */
    if (n > 0) {
        size_t kept = (size_t)n;
        drop_line(want, &kept, "file.out.png ");
        drop_line(text_buf, &text_len, "file.out.png ");
        n = (ssize_t)kept;
        fprintf(stderr, "file.out.png not compared: the kit was built without PNG files\n");
    }
#endif
    /* The lengths are compared first, which keeps memcmp inside both texts and away from want when
       nothing was read. */
    int same = n == (ssize_t)text_len && memcmp(want, text_buf, text_len) == 0;
    if (!same) {
        /* Report the first few differing lines. */
        int shown = 0;
        char *a = want, *b = text_buf;
        /* Lines are paired by position, not by name: one line added near the top shifts all after
           it, and the limit of 20 cuts that report short. */
        while (a && b && *a && *b && shown < 20) {
            char *ea = strchr(a, '\n'), *eb = strchr(b, '\n');
            size_t la = ea ? (size_t)(ea - a) : strlen(a), lb = eb ? (size_t)(eb - b) : strlen(b);
            if (la != lb || memcmp(a, b, la) != 0) {
                fprintf(stderr, "stored: %.*s\nnow:    %.*s\n", (int)la, a, (int)lb, b);
                ++shown;
            }
            a = ea ? ea + 1 : NULL;
            b = eb ? eb + 1 : NULL;
        }
        fprintf(stderr, "the corpus differs from %s\n", argv[2]);
    }
    free(want);
    free(text_buf);
    return same ? 0 : 1;
}
