// Sound effects and music, played through the stub player.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/player.h"
#include "player_harness.h"
#include "support/test_support.h"

namespace {

using namespace std::string_literals;
using vt::PlayerRun;

const std::string kAiff = "FORM\0\0\0\056AIFFCOMM"s;
const std::string kWav = "RIFF\0\0\0\044WAVEfmt "s;

// ---- sound effects ----

class Effects : public vt::PlayerTest {};

TEST_F(Effects, FoundSoundIsLoggedAndPlayedInTheBackground) {
    vt::write_file(sounds("beep.aiff"), vt::bytes(kAiff));
    EXPECT_EQ(vt::capture_stderr([] { EXPECT_EQ(velto_play_sound("beep"), 0); }),
              "[VeltoSDK] suono: " + sounds("beep.aiff") + "\n");
    std::vector<PlayerRun> runs = wait_for_runs(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, (std::vector<std::string>{vt::kStubName, sounds("beep.aiff")}));
    EXPECT_TRUE(vt::is_running_child(runs[0].pid)) << "the call returned while the sound plays";

    // The lookup prefers ".wav"; the new sound does not stop the first one.
    vt::write_file(sounds("beep.wav"), vt::bytes(kWav));
    EXPECT_EQ(vt::capture_stderr([] { EXPECT_EQ(velto_play_sound("beep"), 0); }),
              "[VeltoSDK] suono: " + sounds("beep.wav") + "\n");
    runs = wait_for_runs(2);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].args, (std::vector<std::string>{vt::kStubName, sounds("beep.wav")}));
    EXPECT_TRUE(vt::is_running_child(runs[0].pid));
    EXPECT_FALSE(runs[0].terminated);
}

TEST_F(Effects, FailuresAreLoggedAsTheCallsReachThem) {
    vt::write_file(sounds("picture.bmp"), vt::bytes("BM\x36\0\0\0\0\0\0\0\x36\0\0\0"s));
    vt::write_file(sounds("empty.wav"), {});
    struct Case {
        const char *name;
        std::string log;
    };
    const Case cases[] = {
        {nullptr, ""},
        {"nothing", "[VeltoSDK] suono non trovato: " + sounds("nothing") + "\n"},  // no extension matched
        {"gone.wav", "[VeltoSDK] suono non trovato: " + sounds("gone.wav") + "\n"},
        // Found, but not a sound the service can create: not logged as played.
        {"picture", ""},
        {"empty", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(vt::capture_stderr([&] { EXPECT_EQ(velto_play_sound(c.name), -1); }), c.log)
            << (c.name ? c.name : "NULL");
    }
    EXPECT_TRUE(vt::child_processes().empty()) << "no player was started";
}

TEST_F(Effects, RelativeRootReachesThePlayerAsAnAbsolutePath) {
    ASSERT_EQ(mkdir((dir_ / "rel").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir_ / "rel/Sounds").c_str(), 0700), 0);
    vt::write_file(dir_ / "rel/Sounds/click.wav", vt::bytes(kWav));
    char old[PATH_MAX], here[PATH_MAX];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(velto_set_resource_path("./rel"), 0);
    EXPECT_EQ(vt::capture_stderr([] { EXPECT_EQ(velto_play_sound("click"), 0); }),
              "[VeltoSDK] suono: ./rel/Sounds/click.wav\n");
    ASSERT_EQ(chdir(old), 0);
    const std::vector<PlayerRun> runs = wait_for_runs(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, (std::vector<std::string>{vt::kStubName, std::string(here) + "/./rel/Sounds/click.wav"}));
}

// ---- music ----

class Music : public vt::PlayerTest {
protected:
    // Plays name and returns the run of the player it started.
    PlayerRun play(const char *name, const std::string &expect_path) {
        const size_t before = runs().size();
        EXPECT_EQ(vt::capture_stderr([&] { EXPECT_EQ(velto_play_music(name), 0); }),
                  "[VeltoSDK] musica: " + expect_path + "\n");
        const std::vector<PlayerRun> after = wait_for_runs(before + 1);
        return after.size() > before ? after[before] : PlayerRun{};
    }
};

