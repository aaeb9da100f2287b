// The external audio player, run as a child process on one file.
#pragma once

#include <sys/types.h>

namespace velto {

// Starts the player on file: the child runs only execl of the player with the
// arguments "afplay" and file, or _exit(127) when that fails. Returns the
// child's id, which the caller owns (it alone may signal and wait for it), or
// -1 when no child could be created.
pid_t start_player(const char *file);

// Makes the players started from now on run the program at path (copied)
// instead of the one fixed at build time, which null or "" restores. For the
// tests, which run a stub player in place of a real one.
void set_player_program(const char *path);

// Starts the player on file as a child that plays to its end without being
// watched, recorded so that reap_background_players can collect it once it has
// ended. 0 when the child was started, -1 otherwise.
int start_background_player(const char *file);

// Collects every recorded background player that has ended, each by its own id
// with a non-blocking wait. Players still running are left alone, and no other
// child of the process is ever waited for.
void reap_background_players();

}  // namespace velto
