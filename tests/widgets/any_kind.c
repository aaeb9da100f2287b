/* See any_kind.h. */
#include "widgets/any_kind.h"

/* No range check before the cast, so a kind such as -1 reaches the library and the answer is its
   own. */
const char *any_kind_name(int kind) { return velto_widget_kind_name((velto_widget_kind)kind); }

int any_kind_param_count(int kind) { return velto_widget_param_count((velto_widget_kind)kind); }

/* The index is passed on unchecked too. */
const char *any_kind_param_name(int kind, int index) { return velto_widget_param_name((velto_widget_kind)kind, index); }

int any_kind_param_type(int kind, int index) { return velto_widget_param_type((velto_widget_kind)kind, index); }

velto_widget *any_kind_create(velto_canvas *canvas, const velto_theme *theme, int kind, const velto_widget_arg *args,
                              int count) {
    /* Nothing checks count against args here; the library's result is returned as is, null
       included. */
    return velto_widget_create(canvas, theme, (velto_widget_kind)kind, args, count);
}
