// The external audio player: starting it, and collecting the players that
// nobody stops once they have ended by themselves.
#include "platform/player.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/error.h"
#include "core/file_read.h"

extern char **environ;

// The player program is fixed when the library is built; "" when the build
// found none, and then no sound call starts a player.
#ifndef VELTO_PLAYER_PATH
#define VELTO_PLAYER_PATH ""
#endif

namespace velto {
namespace {

constexpr const char kPlayer[] = VELTO_PLAYER_PATH;

std::mutex s_sound_lock;

// The program set by set_player_program, when s_player_set.
std::string s_player_program;
bool s_player_set = false;

// Background players started and not yet collected, each with the file of
// the kit's own to remove once it has ended.
struct Background {
    pid_t pid;
    std::string remove_after;
};
std::vector<Background> s_background_players;

// Players collected and not yet handed to take_ended_players; only the newest
// are kept, so that a host that never asks holds no more than these.
constexpr std::size_t kEndedKept = 64;
std::vector<EndedPlayer> s_ended;

const char *player_program() { return s_player_set ? s_player_program.c_str() : kPlayer; }

const char *base_name(const char *path) {
    const char *slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// A RIFF file of the WAVE form.
bool is_wav(const char *file) {
    unsigned char head[12];
    std::FILE *f = fopen_regular(file);
    if (f == nullptr) return false;
    const std::size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return n == sizeof head && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
}

// aplay reads anything that is not a WAV file as raw samples, which plays an
// MP3 or AIFF file as noise: it is given WAV files only.
bool player_takes(const char *program, const char *file) {
    return std::strcmp(base_name(program), "aplay") != 0 || is_wav(file);
}

// 0 for a regular file this process may execute, else the errno that tells
// why not. posix_spawn reports a failed exec itself where it can, but not
// every implementation can (one that forks instead of sharing memory with
// the child only sees exit status 127), so a player that is plainly missing
// is caught before.
int why_not_executable(const char *program) {
    struct stat st {};
    if (stat(program, &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return EACCES;  // what an exec of it would say
    return access(program, X_OK) == 0 ? 0 : errno;
}

// The reason of a player that was not started for file: "cannot play 'file'
// with 'program': " and the text of errnum, else cause; without a program
// "cannot play 'file': " and cause.
void refuse_play(const char *file, const char *program, int errnum, const char *cause = "") {
    try {
        if (*program == '\0') {
            core_set_error("cannot play %s: %s", quoted(file).c_str(), cause);
            return;
        }
        const std::string action = "play " + quoted(file) + " with";
        if (errnum != 0)
            core_set_error_errno(action.c_str(), program, errnum);
        else
            core_set_error("cannot %s %s: %s", action.c_str(), quoted(program).c_str(), cause);
    } catch (...) {
        core_set_error("cannot play a file: out of memory");
    }
}

void remove_file(const std::string &path) {
    if (!path.empty()) unlink(path.c_str());
}

}  // namespace

std::mutex &sound_lock() { return s_sound_lock; }

void set_player_program(const char *path) {
    const std::lock_guard<std::mutex> hold(s_sound_lock);
    try {
        s_player_program = path != nullptr ? path : "";
        s_player_set = path != nullptr;
    } catch (...) {
        s_player_program.clear();  // out of memory: no player rather than a wrong one
        s_player_set = true;
    }
}

pid_t start_player(const char *file) {
    const char *program = player_program();
    if (*program == '\0') {
        refuse_play(file, program, 0, "no audio player was built in");
        return -1;
    }
    if (const int why = why_not_executable(program); why != 0) {
        refuse_play(file, program, why);
        return -1;
    }
    if (!player_takes(program, file)) {
        refuse_play(file, program, 0, "it is given WAV files only");
        return -1;
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    if (const int rc = posix_spawn_file_actions_init(&actions); rc != 0) {
        refuse_play(file, program, rc);
        return -1;
    }
    if (const int rc = posix_spawnattr_init(&attr); rc != 0) {
        posix_spawn_file_actions_destroy(&actions);
        refuse_play(file, program, rc);
        return -1;
    }
    // The player reads nothing from the host and inherits only its standard
    // output and error; it starts with no signal blocked and the default
    // action for the signals that stop it, whatever the calling thread has.
    int failure = 0;  // the error of the first step that failed
    auto step = [&failure](int rc) {
        if (failure == 0) failure = rc;
        return failure == 0;
    };
    bool ok = step(posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0));
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#if defined(__APPLE__)
    flags |= POSIX_SPAWN_CLOEXEC_DEFAULT;
    ok = ok && step(posix_spawn_file_actions_addinherit_np(&actions, 1)) &&
         step(posix_spawn_file_actions_addinherit_np(&actions, 2));
#else
    ok = ok && step(posix_spawn_file_actions_addclosefrom_np(&actions, 3));
#endif
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGCHLD}) sigaddset(&defaults, sig);
    ok = ok && step(posix_spawnattr_setflags(&attr, flags)) && step(posix_spawnattr_setsigmask(&attr, &none)) &&
         step(posix_spawnattr_setsigdefault(&attr, &defaults));

    // posix_spawn reports a program that cannot be executed as an error and
    // collects the child it made for the attempt itself.
    pid_t pid = -1;
    char *argv[] = {const_cast<char *>(base_name(program)), const_cast<char *>(file), nullptr};
    if (ok && !step(posix_spawn(&pid, program, &actions, &attr, argv, environ))) pid = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (ok && pid > 0) return pid;
    refuse_play(file, program, failure != 0 ? failure : ECHILD);
    return -1;
}

int start_background_player(const char *file, const std::string &remove_after) {
    // Make room first, so that a started child is always recorded.
    try {
        s_background_players.reserve(s_background_players.size() + 1);
        const pid_t pid = start_player(file);
        if (pid < 0) {
            remove_file(remove_after);
            return -1;
        }
        s_background_players.push_back(Background{pid, remove_after});  // no allocation: room was made
        return 0;
    } catch (...) {  // out of memory for the record or the name
        remove_file(remove_after);
        refuse_play(file, "", 0, "out of memory");
        return -1;
    }
}

void reap_background_players() {
    std::vector<Background> &players = s_background_players;
    std::size_t kept = 0;
    for (Background &p : players) {
        int status = 0;
        pid_t r;
        while ((r = waitpid(p.pid, &status, WNOHANG)) < 0 && errno == EINTR) {
        }
        // 0: running. pid: ended and collected now. -1 with ECHILD: no longer a
        // child of ours (the host ignores SIGCHLD, or collected it itself).
        if (r == 0) {
            if (&players[kept] != &p) players[kept] = std::move(p);
            ++kept;
            continue;
        }
        if (r == p.pid) note_ended_player(p.pid, status);
        remove_file(p.remove_after);
    }
    players.resize(kept);
}

void note_ended_player(pid_t pid, int status) {
    try {
        if (s_ended.size() >= kEndedKept) s_ended.erase(s_ended.begin());
        s_ended.push_back(EndedPlayer{pid, status});
    } catch (...) {
        // Out of memory: the record is only for tests.
    }
}

std::vector<EndedPlayer> take_ended_players() {
    const std::lock_guard<std::mutex> hold(s_sound_lock);
    reap_background_players();
    reap_music_player();
    std::vector<EndedPlayer> out;
    out.swap(s_ended);
    return out;
}

}  // namespace velto
