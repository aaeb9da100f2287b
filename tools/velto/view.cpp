// velto view: shows a scene file in a window, each scene pixel an N x N block,
// and shows it again whenever the file changes. The scene is a live screen
// (velto_scene_screen): the pointer, the keys and typed text go to it, each
// step is written into a recording, and after each event it repaints only
// what changed (velto_screen_render). The whole picture is then handed to
// the window, which at these sizes costs next to nothing. Ctrl+S saves the
// picture as PNG. Only the kit's public interface and SDL2 (video only).
//
// The window has no renderer: the picture is expanded by hand into the
// window's own surface, which SDL hands to the window system as it is, so
// nothing scales, filters or blends it, and the window's pixels are exactly
// the canvas's r, g, b, each repeated zoom x zoom.
#include "view.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "cli.h"
#include "script.h"
#include "veltosdk.h"

namespace {

constexpr int kMaxZoom = 64;
constexpr int kMaxWindowSide = 8192;  // a larger picture shows its top-left part
constexpr int kCheckMs = 200;         // how often the file is looked at

const char kHelp[] =
    "Usage: velto view SCENE [--zoom N] [--save PATH] [--record SCRIPT]\n"
    "\n"
    "Shows a scene file in a window as a live screen, whose widgets answer the\n"
    "pointer, the keys and typed text (docs/screens.md), and shows it again\n"
    "whenever the file changes. Each scene pixel is an N x N block of window\n"
    "pixels, exactly.\n"
    "\n"
    "Options:\n"
    "  --zoom N         the block size, 1 to 64 (default: the largest at which the\n"
    "                   window fits in 90% of the screen's usable area, at least 1;\n"
    "                   chosen again when the scene's size changes)\n"
    "  --save PATH      where Ctrl+S saves the picture (default: beside SCENE, its\n"
    "                   extension replaced by .view.png: screen.json gives\n"
    "                   screen.view.png, never the screen.png of velto render);\n"
    "                   a file already there is kept, and the picture goes to\n"
    "                   PATH's name with -1, -2, ... before the extension\n"
    "  --record SCRIPT  when the window closes, writes what the screen received\n"
    "                   as an event script: 'velto render SCENE --events SCRIPT\n"
    "                   -o OUT' then gives the picture the window showed last\n"
    "  -h, --help       show this help\n"
    "\n"
    "In the window:\n"
    "  pointer         hovers the widget under it; the left button presses, and\n"
    "                  a release on the pressed widget clicks it\n"
    "  Tab, Shift+Tab  the focus to the next or the previous widget\n"
    "  Enter, Space    clicks the focused widget (in a text field Space is typed)\n"
    "  Esc             closes an open dropdown, else takes the focus away\n"
    "  arrows, Home, End, Backspace, Delete\n"
    "                  for the focused widget: a step, an item, the caret, a\n"
    "                  character deleted\n"
    "  typing          goes into the focused text or search field\n"
    "  Ctrl+S          saves the picture as shown, at zoom 1, as an RGBA PNG\n"
    "  Ctrl+R          reads the file again\n"
    "  Ctrl+Q          quits; so does closing the window\n"
    "\n"
    "The viewer's own commands are on Ctrl, so that every letter can be typed\n"
    "and Esc is the screen's; no key held with Ctrl, Alt or the logo key goes\n"
    "to the screen. Keys that repeat while held go to it each time.\n"
    "\n"
    "The file is looked at 5 times a second (its size, times and inode). When it\n"
    "does not load, the title shows the reason (\"screen.json:3:17 elements[2].w:\n"
    "expected an integer\"), standard error too, and the window keeps the last\n"
    "good picture. A reload shows a new screen with the widgets' states as the\n"
    "file has them: what was clicked and typed is forgotten, and the widget under\n"
    "the pointer is hovered again. Only SCENE is watched, not the pictures or\n"
    "theme files it names (press Ctrl+R). The window shows r, g and b; alpha is\n"
    "not shown.\n"
    "\n"
    "A recording holds a step for each input the screen received since the\n"
    "scene was last loaded (a reload starts it again, so that it plays on the\n"
    "file as it is): {\"pointer\": [x, y], \"down\": B} in scene pixels, with the\n"
    "button always written (pointer motion between presses kept as its last\n"
    "position, which gives the same pixels), {\"key\": \"tab\"} and {\"text\": \"a\"}.\n"
    "It is written into a new file renamed over SCRIPT once whole.\n"
    "\n"
    "Exit codes:\n"
    "  0  quit (Ctrl+Q, the window closed, SIGINT or SIGTERM)\n"
    "  2  bad arguments, a scene that does not load or paint at the start, no\n"
    "     display (neither DISPLAY nor WAYLAND_DISPLAY set, and no SDL_VIDEODRIVER\n"
    "     chosen), no window, or a recording that could not be written\n"
    "\n"
    "Examples:\n"
    "  velto view screen.json --zoom 2\n"
    "  velto view form.json --record typed.json\n";

// ---- the file ----------------------------------------------------------------

// What tells one version of the file from the next: a write changes the size
// or the times, a replacement by rename the inode. A missing file has its own
// stamp, so that its return is seen too.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long mtime_s = 0, mtime_ns = 0, ctime_s = 0, ctime_ns = 0;