TEST_F(Music, PlayerGetsThePathAsItsOneArgumentAndOnlyTheLastOnePlays) {
    struct Case {
        const char *name, *file;
    };
    const Case cases[] = {
        {"song", "song.mp3"},  // found by extension
        {"two words.m4a", "two words.m4a"},
        {"it's \"$(touch x)\"; `y` | z.aiff", "it's \"$(touch x)\"; `y` | z.aiff"},  // no shell in between
        {"notes.txt", "notes.txt"},  // the player decides what it can decode
    };
    pid_t previous = 0;
    for (const Case &c : cases) {
        vt::write_file(music(c.file), {1, 2, 3});
        const PlayerRun run = play(c.name, music(c.file));
        EXPECT_EQ(run.args, (std::vector<std::string>{vt::kStubName, music(c.file)})) << c.name;
        EXPECT_TRUE(vt::is_running_child(run.pid)) << c.name;
        if (previous != 0) {
            EXPECT_FALSE(vt::is_child(previous)) << "the old player is reaped before " << c.name << " starts";
            EXPECT_EQ(vt::child_processes().size(), 1u);
        }
        previous = run.pid;
    }
    const std::vector<PlayerRun> all = runs();
    ASSERT_EQ(all.size(), 4u);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(all[i].terminated) << i;
    EXPECT_FALSE(all[3].terminated);
    EXPECT_FALSE(vt::exists(dir_ / "x"));
}

TEST_F(Music, OldPlayerHasEndedBeforeTheNewFileIsLookedFor) {
    // The first player, when told to stop, creates the file the second call
    // asks for: the call finds it only if it waited for that player first.
    vt::set_env("VELTO_STUB_TOUCH_ON_TERM", music("next.wav").c_str());
    vt::write_file(music("first.mp3"), {1});
    const PlayerRun first = play("first", music("first.mp3"));
    vt::set_env("VELTO_STUB_TOUCH_ON_TERM", nullptr);
    const PlayerRun next = play("next", music("next.wav"));
    EXPECT_TRUE(runs()[0].terminated);
    EXPECT_FALSE(vt::is_child(first.pid));
    EXPECT_TRUE(vt::is_running_child(next.pid));
}

TEST_F(Music, MissingFileStillStopsTheMusic) {
    vt::write_file(music("first.mp3"), {1});
    const PlayerRun first = play("first", music("first.mp3"));
    EXPECT_EQ(vt::capture_stderr([] { EXPECT_EQ(velto_play_music("absent"), -1); }),
              "[VeltoSDK] musica non trovata: " + music("absent") + "\n");
    EXPECT_TRUE(runs()[0].terminated);
    EXPECT_FALSE(vt::is_child(first.pid));

    // Nothing is left to stop.
    EXPECT_EQ(vt::capture_stderr([] { velto_stop_music(); }), "");
    EXPECT_EQ(runs().size(), 1u);
    EXPECT_TRUE(vt::child_processes().empty());
}

TEST_F(Music, NullNameLeavesTheMusicAlone) {
    vt::write_file(music("first.mp3"), {1});
    const PlayerRun first = play("first", music("first.mp3"));
    EXPECT_EQ(vt::capture_stderr([] { EXPECT_EQ(velto_play_music(nullptr), -1); }), "");
    EXPECT_TRUE(vt::is_running_child(first.pid));
    EXPECT_FALSE(runs()[0].terminated);

    EXPECT_EQ(vt::capture_stderr([] { velto_stop_music(); }), "");
    EXPECT_TRUE(runs()[0].terminated);
    EXPECT_FALSE(vt::is_child(first.pid));
}

TEST_F(Music, PlayerThatEndedByItselfIsCollectedByTheNextStop) {
    vt::set_env("VELTO_STUB_MODE", "exit");
    vt::write_file(music("short.wav"), {1});
    const PlayerRun run = play("short", music("short.wav"));
    ASSERT_TRUE(vt::eventually([&] { return vt::is_zombie_child(run.pid); }));
    velto_stop_music();
    EXPECT_FALSE(vt::is_child(run.pid));
    velto_stop_music();  // a second stop has nothing to do
    EXPECT_TRUE(vt::child_processes().empty());
}

TEST_F(Music, PlayerProgramIsCopiedAndTakenAtEveryStart) {
    vt::write_file(music("song.mp3"), {1});
    // A program that cannot be run fails the call: nothing is logged as
    // playing and no child is left.
    velto::set_player_program("/nonexistent/player");
    EXPECT_EQ(vt::capture_stderr([] { EXPECT_EQ(velto_play_music("song"), -1); }), "");
    EXPECT_TRUE(vt::child_processes().empty());
    EXPECT_TRUE(runs().empty());

    // The next start runs the program now set, from a copy of the text given.
    std::string stub = VELTO_STUB_PLAYER;
    velto::set_player_program(stub.c_str());
    stub.assign(stub.size(), 'x');
    const PlayerRun run = play("song", music("song.mp3"));
    EXPECT_EQ(run.args, (std::vector<std::string>{vt::kStubName, music("song.mp3")}));
    EXPECT_EQ(runs().size(), 1u);
}

TEST_F(Music, StopWithoutMusicDoesNothing) {
    EXPECT_EQ(vt::capture_stderr([] { velto_stop_music(); }), "");
    EXPECT_TRUE(vt::child_processes().empty());
    EXPECT_TRUE(runs().empty());
}

}  // namespace
