/*
 * Turns the stub player's log into one record per start, and tells from a process's state and
 * parent whether a player still runs, waits to be collected or is gone. Players write to the log
 * while a test runs, so the fixture polls it until enough starts appear. Setup points the kit at
 * the stub and makes the folders; teardown ends and collects what is left before it restores the
 * built-in player.
 */
#include "player_harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "platform/player.h"

namespace vt {

// Texts are stored with their length, so an argument may hold spaces or newlines: "two words.m4a"
// is read as 13 bytes, not as two words. A log that does not exist yet gives no runs.
std::vector<PlayerRun> read_player_log(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<PlayerRun> runs;
    std::map<pid_t, PlayerRun> early;  // descriptor records, written before the start record
    std::string word;
    while (in >> word) {
        long pid = 0;
        if (word == "start") {
            int argc = 0;
            in >> pid >> argc;
            in.get();  // the newline
            PlayerRun run;
            run.pid = static_cast<pid_t>(pid);
            for (int i = 0; i < argc; ++i) {
                std::string tag;
                size_t len = 0;
                in >> tag >> len;
                // read() skips no whitespace, so without this the space would become the
                // argument's first byte.
                in.get();  // the space
                std::string arg(len, '\0');
                in.read(arg.data(), static_cast<std::streamsize>(len));
                in.get();  // the newline
                run.args.push_back(arg);
            }
            run.fds = early[run.pid].fds;
            run.stdin_target = early[run.pid].stdin_target;
            runs.push_back(run);
        } else if (word == "fds") {
            int count = 0;
            in >> pid >> count;
            // A negative count would turn into a huge size; it is taken as 0.
            std::vector<int> fds(static_cast<size_t>(std::max(count, 0)));
            for (int &fd : fds) in >> fd;
            std::sort(fds.begin(), fds.end());
            early[static_cast<pid_t>(pid)].fds = fds;
        } else if (word == "stdin") {
            size_t len = 0;
            in >> pid >> len;
            in.get();  // the space
            std::string target(len, '\0');
            in.read(target.data(), static_cast<std::streamsize>(len));
            early[static_cast<pid_t>(pid)].stdin_target = target;
        } else {
            in >> pid;
            // Only runs already read are marked, so a "term" record counts only after its start
            // record.
            if (word == "term")
                for (PlayerRun &run : runs)
                    if (run.pid == pid) run.terminated = true;
        }
    }
    return runs;
}


namespace {

// Returns 0 for a pid that is gone or has another parent, so an unrelated process with that number
// is not taken for a player.
char child_state(pid_t pid) {
    char state = 0;
    pid_t parent = 0;
    return read_process_stat(pid, &state, &parent) && parent == getpid() ? state : 0;
}

}  // namespace

bool is_child(pid_t pid) { return child_state(pid) != 0; }

bool is_zombie_child(pid_t pid) { return child_state(pid) == 'Z'; }

bool is_running_child(pid_t pid) {
    const char state = child_state(pid);
    // State 0 must be ruled out first, or a collected child would count as running.
    return state != 0 && state != 'Z' && state != 'X';
}

std::vector<uint8_t> bytes(const std::string &text) { return std::vector<uint8_t>(text.begin(), text.end()); }

bool eventually(const std::function<bool()> &pred) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void set_env(const char *name, const char *value) {
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

void PlayerTest::SetUp() {
    velto::set_player_program(VELTO_STUB_PLAYER);
    velto::take_ended_players();  // what earlier tests in this process left
    ASSERT_EQ(velto_set_resource_path(dir_.path().c_str()), 0);
    ASSERT_EQ(mkdir((dir_ / "Sounds").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir_ / "Music").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir_ / "run").c_str(), 0700), 0);
}

std::vector<std::string> PlayerTest::tone_files() const {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto &entry : std::filesystem::directory_iterator(dir_ / "run", ec)) out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

void PlayerTest::TearDown() {
    // The players a test left running, including any that has not recorded
    // its start yet, are the only children left once the music is stopped.
    velto_stop_music();
    for (const auto &[pid, state] : child_processes())
        if (state != 'Z') kill(pid, SIGTERM);
    // The wait must come before the second stop, which collects only players that have already
    // ended.
    eventually([] {
        for (const auto &[pid, state] : child_processes())
            if (state != 'Z') return false;
        return true;
    });
    velto_stop_music();  // collects the ended background players
    velto::set_player_program(nullptr);
}

std::vector<PlayerRun> PlayerTest::wait_for_runs(size_t count) const {
    std::vector<PlayerRun> got;
    // Each poll stores what it read, so after a timeout the caller gets a shorter list and must
    // check its size.
    eventually([&] { return (got = runs()).size() >= count; });
    return got;
}

}  // namespace vt
