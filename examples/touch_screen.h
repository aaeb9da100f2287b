/* The settings screen of examples/touch.c, which bench/screen_runs.h times
 * too: 20 widgets on a 480 x 272 canvas, some named for velto_screen_find. */
#ifndef VELTO_TOUCH_SCREEN_H
#define VELTO_TOUCH_SCREEN_H

#include <stddef.h>

#include "veltosdk.h"

enum { TOUCH_W = 480, TOUCH_H = 272, TOUCH_WIDGETS = 20 };

/* Adds the widgets to s (on c, in t's colours); 0, or -1 with the reason
 * in velto_last_error (the widgets not added are destroyed). */
static int touch_screen_build(velto_screen *s, velto_canvas *c, const velto_theme *t) {
    const struct {
        velto_widget *widget;
        const char *id;
    } rows[TOUCH_WIDGETS] = {
        {velto_widget_titlebar(c, t, "Settings", 0, 0, TOUCH_W, 20), NULL},
        {velto_widget_tabs(c, t, "General|Display|Sound|Network", 10, 26, 320, 18, 0), "tabs"},
        {velto_widget_label(c, t, "Wi-Fi", 20, 57), NULL},
        {velto_widget_toggle(c, t, 130, 52, 36, 16, 1), "wifi"},
        {velto_widget_label(c, t, "Bluetooth", 20, 81), NULL},
        {velto_widget_toggle(c, t, 130, 76, 36, 16, 0), "bluetooth"},
        {velto_widget_label(c, t, "Brightness", 20, 105), NULL},
        {velto_widget_slider(c, t, 130, 104, 160, 0.6), "brightness"},
        {velto_widget_label(c, t, "Volume", 20, 129), NULL},
        {velto_widget_stepper(c, t, 130, 124, 90, 18, 5), "volume"},
        {velto_widget_label(c, t, "Device name", 20, 155), NULL},
        {velto_widget_textbox(c, t, "Kitchen", 130, 150, 160, 18), "name"},
        {velto_widget_checkbox(c, t, "Update automatically", 20, 180, 1), "update"},
        {velto_widget_label(c, t, "Language", 320, 57), NULL},
        {velto_widget_dropdown(c, t, "English", 320, 68, 140, 18, 0), "language"},
        {velto_widget_label(c, t, "Storage used", 320, 105), NULL},
        {velto_widget_progress(c, t, 320, 116, 140, 10, 0.42), NULL},
        {velto_widget_button(c, t, "Cancel", 290, 228, 80, 22), "cancel"},
        {velto_widget_button(c, t, "Save", 380, 228, 80, 22), "save"},
        {velto_widget_statusbar(c, t, "Ready", 0, 256, TOUCH_W, 16), NULL},
    };
    for (size_t i = 0; i < TOUCH_WIDGETS; ++i)
        if (velto_screen_add(s, rows[i].widget, rows[i].id) < 0) {
            for (size_t j = i; j < TOUCH_WIDGETS; ++j) velto_widget_destroy(rows[j].widget); /* still ours */
            return -1;
        }
    return 0;
}

#endif /* VELTO_TOUCH_SCREEN_H */
