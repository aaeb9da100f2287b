/* The kit's contact sheets, written into a folder, each as a BMP and a PNG file,
 * with a line on standard output for every file written:
 *
 *   icons    all built-in icons at 16, 24, 32 and 48 pixels, with distinct
 *            body, detail and cut-out colours on a tinted box
 *   widgets  every widget kind in the dark and the light theme, with a strip
 *            of further states (hover, active, values, amounts) under each
 *   font     the 95 glyphs of the 5x7 font, as drawn and enlarged
 *
 * Shared by velto-gallery and `velto gallery`.
 */
#define _POSIX_C_SOURCE 200809L

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sheets.h"

#include "veltosdk.h"

/* Draws three sheets one after another, each on a canvas of its own that goes through save and is
   then destroyed. gallery_write_sheets is the entry point: it resets the shared state, makes the
   folder and runs the sheets in turn. A failure sets s_failed and the work goes on where it can,
   so one bad icon or file does not cost the other sheets. That flag becomes the return value.
   Because it and s_program are static, two runs must not overlap. */
static int s_failed = 0;
/* Points at the caller's string without copying it, so that string must last for the whole run. */
static const char *s_program = "velto-gallery"; /* the name that starts a message */

static velto_color rgb(unsigned char r, unsigned char g, unsigned char b) {
    velto_color c;
    c.r = r;
    c.g = g;
    c.b = b;
    c.a = 255;
    return c;
}

/* Writes folder/name.bmp and folder/name.png and says so. */
static void save(velto_canvas *c, const char *folder, const char *name) {
    /* Both writers share one signature, so another format only needs another row. */
    static const struct {
        const char *extension;
        int (*write)(const velto_canvas *, const char *);
    } kFormats[] = {{"bmp", velto_canvas_save_bmp}, {"png", velto_canvas_save_png}};
    char path[4096];
    size_t i;
    for (i = 0; i < sizeof kFormats / sizeof kFormats[0]; ++i) {
        snprintf(path, sizeof path, "%s/%s.%s", folder, name, kFormats[i].extension);
        if (kFormats[i].write(c, path) != 0) {
            fprintf(stderr, "%s: cannot write %s\n", s_program, path);
            /* Only ever set, never cleared here, so a later success cannot hide this failure; the
               loop still tries the other format. */
            s_failed = 1;
        } else {
            printf("wrote %s\n", path);
        }
    }
}

/* ---- icons ------------------------------------------------------------- */

#define ICON_COLUMNS 6
/* Must hold the row of boxes: 16 + 24 + 32 + 48 plus three gaps of 8 is 144, and the left margin
   of 8 makes 152. */
#define ICON_CELL_W 160
#define ICON_CELL_H 80

static void icon_sheet(const char *folder) {
    static const int kSizes[4] = {16, 24, 32, 48};
    const velto_color paper = rgb(250, 250, 250), box = rgb(222, 226, 232), ink = rgb(40, 40, 40);
    const velto_color body = rgb(30, 60, 150), detail = rgb(235, 120, 20), cutout = rgb(255, 225, 110);
    int count = 0, i, k;
    const char **names = velto_icon_list(&count);
    /* Rounds up so that a partly filled last row gets its space: 12 icons need 2 rows, 13 need 3. */
    const int rows = (count + ICON_COLUMNS - 1) / ICON_COLUMNS;
    velto_canvas *c = velto_canvas_create(ICON_COLUMNS * ICON_CELL_W, rows * ICON_CELL_H);
    if (c == NULL) {
        s_failed = 1;
        return;
    }
    velto_canvas_clear(c, paper);
    for (i = 0; i < count; ++i) {
        /* Cells fill row by row. Icon 7 is in column 1 of row 1, so its left is 168 and its top
           88. */
        const int left = (i % ICON_COLUMNS) * ICON_CELL_W + 8, top = (i / ICON_COLUMNS) * ICON_CELL_H + 8;
        int x = left;
        for (k = 0; k < 4; ++k) {
            /* The 48-pixel box starts at top, the 16-pixel one at top + 32. */
            const int s = kSizes[k], y = top + 48 - s; /* the boxes share their bottom row */
            velto_canvas_fill_rect(c, x, y, s, s, box);
            /* An icon that cannot be drawn leaves its tinted box and marks the run as failed, but
               the sheet continues. */
            if (velto_draw_icon_ex(c, names[i], x, y, s, body, detail, cutout) != 0) s_failed = 1;
            x += s + 8;
        }
        velto_text_draw(c, names[i], left, top + 48 + 12, ink);
    }
    save(c, folder, "icons");
    velto_canvas_destroy(c);
}

