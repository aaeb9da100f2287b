// Writing a file: open by mode, produce into a buffered sink, flush, close,
// rename a new file over the old one, and leave nothing behind after a
// failure.
#include "core/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/error.h"

namespace {

// The sink of a file: a descriptor behind a buffer.
struct FileSink {
    int fd;
    bool failed;  // sticky: once a write fails, every later one fails too
    int error;    // the errno of the write that failed
    std::size_t used;
    unsigned char *buffer;  // kBufferSize bytes
};

// Bytes reach the file in whole buffers: small writes (the PNG encoder's,
// the theme's) gather in it, a long one (a block of a BMP picture) tops it
// up and then goes straight to the file for as many whole buffers as it
// holds. Every write to the file so starts at a multiple of the buffer's
// size, where the page cache takes it in large pages; a write that starts
// part of the way into a page costs the kernel noticeably more.
constexpr std::size_t kBufferSize = std::size_t{1} << 16;

// Every byte, through short writes and interrupted ones.
bool write_all(int fd, const unsigned char *data, std::size_t n) {
    while (n > 0) {
        const ssize_t w = write(fd, data, n);
        if (w > 0) {
            data += w;
            n -= static_cast<std::size_t>(w);
        } else if (!(w < 0 && errno == EINTR)) {
            return false;
        }
    }
    return true;
}

void fail(FileSink &sink) {
    if (!sink.failed) sink.error = errno;
    sink.failed = true;
}

bool flush(FileSink &sink) {
    if (sink.failed) return false;
    if (sink.used > 0 && !write_all(sink.fd, sink.buffer, sink.used)) fail(sink);
    sink.used = 0;
    return !sink.failed;
}

// The sink's write: appends to the buffer, which goes to the file whenever
// it is full.
int file_sink_write(void *target, const void *data, std::size_t n) {
    FileSink *sink = static_cast<FileSink *>(target);
    if (sink->failed) return -1;
    const auto *bytes = static_cast<const unsigned char *>(data);
    while (n > 0) {
        if (sink->used == 0 && n >= kBufferSize) {
            // Whole buffers' worth straight from the caller's bytes.
            const std::size_t k = n - n % kBufferSize;
            if (!write_all(sink->fd, bytes, k)) {
                fail(*sink);
                return -1;
            }
            bytes += k;
            n -= k;
            continue;
        }
        const std::size_t take = std::min(n, kBufferSize - sink->used);
        std::memcpy(sink->buffer + sink->used, bytes, take);
        sink->used += take;
        bytes += take;
        n -= take;
        if (sink->used == kBufferSize && !flush(*sink)) return -1;
    }
    return 0;
}

// A name for a new file beside path that no other writer picks: the folder
// of path, a dot, its name (shortened to stay within a name's length) and a
// number made of this process's id, a count and the clock.
std::string temporary_name(const char *path, unsigned attempt) {
    static std::atomic<unsigned> s_count{0};
    const char *slash = std::strrchr(path, '/');
    const std::string folder = slash != nullptr ? std::string(path, static_cast<std::size_t>(slash - path + 1)) : "";
    const std::string name = (slash != nullptr ? slash + 1 : path);
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    char tail[64];
    std::snprintf(tail, sizeof tail, ".%ld.%u.%u.%lx.tmp", static_cast<long>(getpid()), s_count.fetch_add(1), attempt,
                  static_cast<unsigned long>(now.tv_nsec));
    return folder + "." + name.substr(0, 160) + tail;
}

// Where a save writes and what it does at the end.
struct Target {
    int fd = -1;
    std::string temporary;  // the new file renamed over the path at the end; empty: writes in place
    bool regular = false;   // a regular file, which a failure removes
};

// A failure to open: the reason names the step and the path, errno stays.
bool refuse(const char *action, const char *path) {
    core_set_error_errno(action, path, errno);
    return false;
}

// CORE_FILE_REPLACE: a device, a FIFO or a socket at the path is written in
// place (without blocking on a FIFO nobody reads); anything else, a link
// included, is replaced by a new file renamed over it at the end. The new
// file gets the mode of the regular file it replaces, else 0666 less the
// umask.
bool open_replacement(const char *path, Target &t) {
    struct stat st {};
    const bool exists = lstat(path, &st) == 0;
    if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        t.fd = open(path, O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (t.fd < 0) return refuse("open", path);
        const int flags = fcntl(t.fd, F_GETFL);
        if (flags >= 0) fcntl(t.fd, F_SETFL, flags & ~O_NONBLOCK);
        return true;
    }
    // The new file is named in the reason as the path it is to become.
    for (unsigned attempt = 0; attempt < 100 && t.fd < 0; ++attempt) {
        t.temporary = temporary_name(path, attempt);
        t.fd = open(t.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (t.fd < 0 && errno != EEXIST) return refuse("create", path);
    }
    if (t.fd < 0) return refuse("create", path);
    t.regular = true;
    if (exists && S_ISREG(st.st_mode) && fchmod(t.fd, st.st_mode & 07777) != 0) {
        const int cause = errno;
        close(t.fd);
        unlink(t.temporary.c_str());
        errno = cause;
        return refuse("create", path);
    }
    return true;
}

// CORE_FILE_FRESH: whatever entry is at the path goes, then the file is
// created there exclusively.
bool open_fresh(const char *path, Target &t) {
    unlink(path);  // a failure shows in the exclusive creation
    t.fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    t.regular = true;
    return t.fd >= 0 || refuse("create", path);
}

// Writes what produce gives into the target, closes it and, for a new file,
// renames it over path. After a failure a new or regular file is removed
// (a device stays), errno holds the cause and the reason is set by the rule
// of file_write.h. Frees buffer.
int finish(Target &t, const char *path, unsigned char *buffer, int (*produce)(void *, core_byte_sink *), void *ctx) {
    FileSink file = {t.fd, false, 0, 0, buffer};
    core_byte_sink sink = {file_sink_write, &file};
    const unsigned reasons_before = core_error_count();
    bool ok = produce(ctx, &sink) == 0;
    int cause = errno;
    ok = ok && flush(file);
    const char *failed_step = nullptr;  // the writer's own step that failed, if one did
    if (file.failed) {
        cause = file.error;
        failed_step = "write";
    }
    if (close(t.fd) != 0 && ok) {  // a full disk may only show here
        ok = false;
        cause = errno;
        failed_step = "write";
    }
    const char *written = t.temporary.empty() ? path : t.temporary.c_str();
    if (ok && !t.temporary.empty() && rename(written, path) != 0) {
        ok = false;
        cause = errno;
        failed_step = "replace";
    }
    std::free(buffer);
    if (ok) return 0;
    if (t.regular) unlink(written);  // a cut-off file must not pass for a whole one
    if (cause == 0) cause = EIO;
    if (failed_step != nullptr || core_error_count() == reasons_before)
        core_set_error_errno(failed_step != nullptr ? failed_step : "write", path, cause);
    errno = cause;
    return -1;
}

// The buffer of a sink, or null with the reason set.
unsigned char *sink_buffer(const char *path) {
    auto *buffer = static_cast<unsigned char *>(std::malloc(kBufferSize));
    if (buffer == nullptr) core_set_error_errno("write", path, ENOMEM);
    return buffer;
}

// Null for the path or the producer: nothing is touched.
bool arguments_given(const void *path, int (*produce)(void *, core_byte_sink *)) {
    if (path != nullptr && produce != nullptr) return true;
    core_set_error_errno("write", static_cast<const char *>(path), EINVAL);
    errno = EINVAL;
    return false;
}

}  // namespace

extern "C" {

int core_write_file(const char *path, int mode, int (*produce)(void *ctx, core_byte_sink *sink), void *ctx) {
    if (!arguments_given(path, produce)) return -1;
    // Taken before the file is touched, so that running out of memory leaves
    // the path as it was.
    unsigned char *buffer = sink_buffer(path);
    if (buffer == nullptr) return -1;
    Target t;
    bool opened = false;
    try {
        opened = mode == CORE_FILE_FRESH ? open_fresh(path, t) : open_replacement(path, t);
    } catch (...) {  // out of memory for the new file's name
        errno = ENOMEM;
        refuse("create", path);
    }
    if (!opened) {
        const int cause = errno;
        std::free(buffer);
        errno = cause;
        return -1;
    }
    return finish(t, path, buffer, produce, ctx);
}

int core_write_new_file(char *path_template, int suffix_length, int (*produce)(void *ctx, core_byte_sink *sink),
                        void *ctx) {
    if (!arguments_given(path_template, produce)) return -1;
    unsigned char *buffer = sink_buffer(path_template);
    if (buffer == nullptr) return -1;
    // A failed creation may leave its last try in the six "X": the reason
    // names the template as it was given, which goes back in place.
    char *given = strdup(path_template);
    Target t;
    t.fd = mkostemps(path_template, suffix_length, O_CLOEXEC);
    t.regular = true;
    if (t.fd < 0) {
        const int cause = errno;
        if (given != nullptr) std::memcpy(path_template, given, std::strlen(given));
        std::free(given);
        std::free(buffer);
        errno = cause;
        refuse("create", path_template);
        return -1;
    }
    std::free(given);
    return finish(t, path_template, buffer, produce, ctx);
}

}  // extern "C"
