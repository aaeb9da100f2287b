// The byte sink, a producer's bytes into memory, the start of a call that
// returns a buffer, and velto_free for the buffers the kit hands out.
#include "core/byte_sink.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/error.h"
#include "veltosdk.h"

namespace {

// The growing buffer of core_write_memory.
struct Memory {
    unsigned char *data;
    std::size_t size, capacity;
    bool failed;  // sticky: once memory ran out, every later write fails too
};

// Appends, doubling the capacity (at least) when the bytes do not fit. No
// buffer grows past PTRDIFF_MAX, the most an object may hold.
int memory_write(void *target, const void *data, std::size_t n) {
    Memory &m = *static_cast<Memory *>(target);
    if (m.failed) return -1;
    constexpr std::size_t kMost = PTRDIFF_MAX;
    if (n > kMost - m.size) {
        m.failed = true;
        return -1;
    }
    if (m.size + n > m.capacity) {
        const std::size_t wanted = m.capacity > kMost / 2 ? kMost : std::max(m.capacity * 2, m.size + n);
        auto *grown = static_cast<unsigned char *>(std::realloc(m.data, wanted));
        if (grown == nullptr) {
            m.failed = true;
            return -1;
        }
        m.data = grown;
        m.capacity = wanted;
    }
    if (n > 0) std::memcpy(m.data + m.size, data, n);
    m.size += n;
    return 0;
}

}  // namespace

namespace velto {

bool start_buffer_result(const char *operation, const void *canvas, unsigned char **data, std::size_t *size) {
    if (data != nullptr) *data = nullptr;
    if (size != nullptr) *size = 0;
    const char *missing = canvas == nullptr ? "canvas" : data == nullptr ? "data" : size == nullptr ? "size" : nullptr;
    if (missing != nullptr) core_set_error("%s: %s is NULL", operation, missing);
    return missing == nullptr;
}

}  // namespace velto

extern "C" {

int core_byte_sink_write(core_byte_sink *sink, const void *data, std::size_t n) {
    return sink->write(sink->target, data, n);
}

int core_write_memory(std::size_t expected, int (*produce)(void *ctx, core_byte_sink *sink), void *ctx,
                      unsigned char **data, std::size_t *size, int *out_of_memory) {
    *data = nullptr;
    *size = 0;
    if (out_of_memory != nullptr) *out_of_memory = 0;
    constexpr std::size_t kDefault = 4096;
    const std::size_t first = expected == 0 ? kDefault : std::min<std::size_t>(expected, PTRDIFF_MAX);
    Memory m = {static_cast<unsigned char *>(std::malloc(first)), 0, first, false};
    if (m.data == nullptr) m.failed = true;
    core_byte_sink sink = {memory_write, &m};
    const bool ok = !m.failed && produce(ctx, &sink) == 0 && !m.failed;
    if (!ok) {
        std::free(m.data);
        if (m.failed) {
            if (out_of_memory != nullptr) *out_of_memory = 1;
            errno = ENOMEM;
        }
        return -1;
    }
    // A guess that was too large gives back what was not used.
    if (m.size > 0 && m.size < m.capacity)
        if (auto *fitted = static_cast<unsigned char *>(std::realloc(m.data, m.size))) m.data = fitted;
    *data = m.data;
    *size = m.size;
    return 0;
}

VELTO_API void velto_free(void *data) { std::free(data); }

}  // extern "C"
