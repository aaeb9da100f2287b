// The per-thread reason behind velto_last_error.
#include "core/error.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/file_read.h"
#include "veltosdk.h"

namespace {

// Room for a scene's twenty faults, a line each.
thread_local char last_error[8192];
thread_local unsigned error_count = 0;

}  // namespace

void core_set_error(const char *format, ...) {
    // vsnprintf may change errno, which the caller may still want to read.
    const int saved = errno;
    va_list args;
    va_start(args, format);
    std::vsnprintf(last_error, sizeof last_error, format, args);
    va_end(args);
    ++error_count;  // unsigned: wraps, never overflows
    errno = saved;
}

void core_set_error_errno(const char *action, const char *path, int errnum) {
    const int saved = errno;
    char cause[256];
    // The GNU strerror_r may return a static text instead of filling cause.
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
    const char *text = strerror_r(errnum, cause, sizeof cause);
#else
    const char *text = strerror_r(errnum, cause, sizeof cause) == 0 ? cause : "unknown error";
#endif
    // Quoting the path allocates and may throw; the reason is then set without the path, and still
    // counted once.
    try {
        core_set_error("cannot %s %s: %s", action, velto::quoted(path).c_str(), text);
    } catch (...) {
        core_set_error("cannot %s: %s", action, text);
    }
    errno = saved;
}

unsigned core_error_count(void) { return error_count; }

namespace velto {

std::string quoted(const char *path) {
    if (path == nullptr) return "(null)";
    return "'" + printable(path) + "'";
}

}  // namespace velto

extern "C" VELTO_API const char *velto_last_error(void) { return last_error; }
