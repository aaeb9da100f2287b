// Global state and the lifecycle functions.
#include "core/state.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "core/error.h"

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
    // Only the call that turns the flag on logs.
    if (state().initialized.exchange(true)) return 0;
    std::fprintf(stderr, "[VeltoSDK] inizializzato (v%s)\n", velto::kVersion);
    return 0;
}

VELTO_API const char *velto_version(void) { return velto::kVersion; }

VELTO_API void velto_shutdown(void) {
    if (state().initialized.exchange(false)) std::fputs("[VeltoSDK] chiuso\n", stderr);
}

VELTO_API int velto_set_resource_path(const char *path) {
    if (path == nullptr) {
        core_set_error("velto_set_resource_path: path is NULL");
        return -1;
    }
    try {
        std::string copy = path;  // made before the lock: a lookup never waits for an allocation
        velto::GlobalState &s = state();
        const std::lock_guard<std::mutex> hold(s.lock);
        s.resource_path.swap(copy);
    } catch (...) {  // out of memory: keep the old root
        core_set_error("velto_set_resource_path: out of memory for a copy of the path");
        return -1;
    }
    return 0;
}

}  // extern "C"
