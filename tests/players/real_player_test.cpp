// Sound through the audio player the kit was built with (VELTO_PLAYER), to
// whatever output the environment gives it: tests/players/run.sh starts a null
// output for each Debian player and runs this program against it.
//
// RealPlayer.* need a player that can be executed; MissingPlayer.* need a kit
// built with one that cannot. Each suite skips, saying why, when the build is
// the other kind, unless VELTO_REAL_PLAYER_STRICT is set (run.sh sets it):
// then a build of the wrong kind fails instead of passing unseen.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/little_endian.h"
#include "platform/player.h"
#include "support/test_support.h"

namespace {

constexpr char kPlayer[] = VELTO_TEST_PLAYER;

std::string player_name() {
    const char *slash = std::strrchr(kPlayer, '/');
    return slash != nullptr ? slash + 1 : kPlayer;
}

bool player_can_run() { return kPlayer[0] != '\0' && access(kPlayer, X_OK) == 0; }

bool strict() {
    const char *v = std::getenv("VELTO_REAL_PLAYER_STRICT");
    return v != nullptr && *v != '\0';
}

// A 16-bit mono PCM WAV file of a sine at 44.1 kHz.
std::vector<uint8_t> wav(double hz, int ms) {
    const uint32_t n = static_cast<uint32_t>(44100 * ms / 1000);
    std::vector<uint8_t> b(44 + 2 * size_t{n});
    std::memcpy(b.data(), "RIFF", 4);
    velto::put_le32(&b[4], 36 + 2 * n);
    std::memcpy(&b[8], "WAVEfmt ", 8);
    velto::put_le32(&b[16], 16);
    velto::put_le16(&b[20], 1);  // PCM
    velto::put_le16(&b[22], 1);  // mono
    velto::put_le32(&b[24], 44100);
    velto::put_le32(&b[28], 2 * 44100);
    velto::put_le16(&b[32], 2);
    velto::put_le16(&b[34], 16);
    std::memcpy(&b[36], "data", 4);
    velto::put_le32(&b[40], 2 * n);
    for (uint32_t i = 0; i < n; ++i) {
        const double v = 8000.0 * std::sin(6.283185307179586 * hz * i / 44100.0);
        velto::put_le16(&b[44 + 2 * size_t{i}], static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return b;
}

// An ID3 tag and an MPEG frame header: what the kit takes for an MP3 file.
std::vector<uint8_t> mp3() {
    std::vector<uint8_t> b = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0, 0xFF, 0xFB, 0x90, 0x64};
    b.resize(2000);
    return b;
}

// The header of an AIFF file: FORM, a size, AIFF.
std::vector<uint8_t> aiff() {
    std::vector<uint8_t> b = {'F', 'O', 'R', 'M', 0, 0, 0x07, 0xD8, 'A', 'I', 'F', 'F'};
    b.resize(2008);
    return b;
}

std::string describe(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

// The ended players the kit has collected, polled until count have ended or
// 20 s have passed.
std::vector<velto::EndedPlayer> wait_for_ended(size_t count) {
    std::vector<velto::EndedPlayer> ended;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ended.size() < count && std::chrono::steady_clock::now() < deadline) {
        for (const velto::EndedPlayer &p : velto::take_ended_players()) ended.push_back(p);
        if (ended.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ended;
}

// Whether this process has no child at all, running or ended.
bool no_children() {
    int status = 0;
    return waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
}

// The children of this process that have not ended.
std::vector<pid_t> running_children() {
    std::vector<pid_t> out;
    for (const auto &[pid, state] : vt::child_processes())
        if (state != 'Z') out.push_back(pid);
    return out;
}

// Lets the kit collect its players until none is left, for up to seconds.
bool collect_players(int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (velto::take_ended_players(), !no_children() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return no_children();
}

// Lets every player end and be collected; one still running after 5 s (a
// player that hangs) is killed, so that none outlives the test.
void collect_all_players() {
    if (collect_players(5)) return;
    for (pid_t pid : running_children()) {
        ADD_FAILURE() << "player " << pid << " still running after 5 s: killed";
        kill(pid, SIGKILL);
    }
    collect_players(2);
}

// The folder tone files go to: $XDG_RUNTIME_DIR when absolute, else $TMPDIR
// when absolute, else /tmp.
std::string tone_folder() {
    for (const char *name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char *v = std::getenv(name);
        if (v != nullptr && v[0] == '/') return v;
    }
    return "/tmp";
}

std::set<std::string> tone_files() {
    std::set<std::string> out;
    const std::string folder = tone_folder();
    if (DIR *d = opendir(folder.c_str())) {
        while (const dirent *e = readdir(d))
            if (std::strncmp(e->d_name, "veltosdk_tone_", 14) == 0) out.insert(e->d_name);
        closedir(d);
    }
    return out;
}

// A resource root of its own with "Sounds" and "Music" folders.
class Resources {
public:
    Resources() {
        EXPECT_EQ(velto_set_resource_path(dir_.path().c_str()), 0);
        EXPECT_EQ(mkdir((dir_ / "Sounds").c_str(), 0700), 0);
        EXPECT_EQ(mkdir((dir_ / "Music").c_str(), 0700), 0);
    }
    void put(const std::string &file, const std::vector<uint8_t> &bytes) const { vt::write_file(dir_ / file, bytes); }

private:
    vt::RootGuard guard_;
    vt::TempDir dir_;
};

class RealPlayer : public testing::Test {
protected:
    void SetUp() override {
        if (!player_can_run()) {
            const std::string why = kPlayer[0] == '\0' ? std::string("the kit was built without an audio player")
                                                       : "the audio player " + std::string(kPlayer) +
                                                             " cannot be executed";
            if (strict()) FAIL() << why;
            GTEST_SKIP() << why << "; configure with -DVELTO_PLAYER=<an installed player>";
        }
        velto::take_ended_players();  // whatever an earlier test left
    }
    void TearDown() override {
        velto_stop_music();
        collect_all_players();  // short files: every player left ends by itself
    }

    Resources res_;
};

// One effect, one piece of music and one tone, at once: each call starts the
// player, and each player plays its file to the end and exits with status 0.
TEST_F(RealPlayer, EffectMusicAndTonePlayToTheEndAndExitZero) {
    res_.put("Sounds/beep.wav", wav(880, 200));
    res_.put("Music/song.wav", wav(440, 200));
    const std::set<std::string> tones_before = tone_files();

    const int started = (velto_play_sound("beep") == 0) + (velto_play_music("song") == 0) +
                        (velto_play_tone(440, 200) == 0);
    ASSERT_EQ(started, 3) << "every call returns 0 with " << kPlayer;

    const std::vector<velto::EndedPlayer> ended = wait_for_ended(3);
    ASSERT_EQ(ended.size(), 3u) << "players that ended within 20 s";
    for (const velto::EndedPlayer &p : ended)
        EXPECT_TRUE(WIFEXITED(p.status) && WEXITSTATUS(p.status) == 0)
            << player_name() << " (pid " << p.pid << ") ended with " << describe(p.status);
    EXPECT_TRUE(no_children()) << "a player is left after all three ended";
    EXPECT_EQ(tone_files(), tones_before) << "the tone file outlives its player in " << tone_folder();
}

// Stopping the music ends a real player at once: velto_stop_music sends
// SIGTERM and waits, which would hang on a player that ignored it. (A null
// output that plays faster than real time has let it end already.)
TEST_F(RealPlayer, StoppingTheMusicEndsThePlayerAtOnce) {
    res_.put("Music/long.wav", wav(440, 10000));
    ASSERT_EQ(velto_play_music("long"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // playing by now
    const auto start = std::chrono::steady_clock::now();
    velto_stop_music();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    const std::vector<velto::EndedPlayer> ended = velto::take_ended_players();
    EXPECT_EQ(ended.size(), 1u) << "the music player is collected by the stop";
    EXPECT_TRUE(no_children());
}

// aplay would play anything but a WAV file as noise: such files are refused
// before any player starts.
TEST_F(RealPlayer, AplayIsGivenWavFilesOnly) {
    if (player_name() != "aplay") GTEST_SKIP() << "only aplay is limited to WAV files; this kit plays through " << kPlayer;
    res_.put("Sounds/beep.mp3", mp3());
    res_.put("Sounds/beep.aiff", aiff());
    res_.put("Music/song.mp3", mp3());
    res_.put("Music/song.aiff", aiff());
    const struct {
        int (*play)(const char *);
        const char *name;
    } cases[] = {{velto_play_sound, "beep.mp3"}, {velto_play_sound, "beep.aiff"},
                 {velto_play_music, "song.mp3"}, {velto_play_music, "song.aiff"}};
    for (const auto &c : cases) EXPECT_EQ(c.play(c.name), -1) << c.name;
    EXPECT_TRUE(no_children()) << "a player was started on a file that is not WAV";
    EXPECT_TRUE(velto::take_ended_players().empty());
}

// A kit built with a player that does not exist: every call that would start
// it fails, leaves no child, running or ended, and no tone file.
TEST(MissingPlayer, EverySoundCallFailsAndLeavesNoChild) {
    if (player_can_run()) {
        const std::string why = "the kit plays through " + std::string(kPlayer) + ", which can be executed";
        if (strict()) FAIL() << why;
        GTEST_SKIP() << why << "; configure with -DVELTO_PLAYER=/nonexistent/player";
    }
    vt::TempDir run;
    vt::EnvGuard runtime("XDG_RUNTIME_DIR", run.path().c_str());
    Resources res;
    res.put("Sounds/beep.wav", wav(880, 200));
    res.put("Music/song.wav", wav(440, 200));

    EXPECT_EQ(velto_play_sound("beep"), -1);
    EXPECT_EQ(velto_play_music("song"), -1);
    EXPECT_EQ(velto_play_tone(440, 200), -1);
    EXPECT_TRUE(no_children());
    EXPECT_TRUE(velto::take_ended_players().empty());
    EXPECT_TRUE(tone_files().empty()) << "a tone file was left in " << tone_folder();
}

}  // namespace