/* ---- widgets ----------------------------------------------------------- */

#define PANEL_W 440
#define PANEL_H 470
#define STATES_H 150

/* Paints a new widget and lets it go; a widget that could not be made is a failure. */
static void put(velto_widget *w) {
    /* Constructor calls are nested straight into put, so this is the one place where their null
       results are caught. */
    if (w == NULL) {
        s_failed = 1;
        return;
    }
    velto_widget_draw(w);
    /* put owns the widget it is given; callers must not use the pointer afterwards. */
    velto_widget_destroy(w);
}

/* Returns its argument so that it can stand between a constructor and put. The setter ignores
   null, so a failed constructor still reaches put and is counted there. */
static velto_widget *hovered(velto_widget *w) {
    velto_widget_set_hover(w, 1);
    return w;
}

/* Works like hovered, for kinds such as the search box whose constructor takes no active flag. */
static velto_widget *activated(velto_widget *w) {
    velto_widget_set_active(w, 1);
    return w;
}

/* Every kind once, inside the panel whose top-left corner is (ox, oy). */
static void paint_kinds(velto_canvas *c, const velto_theme *t, const char *title, int ox, int oy) {
    static const double kBars[8] = {0.35, 0.8, 0.55, 1.0, 0.2, 0.65, 0.9, 0.45};
    velto_widget *bars;

    /* Gives the panel its theme's background first; everything after it is placed relative to (ox,
       oy) and drawn on top. */
    velto_canvas_fill_rect(c, ox, oy, PANEL_W, PANEL_H, t->background);
    put(velto_widget_label(c, t, title, ox + 10, oy + 6));

    /* windows, cards and panels */
    put(velto_widget_window(c, t, "Window", ox + 10, oy + 20, 200, 80));
    put(velto_widget_card(c, t, ox + 220, oy + 20, 100, 80));
    put(velto_widget_panel(c, t, ox + 330, oy + 20, 100, 80));
    /* Lies inside the card's box, so it has to be painted after the card. */
    put(velto_widget_label(c, t, "in a card", ox + 232, oy + 30));

    /* chrome and navigation */
    put(velto_widget_titlebar(c, t, "Title bar", ox + 10, oy + 110, 420, 22));
    put(velto_widget_menu(c, t, "File|Edit|View|Help", ox + 10, oy + 140, 420, 18, 1));
    put(velto_widget_tabs(c, t, "General|Display|Sound", ox + 10, oy + 166, 420, 22, 0));

    /* buttons and fields */
    put(velto_widget_button(c, t, "Button", ox + 10, oy + 200, 80, 22));
    put(hovered(velto_widget_button(c, t, "Hover", ox + 100, oy + 200, 80, 22)));
    put(hovered(velto_widget_textbox(c, t, "Text box", ox + 190, oy + 200, 120, 22)));
    put(velto_widget_dropdown(c, t, "Choice", ox + 320, oy + 200, 110, 22, 1));

    /* choices */
    put(velto_widget_label(c, t, "Label", ox + 10, oy + 238));
    put(velto_widget_checkbox(c, t, "Yes", ox + 60, oy + 236, 1));
    put(velto_widget_checkbox(c, t, "No", ox + 110, oy + 236, 0));
    put(velto_widget_radio(c, t, "One", ox + 160, oy + 236, 1));
    put(velto_widget_radio(c, t, "Two", ox + 210, oy + 236, 0));
    put(velto_widget_toggle(c, t, ox + 300, oy + 232, 40, 20, 0));
    put(velto_widget_toggle(c, t, ox + 350, oy + 232, 40, 20, 1));

    /* values */
    put(hovered(velto_widget_slider(c, t, ox + 14, oy + 264, 150, 0.6)));
    put(velto_widget_progress(c, t, ox + 180, oy + 264, 150, 10, 0.45));
    put(velto_widget_rating(c, t, ox + 350, oy + 264, 0.7));

    /* indicators */
    put(velto_widget_stepper(c, t, ox + 10, oy + 290, 110, 22, 42));
    put(velto_widget_spinner(c, t, ox + 140, oy + 284, 32, 0.15));
    put(velto_widget_avatar(c, t, "VS", ox + 190, oy + 284, 32));
    put(velto_widget_badge(c, t, ox + 240, oy + 296, 7));
    put(velto_widget_badge(c, t, ox + 270, oy + 296, 123));
    put(velto_widget_icon(c, t, "heart", ox + 310, oy + 284, 32));
    /* Found as Icons/sample.bmp under the resource path, which widget_sheet must set before this
       call and whose folder must still exist during it. */
    put(velto_widget_image(c, t, "sample", ox + 360, oy + 288));

    /* lists and charts */
    put(velto_widget_list_item(c, t, "Folders", "folder", ox + 10, oy + 324, 210, 24, 1));
    put(velto_widget_list_item(c, t, "Music", "music", ox + 10, oy + 350, 210, 24, 0));
    /* A null icon is stored as an empty name, giving a row with text only. */
    put(velto_widget_list_item(c, t, "Plain item", NULL, ox + 10, oy + 376, 210, 24, 0));
    bars = velto_widget_bars(c, t, ox + 230, oy + 324, 200, 76);
    /* The data has to be in place before put paints and destroys the widget, hence the variable.
       The count must match the length of kBars. */
    velto_widget_set_data(bars, kBars, 8);
    put(bars);

    /* search, tooltip, separator, status bar */
    put(activated(velto_widget_search(c, t, "Search...", ox + 10, oy + 410, 200, 22)));
    put(velto_widget_tooltip(c, t, "Tooltip", ox + 230, oy + 412));
    put(velto_widget_separator(c, t, ox + 300, oy + 420, 130));
    put(velto_widget_statusbar(c, t, "Ready", ox + 10, oy + 446, 420, 16));
}

