// VELTO_PLAIN: whether the drawing calls take their plain rules.
#include <cstdlib>
#include <cstring>

#include "raster/reference/reference.h"

namespace velto {

std::atomic<signed char> g_plain_rules{-1};

namespace {
std::atomic<uint64_t> s_plain_calls{0};
}  // namespace

bool plain_rule_taken() {
    // Read once, by whichever call comes first; threads that meet here at
    // the start wait for that one reading.
    static const bool on = [] {
        const char *value = std::getenv("VELTO_PLAIN");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    g_plain_rules.store(on ? 1 : 0, std::memory_order_relaxed);
    if (on) s_plain_calls.fetch_add(1, std::memory_order_relaxed);
    return on;
}

uint64_t plain_rule_calls() { return s_plain_calls.load(std::memory_order_relaxed); }

}  // namespace velto
