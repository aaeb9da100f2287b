// Opening and reading files by name, and the rules a resource name follows.
#include "core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "core/error.h"

namespace velto {
namespace {

// open_regular, telling in not_regular whether the entry is there but is no
// regular file (a socket already fails to open, with ENXIO).
int open_checked(const char *path, bool &not_regular) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // The callers start with not_regular false, because a successful open leaves it unwritten;
        // errno is still the one open set.
        not_regular = errno == ENXIO;
        return -1;
    }
    // The type is taken from the descriptor, not from the path beforehand, so the entry checked is
    // the very one that will be read, even if the path is renamed in between.
    struct stat st {};
    const bool known = fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        // A folder gives EISDIR with not_regular false, a FIFO ENOENT with not_regular true, and a
        // failed fstat ENOENT with not_regular false.
        const int cause = known && S_ISDIR(st.st_mode) ? EISDIR : ENOENT;
        not_regular = known && cause == ENOENT;
        close(fd);
        // Set after close, which may itself change errno.
        errno = cause;
        return -1;
    }
    // Reads of a regular file never block anyway; the flag goes so that the
    // descriptor behaves as a plain one.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// The whole file behind fd, at most limit bytes, into bytes; may throw
// std::bad_alloc.
FileRead read_all(int fd, std::size_t limit, std::string &bytes, int &cause) {
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        cause = errno;
        return FileRead::Failed;
    }
    if (static_cast<uint64_t>(st.st_size) > limit) return FileRead::TooLarge;
    // One byte more than the size, to see whether the file grew since.
    bytes.assign(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        // A full buffer does not mean the end of the file, so it grows, but never past limit + 1
        // bytes. With limit 10 and a file of 4 bytes that keeps growing, the buffer goes 5, 10,
        // 11; once 11 bytes have arrived the file is too large.
        if (got == bytes.size()) {
            if (bytes.size() > limit) return FileRead::TooLarge;
            bytes.resize(std::min(bytes.size() * 2, limit + 1));
        }
        const ssize_t n = ::read(fd, &bytes[got], bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            cause = errno;
            return FileRead::Failed;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // Cuts the unused tail, at least the one spare byte when the size did not change; a file that
    // shrank comes out shorter.
    bytes.resize(got);
    return FileRead::Done;
}

}  // namespace

int open_regular(const char *path) {
    bool not_regular = false;
    return open_checked(path, not_regular);
}

FileRead read_capped_file(const char *path, std::size_t limit, const char *action, const char *cap,
                          std::string &bytes) noexcept {
    bool not_regular = false;
    const int fd = open_checked(path, not_regular);
    // A folder or a missing file skips this branch, since the text for its errno already says what
    // is wrong.
    if (fd < 0 && not_regular) {
        // Building the quoted path allocates and may throw, which would end the program in a
        // noexcept function; the fallback reason does without the path.
        try {
            core_set_error("cannot %s %s: not a regular file", action, quoted(path).c_str());
        } catch (...) {
            core_set_error("cannot %s: not a regular file", action);
        }
        errno = ENOENT;
        return FileRead::Failed;
    }
    if (fd < 0) {
        core_set_error_errno(action, path, errno);
        return FileRead::Failed;
    }
    int cause = 0;
    FileRead result;
    // Growing bytes may throw; catching it here lets the descriptor be closed below on every way
    // out.
    try {
        result = read_all(fd, limit, bytes, cause);
    } catch (...) {
        result = FileRead::Failed;
        cause = ENOMEM;
    }
    close(fd);
    if (result == FileRead::TooLarge) {
        try {
            core_set_error("cannot %s %s: larger than %s", action, quoted(path).c_str(), cap);
        } catch (...) {
            core_set_error("cannot %s: larger than %s", action, cap);
        }
        errno = EFBIG;
    } else if (result == FileRead::Failed) {
        core_set_error_errno(action, path, cause);
        // core_set_error_errno puts back the errno it found, so the cause has to be stored
        // separately.
        errno = cause;
    }
    return result;
}

bool regular_file_id(const char *path, FileId &id) {
    const int fd = open_regular(path);
    if (fd < 0) return false;
    struct stat st {};
    const bool known = fstat(fd, &st) == 0;
    // Kept before close can overwrite it; it matters only when fstat failed.
    const int cause = errno;
    close(fd);
    if (!known) {
        errno = cause;
        return false;
    }
    id.device = static_cast<unsigned long long>(st.st_dev);
    id.inode = static_cast<unsigned long long>(st.st_ino);
    return true;
}

std::FILE *fopen_regular(const char *path) {
    bool not_regular = false;
    return fopen_regular(path, not_regular);
}

std::FILE *fopen_regular(const char *path, bool &not_regular) {
    const int fd = open_checked(path, not_regular);
    if (fd < 0) {
        // Here a folder counts as not regular too, unlike in open_checked, which leaves it to
        // EISDIR.
        not_regular = not_regular || errno == EISDIR;
        return nullptr;
    }
    not_regular = false;
    std::FILE *f = fdopen(fd, "rb");
    if (f == nullptr) {
        const int cause = errno;
        // The stream takes over the descriptor only when fdopen succeeds, so until then it must be
        // closed here.
        close(fd);
        errno = cause;
    }
    return f;
}

bool name_stays_inside(const char *name) {
    for (const char *p = name;;) {
        const char *end = std::strchr(p, '/');
        const std::size_t n = end != nullptr ? static_cast<std::size_t>(end - p) : std::strlen(p);
        // Only a whole component of two dots is refused: "a/../b" fails at its second component,
        // while "..a" has length 3 and passes.
        if (n == 2 && p[0] == '.' && p[1] == '.') return false;
        if (end == nullptr) return true;
        p = end + 1;
    }
}

std::string printable(const std::string &path) {
    std::string out;
    out.reserve(path.size());
    // Unsigned, so that bytes from 0x80 up, as in UTF-8 names, pass unchanged instead of comparing
    // as negative.
    for (const unsigned char c : path) {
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
                // High half first, always two digits: 0x1b gives 1 and b, written \x1b.
                out += kHex[c >> 4];
                out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace velto
