// Scene texts: any bytes read as a scene (up to the first NUL, as the C call
// reads them); a scene that reads is painted, hit-tested, asked for boxes
// and changed, its keys and variables set from code too.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "veltosdk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    velto_scene *scene = velto_scene_parse(text.c_str());
    if (scene == nullptr) return 0;
    // A scene may be 2^28 pixels; a small canvas takes what fits of it,
    // which paints every element through the same calls.
    const int w = velto_scene_width(scene), h = velto_scene_height(scene);
    velto_canvas *canvas = w * int64_t{h} <= 256 * 256 ? velto_scene_render(scene)
                                                       : velto_canvas_create(std::min(w, 256), std::min(h, 256));
    // A scene that costs more than its budget is refused, and nothing else
    // makes a scene that was read fail to paint.
    if (canvas == nullptr && std::strstr(velto_last_error(), "over its budget") != nullptr) {
        velto_scene_destroy(scene);
        return 0;
    }
    if (canvas == nullptr || velto_scene_draw(scene, canvas) != 0) __builtin_trap();
    const int count = velto_scene_widget_count(scene);
    for (int i = 0; i < count && i < 8; ++i) {
        velto_scene_set_hover(scene, i, 1);
        velto_scene_set_active(scene, i, velto_scene_get_active(scene, i) == 0);
    }
    // The ids of the seeds: a box is given whole or refused.
    for (const char *id : {"a", "b"}) {
        velto_rect box{0, 0, -1, -1};
        const int found = velto_scene_element_box(scene, id, &box);
        if (found != -1 && (found != 0 || box.w < 0 || box.h < 0)) __builtin_trap();
    }
    const int hit = velto_scene_widget_at(scene, w / 2, h / 2);
    if (hit < -1 || hit >= count) __builtin_trap();
    if (velto_scene_draw(scene, canvas) != 0) __builtin_trap();
    // Keys and variables set from code: each set either reads or leaves
    // the scene as it was, and the scene paints after either.
    velto_scene_set(scene, "a", "x", "3");
    velto_scene_set(scene, "b", "w", "\"${w}\"");
    velto_scene_set(scene, nullptr, "background", "\"accent\"");
    velto_scene_set_var(scene, "v", "[1, \"${v}\"]");
    if (velto_scene_width(scene) != w || velto_scene_height(scene) != h) __builtin_trap();
    if (velto_scene_draw(scene, canvas) != 0 && std::strstr(velto_last_error(), "over its budget") == nullptr)
        __builtin_trap();
    velto_canvas_destroy(canvas);
    velto_scene_destroy(scene);
    return 0;
}
