// A host program with a velto::state() of its own, linked with the shared
// library. The library must keep using its own state: the host's function
// only counts its calls, and any call from the library fails the program.
// It sets a resource root, draws a BMP icon found under it and checks the
// pixel, then switches the kit on and off.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "core/state.h"
#include "veltosdk.h"

namespace {
int g_host_state_calls = 0;
}

velto::GlobalState &velto::state() {
    static velto::GlobalState dummy;
    ++g_host_state_calls;
    return dummy;
}

int main() {
    char dir[] = "/tmp/velto_own_state_XXXXXX";
    if (mkdtemp(dir) == nullptr) return 2;
    const std::string root = dir;
    const std::string icons = root + "/Icons";
    const std::string icon = icons + "/dot.bmp";
    const velto_color ink = {10, 200, 30, 255};
    velto_canvas *dot = velto_canvas_create(2, 2);
    velto_canvas *c = velto_canvas_create(8, 8);
    velto_canvas_clear(dot, ink);
    int ok = mkdir(icons.c_str(), 0700) == 0 && velto_canvas_save_bmp(dot, icon.c_str()) == 0;
    ok = ok && velto_init() == 0 && velto_set_resource_path(root.c_str()) == 0;
    ok = ok && velto_icon_draw_bitmap(c, "dot", 3, 4) == 0;
    const velto_color got = velto_canvas_pixel_get(c, 4, 5);
    ok = ok && got.r == ink.r && got.g == ink.g && got.b == ink.b;
    velto_shutdown();
    if (!ok) std::fprintf(stderr, "own_state_host: %s\n", velto_last_error());
    if (g_host_state_calls != 0) {
        std::fprintf(stderr, "own_state_host: the library called the host's velto::state() %d times\n",
                     g_host_state_calls);
        ok = 0;
    }
    velto_canvas_destroy(c);
    velto_canvas_destroy(dot);
    std::remove(icon.c_str());
    rmdir(icons.c_str());
    rmdir(dir);
    std::puts(ok ? "own_state_host: the library kept its own state" : "own_state_host: FAILED");
    return ok ? 0 : 1;
}