/* The kinds whose look depends on state, in further states. */
static void paint_states(velto_canvas *c, const velto_theme *t, int ox, int oy) {
    /* The loop below makes one column for each value, so its bound of 5 follows this length. */
    static const double kValues[5] = {0.0, 0.25, 0.5, 0.75, 1.0};
    int i;
    velto_canvas_fill_rect(c, ox, oy, PANEL_W, STATES_H, t->background);
    put(velto_widget_label(c, t, "states", ox + 10, oy + 6));
    for (i = 0; i < 5; ++i) {
        /* The last column starts at ox + 354, and its 74-pixel progress bar ends at ox + 428,
           inside the 440-pixel strip. */
        const int x = ox + 10 + i * 86;
        velto_widget *slider = velto_widget_slider(c, t, x + 4, oy + 20, 70, kValues[i]);
        /* Hovers the second and fourth sliders, so both looks appear side by side. */
        velto_widget_set_hover(slider, i % 2);
        put(slider);
        put(velto_widget_progress(c, t, x, oy + 36, 74, 8, kValues[i]));
        put(velto_widget_rating(c, t, x, oy + 50, kValues[i]));
        put(velto_widget_spinner(c, t, x, oy + 66, 20, kValues[i]));
        /* Gives the amounts 0, 9, 18, 27 and 100, which covers one, two and three digits. */
        put(velto_widget_badge(c, t, x + 30, oy + 72, i == 4 ? 100 : i * 9));
    }
    put(velto_widget_stepper(c, t, ox + 10, oy + 92, 100, 20, -7));
    put(velto_widget_stepper(c, t, ox + 120, oy + 92, 100, 20, 1000));
    put(velto_widget_tabs(c, t, "One|Two|Three", ox + 230, oy + 92, 200, 20, 2));
    put(velto_widget_menu(c, t, "Open|Save|Quit", ox + 10, oy + 120, 200, 18, 0));
    put(velto_widget_dropdown(c, t, "Closed", ox + 220, oy + 118, 100, 22, 0));
    /* Built inactive and then switched on, so the setter's effect is seen rather than the
       constructor's flag. */
    put(activated(velto_widget_toggle(c, t, ox + 330, oy + 120, 40, 18, 0)));
    put(hovered(velto_widget_textbox(c, t, "", ox + 380, oy + 118, 50, 22)));
}

