// Global state and the lifecycle functions.
#include "core/state.h"

#include <cstdio>

namespace velto {
namespace {

constexpr const char kVersion[] = "0.1.0";

}  // namespace

// Zero-initialised at load; its destructor releases the stored root at exit.
static GlobalState g_state;

GlobalState &state() { return g_state; }

}  // namespace velto

using velto::state;

extern "C" {

VELTO_API int velto_init(void) {
    velto::GlobalState &s = state();
    if (s.initialized) return 0;
    s.initialized = true;
    std::fprintf(stderr, "[VeltoSDK] inizializzato (v%s)\n", velto::kVersion);
    return 0;
}

VELTO_API const char *velto_version(void) { return velto::kVersion; }

VELTO_API void velto_shutdown(void) {
    velto::GlobalState &s = state();
    if (s.initialized) std::fputs("[VeltoSDK] chiuso\n", stderr);
    s.initialized = false;
}

VELTO_API int velto_set_resource_path(const char *path) {
    if (path == nullptr) return -1;
    try {
        state().resource_path = path;
    } catch (...) {  // out of memory: keep the old root
        return -1;
    }
    return 0;
}

}  // extern "C"
