// velto view: shows a scene file in a window, each scene pixel an N x N block,
// and shows it again whenever the file changes. The widget under the pointer
// is hovered, a click switches toggles, checkboxes and radios, `s` saves the
// picture as PNG. Only the kit's public interface and SDL2 (video only).
//
// The window has no renderer: the picture is expanded by hand into the
// window's own surface, which SDL hands to the window system as it is, so
// nothing scales, filters or blends it, and the window's pixels are exactly
// the canvas's r, g, b, each repeated zoom x zoom.
#include "view.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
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
#include "veltosdk.h"

namespace {

constexpr int kMaxZoom = 64;
constexpr int kMaxWindowSide = 8192;  // a larger picture shows its top-left part
constexpr int kCheckMs = 200;         // how often the file is looked at
constexpr int kFileHover = -2;        // no pointer yet: the hover states are the file's

const char kHelp[] =
    "Usage: velto view SCENE [--zoom N] [--save PATH]\n"
    "\n"
    "Shows a scene file in a window and shows it again whenever the file changes.\n"
    "Each scene pixel is an N x N block of window pixels, exactly.\n"
    "\n"
    "Options:\n"
    "  --zoom N     the block size, 1 to 64 (default: the largest at which the\n"
    "               window fits in 90% of the screen's usable area, at least 1;\n"
    "               chosen again when the scene's size changes)\n"
    "  --save PATH  where 's' saves the picture (default: beside SCENE, its\n"
    "               extension replaced by .png: screen.json gives screen.png)\n"
    "  -h, --help   show this help\n"
    "\n"
    "In the window:\n"
    "  pointer      the widget under the pointer is hovered, and no other one\n"
    "  click        switches a toggle, checkbox or radio on or off (its \"active\")\n"
    "  s            saves the picture as shown, at zoom 1, as an RGBA PNG\n"
    "  r            reads the file again\n"
    "  q, Esc       quits; so does closing the window\n"
    "\n"
    "The file is looked at 5 times a second (its size, times and inode). When it\n"
    "does not load, the title shows the reason (\"screen.json:3:17 elements[2].w:\n"
    "expected an integer\"), standard error too, and the window keeps the last\n"
    "good picture. A reload shows the widgets' states as the file has them: clicks\n"
    "made in the window are forgotten, and the widget under the pointer is hovered\n"
    "again. Only SCENE is watched, not the pictures or theme files it names (press\n"
    "r). The window shows r, g and b; alpha is not shown.\n"
    "\n"
    "Exit codes:\n"
    "  0  quit (q, Esc, the window closed, SIGINT or SIGTERM)\n"
    "  2  bad arguments, a scene that does not load or paint at the start, no\n"
    "     display (neither DISPLAY nor WAYLAND_DISPLAY set, and no SDL_VIDEODRIVER\n"
    "     chosen), or no window\n"
    "\n"
    "Example:\n"
    "  velto view screen.json --zoom 2\n";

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

// The scene's path with the extension of its last component replaced by
// .png; a name without one (or a dot file) gets .png added, and so does a
// scene that is itself called *.png, which must not be written over.
std::string default_save_path(const std::string &scene) {
    const size_t slash = scene.find_last_of('/');
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = scene.find_last_of('.');
    std::string png = (dot != std::string::npos && dot > base) ? scene.substr(0, dot) + ".png" : scene + ".png";
    if (png == scene) png += ".png";
    return png;
}

// ---- the command line ----------------------------------------------------------

struct Options {
    std::string scene;
    std::string save;
    int zoom = 0;  // 0: chosen from the screen
};

// Reads argv[1..] by the tool's rules; false with *error when it is wrong.
bool read_options(int argc, char **argv, Options *o, std::string *error) {
    const std::vector<cli::OptionRule> rules = {{"zoom", 0, true}, {"save", 0, true}};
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
using ScenePtr = std::unique_ptr<velto_scene, SceneDeleter>;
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

class Viewer {
public:
    explicit Viewer(const Options &o) : opt_(o), path_(o.scene), save_path_(o.save) {
        if (save_path_.empty()) save_path_ = default_save_path(path_);
    }

    // Loads the scene before any window exists; false (the reason printed)
    // when it does not load.
    bool load_first() {
        stamp_ = stamp_of(path_.c_str());
        scene_.reset(velto_scene_load(path_.c_str()));
        if (!scene_) {
            cli::fail("view", reason("cannot load the scene"));
            return false;
        }
        // A scene over its budget paints nothing: said now, before a window.
        if (!paintable(scene_.get())) {
            cli::fail("view", reason("cannot paint the scene"));
            return false;
        }
        return make_canvas();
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
        return true;
    }

    // Runs until quit: waits for events, and between them looks at the file
    // every kCheckMs; paints only when something changed.
    void run() {
        using clock = std::chrono::steady_clock;
        auto next_check = clock::now() + std::chrono::milliseconds(kCheckMs);
        while (!quit_) {
            if (repaint_) {
                velto_scene_draw(scene_.get(), canvas_.get());
                repaint_ = false;
                present_ = true;
            }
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

private:
    int width() const { return velto_scene_width(scene_.get()); }
    int height() const { return velto_scene_height(scene_.get()); }

    // The library's reason for the last failure, or what to say without one.
    static std::string reason(const char *fallback) {
        const char *r = velto_last_error();
        return (r && *r) ? r : fallback;
    }

    // Whether the scene paints (its cost within its budget), tried on one
    // pixel, which costs next to nothing; false with the reason set.
    static bool paintable(const velto_scene *scene) {
        cli::Canvas probe(velto_canvas_create(1, 1));
        return probe != nullptr && velto_scene_draw(scene, probe.get()) == 0;
    }

    std::string title() const { return "velto view: " + (error_.empty() ? path_ : error_); }

    // A canvas of the scene's size (the old one kept when the size is the
    // same), painted at the next turn of the loop.
    bool make_canvas() {
        if (!canvas_ || velto_canvas_width(canvas_.get()) != width() ||
            velto_canvas_height(canvas_.get()) != height()) {
            cli::Canvas c(velto_canvas_create(width(), height()));
            if (!c) {
                cli::fail("view", reason("out of memory for the picture"));
                return false;
            }
            canvas_ = std::move(c);
        }
        repaint_ = true;
        return true;
    }

    // Reads the file again. A scene that loads replaces the shown one, with
    // the file's states and the pointer's hover; otherwise the shown one
    // stays and the reason goes into the title.
    void reload() {
        stamp_ = stamp_of(path_.c_str());
        ScenePtr fresh(velto_scene_load(path_.c_str()));
        if (!fresh || !paintable(fresh.get())) {
            const std::string why = reason("cannot load the scene");
            if (why != error_) cli::fail("view", why);
            error_ = why;
            SDL_SetWindowTitle(window_.get(), title().c_str());
            return;
        }
        const int old_w = width(), old_h = height();
        ScenePtr old = std::move(scene_);
        scene_ = std::move(fresh);
        if (!make_canvas()) {  // no memory for a new size: the old scene stays
            scene_ = std::move(old);
            error_ = "out of memory for the picture of " + path_;
            SDL_SetWindowTitle(window_.get(), title().c_str());
            return;
        }
        error_.clear();
        SDL_SetWindowTitle(window_.get(), title().c_str());
        if (width() != old_w || height() != old_h) {
            if (opt_.zoom == 0) zoom_ = zoom_for_screen(width(), height());
            SDL_SetWindowSize(window_.get(), window_side(width(), zoom_), window_side(height(), zoom_));
        }
        hovered_ = kFileHover;
        if (pointer_inside_) hover_pointer();
    }

    // The widget under the pointer, or -1; none beyond the picture, where a
    // window made larger than asked for is black.
    int widget_at_pointer() const {
        if (!pointer_inside_ || pointer_x_ < 0 || pointer_y_ < 0) return -1;
        const int x = pointer_x_ / zoom_, y = pointer_y_ / zoom_;
        if (x >= width() || y >= height()) return -1;
        return velto_scene_widget_at(scene_.get(), x, y);
    }

    // Makes the widget under the pointer the only hovered one. The first time
    // after a load every widget's hover is cleared, the file's included.
    void hover_pointer() {
        const int under = widget_at_pointer();
        if (under == hovered_) return;
        if (hovered_ == kFileHover) {
            const int n = velto_scene_widget_count(scene_.get());
            for (int i = 0; i < n; i++) velto_scene_set_hover(scene_.get(), i, 0);
        } else if (hovered_ >= 0) {
            velto_scene_set_hover(scene_.get(), hovered_, 0);
        }
        if (under >= 0) velto_scene_set_hover(scene_.get(), under, 1);
        hovered_ = under;
        repaint_ = true;
    }

    void click() {
        const int index = widget_at_pointer();
        const int kind = velto_scene_widget_kind(scene_.get(), index);
        if (kind != VELTO_WIDGET_TOGGLE && kind != VELTO_WIDGET_CHECKBOX && kind != VELTO_WIDGET_RADIO) return;
        velto_scene_set_active(scene_.get(), index, velto_scene_get_active(scene_.get(), index) == 1 ? 0 : 1);
        repaint_ = true;
    }

    void save() {
        if (repaint_) {
            velto_scene_draw(scene_.get(), canvas_.get());
            repaint_ = false;
            present_ = true;
        }
        if (velto_canvas_save_png(canvas_.get(), save_path_.c_str()) == 0)
            std::printf("velto view: saved %s\n", save_path_.c_str());
        else
            cli::fail("view", reason(("cannot save " + save_path_).c_str()));
        std::fflush(stdout);
    }

    void handle(const SDL_Event &ev) {
        switch (ev.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_KEYDOWN:
                if (ev.key.repeat) break;
                if (ev.key.keysym.sym == SDLK_q || ev.key.keysym.sym == SDLK_ESCAPE) quit_ = true;
                if (ev.key.keysym.sym == SDLK_s) save();
                if (ev.key.keysym.sym == SDLK_r) reload();
                break;
            case SDL_MOUSEMOTION:
                pointer_inside_ = true;
                pointer_x_ = ev.motion.x, pointer_y_ = ev.motion.y;
                hover_pointer();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button != SDL_BUTTON_LEFT) break;
                pointer_inside_ = true;
                pointer_x_ = ev.button.x, pointer_y_ = ev.button.y;
                hover_pointer();
                click();
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_LEAVE) {
                    pointer_inside_ = false;
                    hover_pointer();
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
    WindowPtr window_;
    std::vector<unsigned char> row_;
    std::string error_;  // why the file's present version does not load; "" when it is the one shown
    int zoom_ = 1;
    int pointer_x_ = -1, pointer_y_ = -1;
    bool pointer_inside_ = false;
    int hovered_ = kFileHover;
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
