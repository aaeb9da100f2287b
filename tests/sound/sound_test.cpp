// Sound effects and music, played through the stub player.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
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
        // Found, so logged, but not a sound the service can create.
        {"picture", "[VeltoSDK] suono: " + sounds("picture.bmp") + "\n"},
        {"empty", "[VeltoSDK] suono: " + sounds("empty.wav") + "\n"},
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

// ---- names: what the lookup takes, which names are refused, how paths are logged ----

// The two calls that play a file by name, with the folder they look in and
// the beginnings of their log lines.
struct SoundCall {
    const char *name, *folder;
    const char *played, *missing;
    int (*play)(const char *);
};
const SoundCall kSoundCalls[] = {
    {"velto_play_sound", "Sounds", "[VeltoSDK] suono: ", "[VeltoSDK] suono non trovato: ", velto_play_sound},
    {"velto_play_music", "Music", "[VeltoSDK] musica: ", "[VeltoSDK] musica non trovata: ", velto_play_music},
};

class SoundNames : public vt::PlayerTest {
protected:
    std::string in(const SoundCall &call, const std::string &file) const {
        return dir_ / (std::string(call.folder) + "/" + file);
    }
};

TEST_F(SoundNames, EntriesThatAreNotRegularFilesCountAsAbsent) {
    // Each call runs in a child with alarm() as the guard: a FIFO opened for
    // reading without O_NONBLOCK would wait for a writer for ever. The stub
    // player ends at once, and the child collects it before it ends itself.
    struct Case {
        const char *special, *real, *call;
        bool found;
    };
    const Case cases[] = {
        {"trap.wav", nullptr, "trap.wav", false},  // named with its extension
        {"trap.wav", nullptr, "trap", false},      // the only candidate of the lookup
        {"trap.wav", "trap.aiff", "trap", true},   // the lookup goes on to the next candidate
    };
    vt::set_env("VELTO_STUB_MODE", "exit");
    for (const vt::Special kind : vt::kSpecials)
        for (const Case &k : cases)
            for (const SoundCall &call : kSoundCalls) {
                SCOPED_TRACE(std::string(vt::special_name(kind)) + " at " + call.folder + "/" + k.special + ", " +
                             call.name + "(\"" + k.call + "\")");
                ASSERT_TRUE(vt::make_special(kind, in(call, k.special)));
                if (k.real != nullptr) vt::write_file(in(call, k.real), vt::bytes(kAiff));
                const std::string want = k.found ? call.played + in(call, k.real) + "\n" : call.missing + in(call, k.call) + "\n";
                const size_t runs_before = runs().size();
                const int status = vt::in_child(
                    [&] {
                        int rc = 0;
                        const std::string log = vt::capture_stderr([&] { rc = call.play(k.call); });
                        while (wait(nullptr) > 0 || errno == EINTR) {
                        }
                        if (rc != (k.found ? 0 : -1)) return 1;
                        return log == want ? 0 : 2;
                    },
                    5);
                EXPECT_EQ(status, 0) << (status == -1 ? "the call hung or crashed" : status == 1 ? "wrong result" : "wrong log");
                const std::vector<PlayerRun> after = k.found ? wait_for_runs(runs_before + 1) : runs();
                ASSERT_EQ(after.size(), runs_before + (k.found ? 1 : 0)) << "players started";
                if (k.found) EXPECT_EQ(after.back().args, (std::vector<std::string>{vt::kStubName, in(call, k.real)}));
                std::filesystem::remove_all(in(call, k.special));
                if (k.real != nullptr) std::filesystem::remove(in(call, k.real));
            }
}

