// The player children as the host process sees them: every one that ended is
// collected by a later call, none that plays is waited for, and no child the
// library did not start is touched.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/player.h"
#include "player_harness.h"
#include "support/test_support.h"

namespace {

using namespace std::string_literals;

const std::vector<uint8_t> kWav = vt::bytes("RIFF\x24\x08\0\0WAVEfmt "s);

class Players : public vt::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        vt::write_file(music("song.mp3"), {1});
        vt::write_file(sounds("beep.wav"), kWav);
    }
    // Quiet versions of the calls, which all log.
    static int music_quietly() {
        int rc = 0;
        vt::capture_stderr([&] { rc = velto_play_music("song"); });
        return rc;
    }
    static int sound_quietly() {
        int rc = 0;
        vt::capture_stderr([&] { rc = velto_play_sound("beep"); });
        return rc;
    }
    static int tone_quietly() {
        int rc = 0;
        vt::capture_stderr([&] { rc = velto_play_tone(880.0, 20); });
        return rc;
    }
};

bool only_zombies_left() {
    for (const auto &[pid, state] : vt::child_processes())
        if (state != 'Z') return false;
    return true;
}

TEST_F(Players, NoZombieIsLeftAfterManyPlaysAndStops) {
    for (int round = 0; round < 20; ++round) {
        vt::set_env("VELTO_STUB_MODE", round % 3 == 0 ? "exit" : nullptr);  // music that ends by itself, too
        ASSERT_EQ(music_quietly(), 0);
        vt::set_env("VELTO_STUB_MODE", "exit");
        ASSERT_EQ(sound_quietly(), 0);
        ASSERT_EQ(tone_quietly(), 0);
        if (round % 2 == 1) velto_stop_music();
    }
    velto_stop_music();
    ASSERT_TRUE(vt::eventually(only_zombies_left));
    velto_stop_music();  // collects every background player that has ended
    EXPECT_TRUE(vt::child_processes().empty());
}

TEST_F(Players, AThousandPlaysLeaveExactlyOnePlayer) {
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(music_quietly(), 0) << "play " << i;
    const auto children = vt::child_processes();
    ASSERT_EQ(children.size(), 1u);  // every earlier player was stopped and collected
    EXPECT_NE(children[0].second, 'Z');
    velto_stop_music();
    EXPECT_TRUE(vt::child_processes().empty());
}

TEST_F(Players, BackgroundPlayerIsCollectedOnlyOnceItHasEnded) {
    ASSERT_EQ(tone_quietly(), 0);
    ASSERT_EQ(sound_quietly(), 0);
    const std::vector<vt::PlayerRun> started = wait_for_runs(2);
    ASSERT_EQ(started.size(), 2u);

    // Still playing: neither stopped by the music's stop nor waited for.
    velto_stop_music();
    for (const vt::PlayerRun &run : started) {
        EXPECT_TRUE(vt::is_running_child(run.pid));
        EXPECT_FALSE(run.terminated);
    }

    // Once one has ended, the next call of any sound function collects it.
    kill(started[0].pid, SIGTERM);
    ASSERT_TRUE(vt::eventually([&] { return vt::is_zombie_child(started[0].pid); }));
    EXPECT_EQ(velto_play_tone(0.0, 10), -1);
    EXPECT_FALSE(vt::is_child(started[0].pid));
    EXPECT_TRUE(vt::is_running_child(started[1].pid));

    kill(started[1].pid, SIGTERM);
    ASSERT_TRUE(vt::eventually([&] { return vt::is_zombie_child(started[1].pid); }));
    EXPECT_EQ(velto_play_sound(nullptr), -1);
    EXPECT_TRUE(vt::child_processes().empty());
}

TEST_F(Players, ChildrenOfTheHostAreNeverWaitedFor) {
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) _exit(7);
    const pid_t running = fork();
    ASSERT_GE(running, 0);
    if (running == 0) {
        pause();
        _exit(0);
    }
    ASSERT_TRUE(vt::eventually([&] { return vt::is_zombie_child(ended); }));
    // What this process's children were at each failure, to tell a race in
    // the test from one in the kit.
    const auto children = [] {
        std::string out;
        for (const auto &[pid, state] : vt::child_processes()) out += std::to_string(pid) + ":" + state + " ";
        return out;
    };
    SCOPED_TRACE(testing::Message() << "host children " << ended << " (ended), " << running << " (running)");

    vt::set_env("VELTO_STUB_MODE", "exit");
    ASSERT_EQ(music_quietly(), 0);
    ASSERT_EQ(sound_quietly(), 0);
    ASSERT_EQ(tone_quietly(), 0);
    const std::vector<vt::PlayerRun> ours = wait_for_runs(3);
    // Each has ended; one that ended early may already have been collected by
    // a later call of the kit.
    for (const vt::PlayerRun &run : ours) ASSERT_TRUE(vt::eventually([&] { return !vt::is_running_child(run.pid); }));
    velto_stop_music();
    for (const vt::PlayerRun &run : ours) EXPECT_FALSE(vt::is_child(run.pid)) << run.pid << "; children " << children();

    EXPECT_TRUE(vt::is_zombie_child(ended)) << children();
    EXPECT_TRUE(vt::is_running_child(running)) << children();
    int status = 0;
    ASSERT_EQ(waitpid(ended, &status, 0), ended);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
    kill(running, SIGKILL);
    ASSERT_EQ(waitpid(running, &status, 0), running);
}

