// Opening files by name for reading, and the rules a resource name follows.
#include "core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velto {

// Opens without blocking, since a FIFO with no writer would otherwise hang the open, then checks
// the type on the descriptor, so the file checked is the file read.
int open_regular(const char *path) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // The zeroed st makes a failed fstat end as ENOENT, like a pipe or device. The cause is
        // kept across close, which may change errno.
        const int cause = S_ISDIR(st.st_mode) ? EISDIR : ENOENT;
        close(fd);
        errno = cause;
        return -1;
    }
    // Reads of a regular file never block anyway; the flag goes so that the
    // descriptor behaves as a plain one.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::FILE *fopen_regular(const char *path) {
    const int fd = open_regular(path);
    if (fd < 0) return nullptr;
    std::FILE *f = fdopen(fd, "rb");
    // A failed fdopen leaves the descriptor open and still owned here.
    if (f == nullptr) {
        const int cause = errno;
        close(fd);
        errno = cause;
    }
    return f;
}

bool name_stays_inside(const char *name) {
    for (const char *p = name;;) {
        const char *end = std::strchr(p, '/');
        const std::size_t n = end != nullptr ? static_cast<std::size_t>(end - p) : std::strlen(p);
        // Only a whole component counts: "a/../b" is refused at its second one, while "a..b" is
        // one component of length 4 and passes.
        if (n == 2 && p[0] == '.' && p[1] == '.') return false;
        if (end == nullptr) return true;
        p = end + 1;
    }
}

std::string printable(const std::string &path) {
    std::string out;
    out.reserve(path.size());
    for (const unsigned char c : path) {
        // As unsigned values, bytes from 0x80 up pass unchanged, so UTF-8 names stay readable.
        if (c >= 0x20 && c != 0x7f) {
            out += static_cast<char>(c);
            continue;
        }
        static const char kHex[] = "0123456789abcdef";
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default:
                out += "\\x";
                // High digit first: 0x1b gives 1, then 11, so "\x1b".
                out += kHex[c >> 4];
                out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace velto
