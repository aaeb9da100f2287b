// The reasons of the sound calls that fail: a refused name, a missing file,
// a file that is no sound, a bad tone, and every way a player cannot start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/error.h"
#include "platform/player.h"
#include "platform/system_sound.h"
#include "player_harness.h"
#include "support/test_support.h"
#include "support/valgrind.h"

namespace {

using namespace std::string_literals;

class SoundReasons : public vt::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // The std::string literals keep the zero bytes; a plain C string would end at the first
        // one.
        vt::write_file(music("song.mp3"), vt::bytes("ID3\x03\0\0\0\0\0\0"s));
        vt::write_file(sounds("beep.wav"), vt::bytes("RIFF\x24\x08\0\0WAVEfmt "s));
        // The lookup finds this file by the name "picture", so the call gets past the missing-file
        // check and fails on the content instead.
        vt::write_file(sounds("picture.bmp"), vt::bytes("BM\x36\0\0\0\0\0\0\0\x36\0\0\0"s));
        vt::write_file(sounds("empty.wav"), {});
    }

    // Runs call quietly from a stale reason: its result and the reason after it.
    static std::pair<int, std::string> run(const std::function<int()> &call) {
        int rc = 0;
        // A call that fails without setting a reason would leave this text in place, and the
        // comparison with the expected reason would then fail.
        core_set_error("(the reason from before the call)");
        vt::capture_stderr([&] { rc = call(); });
        // The reason is copied into a string here, before another call can replace it.
        return {rc, velto_last_error()};
    }
};