TEST_F(Players, HostThatIgnoresSigchldDoesNotHangAnyCall) {
    struct sigaction ignore = {};
    struct sigaction old = {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGCHLD, &ignore, &old), 0);

    // A running music player is still stopped; its end is collected by the
    // system, and the wait after the signal returns all the same.
    ASSERT_EQ(music_quietly(), 0);
    const std::vector<vt::PlayerRun> first = wait_for_runs(1);
    ASSERT_EQ(first.size(), 1u);
    velto_stop_music();
    EXPECT_TRUE(runs()[0].terminated);

    // Players that end by themselves vanish at once; later calls find no child.
    vt::set_env("VELTO_STUB_MODE", "exit");
    ASSERT_EQ(music_quietly(), 0);
    ASSERT_EQ(sound_quietly(), 0);
    ASSERT_EQ(tone_quietly(), 0);
    const std::vector<vt::PlayerRun> all = wait_for_runs(4);
    ASSERT_EQ(all.size(), 4u);
    ASSERT_TRUE(vt::eventually([] { return vt::child_processes().empty(); }));
    velto_stop_music();
    ASSERT_EQ(music_quietly(), 0);

    ASSERT_EQ(sigaction(SIGCHLD, &old, nullptr), 0);
}

// Every call that would start a player fails when none can be started and
// leaves no child. Music and tones log nothing; a sound effect has logged its
// file as found before the system-sound service tried to play it.
TEST_F(Players, APlayerThatCannotStartFailsEveryCall) {
    vt::write_file(music("song.mp3"), {1});
    const std::string not_executable = dir_ / "not-executable";
    vt::write_file(not_executable, vt::bytes("#!/bin/sh\n"));
    const struct {
        const char *what;
        std::string program;
    } cases[] = {{"missing", "/nonexistent/player"}, {"not executable", not_executable}, {"none built in", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        velto::set_player_program(c.program.c_str());
        EXPECT_EQ(vt::capture_stderr([] { EXPECT_EQ(velto_play_sound("beep"), -1); }),
                  "[VeltoSDK] suono: " + sounds("beep.wav") + "\n");
        EXPECT_EQ(vt::capture_stderr([] { EXPECT_EQ(velto_play_music("song"), -1); }), "");
        EXPECT_EQ(vt::capture_stderr([] { EXPECT_EQ(velto_play_tone(440.0, 10), -1); }), "");
        EXPECT_TRUE(vt::child_processes().empty());
        EXPECT_TRUE(tone_files().empty());
    }
    EXPECT_TRUE(runs().empty());
}

// A player reads nothing from the host and holds none of its descriptors.
TEST_F(Players, APlayerGetsOnlyNullInputAndTheStandardDescriptors) {
    int host_pipe[2];
    ASSERT_EQ(pipe(host_pipe), 0);  // inheritable, as a careless host leaves them
    vt::set_env("VELTO_STUB_MODE", "exit");
    ASSERT_EQ(sound_quietly(), 0);
    ASSERT_EQ(music_quietly(), 0);
    ASSERT_EQ(tone_quietly(), 0);
    const std::vector<vt::PlayerRun> got = wait_for_runs(3);
    close(host_pipe[0]);
    close(host_pipe[1]);
    ASSERT_EQ(got.size(), 3u);
    for (const vt::PlayerRun &run : got) {
        EXPECT_EQ(run.fds, (std::vector<int>{0, 1, 2})) << run.args[1];
        EXPECT_EQ(run.stdin_target, "/dev/null") << run.args[1];
    }
}

// aplay takes any other file for raw samples: it is given WAV files only.
TEST_F(Players, AplayIsGivenOnlyWaveFiles) {
    const std::string aplay = dir_ / "bin/aplay";
    ASSERT_EQ(mkdir((dir_ / "bin").c_str(), 0700), 0);
    ASSERT_EQ(symlink(VELTO_STUB_PLAYER, aplay.c_str()), 0);
    velto::set_player_program(aplay.c_str());
    vt::set_env("VELTO_STUB_MODE", "exit");
    vt::write_file(music("song.mp3"), vt::bytes("ID3\x03\0\0\0\0\0\0"s));
    vt::write_file(music("tune.wav"), kWav);
    EXPECT_EQ(vt::capture_stderr([] { EXPECT_EQ(velto_play_music("song"), -1); }), "");
    EXPECT_EQ(vt::capture_stderr([] { EXPECT_EQ(velto_play_music("tune"), 0); }),
              "[VeltoSDK] musica: " + music("tune.wav") + "\n");
    ASSERT_EQ(tone_quietly(), 0);
    const std::vector<vt::PlayerRun> got = wait_for_runs(2);
    ASSERT_EQ(got.size(), 2u);
    // The two players record their starts in whichever order they get to run.
    const bool music_first = got[0].args.size() == 2 && got[0].args[1] == music("tune.wav");
    EXPECT_EQ(got[music_first ? 0 : 1].args, (std::vector<std::string>{"aplay", music("tune.wav")}));
    EXPECT_EQ(got[music_first ? 1 : 0].args[0], "aplay");
}

}  // namespace