    bool operator==(const FileStamp &o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size && mtime_s == o.mtime_s &&
               mtime_ns == o.mtime_ns && ctime_s == o.ctime_s && ctime_ns == o.ctime_ns;
    }
    bool operator!=(const FileStamp &o) const { return !(*this == o); }
};

FileStamp stamp_of(const char *path) {
    FileStamp s;
    struct stat st;
    if (stat(path, &st) != 0) return s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
#if defined(__APPLE__)
    s.mtime_s = st.st_mtimespec.tv_sec, s.mtime_ns = st.st_mtimespec.tv_nsec;
    s.ctime_s = st.st_ctimespec.tv_sec, s.ctime_ns = st.st_ctimespec.tv_nsec;
#else
    s.mtime_s = st.st_mtim.tv_sec, s.mtime_ns = st.st_mtim.tv_nsec;
    s.ctime_s = st.st_ctim.tv_sec, s.ctime_ns = st.st_ctim.tv_nsec;
#endif
    return s;
}

// Beside the scene, NAME.view.png: the scene's path with the extension of
// its last component (.json) replaced by .view.png, or .view.png added to a
// name without one (or a dot file). It is never the name velto render gives
// the scene's picture (NAME.png), so a save does not stand for a render.
std::string default_save_path(const std::string &scene) {
    const size_t slash = scene.find_last_of('/');
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = scene.find_last_of('.');
    return ((dot != std::string::npos && dot > base) ? scene.substr(0, dot) : scene) + ".view.png";
}

// ---- the command line ----------------------------------------------------------

struct Options {
    std::string scene;
    std::string save;
    std::string record;  // "": no recording
    int zoom = 0;        // 0: chosen from the screen
};

// Reads argv[1..] by the tool's rules; false with *error when it is wrong.
bool read_options(int argc, char **argv, Options *o, std::string *error) {
    const std::vector<cli::OptionRule> rules = {{"zoom", 0, true}, {"save", 0, true}, {"record", 0, true}};
    cli::Arguments args;
    if (!cli::parse_arguments(argc, argv, rules, &args, error)) return false;
    if (const std::string *zoom = args.value("zoom"))
        if (!cli::parse_int("--zoom", *zoom, 1, kMaxZoom, &o->zoom, error)) return false;
    if (const std::string *save = args.value("save")) {
        if (save->empty()) {
            *error = "--save: the path is empty";
            return false;
        }
        o->save = *save;
    }
    if (const std::string *record = args.value("record")) {
        if (record->empty()) {
            *error = "--record: the path is empty";
            return false;
        }
        o->record = *record;
    }
    if (args.operands.size() != 1) {
        *error = args.operands.empty()
                     ? "no scene given"
                     : "one scene at a time, not '" + args.operands[0] + "' and '" + args.operands[1] + "'";
        return false;
    }
    o->scene = args.operands[0];
    return true;
}

// ---- the viewer ----------------------------------------------------------------

struct SceneDeleter {
    void operator()(velto_scene *s) const { velto_scene_destroy(s); }
};
struct WindowDeleter {
    void operator()(SDL_Window *w) const { SDL_DestroyWindow(w); }
};
struct ScreenDeleter {
    void operator()(velto_screen *s) const { velto_screen_destroy(s); }
};
using ScenePtr = std::unique_ptr<velto_scene, SceneDeleter>;
using ScreenPtr = std::unique_ptr<velto_screen, ScreenDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

