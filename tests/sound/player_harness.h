// What the sound tests share: the stub player's log, the children of the test
// process as /proc shows them, and a fixture with a resource folder of its own.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace vt {

// The stub player's file name: what a player gets as argv[0].
inline const std::string kStubName = "velto_stub_player";

// One start of the stub player, as it recorded it.
struct PlayerRun {
    pid_t pid = 0;
    std::vector<std::string> args;  // argv[0] first
    bool terminated = false;        // it received SIGTERM
    std::vector<int> fds;           // the descriptors it started with, in order
    std::string stdin_target;       // what its standard input was
};

std::vector<PlayerRun> read_player_log(const std::string &path);

// Any child of this process, ended or not; false once it has been collected.
bool is_child(pid_t pid);

// A child of this process that has ended and not been collected.
bool is_zombie_child(pid_t pid);

// A child of this process that has not ended.
bool is_running_child(pid_t pid);

// The bytes of a text, embedded zero bytes included.
std::vector<uint8_t> bytes(const std::string &text);

// Polls until pred holds, for up to 20 s; returns whether it came to hold.
bool eventually(const std::function<bool()> &pred);

// Sets an environment variable (a null value unsets it); restored by EnvGuard.
void set_env(const char *name, const char *value);

// A resource root with empty "Sounds" and "Music" folders, tone files in a
// folder of the test's own ("run", as $XDG_RUNTIME_DIR), the stub player in
// place of the built-in one, recording into a log of its own, and, when a test
// ends, the music stopped, every player it left running stopped and collected,
// and the built-in player back.
class PlayerTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The runs the log holds once it holds at least count of them.
    std::vector<PlayerRun> wait_for_runs(size_t count) const;
    std::vector<PlayerRun> runs() const { return read_player_log(log_); }

    std::string sounds(const std::string &file) const { return dir_ / ("Sounds/" + file); }
    std::string music(const std::string &file) const { return dir_ / ("Music/" + file); }
    // The tone files now in the tone folder.
    std::vector<std::string> tone_files() const;

    TempDir dir_;
    std::string log_ = dir_ / "player.log";

private:
    EnvGuard log_env_{"VELTO_STUB_LOG", log_.c_str()};
    EnvGuard mode_env_{"VELTO_STUB_MODE", nullptr};
    EnvGuard touch_env_{"VELTO_STUB_TOUCH_ON_TERM", nullptr};
    EnvGuard tone_dir_env_{"XDG_RUNTIME_DIR", (dir_ / "run").c_str()};
    RootGuard root_;
};

}  // namespace vt