/* A 32 x 24 picture for the image widget, written to dir/Icons/sample.bmp. */
static int write_sample(const char *dir, char *icons, size_t icons_size, char *file, size_t file_size) {
    velto_canvas *pic = velto_canvas_create(32, 24);
    const velto_color sky = rgb(90, 160, 230), sun = rgb(250, 210, 80), hill = rgb(70, 170, 90);
    int ok;
    /* Leaves icons and file untouched, so the caller's cleanup finds them empty and skips them. */
    if (pic == NULL) return -1;
    velto_canvas_clear(pic, sky);
    velto_canvas_fill_circle(pic, 23, 7, 4, sun);
    velto_canvas_fill_triangle(pic, 0, 23, 12, 10, 24, 23, hill);
    velto_canvas_fill_rect(pic, 0, 20, 32, 4, hill);
    /* Both paths are filled in before anything is created, so the caller can clean up after a
       failure halfway. */
    snprintf(icons, icons_size, "%s/Icons", dir);
    snprintf(file, file_size, "%s/sample.bmp", icons);
    /* The picture is saved only once its folder exists. A folder that is already there counts as a
       failure too. */
    ok = mkdir(icons, 0700) == 0 && velto_canvas_save_bmp(pic, file) == 0;
    velto_canvas_destroy(pic);
    return ok ? 0 : -1;
}

static void widget_sheet(const char *folder) {
    const char *tmp = getenv("TMPDIR");
    /* Each buffer is larger than the one before because it holds that path plus another part. The
       empty strings mean that there is nothing to remove yet. */
    char dir[512], icons[600] = "", file[700] = "";
    velto_theme dark, light;
    /* Two panels across and a panel above a strip, with 10-pixel gaps around and between them: 910
       by 650. */
    velto_canvas *c = velto_canvas_create(2 * PANEL_W + 30, PANEL_H + STATES_H + 30);
    int have_dir, have_sample;
    if (c == NULL) {
        s_failed = 1;
        return;
    }
    /* The image widget loads its picture from the resource folder. */
    snprintf(dir, sizeof dir, "%s/velto-gallery-XXXXXX", tmp != NULL && *tmp != '\0' ? tmp : "/tmp");
    /* mkdtemp replaces the X's in dir with the name it chose, so dir names a real folder only when
       this succeeds. */
    have_dir = mkdtemp(dir) != NULL;
    have_sample = have_dir && write_sample(dir, icons, sizeof icons, file, sizeof file) == 0;
    /* Has to happen before the panels are painted, as the image widgets look for their picture
       then. */
    if (have_sample) velto_set_resource_path(dir);

    velto_theme_default(&dark);
    velto_theme_light(&light);
    velto_canvas_clear(c, rgb(128, 128, 128));
    paint_kinds(c, &dark, "dark", 10, 10);
    paint_kinds(c, &light, "light", PANEL_W + 20, 10);
    /* The panels end at y = 480, so starting at 490 leaves the same 10-pixel gap as elsewhere. */
    paint_states(c, &dark, 10, PANEL_H + 20);
    paint_states(c, &light, PANEL_W + 20, PANEL_H + 20);

    /* Runs after all painting and from the inside out, since rmdir removes only empty folders.
       Removing a file that was never written just fails, and the result is ignored. */
    if (have_dir) {
        if (file[0] != '\0') remove(file);
        if (icons[0] != '\0') rmdir(icons);
        rmdir(dir);
    }
    /* Stops later lookups from going to the temporary folder, which has just been removed. */
    velto_set_resource_path("");
    /* Only reported: s_failed stays as it is, so a missing sample alone does not fail the run. */
    if (!have_sample) fprintf(stderr, "%s: no sample picture, the image widgets stay empty\n", s_program);
    save(c, folder, "widgets");
    velto_canvas_destroy(c);
}

