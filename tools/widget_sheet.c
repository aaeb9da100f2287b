/* widget_sheet: paints every widget kind, in several of its states, once in
 * the dark and once in the light theme, side by side in one picture, so that
 * the widgets can be checked by eye. The image widget shows a small picture
 * that the program writes into a temporary resource folder first.
 *
 *   widget_sheet [output.bmp]      (default: widget_sheet.bmp)
 */
#define _POSIX_C_SOURCE 200809L

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "veltosdk.h"

/* The offsets in paint_panel are written for this size: the widest rows end at x = 10 + 420 = 430
   and the status bar ends at y = 446 + 16 = 462. main derives the canvas from it, 2 * 440 + 30 =
   910 by 470 + 20 = 490, which leaves 10 pixels around and between the panels. */
#define PANEL_W 440
#define PANEL_H 470

/* Set by put and never cleared, so one widget that could not be made in either panel turns the
   exit status into 1. */
static int s_failed = 0;

/* Paints a new widget and lets it go; a widget that could not be made is a failure. */
static void put(velto_widget *w) {
    if (w == NULL) {
        /* Painting goes on after a failure, so the sheet still shows the other widgets. */
        s_failed = 1;
        return;
    }
    velto_widget_draw(w);
    velto_widget_destroy(w);
}

/* Hands the same widget back so that the call nests inside put: the state is set before the
   drawing, and put still destroys the widget. */
static velto_widget *hovered(velto_widget *w) {
    velto_widget_set_hover(w, 1);
    return w;
}

static velto_widget *activated(velto_widget *w) {
    velto_widget_set_active(w, 1);
    return w;
}

/* Every kind, inside the panel whose top-left corner is (ox, oy). */
static void paint_panel(velto_canvas *c, const velto_theme *t, const char *title, int ox, int oy) {
    static const double kBars[8] = {0.35, 0.8, 0.55, 1.0, 0.2, 0.65, 0.9, 0.45};
    velto_widget *bars;

    /* The background comes first because everything after it is painted over it. */
    velto_canvas_fill_rect(c, ox, oy, PANEL_W, PANEL_H, t->background);
    put(velto_widget_label(c, t, title, ox + 10, oy + 6));

    /* windows, cards and panels */
    put(velto_widget_window(c, t, "Window", ox + 10, oy + 20, 200, 80));
    put(velto_widget_card(c, t, ox + 220, oy + 20, 100, 80));
    put(velto_widget_panel(c, t, ox + 330, oy + 20, 100, 80));
    /* Drawn after the card, which spans x from 220 to 320, so that the text lands on top of it. */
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
    put(velto_widget_avatar(c, t, "V", ox + 190, oy + 284, 32));
    put(velto_widget_badge(c, t, ox + 240, oy + 296, 7));
    put(velto_widget_badge(c, t, ox + 270, oy + 296, 123));
    put(velto_widget_icon(c, t, "heart", ox + 310, oy + 284, 32));
    /* Found by name through the resource folder that main sets before painting. */
    put(velto_widget_image(c, t, "sample", ox + 360, oy + 288));

    /* lists and charts */
    put(velto_widget_list_item(c, t, "Folders", "folder", ox + 10, oy + 324, 210, 24, 1));
    put(velto_widget_list_item(c, t, "Music", "music", ox + 10, oy + 350, 210, 24, 0));
    put(velto_widget_list_item(c, t, "Plain item", NULL, ox + 10, oy + 376, 210, 24, 0));
    /* Kept in a variable because the data has to be set between creation and put, which destroys
       the widget. The count passed must match the length of kBars. */
    bars = velto_widget_bars(c, t, ox + 230, oy + 324, 200, 76);
    velto_widget_set_data(bars, kBars, 8);
    put(bars);

    /* search, tooltip, separator, status bar */
    put(activated(velto_widget_search(c, t, "Search...", ox + 10, oy + 410, 200, 22)));
    put(velto_widget_tooltip(c, t, "Tooltip", ox + 230, oy + 412));
    put(velto_widget_separator(c, t, ox + 300, oy + 420, 130));
    put(velto_widget_statusbar(c, t, "Ready", ox + 10, oy + 446, 420, 16));
}

