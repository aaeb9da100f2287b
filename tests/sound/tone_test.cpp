// Tones: the bytes of the tone file, a new file for every tone in the
// temporary folder, the player started on it, and the file removed once its
// player has ended.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "platform/player.h"
#include "player_harness.h"
#include "support/test_support.h"

namespace {

// Reads little-endian: 44 AC 00 00 gives 0xAC44 = 44100. The top byte is widened before the shift
// because 24 places would push its high bit into the sign of an int. Nothing checks the range, so
// the caller asserts the size first.
uint32_t u32(const std::vector<uint8_t> &b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}
uint16_t u16(const std::vector<uint8_t> &b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
// Sample i lies at 44 + 2 * i, after the header; the cast to int16_t makes FF FF read as -1.
int16_t sample(const std::vector<uint8_t> &b, int64_t i) {
    return static_cast<int16_t>(u16(b, 44 + 2 * static_cast<size_t>(i)));
}

// 64-bit FNV-1a of the bytes.
uint64_t fnv1a(const std::vector<uint8_t> &b) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t c : b) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

// The fade over the first and the last 441 samples, the fade in winning.
double envelope(int64_t i, int64_t n) {
    return i <= 440 ? double(i) / 441.0 : i > n - 441 ? double(n - i) / 441.0 : 1.0;
}

// How often the samples change sign, zeros passed over.
int64_t sign_changes(const std::vector<uint8_t> &b, int64_t n) {
    int64_t changes = 0;
    int last = 0;
    for (int64_t i = 0; i < n; ++i) {
        const int s = sample(b, i) > 0 ? 1 : sample(b, i) < 0 ? -1 : 0;
        if (s != 0 && last != 0 && s != last) ++changes;
        if (s != 0) last = s;
    }
    return changes;
}

std::string tone_line(const char *hz, int ms) {
    return std::string("[VeltoSDK] tone: ") + hz + " Hz x " + std::to_string(ms) + " ms\n";
}

class Tone : public vt::PlayerTest {
protected:
    // Stub players end right after recording their start. The tone file outlives them until they
    // are collected, so a test can still read it.
    void SetUp() override {
        PlayerTest::SetUp();
        vt::set_env("VELTO_STUB_MODE", "exit");
    }
    // The file the newest of count player runs was given, and its bytes.
    std::vector<uint8_t> tone_file(size_t count, std::string *path = nullptr) const {
        // count is the total since the test began, as the stubs append to one log. EXPECT is used
        // because ASSERT cannot leave a function that returns a value; a shortfall gives an empty
        // vector for the caller's size assertion to catch.
        const std::vector<vt::PlayerRun> got = wait_for_runs(count);
        EXPECT_EQ(got.size(), count);
        if (got.size() < count || got.back().args.size() != 2) return {};
        if (path != nullptr) *path = got.back().args[1];
        return vt::read_file(got.back().args[1]);
    }
};

// Each tone file's bytes, pinned by their hash, and what any tone file shows
// whatever its exact samples: the header, the sample count of the duration,
// the first sample silent, every sample within the faded peak (the last one
// within 1/441 of the peak, not silent), the middle of a long tone at full
// amplitude, and about two sign changes a period.
TEST_F(Tone, FilesHoldTheirTones) {
    constexpr double kNoCount = -1;  // too few samples a period to count them
    struct Case {
        double hz;
        int ms;
        const char *hz_text;
        int64_t n;
        uint64_t hash;
        double crossings;  // expected sign changes, or kNoCount
    };
    const Case cases[] = {
        {440.0, 1000, "440", 44100, 0x40bbe1bb74ccd7d9ull, 880},            // one second
        {440.0, 1, "440", 44, 0xbef61fcb2425bb68ull, kNoCount},             // all within the fade in
        {440.0, 10, "440", 441, 0xa5bfc28806fbb7beull, 8.8},                // fade in only, never falling
        {1000.0, 11, "1000", 485, 0x11b4647d5d2871a9ull, 22},               // both fades, overlapping
        {2500.0, 250, "2500", 11025, 0xd47235febe2ef5eeull, 1250},          // a quarter second, higher
        {440.6, 250, "441", 11025, 0xa7af64ff8054d2e6ull, 220.3},           // a fractional frequency
        {0.4, 3, "0", 132, 0x98ae41037a3d8e24ull, 0},                       // far below one period
        {20.0, 2000, "20", 88200, 0x593faa94c8b88495ull, 80},               // low, two seconds
        {11025.0, 20, "11025", 882, 0x680051c83587b250ull, kNoCount},       // four samples a period
        {1e12, 20, "1000000000000", 882, 0xdf4acb6af86fad06ull, kNoCount},  // far past the sample rate
        {440.0, 97391, "440", 4294943, 0xd56a722239333045ull, 85704.08},    // the longest tone
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.hz) + " Hz x " + std::to_string(c.ms) + " ms");
        const size_t before = runs().size();
        EXPECT_EQ(vt::capture_stderr([&] { EXPECT_EQ(velto_play_tone(c.hz, c.ms), 0); }), tone_line(c.hz_text, c.ms));
        std::string path;
        const std::vector<uint8_t> b = tone_file(before + 1, &path);
        EXPECT_EQ(path.rfind(dir_ / "run/veltosdk_tone_", 0), 0u) << path;
        EXPECT_EQ(path.substr(path.size() - 4), ".wav");
        EXPECT_EQ(runs().back().args[0], vt::kStubName);
        EXPECT_EQ(c.n, int64_t{c.ms} * 44100 / 1000);
        ASSERT_EQ(b.size(), static_cast<size_t>(2 * c.n + 44));
        EXPECT_EQ(fnv1a(b), c.hash) << std::hex << "0x" << fnv1a(b) << "ull";

        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        EXPECT_EQ(u32(b, 4), static_cast<uint32_t>(2 * c.n + 36));
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(u32(b, 16), 16u);
        EXPECT_EQ(u16(b, 20), 1u);
        EXPECT_EQ(u16(b, 22), 1u);
        EXPECT_EQ(u32(b, 24), 44100u);
        EXPECT_EQ(u32(b, 28), 88200u);
        EXPECT_EQ(u16(b, 32), 2u);
        EXPECT_EQ(u16(b, 34), 16u);
        EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
        EXPECT_EQ(u32(b, 40), static_cast<uint32_t>(2 * c.n));

