/* The kind queries and velto_widget_create called with a kind that is any
 * int, as a C caller may pass one. They are written in C because there an
 * enumeration holds any value of its integer type, where in C++ converting
 * a value outside the enumeration's range (-1, INT_MAX) is undefined. */
#ifndef VELTO_TESTS_ANY_KIND_H
#define VELTO_TESTS_ANY_KIND_H

#include "veltosdk.h"

#ifdef __cplusplus
extern "C" {
#endif

const char *any_kind_name(int kind);
int any_kind_param_count(int kind);
const char *any_kind_param_name(int kind, int index);
int any_kind_param_type(int kind, int index);
velto_widget *any_kind_create(velto_canvas *canvas, const velto_theme *theme, int kind, const velto_widget_arg *args,
                              int count);

#ifdef __cplusplus
}
#endif

#endif
