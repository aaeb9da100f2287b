// The whole kit from many threads at once, for a bounded time: eight threads
// draw (every primitive, text, icons, BMP pictures, every widget kind), save
// pictures and theme files and load a theme; two play effects, music and
// tones; one switches the resource root between two folders that hold the
// same resources and switches the library on and off. Run under
// ThreadSanitizer it shows a data race as a report; in any build it checks
// that every call still succeeds, that every thread's picture matches one
// painted before the threads started, and that the kit leaves the host's own
// child process alone and no player process or tone file behind.
//
// VELTO_STRESS_SECONDS sets the running time (default 10 s in a
// ThreadSanitizer build, 2 s otherwise). Exit status 0 when everything held.
#include <dirent.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/player.h"
#include "support/test_support.h"
#include "veltosdk.h"

#if defined(__SANITIZE_THREAD__)
#define VELTO_STRESS_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELTO_STRESS_TSAN 1
#endif
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDrawThreads = 8;
constexpr int kSoundThreads = 2;
constexpr int kWidth = 200, kHeight = 160;

// How long a stub player started for an effect or a tone runs before it ends
// by itself; music players are stopped long before.
constexpr char kPlayerLimitMs[] = "100";

std::atomic<bool> g_stop{false};
std::atomic<int> g_failures{0};
std::atomic<long> g_pictures{0}, g_sound_rounds{0}, g_root_changes{0};  // the work done, for the summary
std::mutex g_report;

// Counts a failure; the first few are described.
void fail(const std::string &what) {
    const int n = ++g_failures;
    if (n > 20) return;
    std::lock_guard<std::mutex> lock(g_report);
    std::fprintf(stdout, "FAIL: %s\n", what.c_str());
    std::fflush(stdout);
}

void expect(bool ok, const char *what, int thread) {
    if (!ok) fail(std::string(what) + " (thread " + std::to_string(thread) + ")");
}

// ---- resources --------------------------------------------------------------

bool write_bytes(const std::string &path, const std::vector<unsigned char> &bytes) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// A PCM WAV file of a few silent samples: the signature is what makes it an
// effect; the stub player never reads it.
std::vector<unsigned char> tiny_wav() {
    std::vector<unsigned char> b(44 + 8, 0);
    auto le32 = [&](size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    std::memcpy(&b[0], "RIFF", 4);
    le32(4, static_cast<unsigned>(b.size() - 8));
    std::memcpy(&b[8], "WAVEfmt ", 8);
    le32(16, 16);
    b[20] = 1;  // PCM
    b[22] = 1;  // mono
    le32(24, 44100);
    le32(28, 88200);
    b[32] = 2;
    b[34] = 16;
    std::memcpy(&b[36], "data", 4);
    le32(40, 8);
    return b;
}

// root with Icons (a 24-bit and a 32-bit picture), UI (the theme file
// "stress.json"), Sounds ("effect.wav") and Music ("song.wav"). Sets the root.
bool make_resources(const std::string &root) {
    for (const char *sub : {"Icons", "UI", "Sounds", "Music"})
        if (mkdir((root + "/" + sub).c_str(), 0700) != 0) return false;
    if (velto_set_resource_path(root.c_str()) != 0) return false;

    velto_canvas *pic = velto_canvas_create(17, 11);
    if (pic == nullptr) return false;
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 17; ++x) {
            const unsigned char a = (x + y) % 5 == 0 ? 0 : 255;  // some left out by the 32-bit drawing
            velto_canvas_pixel(pic, x, y,
                               {static_cast<unsigned char>(15 * x), static_cast<unsigned char>(23 * y), 90, a});
        }
    const bool pictures = velto_canvas_save_bmp(pic, (root + "/Icons/picture.bmp").c_str()) == 0 &&
                          velto_canvas_save_bmp_rgba(pic, (root + "/Icons/picture32.bmp").c_str()) == 0;
    velto_canvas_destroy(pic);

    velto_theme theme;
    velto_theme_light(&theme);
    theme.accent = {200, 40, 120, 255};
    theme.border = {10, 130, 70, 255};
    return pictures && velto_theme_save(&theme, "stress.json") == 0 &&
           write_bytes(root + "/Sounds/effect.wav", tiny_wav()) && write_bytes(root + "/Music/song.wav", tiny_wav());
}

// ---- the picture every drawing thread paints --------------------------------

