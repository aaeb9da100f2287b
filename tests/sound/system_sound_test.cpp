// The stand-in system-sound service: file URLs and the recognition of audio
// files by their signatures.
#ifndef __APPLE__

#include "platform/system_sound.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "player_harness.h"
#include "support/test_support.h"

namespace {

using namespace std::string_literals;

// Builds and releases the URL inside create(), so a test deals only with paths and statuses. A
// failure to make the URL comes back as -100, non-zero like any other failure, and leaves *id
// untouched.
class SystemSound : public vt::PlayerTest {
protected:
    // Creates a system sound for path's first length bytes; the status, with
    // the identifier in *id.
    static int create(const std::string &path, unsigned *id, long length = -1) {
        // A negative length stands for the whole path, so none can reach file_url_create() through
        // here; the test for one calls it directly.
        const velto::FileUrl *url =
            velto::file_url_create(path.data(), length < 0 ? static_cast<long>(path.size()) : length);
        if (url == nullptr) return -100;
        const int status = velto::system_sound_create(url, id);
        // Released before any sound is played: a registered sound has to play without its URL.
        velto::file_url_release(url);
        return status;
    }
};

TEST_F(SystemSound, AudioFilesAreRecognisedBySignature) {
    struct Case {
        const char *label;
        std::string head;
        bool playable;
    };
    // The s suffix keeps the NUL bytes: as a plain C string the M4A head would be empty. The
    // frames refused for bit rate and sample rate differ from the playable MPEG-1 one in the third
    // byte alone, so matching the first two bytes is not enough.
    const Case cases[] = {
        {"WAV", "RIFF\x24\x08\0\0WAVEfmt "s, true},
        {"RIFF of another form", "RIFF\x24\x08\0\0AVI LIST"s, false},
        {"AIFF", "FORM\0\0\010\044AIFFCOMM"s, true},
        {"AIFF-C", "FORM\0\0\010\044AIFCFVER"s, true},
        {"IFF of another form", "FORM\0\0\010\0448SVXVHDR"s, false},
        {"M4A", "\0\0\0\040ftypM4A \0\0\0\0"s, true},
        {"MP3 behind an ID3 tag", "ID3\x04\0\0\0\0\0\x10"s, true},
        {"MPEG-1 layer III frame", "\xFF\xFB\x90\x64\0\0\0\0"s, true},
        {"MPEG-2.5 layer III frame", "\xFF\xE2\x50\x00"s, true},
        {"frame with the reserved version", "\xFF\xEA\x90\x64"s, false},
        {"frame with the reserved layer (ADTS)", "\xFF\xF1\x50\x80"s, false},
        {"frame with the invalid bit rate", "\xFF\xFB\xF0\x64"s, false},
        {"frame with the reserved sample rate", "\xFF\xFB\x9C\x64"s, false},
        {"all ones", "\xFF\xFF\xFF\xFF\xFF\xFF"s, false},
        {"BMP", "BM\x36\0\0\0\0\0\0\0\x36\0"s, false},
        {"PNG", "\x89PNG\r\n\x1a\n\0\0\0\x0d"s, false},
        {"JSON", "{\n  \"background\": \"#1e1e2e\""s, false},
        {"empty", ""s, false},
        {"WAV cut short", "RIFF\x24\x08\0\0WAV"s, false},
        {"tag cut short", "ID"s, false},
    };
    // Each case rewrites the same path, so the name cannot decide the outcome, and two playable
    // heads must still get different identifiers.
    std::set<unsigned> ids;
    for (const Case &c : cases) {
        const std::string path = sounds("file");
        vt::write_file(path, vt::bytes(c.head));
        unsigned id = 0;
        const int status = create(path, &id);
        if (c.playable) {
            EXPECT_EQ(status, 0) << c.label;
            EXPECT_NE(id, 0u) << c.label;
            EXPECT_TRUE(ids.insert(id).second) << c.label << ": every sound is registered anew";
        } else {
            EXPECT_NE(status, 0) << c.label;
            EXPECT_EQ(id, 0u) << c.label;
        }
    }
}

TEST_F(SystemSound, UrlIsMadeFromExactlyTheBytesGiven) {
    vt::write_file(sounds("beep.wav"), vt::bytes("RIFF\x24\x08\0\0WAVE"s));
    unsigned id = 0;
    const std::string longer = sounds("beep.wav") + ".missing";
    // The cut length ends the path at beep.wav, which exists; the full length names a file that
    // does not.
    EXPECT_EQ(create(longer, &id, static_cast<long>(sounds("beep.wav").size())), 0);
    EXPECT_NE(create(longer, &id), 0);

    EXPECT_EQ(velto::file_url_create(nullptr, 4), nullptr);
    EXPECT_EQ(velto::file_url_create("/tmp", -1), nullptr);
    EXPECT_EQ(velto::file_url_create("", 0), nullptr);
    // Four bytes with a NUL as the third: as a C string the path would end at /a, so it is
    // refused.
    EXPECT_EQ(velto::file_url_create("/a\0b", 4), nullptr);
    velto::file_url_release(nullptr);
}

TEST_F(SystemSound, WhatIsNotAReadableFileIsNoSound) {
    // Starts at 7 rather than 0 so that an identifier cleared on failure shows up as well as one
    // assigned.
    unsigned id = 7;
    EXPECT_NE(create(sounds("absent.wav"), &id), 0);
    EXPECT_NE(create(dir_ / "Sounds", &id), 0);  // a folder
    EXPECT_NE(velto::system_sound_create(nullptr, &id), 0);
    EXPECT_EQ(id, 7u);
}

TEST_F(SystemSound, PlayingStartsOnlyRegisteredSounds) {
    vt::write_file(sounds("beep.wav"), vt::bytes("RIFF\x24\x08\0\0WAVE"s));
    unsigned id = 0;
    ASSERT_EQ(create(sounds("beep.wav"), &id), 0);
    velto::system_sound_play(0);
    velto::system_sound_play(id + 1);
    EXPECT_TRUE(vt::child_processes().empty());
    velto::system_sound_play(id);
    velto::system_sound_play(id);  // a sound plays as often as it is asked to
    // Players record their start in their own time, so the test waits for both records before it
    // reads them.
    const std::vector<vt::PlayerRun> runs = wait_for_runs(2);
    ASSERT_EQ(runs.size(), 2u);
    for (const vt::PlayerRun &run : runs) EXPECT_EQ(run.args, (std::vector<std::string>{vt::kStubName, sounds("beep.wav")}));
}

}  // namespace

#endif  // !__APPLE__