// The size check comes first because the subtraction would wrap around for a text shorter than its
// tail.
bool ends_with(const std::string &text, const std::string &tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Each case must fail before a player starts. The expected paths are built from the fixture's own
// folders, so a reason has to name the exact file that was tried, with the extension the lookup
// added: "picture" is reported as "picture.bmp".
TEST_F(SoundReasons, RefusedNamesMissingFilesAndBadTonesSayWhy) {
    struct Case {
        std::function<int()> call;
        std::string reason;
    };
    const Case cases[] = {
        {[] { return velto_play_sound(nullptr); }, "velto_play_sound: name is NULL"},
        {[] { return velto_play_music(nullptr); }, "velto_play_music: name is NULL"},
        {[] { return velto_play_sound("../beep"); },
         "cannot play sound '../beep': the name leaves the resource folder"},
        {[] { return velto_play_music("a/../../b"); },
         "cannot play music 'a/../../b': the name leaves the resource folder"},
        {[] { return velto_play_sound("nothing"); },
         "cannot play '" + sounds("nothing") + "': No such file or directory"},
        {[] { return velto_play_music("gone.mp3"); },
         "cannot play '" + music("gone.mp3") + "': No such file or directory"},
        // Found, but the system-sound service does not take them.
        {[] { return velto_play_sound("picture"); },
         "cannot play '" + sounds("picture.bmp") + "': not a WAV, AIFF, MP3 or M4A sound"},
        {[] { return velto_play_sound("empty"); },
         "cannot play '" + sounds("empty.wav") + "': not a WAV, AIFF, MP3 or M4A sound"},
        {[] { return velto_play_tone(std::nan(""), 10); },
         "velto_play_tone: the frequency nan Hz is not a finite number above 0"},
        {[] { return velto_play_tone(-440.0, 10); },
         "velto_play_tone: the frequency -440 Hz is not a finite number above 0"},
        {[] { return velto_play_tone(440.0, -5); }, "velto_play_tone: the duration -5 ms is not within 1 to 97391 ms"},
        {[this] {
             // The folder is never created, so making the tone file fails. The variable is set
             // back before returning, so that later tones and the check of the tone folder use
             // "run" again.
             vt::set_env("XDG_RUNTIME_DIR", (dir_ / "missing").c_str());
             const int rc = velto_play_tone(440.0, 10);
             vt::set_env("XDG_RUNTIME_DIR", (dir_ / "run").c_str());
             return rc;
         },
         "cannot create '" + (dir_ / "missing/veltosdk_tone_XXXXXX.wav") + "': No such file or directory"},
    };
    for (const Case &c : cases) {
        const auto [rc, reason] = run(c.call);
        EXPECT_EQ(rc, -1) << c.reason;
        EXPECT_EQ(reason, c.reason);
    }
    EXPECT_TRUE(vt::child_processes().empty()) << "no player was started";
    EXPECT_TRUE(tone_files().empty());
}

// Runs all three play calls against programs that fail in different ways. The cause must be the
// same for each call; only the path of the file differs.
TEST_F(SoundReasons, APlayerThatCannotStartSaysWhy) {
    const std::string not_executable = dir_ / "not-executable", garbage = dir_ / "garbage", folder = dir_ / "bin";
    vt::write_file(not_executable, vt::bytes("#!/bin/sh\n"));
    vt::write_file(garbage, vt::bytes("\x01\x02 no program\n"s));
    // With the execute permission set, the start fails on the file's content rather than with
    // "Permission denied", which the first file already covers.
    ASSERT_EQ(chmod(garbage.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    struct Case {
        std::string program;
        std::string cause;  // after "with 'program': ", or the whole cause without a program
    };
    const Case cases[] = {
        {"/nonexistent/player", "No such file or directory"},
        {not_executable, "Permission denied"},
        {folder, "Permission denied"},   // what an exec of a folder says
        {garbage, "Exec format error"},  // passes every check before the start itself
        {"", "no audio player was built in"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program);
        // Valgrind's stand-in for the spawn cannot report a failed exec: the
        // start succeeds and the child ends at once.
        if (c.program == garbage && RUNNING_ON_VALGRIND) continue;
        velto::set_player_program(c.program.c_str());
        // The tail starts with the quote that closes the file's path. For the missing program it
        // reads "' with '/nonexistent/player': No such file or directory"; with no program it is
        // just "': no audio player was built in".
        const std::string tail = c.program.empty() ? "': " + c.cause : "' with '" + c.program + "': " + c.cause;
        const auto sound = run([] { return velto_play_sound("beep"); });
        EXPECT_EQ(sound.first, -1);
        EXPECT_EQ(sound.second, "cannot play '" + sounds("beep.wav") + tail);
        const auto song = run([] { return velto_play_music("song"); });
        EXPECT_EQ(song.first, -1);
        EXPECT_EQ(song.second, "cannot play '" + music("song.mp3") + tail);
        const auto tone = run([] { return velto_play_tone(440.0, 10); });
        EXPECT_EQ(tone.first, -1);
        // Part of the tone file's name is generated, so only the fixed beginning and the ending
        // are compared. rfind with position 0 can match only at the start of the text.
        EXPECT_EQ(tone.second.rfind("cannot play '" + (dir_ / "run/veltosdk_tone_"), 0), 0u) << tone.second;
        EXPECT_TRUE(ends_with(tone.second, ".wav" + tail)) << tone.second;
        EXPECT_TRUE(vt::child_processes().empty());
        // The reason names a file in the tone folder, so a failed start must not leave that file
        // behind.
        EXPECT_TRUE(tone_files().empty());
    }
    // The log belongs to the stub, so an empty one shows that no call fell back to the program set
    // by the fixture.
    EXPECT_TRUE(runs().empty());
}

TEST_F(SoundReasons, AplayIsRefusedWhatIsNotAWaveFile) {
    const std::string aplay = dir_ / "bin/aplay";
    ASSERT_EQ(mkdir((dir_ / "bin").c_str(), 0700), 0);
    // The link runs the stub under the name "aplay". The stub plays an MP3 under its own name, so
    // the refusal comes from the name in the program's path.
    ASSERT_EQ(symlink(VELTO_STUB_PLAYER, aplay.c_str()), 0);
    velto::set_player_program(aplay.c_str());
    const auto song = run([] { return velto_play_music("song"); });
    EXPECT_EQ(song.first, -1);
    EXPECT_EQ(song.second, "cannot play '" + music("song.mp3") + "' with '" + aplay + "': it is given WAV files only");
    EXPECT_TRUE(runs().empty());
}

#ifndef __APPLE__
TEST_F(SoundReasons, AnUnknownSystemSoundSaysSo) {
    // This test calls the system-sound layer directly instead of through a velto_ function, so it
    // takes the sound lock itself and keeps it until the end.
    const std::lock_guard<std::mutex> hold(velto::sound_lock());
    // The second value fits an unsigned int but not a signed one: printed as signed 32-bit it
    // would read -294967296, and the comparison would fail.
    for (unsigned id : {0u, 4000000000u}) {
        // Reset for each identifier, so the second round cannot pass on a reason left by the
        // first.
        core_set_error("(before)");
        EXPECT_EQ(velto::system_sound_play(id), -1);
        EXPECT_EQ(velto_last_error(),
                  "cannot play system sound " + std::to_string(id) + ": no sound has that identifier");
    }
}
#endif

}  // namespace