        EXPECT_EQ(sample(b, 0), 0);
        int64_t over = 0, first_over = -1;
        int peak_middle = 0;
        for (int64_t i = 0; i < c.n; ++i) {
            if (std::abs(sample(b, i)) > 19660.2 * envelope(i, c.n) && over++ == 0) first_over = i;
            if (i >= 441 && i <= c.n - 441) peak_middle = std::max(peak_middle, std::abs(int{sample(b, i)}));
        }
        EXPECT_EQ(over, 0) << "first above the fade at sample " << first_over;
        // A long tone of a few samples a period or more reaches the peak
        // between its fades (19660.2 truncated, less one for the sine's
        // nearest sample).
        if (c.crossings >= 20 && c.n > 2 * 441) EXPECT_GE(peak_middle, 19659);
        if (c.crossings != kNoCount) {
            const double got = static_cast<double>(sign_changes(b, c.n));
            EXPECT_LE(std::abs(got - c.crossings), 1 + c.crossings / 100) << got << " sign changes";
        }
    }
}

TEST_F(Tone, PrintedFrequencyIsRounded) {
    // 0.4 Hz prints as 0 yet still plays: a frequency counts as positive by its unrounded value.
    const struct {
        double hz;
        int ms;
        const char *line;
    } cases[] = {
        {440.0, 250, "[VeltoSDK] tone: 440 Hz x 250 ms\n"},
        {440.6, 250, "[VeltoSDK] tone: 441 Hz x 250 ms\n"},
        {0.4, 3, "[VeltoSDK] tone: 0 Hz x 3 ms\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vt::capture_stderr([&] { EXPECT_EQ(velto_play_tone(c.hz, c.ms), 0); }), c.line);
}

TEST_F(Tone, InvalidArgumentsWriteAndStartNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    // NaN needs a case of its own because it fails every ordered comparison, so a test such as hz
    // <= 0 would let it through. 97392 ms is one past the longest tone.
    const struct {
        double hz;
        int ms;
    } cases[] = {
        {0.0, 100},     {-0.0, 100},      {-440.0, 100}, {440.0, 0},  {440.0, -5},         {440.0, INT_MIN},
        {440.0, 97392}, {440.0, INT_MAX}, {inf, 100},    {-inf, 100}, {std::nan(""), 100}, {-DBL_MAX, 100},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vt::capture_stderr([&] { EXPECT_EQ(velto_play_tone(c.hz, c.ms), -1); }), "")
            << c.hz << " Hz x " << c.ms << " ms";
    EXPECT_TRUE(tone_files().empty());
    EXPECT_TRUE(vt::child_processes().empty());
}

// DBL_MAX is finite and so accepted, but the phase step overflows to infinity, whose sine is NaN.
// Converting that to int16_t is undefined, so reference_samples() is not used here and zeros are
// expected outright.
TEST_F(Tone, PhaseBeyondTheLargestNumberGivesSilence) {
    EXPECT_EQ(
        vt::capture_stderr([] { EXPECT_EQ(velto_play_tone(DBL_MAX, 10), 0); }),
        "[VeltoSDK] tone: " + std::to_string(DBL_MAX).substr(0, std::to_string(DBL_MAX).find('.')) + " Hz x 10 ms\n");
    const std::vector<uint8_t> b = tone_file(1);
    ASSERT_EQ(b.size(), 2u * 441 + 44);
    for (int i = 0; i < 441; ++i) EXPECT_EQ(sample(b, i), 0) << i;
}

TEST_F(Tone, EveryToneHasAFileOfItsOwnRemovedOnceItsPlayerHasEnded) {
    // Players that wait: both files stay while both play.
    vt::set_env("VELTO_STUB_MODE", nullptr);
    vt::capture_stderr([] {
        EXPECT_EQ(velto_play_tone(440.0, 5), 0);
        EXPECT_EQ(velto_play_tone(880.0, 5), 0);
    });
    const std::vector<vt::PlayerRun> got = wait_for_runs(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NE(got[0].args[1], got[1].args[1]);
    // The two records may arrive in either order, hence the smaller path first to match the
    // listing.
    EXPECT_EQ(tone_files(), (std::vector<std::string>{std::min(got[0].args[1], got[1].args[1]),
                                                      std::max(got[0].args[1], got[1].args[1])}));
    EXPECT_EQ(vt::read_file(got[1].args[1]).size(), 44u + 2 * 220);

    // The first ends: its file goes when it is collected, the other stays.
    kill(got[0].pid, SIGTERM);
    // kill() only sends the signal; collecting before the player has ended could find nothing.
    ASSERT_TRUE(vt::eventually([&] { return vt::is_zombie_child(got[0].pid); }));
    const std::vector<velto::EndedPlayer> ended = velto::take_ended_players();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].pid, got[0].pid);
    EXPECT_EQ(tone_files(), std::vector<std::string>{got[1].args[1]});
}

TEST_F(Tone, FilesGoToTheRuntimeFolderElseTheTemporaryFolderElseTmp) {
    const std::string tmpdir = dir_ / "tmpdir";
    ASSERT_EQ(mkdir(tmpdir.c_str(), 0700), 0);
    vt::EnvGuard tmp_env("TMPDIR", tmpdir.c_str());
    const struct {
        const char *runtime;  // $XDG_RUNTIME_DIR, or unset
        std::string folder;
    } cases[] = {{"", tmpdir}, {nullptr, tmpdir}, {"relative/dir", tmpdir}};
    for (const auto &c : cases) {
        vt::set_env("XDG_RUNTIME_DIR", c.runtime);
        const size_t before = runs().size();
        vt::capture_stderr([] { EXPECT_EQ(velto_play_tone(440.0, 5), 0); });
        std::string path;
        tone_file(before + 1, &path);
        EXPECT_EQ(path.rfind(c.folder + "/veltosdk_tone_", 0), 0u) << path;
    }
    vt::set_env("XDG_RUNTIME_DIR", nullptr);
    vt::set_env("TMPDIR", nullptr);
    const size_t before = runs().size();
    vt::capture_stderr([] { EXPECT_EQ(velto_play_tone(440.0, 5), 0); });
    std::string path;
    tone_file(before + 1, &path);
    EXPECT_EQ(path.rfind("/tmp/veltosdk_tone_", 0), 0u) << path;
    // The stub ends right after it has recorded its start; once it has, its file goes.
    const pid_t player = runs().back().pid;
    // This file lies outside the test's own folder, so the test collects the player itself to have
    // it removed.
    ASSERT_TRUE(vt::eventually([&] { return vt::is_zombie_child(player); }));
    velto::take_ended_players();
    EXPECT_FALSE(vt::exists(path));
}

TEST_F(Tone, NoFileOrNoPlayerFailsWithoutPlayingAndLeavesNothing) {
    vt::set_env("XDG_RUNTIME_DIR", (dir_ / "missing").c_str());
    EXPECT_EQ(vt::capture_stderr([] { EXPECT_EQ(velto_play_tone(440.0, 100), -1); }), "");
    // The folder is valid again, so the second failure is the player's alone, and a file written
    // for it must be gone by the checks below.
    vt::set_env("XDG_RUNTIME_DIR", (dir_ / "run").c_str());
    velto::set_player_program("/nonexistent/player");
    EXPECT_EQ(vt::capture_stderr([] { EXPECT_EQ(velto_play_tone(440.0, 100), -1); }), "");
    EXPECT_TRUE(tone_files().empty());
    EXPECT_TRUE(vt::child_processes().empty());
    EXPECT_TRUE(runs().empty());
}

}  // namespace
