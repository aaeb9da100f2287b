// Library-wide state and resource lookup, shared by the subsystems.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "veltosdk.h"

namespace velto {

struct GlobalState {
    std::atomic<bool> initialized{false};
    std::mutex lock;            // guards resource_path
    std::string resource_path;  // empty: no root set by the application
};

// The one instance, for callers outside the C interface.
VELTO_API GlobalState &state();

// The resource root: the stored root as is, else "$VELTOSDK_PATH/Resources"
// (one trailing "/" dropped), else "./Resources". Computed on every call,
// from a copy of the stored root taken under its lock.
VELTO_API std::string resource_path();

// root/category/name; a name without a "." gets the first extension of the
// fixed list for which a file opens for reading, else none. Never fails.
VELTO_API std::string resolve_resource(const std::string &category, const std::string &name);

// Whether the file at path opens for reading: the test by which a resource
// counts as there. Internal, not exported.
bool can_open(const std::string &path);

}  // namespace velto
