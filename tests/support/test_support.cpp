/*
 * Turns canvases into text, pixel lists and hashes that tests can compare, and gives tests
 * throwaway folders, unusual file system entries, child processes and scoped changes of global
 * settings. The canvas helpers walk the pixels row by row from the top, and draw is a new canvas
 * passed through map. The guards copy the old value when built and put it back when destroyed, so
 * nested guards on one setting must end in reverse order. The process helpers read /proc and treat
 * a process that cannot be read as absent.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "core/state.h"

namespace vt {

std::string map(const velto_canvas *c, velto_color ink) { return map(c, {{ink, '#'}}); }

// Inks are searched before the paper test, so an ink equal to kPaper shows its own mark, not '.'.
// Rows are joined without line breaks: on a canvas 4 wide, pixel (1, 2) is character 2 * 4 + 1 =
// 9.
std::string map(const velto_canvas *c, const std::vector<Ink> &inks) {
    std::string out;
    for (int y = 0; y < velto_canvas_height(c); ++y)
        for (int x = 0; x < velto_canvas_width(c); ++x) {
            const velto_color p = velto_canvas_pixel_get(c, x, y);
            const auto ink = std::find_if(inks.begin(), inks.end(), [p](const Ink &i) { return i.color == p; });
            out += ink != inks.end() ? ink->mark : p == kPaper ? '.' : '?';
        }
    return out;
}

::testing::AssertionResult same_map(const std::string &got, const std::string &want, int width) {
    if (got == want) return ::testing::AssertionSuccess();
    // Rounds up so that a partial last line is shown too: width 4 with lengths 9 and 4 gives (9 +
    // 3) / 4 = 3 lines. The width must be above 0.
    const std::size_t w = static_cast<std::size_t>(width), lines = (std::max(got.size(), want.size()) + w - 1) / w;
    long differing = 0;
    for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i)
        differing += i >= got.size() || i >= want.size() || got[i] != want[i];
    auto out = ::testing::AssertionFailure();
    out << differing << " pixels differ; got, then the expected picture:\n";
    for (std::size_t line = 0; line < lines; ++line) {
        const std::string g = got.substr(std::min(got.size(), line * w), w);
        const std::string e = want.substr(std::min(want.size(), line * w), w);
        out << "  " << g << std::string(w - g.size(), ' ') << "  " << e << (g == e ? "\n" : "  <\n");
    }
    return out;
}

std::string draw(int w, int h, const std::function<void(velto_canvas *)> &paint) {
    Canvas c = make_canvas(w, h);
    paint(c.get());
    return map(c.get());
}

// Alpha takes part in the comparison, so {0, 0, 0, 0} is listed, while a pixel painted in kPaper's
// own colour is not.
std::vector<std::pair<int, int>> touched(const velto_canvas *c) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < velto_canvas_height(c); ++y)
        for (int x = 0; x < velto_canvas_width(c); ++x)
            if (velto_canvas_pixel_get(c, x, y) != kPaper) out.emplace_back(x, y);
    return out;
}

uint64_t pixel_fnv(const velto_canvas *c) {
    // The size is not mixed in, so one colour on 2 x 3 and on 3 x 2 pixels gives the same hash.
    uint64_t h = 0xcbf29ce484222325ull;
    for (int y = 0; y < velto_canvas_height(c); ++y)
        for (int x = 0; x < velto_canvas_width(c); ++x) {
            const velto_color p = velto_canvas_pixel_get(c, x, y);
            for (uint8_t b : {p.r, p.g, p.b, p.a}) h = (h ^ b) * 0x100000001b3ull;
        }
    return h;
}

bool same_pixels(const velto_canvas *a, const velto_canvas *b) {
    // Equal sizes are settled first, so the loop's coordinates are within both canvases.
    if (velto_canvas_width(a) != velto_canvas_width(b) || velto_canvas_height(a) != velto_canvas_height(b))
        return false;
    for (int y = 0; y < velto_canvas_height(a); ++y)
        for (int x = 0; x < velto_canvas_width(a); ++x)
            if (velto_canvas_pixel_get(a, x, y) != velto_canvas_pixel_get(b, x, y)) return false;
    return true;
}

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velto-test-XXXXXX").string();
    // mkdtemp replaces the X's in this buffer, so the folder's real name is known only after it
    // returns.
    if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    // With an error_code a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::vector<uint8_t> read_file(const std::string &path) {
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool exists(const std::string &path) {
    std::error_code ec;
    // symlink_status does not follow a link, so a link whose target is gone still counts as
    // existing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

const char *special_name(Special kind) {
    switch (kind) {
        case Special::Fifo: return "FIFO";
        case Special::Folder: return "folder";
        case Special::DeviceLink: return "link to /dev/zero";
        case Special::Socket: return "UNIX socket";
    }
    return "?";
}

bool make_special(Special kind, const std::string &path) {
    bool made = false;
    // Each of these calls fails when path is already taken, so an existing entry is not replaced.
    switch (kind) {
        case Special::Fifo: made = mkfifo(path.c_str(), 0644) == 0; break;
        case Special::Folder: made = mkdir(path.c_str(), 0755) == 0; break;
        case Special::DeviceLink: made = symlink("/dev/zero", path.c_str()) == 0; break;
        case Special::Socket: {
            // The socket's file stays after its descriptor is closed; opening
            // it by name then fails whether or not anything listens.
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            // The terminating NUL must fit as well, so a path exactly as long as sun_path is
            // refused.
            if (path.size() >= sizeof addr.sun_path) {
                ADD_FAILURE() << "socket path too long for sun_path: " << path;
                return false;
            }
            std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            made = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0;
            if (fd >= 0) close(fd);
            break;
        }
    }
    if (!made) ADD_FAILURE() << "cannot make a " << special_name(kind) << " at " << path << ": " << std::strerror(errno);
    return made;
}

std::string full_device(const TempDir &dir, std::string *why) {
    std::string path = "/dev/full";
    if (geteuid() == 0) {
        path = dir / "full";
        if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
            *why = "cannot make a node of the full device in " + dir.path() + ": " + std::strerror(errno);
            return "";
        }
    }
    // A node on a file system mounted "nodev" cannot be opened.
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    struct stat st {};
    // The open has no O_CREAT, so a missing device is not made as a plain file; the type check
    // turns away a regular file already there.
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
        *why = "no usable full device at " + path + ": " + std::strerror(errno);
        if (fd >= 0) close(fd);
        return "";
    }
    close(fd);
    return path;
}

// Returns -2 when fork fails. A googletest failure recorded inside fn stays in the child's memory,
// so fn must report through its result.
int in_child(const std::function<int()> &fn, unsigned guard_seconds) {
    // Text still buffered here would be copied into the child and written twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -2;
    if (pid == 0) {
        // A handler or an ignored SIGALRM inherited from the parent would defeat the guard.
        signal(SIGALRM, SIG_DFL);
        alarm(guard_seconds);
        // Stays 255 when fn throws, so an exception cannot unwind into the parent's test code.
        int rc = 255;
        try {
            rc = fn();
        } catch (...) {
        }
        // _exit runs no destructors or exit handlers, which leaves the parent's temporary folders
        // alone, but it does not flush stdio either.
        std::fflush(nullptr);
        _exit(rc);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string capture_stderr(const std::function<void()> &fn) {
    // Earlier buffered text must go to the real standard error, not into the capture. Captures
    // cannot be nested.
    std::fflush(stderr);
    testing::internal::CaptureStderr();
    fn();
    std::fflush(stderr);
    return testing::internal::GetCapturedStderr();
}

EnvGuard::EnvGuard(const char *name, const char *value) : name_(name) {
    const char *old = std::getenv(name);
    had_ = old != nullptr;
    // Copied before setenv, which may invalidate getenv's pointer; had_ tells an unset variable
    // from an empty one.
    if (had_) old_ = old;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

EnvGuard::~EnvGuard() {
    if (had_)
        setenv(name_.c_str(), old_.c_str(), 1);
    else
        unsetenv(name_.c_str());
}

RootGuard::RootGuard() : old_(velto::state().resource_path) {}
RootGuard::~RootGuard() { velto_set_resource_path(old_.c_str()); }

// guard_ is declared before dir_, so it saves the old root before this body changes it and
// restores it after the folder is removed.
IconsFolder::IconsFolder() {
    std::filesystem::create_directory(dir_ / "Icons");
    velto_set_resource_path(dir_.path().c_str());
}

// Fields after the command name in /proc/<pid>/stat: state, then parent id.
// A process may vanish while its file is read: that reads as no process.
bool read_process_stat(pid_t pid, char *state, pid_t *parent) {
    const int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[1024];
    const ssize_t got = read(fd, buf, sizeof buf - 1);
    close(fd);
    if (got <= 0) return false;
    const std::string text(buf, static_cast<size_t>(got));
    // The command name may itself hold spaces and parentheses, so parsing starts after the last
    // one: "12 (a) b) S 7" gives state S and parent 7.
    const size_t close_paren = text.rfind(')');
    if (close_paren == std::string::npos) return false;
    long ppid = 0;
    if (std::sscanf(text.c_str() + close_paren + 1, " %c %ld", state, &ppid) != 2) return false;
    *parent = static_cast<pid_t>(ppid);
    return true;
}


char process_state(pid_t pid) {
    char state = 0;
    pid_t parent = 0;
    return read_process_stat(pid, &state, &parent) ? state : 0;
}

std::vector<std::pair<pid_t, char>> child_processes() {
    std::vector<std::pair<pid_t, char>> out;
    DIR *proc = opendir("/proc");
    if (proc == nullptr) return out;
    while (const dirent *e = readdir(proc)) {
        char *end = nullptr;
        const long pid = std::strtol(e->d_name, &end, 10);
        // Skips entries that are not wholly a positive number, such as "self" or "..".
        if (*end != '\0' || pid <= 0) continue;
        char state = 0;
        pid_t parent = 0;
        if (read_process_stat(static_cast<pid_t>(pid), &state, &parent) && parent == getpid())
            out.emplace_back(static_cast<pid_t>(pid), state);
    }
    closedir(proc);
    return out;
}

}  // namespace vt

std::ostream &operator<<(std::ostream &os, velto_color c) {
    // int{} makes the channels print as numbers; unsigned 8-bit values would print as characters.
    return os << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}