// The largest zoom at which a w x h picture fits in 90% of the first
// display's usable area; 1 when even zoom 1 does not or the area is unknown.
int zoom_for_screen(int w, int h) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w < 1 || r.h < 1) return 1;
    const int64_t fit_w = static_cast<int64_t>(r.w) * 9 / 10 / w;
    const int64_t fit_h = static_cast<int64_t>(r.h) * 9 / 10 / h;
    return static_cast<int>(std::clamp<int64_t>(std::min(fit_w, fit_h), 1, kMaxZoom));
}

int window_side(int pixels, int zoom) {
    return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(pixels) * zoom, kMaxWindowSide));
}

// The scene pixel of window coordinate v at zoom: rounded down, so that the
// pointer left of or above the window (a drag goes on outside it) is off
// the picture too.
int scene_pixel(int v, int zoom) {
    const int64_t p = v >= 0 ? int64_t{v} / zoom : -((-int64_t{v} + zoom - 1) / zoom);
    return static_cast<int>(p);
}

// The key of the screen an SDL key stands for, or 0. Shift+Tab is backtab.
int screen_key(const SDL_Keysym &k) {
    switch (k.sym) {
        case SDLK_TAB:
            return (k.mod & KMOD_SHIFT) != 0 ? VELTO_KEY_BACKTAB : VELTO_KEY_TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VELTO_KEY_ENTER;
        case SDLK_SPACE:
            return VELTO_KEY_SPACE;
        case SDLK_ESCAPE:
            return VELTO_KEY_ESCAPE;
        case SDLK_LEFT:
            return VELTO_KEY_LEFT;
        case SDLK_RIGHT:
            return VELTO_KEY_RIGHT;
        case SDLK_UP:
            return VELTO_KEY_UP;
        case SDLK_DOWN:
            return VELTO_KEY_DOWN;
        case SDLK_HOME:
            return VELTO_KEY_HOME;
        case SDLK_END:
            return VELTO_KEY_END;
        case SDLK_BACKSPACE:
            return VELTO_KEY_BACKSPACE;
        case SDLK_DELETE:
            return VELTO_KEY_DELETE;
        default:
            return 0;
    }
}

// path itself when nothing is there, else the first free of NAME-1.EXT,
// NAME-2.EXT, ... (the extension of the last component kept): a save never
// replaces a picture already there, such as one velto render wrote. The
// name is taken by creating an empty file, which the save then replaces;
// false with *error when no name could be taken.
bool take_free_name(const std::string &path, std::string *taken, std::string *error) {
    const size_t slash = path.find_last_of('/');
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    const size_t cut = dot != std::string::npos && dot > base ? dot : path.size();
    for (int n = 0; n < 10000; n++) {
        const std::string name = n == 0 ? path : path.substr(0, cut) + "-" + std::to_string(n) + path.substr(cut);
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            *taken = name;
            return true;
        }
        if (errno != EEXIST) {
            *error = "cannot save '" + name + "': " + std::strerror(errno);
            return false;
        }
    }
    *error = "cannot save '" + path + "': every numbered name up to 9999 is taken";
    return false;
}

class Viewer {
public:
    explicit Viewer(const Options &o) : opt_(o), path_(o.scene), save_path_(o.save) {
        if (save_path_.empty()) save_path_ = default_save_path(path_);
    }

    // Loads the scene and makes its screen before any window exists; false
    // (the reason printed) when it does not load or paint.
    bool load_first() {
        stamp_ = stamp_of(path_.c_str());
        scene_.reset(velto_scene_load(path_.c_str()));
        if (!scene_) {
            cli::fail("view", reason("cannot load the scene"));
            return false;
        }
        if (!make_screen(scene_.get())) {
            cli::fail("view", reason("cannot paint the scene"));
            return false;
        }
        return true;
    }

    // Opens the window; false (the reason printed) when SDL cannot.
    bool open() {
        zoom_ = opt_.zoom > 0 ? opt_.zoom : zoom_for_screen(width(), height());
        window_.reset(SDL_CreateWindow(title().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       window_side(width(), zoom_), window_side(height(), zoom_), SDL_WINDOW_SHOWN));
        if (!window_) {
            cli::fail("view", std::string("cannot open a window: ") + SDL_GetError());
            return false;
        }
        SDL_StartTextInput();
        return true;
    }

