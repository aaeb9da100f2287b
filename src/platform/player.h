// The external audio player, run as a child process on one file, and the
// one lock of the sound state.
#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>
#include <vector>

namespace velto {

// Guards every piece of sound state: the music player's id, the background
// players, the registered sound effects and the tone files. Every sound entry
// point holds it while it touches them; the functions below expect it held.
std::mutex &sound_lock();

// Starts the player on file with argv[0] the player's own file name, standard
// input from /dev/null and no other descriptor of the host than 0, 1 and 2.
// Returns the child's id, which the caller owns (it alone may signal and wait
// for it), or -1 when no player was started: none was built in, it cannot be
// executed, or it cannot play this kind of file; the reason then says which
// ("cannot play 'f.mp3' with '/usr/bin/aplay': it is given WAV files only").
pid_t start_player(const char *file);

// Makes the players started from now on run the program at path (copied)
// instead of the one fixed at build time, which null restores; "" means no
// player at all. For the tests, which run a stub player in place of a real one.
void set_player_program(const char *path);

// Starts the player on file as a child that plays to its end without being
// watched, recorded so that reap_background_players can collect it once it has
// ended; remove_after (if not empty) is a file of the kit's own, removed then.
// 0 when the child was started, -1 otherwise (remove_after is removed then,
// and the reason set).
int start_background_player(const char *file, const std::string &remove_after = std::string());

// Collects every recorded background player that has ended, each by its own id
// with a non-blocking wait. Players still running are left alone, and no other
// child of the process is ever waited for.
void reap_background_players();

// Records how a player the kit started and has just collected ended.
void note_ended_player(pid_t pid, int status);

// A player the kit started that has ended: its id and its wait status.
struct EndedPlayer {
    pid_t pid;
    int status;
};

// For tests: reaps every player the kit started (background ones: effects
// and tones; and the music player) that has ended, and returns the ones
// ended since the last call, oldest first. Players still running are left
// alone. Takes the sound lock itself.
std::vector<EndedPlayer> take_ended_players();

// Collects the music player if it has ended; used by take_ended_players.
void reap_music_player();

}  // namespace velto