/* A 32 x 24 picture for the image widget, written to dir/Icons/sample.bmp. */
static int write_sample(const char *dir, char *icons, size_t icons_size, char *file, size_t file_size) {
    velto_canvas *pic = velto_canvas_create(32, 24);
    const velto_color sky = {90, 160, 230, 255}, sun = {250, 210, 80, 255}, hill = {70, 170, 90, 255};
    int ok;
    /* Returns before either path is filled in, so main finds both strings still empty and skips
       their removal. */
    if (pic == NULL) return -1;
    velto_canvas_clear(pic, sky);
    velto_canvas_fill_circle(pic, 23, 7, 4, sun);
    velto_canvas_fill_triangle(pic, 0, 23, 12, 10, 24, 23, hill);
    velto_canvas_fill_rect(pic, 0, 20, 32, 4, hill);
    /* Both paths are filled in before anything is created, so main can clean up even when only the
       folder was made. */
    snprintf(icons, icons_size, "%s/Icons", dir);
    snprintf(file, file_size, "%s/sample.bmp", icons);
    /* The folder must exist before the picture can be saved into it; if mkdir fails, the save is
       not tried. */
    ok = mkdir(icons, 0700) == 0 && velto_canvas_save_bmp(pic, file) == 0;
    velto_canvas_destroy(pic);
    return ok ? 0 : -1;
}

int main(int argc, char **argv) {
    const char *path = argc > 1 ? argv[1] : "widget_sheet.bmp";
    const char *tmp = getenv("TMPDIR");
    /* The empty strings mean "no path built yet" to the cleanup below. */
    char dir[512], icons[600] = "", file[700] = "";
    velto_theme dark, light;
    velto_canvas *canvas = velto_canvas_create(2 * PANEL_W + 30, PANEL_H + 20);
    const velto_color frame = {128, 128, 128, 255};
    int have_dir, have_sample;

    if (canvas == NULL) {
        fprintf(stderr, "widget_sheet: cannot create the canvas\n");
        return 1;
    }
    /* An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the six X's in place, so dir
       then holds the name of the real folder. */
    snprintf(dir, sizeof dir, "%s/widget_sheet-XXXXXX", tmp != NULL && *tmp != '\0' ? tmp : "/tmp");
    have_dir = mkdtemp(dir) != NULL;
    have_sample = have_dir && write_sample(dir, icons, sizeof icons, file, sizeof file) == 0;
    if (have_sample) velto_set_resource_path(dir);

    velto_theme_default(&dark);
    velto_theme_light(&light);
    velto_canvas_clear(canvas, frame);
    paint_panel(canvas, &dark, "dark", 10, 10);
    paint_panel(canvas, &light, "light", PANEL_W + 20, 10);

    /* Done only after both panels are painted, since the image widgets need the picture, and
       before the sheet is saved, so that a failed save leaves no temporary folder. The order is
       innermost first because rmdir removes only empty folders. */
    if (have_dir) {
        if (file[0] != '\0') remove(file);
        if (icons[0] != '\0') rmdir(icons);
        rmdir(dir);
    }
    if (!have_sample) fprintf(stderr, "widget_sheet: no sample picture, the image widgets stay empty\n");
    if (velto_canvas_save_bmp(canvas, path) != 0) {
        fprintf(stderr, "widget_sheet: cannot write %s\n", path);
        velto_canvas_destroy(canvas);
        return 1;
    }
    velto_canvas_destroy(canvas);
    /* The 28 is written by hand and counts the different widget constructors used in paint_panel,
       not the widgets painted; adding a kind there means changing it here. */
    printf("widget_sheet: 28 kinds in two themes written to %s\n", path);
    /* Can be 1 even though the picture was written, when some widget could not be made. */
    return s_failed;
}