    // Runs until quit: waits for events, and between them looks at the file
    // every kCheckMs; paints only what the screen changed, and shows the
    // picture only when something changed.
    void run() {
        using clock = std::chrono::steady_clock;
        auto next_check = clock::now() + std::chrono::milliseconds(kCheckMs);
        while (!quit_) {
            render();
            if (present_) present();
            const auto now = clock::now();
            const long long wait = std::chrono::duration_cast<std::chrono::milliseconds>(next_check - now).count();
            SDL_Event ev;
            if (SDL_WaitEventTimeout(&ev, static_cast<int>(std::clamp<long long>(wait, 0, kCheckMs)))) {
                handle(ev);
                while (!quit_ && SDL_PollEvent(&ev)) handle(ev);
            }
            if (clock::now() >= next_check) {
                next_check = clock::now() + std::chrono::milliseconds(kCheckMs);
                if (stamp_of(path_.c_str()) != stamp_) reload();
            }
        }
    }

    // The steps the screen received since the scene was last loaded, as an
    // event script.
    std::string recording() const { return script_.json(); }

private:
    int width() const { return velto_scene_width(scene_.get()); }
    int height() const { return velto_scene_height(scene_.get()); }

    // The library's reason for the last failure, or what to say without one.
    static std::string reason(const char *fallback) {
        const char *r = velto_last_error();
        return (r && *r) ? r : fallback;
    }

    std::string title() const { return "velto view: " + (error_.empty() ? path_ : error_); }

    // A live screen of scene on a canvas of its size (the old canvas kept
    // when the size is the same); false, with the reason set and the shown
    // screen kept, when memory runs out or the scene is over its budget. The
    // screen starts with nothing received: the file's states, a fresh
    // recording, the button up.
    bool make_screen(velto_scene *scene) {
        const int w = velto_scene_width(scene), h = velto_scene_height(scene);
        cli::Canvas fresh;
        velto_canvas *target = canvas_.get();
        if (!canvas_ || velto_canvas_width(canvas_.get()) != w || velto_canvas_height(canvas_.get()) != h) {
            fresh.reset(velto_canvas_create(w, h));
            if (!fresh) return false;
            target = fresh.get();
        }
        ScreenPtr screen(velto_scene_screen(scene, target));
        if (!screen) return false;
        screen_ = std::move(screen);  // before the canvas it paints on goes
        if (fresh) canvas_ = std::move(fresh);
        script_.clear();
        pointer_sent_ = false;
        down_ = false;
        repaint_ = true;
        return true;
    }

    // Reads the file again. A scene that loads and paints replaces the shown
    // one, with a new screen of the file's states (what was clicked and typed
    // is forgotten) and the pointer's hover; otherwise the shown one stays
    // and the reason goes into the title.
    void reload() {
        stamp_ = stamp_of(path_.c_str());
        ScenePtr fresh(velto_scene_load(path_.c_str()));
        if (!fresh || !make_screen(fresh.get())) {
            const std::string why = reason("cannot load the scene");
            if (why != error_) cli::fail("view", why);
            error_ = why;
            SDL_SetWindowTitle(window_.get(), title().c_str());
            return;
        }
        const int old_w = width(), old_h = height();
        scene_ = std::move(fresh);
        error_.clear();
        SDL_SetWindowTitle(window_.get(), title().c_str());
        if (width() != old_w || height() != old_h) {
            if (opt_.zoom == 0) zoom_ = zoom_for_screen(width(), height());
            SDL_SetWindowSize(window_.get(), window_side(width(), zoom_), window_side(height(), zoom_));
        }
        if (pointer_inside_) pointer(window_x_, window_y_, false);
    }

    // Repaints what the screen changed; shows the picture when anything did.
    void render() {
        if (!repaint_) return;
        repaint_ = false;
        velto_rect dirty;
        if (velto_screen_render(screen_.get(), &dirty, 1) != 0) present_ = true;
    }

    // The pointer at window pixel (wx, wy) for the screen, in scene pixels;
    // motion when the button is as it was. Motion within the scene pixel of
    // the last step is no step.
    void pointer(int wx, int wy, bool motion) {
        window_x_ = wx, window_y_ = wy;
        const int x = scene_pixel(wx, zoom_), y = scene_pixel(wy, zoom_);
        if (motion && pointer_sent_ && x == sent_x_ && y == sent_y_) return;
        velto_screen_pointer(screen_.get(), x, y, down_ ? 1 : 0);
        script_.pointer(x, y, down_, motion);
        pointer_sent_ = true;
        sent_x_ = x, sent_y_ = y;
        repaint_ = true;
    }

    void key(int k) {
        velto_screen_key(screen_.get(), k);
        script_.key(k);
        repaint_ = true;
    }

