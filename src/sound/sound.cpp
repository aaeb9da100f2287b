// Sound effects through the system-sound service, and music in a player child
// process of which at most one runs at a time.
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "core/error.h"
#include "core/file_read.h"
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

// Plays the sound file at path through the system-sound service: 0, or -1
// with the reason set (the service's own where it gives one).
int play_system_sound(const std::string &path) {
    const unsigned reasons_before = core_error_count();
    const FileUrl *url = file_url_create(path.data(), static_cast<long>(path.size()));
    int status = -1;
    const char *cause = "no file URL can be made of the path";
    if (url != nullptr) {
        unsigned id = 0;
        status = system_sound_create(url, &id);
        file_url_release(url);
        cause = "the system does not take it for a sound";
        if (status == 0) {
            status = system_sound_play(id);  // never disposed: each played sound stays registered
            cause = "the sound could not be started";
        }
    }
    if (status == 0) return 0;
    if (core_error_count() == reasons_before)
        core_set_error("cannot play %s: %s (status %d)", quoted(path.c_str()).c_str(), cause, status);
    return -1;
}

// A name refused before any lookup: -1 with the reason naming call.
int refuse_name(const char *call, const char *what, const char *name) {
    try {
        if (name == nullptr)
            core_set_error("%s: name is NULL", call);
        else
            core_set_error("cannot play %s %s: the name leaves the resource folder", what, quoted(name).c_str());
    } catch (...) {
        core_set_error("%s: the name leaves the resource folder", call);
    }
    return -1;
}

// A file the lookup did not find: -1, the reason set before the log line
// (whose writing may change errno).
int not_found(const std::string &path, const char *log_line) {
    core_set_error_errno("play", path.c_str(), errno);
    std::fprintf(stderr, "%s%s\n", log_line, printable(path).c_str());
    return -1;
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
    if (name == nullptr || !velto::name_stays_inside(name)) return velto::refuse_name(__func__, "sound", name);
    try {
        const std::string path = velto::resolve_resource("Sounds", name);
        if (!velto::can_open(path)) return velto::not_found(path, "[VeltoSDK] suono non trovato: ");
        // Logged once the file is found, before the service is asked: a file
        // that it does not take for a sound (or that no player can play) has
        // this line and then fails with nothing more logged.
        std::fprintf(stderr, "[VeltoSDK] suono: %s\n", velto::printable(path).c_str());
        return velto::play_system_sound(path);
    } catch (...) {
        core_set_error("velto_play_sound: out of memory");
        return -1;
    }
}

VELTO_API int velto_play_music(const char *name) {
    const std::lock_guard<std::mutex> hold(velto::sound_lock());
    velto::reap_background_players();
    // The music goes on.
    if (name == nullptr || !velto::name_stays_inside(name)) return velto::refuse_name(__func__, "music", name);
    // Stopped before the lookup: a missing file still ends the music playing.
    velto::stop_music_player();
    try {
        const std::string path = velto::resolve_resource("Music", name);
        if (!velto::can_open(path)) return velto::not_found(path, "[VeltoSDK] musica non trovata: ");
        const pid_t pid = velto::start_player(path.c_str());
        if (pid < 0) return -1;  // the reason is the player's
        velto::s_music_pid = pid;
        std::fprintf(stderr, "[VeltoSDK] musica: %s\n", velto::printable(path).c_str());
        return 0;
    } catch (...) {
        core_set_error("velto_play_music: out of memory");
        return -1;
    }
}

VELTO_API void velto_stop_music(void) {
    const std::lock_guard<std::mutex> hold(velto::sound_lock());
    velto::reap_background_players();
    velto::stop_music_player();
}

}  // extern "C"