velto_widget *make_widget(int kind, velto_canvas *c, const velto_theme *t, int x, int y) {
    switch (kind) {
        case VELTO_WIDGET_WINDOW:
            return velto_widget_window(c, t, "Window", x, y, 46, 30);
        case VELTO_WIDGET_PANEL:
            return velto_widget_panel(c, t, x, y, 40, 20);
        case VELTO_WIDGET_LABEL:
            return velto_widget_label(c, t, "Label", x, y);
        case VELTO_WIDGET_BUTTON:
            return velto_widget_button(c, t, "OK", x, y, 30, 14);
        case VELTO_WIDGET_TOGGLE:
            return velto_widget_toggle(c, t, x, y, 22, 12, 1);
        case VELTO_WIDGET_CHECKBOX:
            return velto_widget_checkbox(c, t, "Box", x, y, 1);
        case VELTO_WIDGET_SLIDER:
            return velto_widget_slider(c, t, x, y, 40, 0.3);
        case VELTO_WIDGET_PROGRESS:
            return velto_widget_progress(c, t, x, y, 40, 8, 0.6);
        case VELTO_WIDGET_TEXTBOX:
            return velto_widget_textbox(c, t, "text", x, y, 40, 14);
        case VELTO_WIDGET_ICON:
            return velto_widget_icon(c, t, "star", x, y, 16);
        case VELTO_WIDGET_IMAGE:
            return velto_widget_image(c, t, "picture", x, y);
        case VELTO_WIDGET_SEPARATOR:
            return velto_widget_separator(c, t, x, y, 40);
        case VELTO_WIDGET_CARD:
            return velto_widget_card(c, t, x, y, 40, 20);
        case VELTO_WIDGET_RADIO:
            return velto_widget_radio(c, t, "One", x, y, 1);
        case VELTO_WIDGET_DROPDOWN:
            return velto_widget_dropdown(c, t, "Pick", x, y, 40, 14, 1);
        case VELTO_WIDGET_SPINNER:
            return velto_widget_spinner(c, t, x, y, 16, 0.25);
        case VELTO_WIDGET_RATING:
            return velto_widget_rating(c, t, x, y, 0.6);
        case VELTO_WIDGET_STEPPER:
            return velto_widget_stepper(c, t, x, y, 40, 14, 7);
        case VELTO_WIDGET_TABS:
            return velto_widget_tabs(c, t, "A|B|C", x, y, 42, 14, 1);
        case VELTO_WIDGET_AVATAR:
            return velto_widget_avatar(c, t, "VK", x, y, 18);
        case VELTO_WIDGET_BADGE:
            return velto_widget_badge(c, t, x, y, 5);
        case VELTO_WIDGET_TITLEBAR:
            return velto_widget_titlebar(c, t, "Title", x, y, 46, 14);
        case VELTO_WIDGET_LIST_ITEM:
            return velto_widget_list_item(c, t, "Item", "home", x, y, 46, 14, 1);
        case VELTO_WIDGET_MENU:
            return velto_widget_menu(c, t, "File|Edit", x, y, 46, 12, 0);
        case VELTO_WIDGET_BARS:
            return velto_widget_bars(c, t, x, y, 40, 20);
        case VELTO_WIDGET_SEARCH:
            return velto_widget_search(c, t, "find", x, y, 46, 14);
        case VELTO_WIDGET_TOOLTIP:
            return velto_widget_tooltip(c, t, "Tip", x, y);
        case VELTO_WIDGET_STATUSBAR:
            return velto_widget_statusbar(c, t, "Ready", x, y, 46, 12);
        default:
            return nullptr;
    }
}

constexpr int kWidgetKinds = VELTO_WIDGET_STATUSBAR + 1;

