// The scene calls of a kit built without jsoncpp: no scene can be read, and
// every call that has a failure result gives it, with the reason.
#include "core/error.h"
#include "screen/screen.h"
#include "veltosdk.h"

namespace {

// Sets the last error for the calls below that return null or -1. Each passes its own __func__, so
// velto_scene_load leaves "velto_scene_load: the kit was built without scene support". The calls
// that return 0, "" or nothing skip it and leave the last error as it was.
void refuse(const char *call) { core_set_error("%s: the kit was built without scene support", call); }

}  // namespace

namespace velto {
namespace screen {

// Only scene screens have drawings of their own.
void paint_element(const velto_screen &, const Op &, velto_canvas *) {}

}  // namespace screen
}  // namespace velto

extern "C" {

VELTO_API velto_scene *velto_scene_parse(const char *) {
    refuse(__func__);
    return nullptr;
}

VELTO_API velto_scene *velto_scene_load(const char *) {
    refuse(__func__);
    return nullptr;
}

// Parse and load give only null here, so there is nothing to free.
VELTO_API void velto_scene_destroy(velto_scene *) {}

// A scene that was read is at least 1 pixel wide and high, so 0 cannot pass for a real size.
VELTO_API int velto_scene_width(const velto_scene *) { return 0; }

VELTO_API int velto_scene_height(const velto_scene *) { return 0; }

// A literal, never null: the caller may print it unchecked and must not free it.
VELTO_API const char *velto_scene_warnings(const velto_scene *) { return ""; }

VELTO_API int velto_scene_draw(const velto_scene *, velto_canvas *) {
    refuse(__func__);
    return -1;
}

VELTO_API velto_canvas *velto_scene_render(const velto_scene *) {
    refuse(__func__);
    return nullptr;
}

VELTO_API int velto_scene_set_budget(velto_scene *, uint64_t) {
    refuse(__func__);
    return -1;
}

// With 0, a loop over widget indexes makes no calls.
VELTO_API int velto_scene_widget_count(const velto_scene *) { return 0; }

VELTO_API int velto_scene_widget_at(const velto_scene *, int, int) {
    refuse(__func__);
    return -1;
}

// -1 because 0 is the index of a scene's first widget.
VELTO_API int velto_scene_find(const velto_scene *, const char *) {
    refuse(__func__);
    return -1;
}

// The rectangle is left unwritten, so the result must be checked before it is read.
VELTO_API int velto_scene_element_box(const velto_scene *, const char *, velto_rect *) {
    refuse(__func__);
    return -1;
}

VELTO_API int velto_scene_widget_kind(const velto_scene *, int) {
    refuse(__func__);
    return -1;
}

VELTO_API int velto_scene_set_hover(velto_scene *, int, int) {
    refuse(__func__);
    return -1;
}

VELTO_API int velto_scene_set_active(velto_scene *, int, int) {
    refuse(__func__);
    return -1;
}

VELTO_API int velto_scene_get_active(const velto_scene *, int) {
    refuse(__func__);
    return -1;
}

VELTO_API int velto_scene_set(velto_scene *, const char *, const char *, const char *) {
    refuse(__func__);
    return -1;
}

VELTO_API int velto_scene_set_var(velto_scene *, const char *, const char *) {
    refuse(__func__);
    return -1;
}

}  // extern "C"

extern "C" {

// The canvas is neither drawn on nor kept; it stays the caller's.
VELTO_API velto_screen *velto_scene_screen(velto_scene *, velto_canvas *) {
    refuse(__func__);
    return nullptr;
}

VELTO_API int velto_screen_play(velto_screen *, const char *) {
    refuse(__func__);
    return -1;
}

}  // extern "C"
