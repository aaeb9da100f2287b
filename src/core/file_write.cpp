// Writing a file: open by mode, produce into a buffered sink, flush, close,
// and remove a regular file that a failure cut short.
#include "core/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

struct core_file_sink {
    int fd;
    bool failed;  // sticky: once a write fails, every later one fails too
    std::size_t used;
    unsigned char *buffer;  // kBufferSize bytes
};

namespace {

// Small writes (the PNG encoder's, the theme's) gather in the buffer; a write
// of at least its size (a block of a BMP picture) goes straight to the file.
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

bool flush(core_file_sink &sink) {
    if (sink.failed) return false;
    if (sink.used > 0 && !write_all(sink.fd, sink.buffer, sink.used)) sink.failed = true;
    sink.used = 0;
    return !sink.failed;
}

int open_for(const char *path, int mode) {
    if (mode == CORE_FILE_FRESH) {
        unlink(path);  // a failure shows in the exclusive creation
        return open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    }
    return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

}  // namespace

extern "C" {

int core_sink_write(core_file_sink *sink, const void *data, std::size_t n) {
    if (sink->failed) return -1;
    const auto *bytes = static_cast<const unsigned char *>(data);
    const bool large = n >= kBufferSize;
    if (large || n > kBufferSize - sink->used) {
        if (!flush(*sink)) return -1;
        if (large) {
            if (!write_all(sink->fd, bytes, n)) sink->failed = true;
            return sink->failed ? -1 : 0;
        }
    }
    if (n > 0) std::memcpy(sink->buffer + sink->used, bytes, n);
    sink->used += n;
    return 0;
}

namespace {

// Writes what produce gives into the open fd, then closes it; after a failure
// a regular file at path is removed. Owns fd and buffer.
int write_and_close(int fd, const char *path, unsigned char *buffer, int (*produce)(void *, core_file_sink *),
                    void *ctx) {
    // Only a regular file is removed after a failure: a device such as
    // /dev/full stays where it is.
    struct stat st {};
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    core_file_sink sink = {fd, false, 0, buffer};
    bool ok = produce(ctx, &sink) == 0 && flush(sink);
    ok = close(fd) == 0 && ok;  // a full disk may only show here
    std::free(buffer);
    if (!ok) {
        if (regular) unlink(path);  // a cut-off file must not pass for a whole one
        return -1;
    }
    return 0;
}

}  // namespace

int core_write_file(const char *path, int mode, int (*produce)(void *ctx, core_file_sink *sink), void *ctx) {
    // Taken before the file is touched, so that running out of memory leaves
    // the path as it was.
    auto *buffer = static_cast<unsigned char *>(std::malloc(kBufferSize));
    if (buffer == nullptr) return -1;
    const int fd = open_for(path, mode);
    if (fd < 0) {
        std::free(buffer);
        return -1;
    }
    return write_and_close(fd, path, buffer, produce, ctx);
}

int core_write_new_file(char *path_template, int suffix_length, int (*produce)(void *ctx, core_file_sink *sink),
                        void *ctx) {
    auto *buffer = static_cast<unsigned char *>(std::malloc(kBufferSize));
    if (buffer == nullptr) return -1;
    const int fd = mkostemps(path_template, suffix_length, O_CLOEXEC);
    if (fd < 0) {
        std::free(buffer);
        return -1;
    }
    return write_and_close(fd, path_template, buffer, produce, ctx);
}

}  // extern "C"