// Paints the whole picture on c in theme; false when a call that must succeed
// did not.
bool paint(velto_canvas *c, const velto_theme &theme) {
    bool ok = true;
    const velto_color ink = {250, 200, 40, 255}, detail = {30, 60, 220, 255}, cut = {5, 5, 5, 255};
    velto_canvas_clear(c, theme.background);

    // Primitives and text.
    velto_canvas_pixel(c, 1, 1, ink);
    velto_canvas_line(c, 0, 0, kWidth - 1, 40, ink);
    velto_canvas_rect(c, 3, 3, 30, 20, detail);
    velto_canvas_fill_rect(c, 36, 3, 20, 12, theme.accent);
    velto_canvas_circle(c, 70, 14, 10, ink);
    velto_canvas_fill_circle(c, 95, 14, 9, detail);
    velto_canvas_fill_triangle(c, 110, 24, 125, 2, 140, 24, theme.error);
    velto_text_draw(c, "Stress 0123 !?\nxyz", 144, 4, theme.text);
    ok = ok && velto_text_width("Stress") == 35;

    // Every built-in icon, in turn through both drawing calls, and an unknown name.
    int count = 0;
    const char **names = velto_icon_list(&count);
    for (int i = 0; i < count; ++i) {
        const int x = 2 + (i % 16) * 12, y = 28 + (i / 16) * 12;
        ok = ok && velto_icon_exists(names[i]) == 1;
        const int r = i % 2 == 0 ? velto_draw_icon(c, names[i], x, y, 11, ink)
                                 : velto_draw_icon_ex(c, names[i], x, y, 11, ink, detail, cut);
        ok = ok && r == 0;
    }
    ok = ok && velto_draw_icon_ex(c, "no-such-icon", 2, 90, 9, ink, detail, cut) == -1;

    // BMP pictures from the resource root, looked up with and without an extension.
    ok = ok && velto_icon_draw_bitmap(c, "picture", 14, 88) == 0;
    ok = ok && velto_icon_draw_bitmap(c, "picture32.bmp", 34, 88) == 0;

    // Every widget kind, in a grid, with its state set through the setters.
    const double data[] = {0.2, 0.9, 0.5, 0.7};
    for (int kind = 0; kind < kWidgetKinds; ++kind) {
        const int x = 54 + (kind % 7) * 20, y = 88 + (kind / 7) * 18;
        velto_widget *w = make_widget(kind, c, &theme, x, y);
        if (w == nullptr) {
            ok = false;
            continue;
        }
        velto_widget_set_hover(w, kind % 2);
        if (kind == VELTO_WIDGET_BARS) velto_widget_set_data(w, data, 4);
        if (kind == VELTO_WIDGET_SLIDER) velto_widget_set_value(w, 0.75);
        if (kind == VELTO_WIDGET_TABS) velto_widget_set_amount(w, 2);
        if (kind == VELTO_WIDGET_BUTTON) velto_widget_set_active(w, 1);
        velto_widget_draw(w);
        velto_widget_destroy(w);
    }
    return ok;
}

bool same_pixels(const velto_canvas *a, const velto_canvas *b) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const velto_color p = velto_canvas_pixel_get(a, x, y), q = velto_canvas_pixel_get(b, x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) return false;
        }
    return true;
}

// ---- the threads ------------------------------------------------------------

void draw_thread(int id, const velto_canvas *reference, const std::string &out) {
    const std::string base = out + "/t" + std::to_string(id);
    const std::string own_theme = "thread" + std::to_string(id) + ".json";
    while (!g_stop.load()) {
        velto_theme theme;
        velto_theme_default(&theme);
        expect(velto_theme_load(&theme, "stress") == 0, "velto_theme_load of the resource theme", id);
        velto_canvas *c = velto_canvas_create(kWidth, kHeight);
        if (c == nullptr) {
            fail("velto_canvas_create (thread " + std::to_string(id) + ")");
            continue;
        }
        expect(velto_canvas_width(c) == kWidth && velto_canvas_height(c) == kHeight, "canvas size", id);
        expect(paint(c, theme), "a drawing call failed", id);
        expect(same_pixels(c, reference), "the picture differs from the one painted alone", id);
        expect(velto_canvas_save_bmp(c, (base + ".bmp").c_str()) == 0, "velto_canvas_save_bmp", id);
        expect(velto_canvas_save_bmp_rgba(c, (base + "_rgba.bmp").c_str()) == 0, "velto_canvas_save_bmp_rgba", id);
#ifdef VELTO_TEST_HAVE_PNG
        expect(velto_canvas_save_png(c, (base + ".png").c_str()) == 0, "velto_canvas_save_png", id);
#endif
        velto_canvas_destroy(c);

        // Its own theme file, written into whichever root is current; both have a UI folder.
        theme.surface = {static_cast<unsigned char>(id), 1, 2, 255};
        expect(velto_theme_save(&theme, own_theme.c_str()) == 0, "velto_theme_save", id);
        ++g_pictures;
    }
}