TEST_F(SoundNames, NamesWithADotDotComponentAreRefusedAndSubFoldersWork) {
    // Sounds that a name climbing out of its folder would find: one in the
    // root, one in another folder beside it, one back in its own folder.
    vt::TempDir other;
    vt::write_file(other / "x.wav", vt::bytes(kWav));
    vt::write_file(dir_ / "x.wav", vt::bytes(kWav));
    const std::string beside = "../../" + std::filesystem::path(other.path()).filename().string() + "/x.wav";
    for (const SoundCall &call : kSoundCalls) {
        std::filesystem::create_directory(in(call, "flags"));
        for (const char *file : {"x.wav", "flags/it.wav", "..it.wav"}) vt::write_file(in(call, file), vt::bytes(kWav));
    }
    const std::string refused[] = {"../x.wav", beside, "flags/../x.wav", "flags/../../x.wav", "..", "flags/..", "../"};
    const char *const allowed[][2] = {{"flags/it", "flags/it.wav"}, {"..it.wav", "..it.wav"}};

    // A refused name is like none at all: the music that plays goes on.
    vt::write_file(in(kSoundCalls[1], "first.wav"), vt::bytes(kWav));
    ASSERT_EQ(vt::capture_stderr([] { EXPECT_EQ(velto_play_music("first"), 0); }),
              "[VeltoSDK] musica: " + music("first.wav") + "\n");
    const PlayerRun first = wait_for_runs(1).at(0);
    for (const SoundCall &call : kSoundCalls)
        for (const std::string &name : refused) {
            EXPECT_EQ(vt::capture_stderr([&] { EXPECT_EQ(call.play(name.c_str()), -1) << call.name << " " << name; }), "")
                << call.name << "(\"" << name << "\") logs nothing";
        }
    EXPECT_EQ(runs().size(), 1u) << "no player started for a refused name";
    EXPECT_TRUE(vt::is_running_child(first.pid));
    EXPECT_FALSE(runs()[0].terminated);

    for (const SoundCall &call : kSoundCalls)
        for (const auto &name : allowed) {
            const size_t before = runs().size();
            EXPECT_EQ(vt::capture_stderr([&] { EXPECT_EQ(call.play(name[0]), 0) << call.name << " " << name[0]; }),
                      call.played + in(call, name[1]) + "\n");
            const std::vector<PlayerRun> after = wait_for_runs(before + 1);
            ASSERT_EQ(after.size(), before + 1) << call.name << " " << name[0];
            EXPECT_EQ(after.back().args, (std::vector<std::string>{vt::kStubName, in(call, name[1])}));
        }
}

TEST_F(SoundNames, ControlCharactersInLoggedPathsAreEscaped) {
    // Each logged path is one line, its control characters written as
    // escapes; the player still gets the file's own name.
    struct Case {
        const char *call;  // sound or music
        std::string name;
        bool present;
        std::string escaped;  // the name as the log writes it
    };
    const Case cases[] = {
        {"sound", "x\n[VeltoSDK] forged", false, "x\\n[VeltoSDK] forged"},
        {"sound", "a\tb\rc\x01" "d\x7f" "e\x1f.wav", true, "a\\tb\\rc\\x01d\\x7fe\\x1f.wav"},
        {"music", "m\n[VeltoSDK] musica: fake.mp3", false, "m\\n[VeltoSDK] musica: fake.mp3"},
        {"music", "m\n[VeltoSDK] forged.wav", true, "m\\n[VeltoSDK] forged.wav"},
    };
    for (const Case &k : cases) {
        const SoundCall &call = kSoundCalls[std::string(k.call) == "music" ? 1 : 0];
        if (k.present) vt::write_file(in(call, k.name), vt::bytes(kWav));
        const size_t before = runs().size();
        const std::string log = vt::capture_stderr([&] { EXPECT_EQ(call.play(k.name.c_str()), k.present ? 0 : -1); });
        EXPECT_EQ(log, (k.present ? call.played : call.missing) + dir_.path() + "/" + call.folder + "/" + k.escaped + "\n")
            << k.escaped;
        if (k.present) {
            const std::vector<PlayerRun> after = wait_for_runs(before + 1);
            ASSERT_EQ(after.size(), before + 1) << k.escaped;
            EXPECT_EQ(after.back().args, (std::vector<std::string>{vt::kStubName, in(call, k.name)}));
        }
    }
}

}  // namespace
