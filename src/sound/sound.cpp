// Sound effects through the system-sound service, and music in a player child
// process of which at most one runs at a time.
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "core/state.h"
#include "platform/player.h"
#include "platform/system_sound.h"

namespace velto {
namespace {

// The music player started last and not yet reaped, or -1.
pid_t s_music_pid = -1;

// A signal goes only to a process that the non-blocking wait has just shown to
// be a running child of ours; an ended one is reaped by that wait itself, and
// anything else (no longer our child) is left alone. Under the sound lock.
void stop_music_player() {
    const pid_t pid = s_music_pid;
    s_music_pid = -1;
    if (pid < 1) return;
    int status = 0;
    pid_t r;
    while ((r = waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (r == 0) {
        kill(pid, SIGTERM);
        while ((r = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
    }
    if (r == pid) note_ended_player(pid, status);
}

int play_system_sound(const std::string &path) {
    const FileUrl *url = file_url_create(path.data(), static_cast<long>(path.size()));
    if (url == nullptr) return -1;
    unsigned id = 0;
    const int status = system_sound_create(url, &id);
    file_url_release(url);
    if (status != 0) return -1;
    return system_sound_play(id);  // never disposed: each played sound stays registered
}

}  // namespace

void reap_music_player() {
    if (s_music_pid < 1) return;
    int status = 0;
    pid_t r;
    while ((r = waitpid(s_music_pid, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (r == 0) return;  // still playing
    if (r == s_music_pid) note_ended_player(s_music_pid, status);
    s_music_pid = -1;  // ended, or no longer a child of ours
}

}  // namespace velto

extern "C" {

VELTO_API int velto_play_sound(const char *name) {
    const std::lock_guard<std::mutex> hold(velto::sound_lock());
    velto::reap_background_players();
    if (name == nullptr) return -1;
    try {
        const std::string path = velto::resolve_resource("Sounds", name);
        if (!velto::can_open(path)) {
            std::fprintf(stderr, "[VeltoSDK] suono non trovato: %s\n", path.c_str());
            return -1;
        }
        if (velto::play_system_sound(path) != 0) return -1;
        std::fprintf(stderr, "[VeltoSDK] suono: %s\n", path.c_str());
        return 0;
    } catch (...) {  // out of memory
        return -1;
    }
}

VELTO_API int velto_play_music(const char *name) {
    const std::lock_guard<std::mutex> hold(velto::sound_lock());
    velto::reap_background_players();
    if (name == nullptr) return -1;  // the music goes on
    // Stopped before the lookup: a missing file still ends the music playing.
    velto::stop_music_player();
    try {
        const std::string path = velto::resolve_resource("Music", name);
        if (!velto::can_open(path)) {
            std::fprintf(stderr, "[VeltoSDK] musica non trovata: %s\n", path.c_str());
            return -1;
        }
        const pid_t pid = velto::start_player(path.c_str());
        if (pid < 0) return -1;
        velto::s_music_pid = pid;
        std::fprintf(stderr, "[VeltoSDK] musica: %s\n", path.c_str());
        return 0;
    } catch (...) {  // out of memory
        return -1;
    }
}

VELTO_API void velto_stop_music(void) {
    const std::lock_guard<std::mutex> hold(velto::sound_lock());
    velto::reap_background_players();
    velto::stop_music_player();
}

}  // extern "C"
