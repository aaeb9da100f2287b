// Resolution of resource names to file paths under the resource root.
#include <cstdio>
#include <cstdlib>

#include "core/state.h"

namespace velto {
namespace {

// Tried in this order for a name without a "."; the same for every category.
constexpr const char *exts[] = {".wav", ".mp3", ".bmp", ".json", ".m4a", ".aiff", ".png"};

}  // namespace

bool can_open(const std::string &path) {
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

std::string resource_path() {
    GlobalState &s = state();
    {
        const std::lock_guard<std::mutex> hold(s.lock);
        if (!s.resource_path.empty()) return s.resource_path;  // the folder itself
    }
    std::string base = ".";
    if (const char *env = std::getenv("VELTOSDK_PATH"); env != nullptr && *env != '\0') {
        base = env;
        if (base.size() >= 2 && base.back() == '/') base.pop_back();  // only one
    }
    return base + "/Resources";
}

std::string resolve_resource(const std::string &category, const std::string &name) {
    std::string base = resource_path() + "/" + category + "/" + name;
    if (name.find('.') != std::string::npos) return base;
    for (const char *ext : exts) {
        std::string candidate = base + ext;
        if (can_open(candidate)) return candidate;
    }
    return base;
}

}  // namespace velto