    // Typed text, for the focused text or search field; text typed with no
    // such field focused would do nothing and is no step.
    void text(const char *utf8) {
        if (!typing()) return;
        if (velto_screen_text(screen_.get(), utf8) < 0) {
            cli::fail("view", reason("the text was not typed"));
            return;
        }
        script_.text(utf8);
        repaint_ = true;
    }

    // Whether the focused widget takes typed text (a text or search field).
    bool typing() const {
        const int kind = velto_scene_widget_kind(scene_.get(), velto_screen_focus(screen_.get()));
        return kind == VELTO_WIDGET_TEXTBOX || kind == VELTO_WIDGET_SEARCH;
    }

    void save() {
        render();
        std::string taken, error;
        if (!take_free_name(save_path_, &taken, &error)) {
            cli::fail("view", error);
        } else if (velto_canvas_save_png(canvas_.get(), taken.c_str()) == 0) {
            std::printf("velto view: saved %s\n", taken.c_str());
        } else {
            cli::fail("view", reason(("cannot save " + taken).c_str()));
            unlink(taken.c_str());
        }
        std::fflush(stdout);
    }

    // Ctrl+Q, Ctrl+S and Ctrl+R are the viewer's; every other key, and
    // every key that repeats, is for the screen. Space in a text field is
    // typed text (SDL sends it as text too), not the key.
    void handle_key(const SDL_KeyboardEvent &ev) {
        if ((ev.keysym.mod & KMOD_CTRL) != 0) {
            if (ev.repeat) return;
            if (ev.keysym.sym == SDLK_q) quit_ = true;
            if (ev.keysym.sym == SDLK_s) save();
            if (ev.keysym.sym == SDLK_r) reload();
            return;
        }
        if ((ev.keysym.mod & (KMOD_ALT | KMOD_GUI)) != 0) return;
        const int k = screen_key(ev.keysym);
        if (k == 0 || (k == VELTO_KEY_SPACE && typing())) return;
        key(k);
    }

    void handle(const SDL_Event &ev) {
        switch (ev.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_KEYDOWN:
                handle_key(ev.key);
                break;
            case SDL_TEXTINPUT:
                text(ev.text.text);
                break;
            case SDL_MOUSEMOTION:
                pointer_inside_ = true;
                pointer(ev.motion.x, ev.motion.y, true);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
                // Only the left button; a release without its press (one
                // made before a reload) is no step.
                if (ev.button.button != SDL_BUTTON_LEFT || down == down_) break;
                pointer_inside_ = true;
                down_ = down;
                pointer(ev.button.x, ev.button.y, false);
                break;
            }
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_LEAVE) {
                    // Off the picture, so that nothing is hovered; while the
                    // button is down the motion goes on outside instead.
                    pointer_inside_ = false;
                    if (pointer_sent_ && !down_) pointer(-zoom_, -zoom_, true);
                } else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                           ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    present_ = true;
                }
                break;
            default:
                break;
        }
    }

    // Expands the canvas into the window's surface: canvas pixel (x, y) fills
    // window pixels [x * zoom, (x + 1) * zoom) x [y * zoom, (y + 1) * zoom).
    // Each canvas row is converted once to the surface's format and copied
    // to its other zoom - 1 rows. What the window has beyond the picture (a
    // window manager may make it larger) is black.
    void present() {
        present_ = false;
        SDL_Surface *surface = SDL_GetWindowSurface(window_.get());
        if (!surface) return;
        const int cw = velto_canvas_width(canvas_.get()), ch = velto_canvas_height(canvas_.get());
        const int vw = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(cw) * zoom_, surface->w));
        const int vh = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(ch) * zoom_, surface->h));
        if (vw < surface->w || vh < surface->h) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        if (vw > 0 && vh > 0) {
            if (row_.size() < static_cast<size_t>(vw) * 4) row_.resize(static_cast<size_t>(vw) * 4);
            if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
            const velto_color *pixels = velto_canvas_pixels(canvas_.get());
            const int stride = velto_canvas_stride(canvas_.get());
            const size_t pitch = static_cast<size_t>(surface->pitch);
            const size_t row_bytes = static_cast<size_t>(vw) * surface->format->BytesPerPixel;
            auto *base = static_cast<unsigned char *>(surface->pixels);
            for (int y0 = 0, cy = 0; y0 < vh; y0 += zoom_, cy++) {
                const velto_color *src = pixels + static_cast<ptrdiff_t>(cy) * stride;
                unsigned char *out = row_.data();
                for (int x = 0; x < vw; x++, out += 4) {
                    const velto_color p = src[x / zoom_];
                    out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = 255;
                }
                unsigned char *first = base + static_cast<size_t>(y0) * pitch;
                SDL_ConvertPixels(vw, 1, SDL_PIXELFORMAT_RGBA32, row_.data(), vw * 4, surface->format->format, first,
                                  surface->pitch);
                for (int k = 1; k < zoom_ && y0 + k < vh; k++)
                    std::memcpy(first + static_cast<size_t>(k) * pitch, first, row_bytes);
            }
            if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        }
        SDL_UpdateWindowSurface(window_.get());
    }

    const Options &opt_;
    std::string path_, save_path_;
    FileStamp stamp_;
    ScenePtr scene_;
    cli::Canvas canvas_;
    ScreenPtr screen_;  // on canvas_
    WindowPtr window_;
    std::vector<unsigned char> row_;
    std::string error_;         // why the file's present version does not load; "" when it is the one shown
    cli::ScriptWriter script_;  // what the screen received
    int zoom_ = 1;
    int window_x_ = 0, window_y_ = 0;  // the pointer's last window pixel
    int sent_x_ = 0, sent_y_ = 0;      // the scene pixel of the last pointer step
    bool pointer_inside_ = false, pointer_sent_ = false;
    bool down_ = false;  // the left button, as the screen has it
    bool repaint_ = false, present_ = false, quit_ = false;
};

