// The external audio player: starting it, and collecting the players that
// nobody stops once they have ended by themselves.
#include "platform/player.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

// The player program is fixed when the library is built.
#ifndef VELTO_PLAYER_PATH
#define VELTO_PLAYER_PATH "/usr/bin/afplay"
#endif

namespace velto {
namespace {

constexpr const char kPlayer[] = VELTO_PLAYER_PATH;

// The program set by set_player_program; empty: kPlayer.
std::string s_player_program;

// Background players started and not yet collected.
std::vector<pid_t> s_background_players;

}  // namespace

void set_player_program(const char *path) {
    try {
        s_player_program = path != nullptr ? path : "";
    } catch (...) {
        s_player_program.clear();  // out of memory: back to the built-in player
    }
}

pid_t start_player(const char *file) {
    // Taken before fork: the child does nothing but exec or _exit.
    const char *program = s_player_program.empty() ? kPlayer : s_player_program.c_str();
    const pid_t pid = fork();
    if (pid == 0) {
        // Nothing but exec or _exit between fork and the new image: safe in a
        // host with threads, and no exit handler or buffered output of the
        // parent runs a second time.
        execl(program, "afplay", file, static_cast<char *>(nullptr));
        _exit(127);
    }
    return pid < 0 ? -1 : pid;
}

int start_background_player(const char *file) {
    // Make room first, so that a started child is always recorded.
    std::vector<pid_t> &players = s_background_players;
    if (players.size() == players.capacity()) {
        try {
            players.reserve(std::max<size_t>(8, 2 * players.capacity()));
        } catch (...) {
            return -1;
        }
    }
    const pid_t pid = start_player(file);
    if (pid < 0) return -1;
    players.push_back(pid);
    return 0;
}

void reap_background_players() {
    std::vector<pid_t> &players = s_background_players;
    const auto still_running = [](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // 0: running. pid: ended and collected now. -1 with ECHILD: no longer a
        // child of ours (the host ignores SIGCHLD, or collected it itself).
        return r == 0 || (r < 0 && errno == EINTR);
    };
    players.erase(std::remove_if(players.begin(), players.end(), [&](pid_t pid) { return !still_running(pid); }),
                  players.end());
}

}  // namespace velto