void sound_thread(int id) {
    for (int k = 0; !g_stop.load(); ++k) {
        expect(velto_init() == 0, "velto_init", id);  // the flag the resource thread switches off again
        expect(velto_play_sound("effect") == 0, "velto_play_sound", id);
        expect(velto_play_sound("missing") == -1, "velto_play_sound of a missing effect", id);
        expect(velto_play_tone(300.0 + 7 * (k % 50), 2 + k % 9) == 0, "velto_play_tone", id);
        expect(velto_play_music("song") == 0, "velto_play_music", id);
        if (k % 3 == 0) velto_stop_music();
        if (k % 7 == 0) expect(velto_play_music("missing") == -1, "velto_play_music of a missing file", id);
        ++g_sound_rounds;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Thread 10.
void root_thread(const std::string &a, const std::string &b) {
    for (int k = 0; !g_stop.load(); ++k) {
        expect(velto_set_resource_path(k % 2 == 0 ? a.c_str() : b.c_str()) == 0, "velto_set_resource_path", 10);
        if (k % 16 == 0) expect(velto_init() == 0, "velto_init", 10);
        if (k % 16 == 8) velto_shutdown();
        ++g_root_changes;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// ---- processes --------------------------------------------------------------


// A child of the host that has nothing to do with the kit: it waits for a
// signal, and dies with the host should the host end first.
pid_t start_host_child() {
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(0);
        for (;;) pause();
    }
    return pid;
}

int seconds_to_run() {
#ifdef VELTO_STRESS_TSAN
    int seconds = 10;
#else
    int seconds = 2;
#endif
    if (const char *env = std::getenv("VELTO_STRESS_SECONDS"); env != nullptr && *env != '\0') {
        char *end = nullptr;
        const long v = std::strtol(env, &end, 10);
        if (*end == '\0' && v >= 1 && v <= 3600) seconds = static_cast<int>(v);
    }
    return seconds;
}

int run(const std::string &dir) {
    const std::string root_a = dir + "/a", root_b = dir + "/b", out = dir + "/out", tones = dir + "/tones";
    for (const std::string &d : {root_a, root_b, out, tones})
        if (mkdir(d.c_str(), 0700) != 0) {
            std::printf("FAIL: cannot create %s\n", d.c_str());
            return 1;
        }
    if (!make_resources(root_b) || !make_resources(root_a)) {
        std::printf("FAIL: cannot set up the resource folders\n");
        return 1;
    }

    // The picture as one thread alone paints it.
    velto_theme theme;
    velto_theme_default(&theme);
    velto_canvas *reference = velto_canvas_create(kWidth, kHeight);
    if (reference == nullptr || velto_theme_load(&theme, "stress") != 0 || !paint(reference, theme)) {
        std::printf("FAIL: the reference picture cannot be painted\n");
        velto_canvas_destroy(reference);
        return 1;
    }

    // Every player is the stub: quiet, ending on its own soon after it starts.
    // The environment is set before any thread runs.
    velto::set_player_program(VELTO_STUB_PLAYER);
    unsetenv("VELTO_STUB_LOG");
    unsetenv("VELTO_STUB_MODE");
    unsetenv("VELTO_STUB_TOUCH_ON_TERM");
    setenv("VELTO_STUB_LIMIT_MS", kPlayerLimitMs, 1);
    setenv("XDG_RUNTIME_DIR", tones.c_str(), 1);  // where the tone files go

    const pid_t host_child = start_host_child();
    if (host_child < 0) {
        std::printf("FAIL: fork of the host's own child\n");
        velto_canvas_destroy(reference);
        return 1;
    }

    const int seconds = seconds_to_run();
    std::vector<std::thread> threads;
    for (int i = 0; i < kDrawThreads; ++i) threads.emplace_back(draw_thread, i, reference, out);
    for (int i = 0; i < kSoundThreads; ++i) threads.emplace_back(sound_thread, kDrawThreads + i);
    threads.emplace_back(root_thread, root_a, root_b);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    g_stop = true;
    for (std::thread &t : threads) t.join();
    velto_canvas_destroy(reference);

    // The music is stopped; effect and tone players end on their own. Once
    // they all have, a sound call collects them: then only the host's child
    // may be left.
    velto_stop_music();
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    auto players_running = [&] {
        for (const auto &[pid, state] : vt::child_processes())
            if (pid != host_child && state != 'Z') return true;
        return false;
    };
    while (players_running() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    velto_stop_music();
    for (const auto &[pid, state] : vt::child_processes())
        if (pid != host_child) fail("a player process left behind: " + std::to_string(pid) + " state " + state);

    // Each tone file is removed once its player has been collected.
    std::error_code ec;
    for (const fs::directory_entry &e : fs::directory_iterator(tones, ec))
        fail("a tone file left behind: " + e.path().string());

    // The host's child was neither waited for nor signalled by the kit.
    int status = 0;
    char state = 0;
    pid_t parent = 0;
    if (waitpid(host_child, &status, WNOHANG) != 0) fail("the host's own child was waited for or has ended");
    if (!vt::read_process_stat(host_child, &state, &parent) || parent != getpid() || state == 'Z' || state == 'X')
        fail("the host's own child is not running");
    kill(host_child, SIGKILL);
    if (waitpid(host_child, &status, 0) != host_child) fail("the host's own child could not be collected");

    velto::set_player_program(nullptr);
    velto_set_resource_path("");
    std::printf("%d s, %d threads: %ld pictures, %ld sound rounds, %ld root changes, %d failures\n", seconds,
                kDrawThreads + kSoundThreads + 1, g_pictures.load(), g_sound_rounds.load(), g_root_changes.load(),
                g_failures.load());
    return g_failures.load() == 0 ? 0 : 1;
}

}  // namespace

int main() {
    std::string dir = (fs::temp_directory_path() / "velto-stress-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const int rc = run(dir);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return rc;
}
