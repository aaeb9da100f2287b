// Helpers shared by the tests: canvases as ASCII maps, temporary folders,
// files as bytes, captured standard error and environment guards.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "veltosdk.h"

// Skips a test of loaded fonts in a kit built without them, saying so.
#define VT_NEEDS_FONTS()                                  \
    do {                                                  \
        if (!vt::kHaveFonts) GTEST_SKIP() << vt::kNoFonts; \
    } while (0)

namespace vt {

// Whether the kit reads font files: one built without fonts (VELTO_FONTS=OFF)
// refuses every load, and only the built-in font draws.
#ifdef VELTO_TEST_HAVE_FONTS
constexpr bool kHaveFonts = true;
#else
constexpr bool kHaveFonts = false;
#endif
constexpr const char *kNoFonts = "the kit was built without fonts (VELTO_FONTS=OFF)";

constexpr velto_color kInk = {200, 100, 50, 255};
constexpr velto_color kPaper = {0, 0, 0, 255};  // a new canvas

inline bool operator_eq(velto_color a, velto_color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

struct CanvasDeleter {
    void operator()(velto_canvas *c) const { velto_canvas_destroy(c); }
};
using Canvas = std::unique_ptr<velto_canvas, CanvasDeleter>;

inline Canvas make_canvas(int w, int h) { return Canvas(velto_canvas_create(w, h)); }

// The canvas as rows of '#' (ink), '.' (a new canvas's black) and '?' (else).
std::string map(const velto_canvas *c, velto_color ink = kInk);

// A colour and the character that stands for it in a map.
struct Ink {
    velto_color color;
    char mark;
};

// The canvas as rows of marks: the mark of the first ink of a pixel's
// colour, else '.' for a new canvas's black and '?' for any other colour.
std::string map(const velto_canvas *c, const std::vector<Ink> &inks);

// Whether two maps of the given width are equal; a failure shows them side
// by side, line by line, with the lines that differ marked.
::testing::AssertionResult same_map(const std::string &got, const std::string &want, int width);

// Paints on a new w x h canvas and returns its map.
std::string draw(int w, int h, const std::function<void(velto_canvas *)> &paint);

// The coordinates of every pixel that is not the new canvas's black.
std::vector<std::pair<int, int>> touched(const velto_canvas *c);

bool same_pixels(const velto_canvas *a, const velto_canvas *b);

// 64-bit FNV-1a over the r, g, b, a bytes of every pixel, top row first (no
// size), as the fixture scripts compute it for their expected lists.
uint64_t pixel_fnv(const velto_canvas *c);

// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return path_; }
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::vector<uint8_t> read_file(const std::string &path);
void write_file(const std::string &path, const std::vector<uint8_t> &bytes);
bool exists(const std::string &path);

// The entries that are not regular files, as a resource file could be made
// to be: a FIFO, a folder, a link to /dev/zero and a UNIX socket.
enum class Special { Fifo, Folder, DeviceLink, Socket };
constexpr Special kSpecials[] = {Special::Fifo, Special::Folder, Special::DeviceLink, Special::Socket};
const char *special_name(Special kind);
// Makes one at path; false (with a message through ADD_FAILURE) when it cannot.
bool make_special(Special kind, const std::string &path);

// A device every write to fails with ENOSPC: as root a node of the full
// device made in dir, so that a writer that removed or replaced what it wrote
// to could not take the system's /dev/full with it; otherwise /dev/full. An
// empty text, with the reason in *why, when there is none to use.
std::string full_device(const TempDir &dir, std::string *why);

// Runs fn in a child process, with alarm(guard_seconds) as a guard against a
// call that hangs, and returns its exit status: fn's result (0 to 255), or
// -1 when the child ended by a signal (SIGALRM for a hang).
int in_child(const std::function<int()> &fn, unsigned guard_seconds = 10);

// Runs fn and returns what it wrote to standard error.
std::string capture_stderr(const std::function<void()> &fn);

// Sets (or, with a null value, unsets) an environment variable for a scope.
class EnvGuard {
public:
    EnvGuard(const char *name, const char *value);
    ~EnvGuard();
    EnvGuard(const EnvGuard &) = delete;
    EnvGuard &operator=(const EnvGuard &) = delete;

private:
    std::string name_, old_;
    bool had_;
};

// Restores the stored resource root when the scope ends.
class RootGuard {
public:
    RootGuard();
    ~RootGuard();
    RootGuard(const RootGuard &) = delete;
    RootGuard &operator=(const RootGuard &) = delete;

private:
    std::string old_;
};

// A resource root with an "Icons" folder, set for the object's lifetime.
class IconsFolder {
public:
    IconsFolder();
    std::string path(const std::string &name) const { return dir_ / ("Icons/" + name); }
    void put(const std::string &name, const std::vector<uint8_t> &bytes) const { write_file(path(name), bytes); }

private:
    RootGuard guard_;
    TempDir dir_;
};

// The state letter and parent of a process from /proc; false when there is
// none (it may vanish while its file is read).
bool read_process_stat(pid_t pid, char *state, pid_t *parent);

// The state letter of a process ('R', 'S', 'Z', ...), or 0 when there is none.
char process_state(pid_t pid);

// The children of this process with their states, from /proc.
std::vector<std::pair<pid_t, char>> child_processes();

}  // namespace vt

inline bool operator==(velto_color a, velto_color b) { return vt::operator_eq(a, b); }
inline bool operator!=(velto_color a, velto_color b) { return !vt::operator_eq(a, b); }
std::ostream &operator<<(std::ostream &os, velto_color c);