/* ---- font -------------------------------------------------------------- */

#define GLYPH_COLUMNS 16
#define ZOOM 4

static void font_sheet(const char *folder) {
    const velto_color paper = rgb(250, 250, 250), ink = rgb(30, 30, 46), grid = rgb(225, 228, 235);
    /* One column wider than the 5-pixel glyph, enlarged, plus 8 pixels of spacing: 32 by 36. */
    const int cell_w = 6 * ZOOM + 8, cell_h = 7 * ZOOM + 8;
    /* 95 glyphs in rows of 16 need 6 rows, the last holding 15. */
    const int rows = (95 + GLYPH_COLUMNS - 1) / GLYPH_COLUMNS;
    const int zoom_top = 40;
    velto_canvas *c = velto_canvas_create(GLYPH_COLUMNS * cell_w + 16, zoom_top + rows * cell_h + 8);
    int b, gx, gy;
    if (c == NULL) {
        s_failed = 1;
        return;
    }
    velto_canvas_clear(c, paper);
    /* The font as it is drawn: all 95 glyphs in two lines of 48 and 47. */
    {
        char line[49];
        int n;
        for (n = 0; n < 2; ++n) {
            /* The first line covers codes 32 to 79, the second 80 to 126. */
            const int first = 32 + 48 * n, count = n == 0 ? 48 : 47;
            for (b = 0; b < count; ++b) line[b] = (char)(first + b);
            line[count] = 0;
            velto_text_draw(c, line, 8, 8 + 12 * n, ink);
        }
    }
    /* Each glyph enlarged: its cell drawn alone, then every set pixel as a block. */
    for (b = 32; b < 127; ++b) {
        /* For example, "A" is code 65, so i is 33: column 1 of row 2, with left 40 and top 112. */
        const int i = b - 32, left = 8 + (i % GLYPH_COLUMNS) * cell_w, top = zoom_top + (i / GLYPH_COLUMNS) * cell_h;
        char one[2];
        /* A new canvas for each glyph means that no pixels remain from the one before. */
        velto_canvas *cell = velto_canvas_create(6, 7);
        if (cell == NULL) {
            s_failed = 1;
            /* The remaining glyphs are given up, but the sheet drawn so far is still saved. */
            break;
        }
        one[0] = (char)b;
        one[1] = 0;
        velto_text_draw(cell, one, 0, 0, ink);
        /* The frame sits one pixel outside the 20 by 28 enlarged glyph, so the blocks do not cover
           it. */
        velto_canvas_rect(c, left - 1, top - 1, 5 * ZOOM + 2, 7 * ZOOM + 2, grid);
        /* Looks at red alone, which tells ink (30) from the black of a new canvas (0); an ink with
           no red would match every pixel. */
        for (gy = 0; gy < 7; ++gy)
            for (gx = 0; gx < 5; ++gx)
                if (velto_canvas_pixel_get(cell, gx, gy).r == ink.r)
                    velto_canvas_fill_rect(c, left + gx * ZOOM, top + gy * ZOOM, ZOOM, ZOOM, ink);
        velto_canvas_destroy(cell);
    }
    save(c, folder, "font");
    velto_canvas_destroy(c);
}

int gallery_write_sheets(const char *folder, const char *program) {
    /* Cleared on entry so that a failure in an earlier call does not carry over. */
    s_failed = 0;
    s_program = program;
    /* An existing folder is fine and its sheets are written again. Only the last part of the path
       is created, so a missing parent ends the run here. */
    if (mkdir(folder, 0755) != 0 && errno != EEXIST) {
        fprintf(stderr, "%s: cannot create the folder %s\n", program, folder);
        return 1;
    }
    icon_sheet(folder);
    widget_sheet(folder);
    font_sheet(folder);
    /* Gives 0 when nothing failed and 1 otherwise; with 1, some of the files may still have been
       written. */
    return s_failed;
}