// SDL_Quit when the run ends, however it ends.
struct SdlSession {
    bool up = false;
    ~SdlSession() {
        if (up) SDL_Quit();
    }
};

// Whether the environment names a display SDL can show a window on: an X
// server or a Wayland compositor, or a video driver the user chose
// (SDL_VIDEODRIVER, the offscreen and dummy ones included: asked for, they
// are what the user wants). *driver is the chosen one, or null.
bool has_display(const char **driver) {
    const char *chosen = std::getenv("SDL_VIDEODRIVER");
    *driver = chosen != nullptr && *chosen != '\0' ? chosen : nullptr;
    auto set = [](const char *name) {
        const char *v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    return *driver != nullptr || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// SDL's drivers that show nothing on a screen: taken only when asked for.
bool shows_nothing(const char *driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                                 std::strcmp(driver, "evdev") == 0);
}

int run_viewer(const Options &o) {
    Viewer viewer(o);
    if (!viewer.load_first()) return cli::kFailure;
    // The script is written when the window closes: a folder it cannot be
    // written in is said now, before anything is recorded.
    if (!o.record.empty()) {
        const size_t slash = o.record.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "." : o.record.substr(0, slash + 1);
        if (access(folder.c_str(), W_OK | X_OK) != 0)
            return cli::fail("view", "--record: cannot write '" + o.record + "': " + std::strerror(errno));
    }
    const char *asked = nullptr;
    if (!has_display(&asked))
        return cli::fail("view", "no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    SdlSession sdl;
    // The window surface goes to the window as it is (X11: an XImage), not
    // through a texture of a 3D renderer that SDL would otherwise start.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A click that brings the window to the front also counts as a click in it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return cli::fail("view", std::string("cannot start the video subsystem: ") + SDL_GetError());
    }
    sdl.up = true;
    // Without a driver asked for, SDL falls back to one that draws into
    // memory when no display answers: a window nobody would see.
    const char *driver = SDL_GetCurrentVideoDriver();
    if (asked == nullptr && shows_nothing(driver))
        return cli::fail("view", std::string("no display to show the window on (SDL found only its \"") + driver +
                                     "\" video driver)");
    if (!viewer.open()) return cli::kFailure;
    viewer.run();
    if (o.record.empty()) return cli::kSuccess;
    std::string error;
    if (!cli::write_file(o.record, viewer.recording(), &error)) return cli::fail("view", "--record: " + error);
    return cli::kSuccess;
}

}  // namespace

int velto_view_main(int argc, char **argv) {
    try {
        if (cli::wants_help(argc, argv)) {
            std::fputs(kHelp, stdout);
            return cli::kSuccess;
        }
        Options o;
        std::string error;
        if (!read_options(argc, argv, &o, &error)) return cli::usage_error("view", error);
        return run_viewer(o);
    } catch (const std::bad_alloc &) {
        return cli::fail("view", "out of memory");
    }
}
