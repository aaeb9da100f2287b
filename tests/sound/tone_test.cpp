// Tones: the bytes of the tone file, its creation at the fixed path, and the
// player started on it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "player_harness.h"
#include "support/test_support.h"

namespace {

using vt::kTonePath;

uint32_t u32(const std::vector<uint8_t> &b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}
uint16_t u16(const std::vector<uint8_t> &b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
int16_t sample(const std::vector<uint8_t> &b, int64_t i) {
    return static_cast<int16_t>(u16(b, 44 + 2 * static_cast<size_t>(i)));
}

// The samples as defined: a sine of accumulated phase at 0.6 of full scale,
// faded in and out over 441 samples (the fade in winning), truncated.
std::vector<int16_t> reference_samples(double f, int64_t n) {
    std::vector<int16_t> out;
    const double inc = (f * 6.283185307179586) / 44100.0;
    double phase = 0.0;
    for (int64_t i = 0; i < n; ++i) {
        const double e = i <= 440 ? double(i) / 441.0 : i > n - 441 ? double(n - i) / 441.0 : 1.0;
        out.push_back(static_cast<int16_t>((std::sin(phase) * 19660.2) * e));
        phase += inc;
    }
    return out;
}

std::string tone_line(const char *hz, int ms) {
    return std::string("[VeltoSDK] tone: ") + hz + " Hz x " + std::to_string(ms) + " ms\n";
}

// Every tone test owns the tone file path, which it leaves empty.
class Tone : public vt::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        clear();
        vt::set_env("VELTO_STUB_MODE", "exit");
    }
    void TearDown() override {
        PlayerTest::TearDown();
        clear();
    }
    static void clear() {
        std::error_code ec;
        std::filesystem::remove_all(kTonePath, ec);
    }

private:
    vt::ToneFileLock lock_;
};

TEST_F(Tone, FileHoldsTheSynthesisedSamples) {
    struct Case {
        double hz;
        int ms;
        int64_t n;
        const char *hz_text;
    };
    const Case cases[] = {
        {440.0, 1000, 44100, "440"},     // one second
        {440.0, 1, 44, "440"},           // all within the fade in
        {440.0, 10, 441, "440"},         // fade in only, never falling
        {1000.0, 11, 485, "1000"},       // both fades, overlapping
        {2500.0, 250, 11025, "2500"},    // a quarter second, higher
        {440.0, 97391, 4294943, "440"},  // the longest tone
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.hz) + " Hz x " + std::to_string(c.ms) + " ms");
        clear();
        const size_t before = runs().size();
        EXPECT_EQ(vt::capture_stderr([&] { EXPECT_EQ(velto_play_tone(c.hz, c.ms), 0); }), tone_line(c.hz_text, c.ms));
        const std::vector<uint8_t> b = vt::read_file(kTonePath);
        ASSERT_EQ(b.size(), static_cast<size_t>(2 * c.n + 44));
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
        const std::vector<int16_t> expect = reference_samples(c.hz, c.n);
        int64_t mismatches = 0, first = -1;
        for (int64_t i = 0; i < c.n; ++i)
            if (sample(b, i) != expect[static_cast<size_t>(i)] && mismatches++ == 0) first = i;
        EXPECT_EQ(mismatches, 0) << "first at sample " << first;

        const std::vector<vt::PlayerRun> got = wait_for_runs(before + 1);
        ASSERT_EQ(got.size(), before + 1);
        EXPECT_EQ(got.back().args, (std::vector<std::string>{"afplay", kTonePath}));
    }
}

TEST_F(Tone, FadesBoundTheSamples) {
    // Independent of the exact samples: each stays within the envelope, the
    // middle of a one-second tone reaches the full amplitude, and its end
    // falls to within one step of silence.
    ASSERT_EQ(vt::capture_stderr([] { EXPECT_EQ(velto_play_tone(440.0, 1000), 0); }), tone_line("440", 1000));
    const std::vector<uint8_t> b = vt::read_file(kTonePath);
    ASSERT_EQ(b.size(), 88244u);
    int peak_middle = 0;
    for (int64_t i = 0; i < 44100; ++i) {
        const double e = i <= 440 ? double(i) / 441.0 : i > 44100 - 441 ? double(44100 - i) / 441.0 : 1.0;
        ASSERT_LE(std::abs(sample(b, i)), 19660.2 * e) << i;
        if (i >= 441 && i <= 43659) peak_middle = std::max(peak_middle, std::abs(int{sample(b, i)}));
    }
    EXPECT_GE(peak_middle, 19659);
    EXPECT_LE(std::abs(sample(b, 44099)), 44);  // envelope 1/441, not 0
}

TEST_F(Tone, PrintedFrequencyIsRounded) {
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
    const struct {
        double hz;
        int ms;
    } cases[] = {
        {0.0, 100},     {-0.0, 100},      {-440.0, 100}, {440.0, 0},  {440.0, -5},         {440.0, INT_MIN},
        {440.0, 97392}, {440.0, INT_MAX}, {inf, 100},    {-inf, 100}, {std::nan(""), 100}, {-DBL_MAX, 100},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(vt::capture_stderr([&] { EXPECT_EQ(velto_play_tone(c.hz, c.ms), -1); }), "")
            << c.hz << " Hz x " << c.ms << " ms";
        EXPECT_FALSE(vt::exists(kTonePath)) << c.hz << " Hz x " << c.ms << " ms";
    }
    EXPECT_TRUE(vt::child_processes().empty());
}

TEST_F(Tone, PhaseBeyondTheLargestNumberGivesSilence) {
    EXPECT_EQ(
        vt::capture_stderr([] { EXPECT_EQ(velto_play_tone(DBL_MAX, 10), 0); }),
        "[VeltoSDK] tone: " + std::to_string(DBL_MAX).substr(0, std::to_string(DBL_MAX).find('.')) + " Hz x 10 ms\n");
    const std::vector<uint8_t> b = vt::read_file(kTonePath);
    ASSERT_EQ(b.size(), 2u * 441 + 44);
    for (int i = 0; i < 441; ++i) EXPECT_EQ(sample(b, i), 0) << i;
}

TEST_F(Tone, EntryAtThePathIsReplacedNotWrittenThrough) {
    const std::string target = dir_ / "precious";
    const std::vector<uint8_t> precious = vt::bytes("keep me");
    const struct {
        const char *label;
        int (*plant)(const char *, const char *);
    } cases[] = {{"symbolic link", symlink}, {"hard link", link}};
    for (const auto &c : cases) {
        clear();
        vt::write_file(target, precious);
        ASSERT_EQ(c.plant(target.c_str(), kTonePath), 0) << c.label;
        EXPECT_EQ(vt::capture_stderr([] { EXPECT_EQ(velto_play_tone(440.0, 1), 0); }), tone_line("440", 1));
        struct stat st {};
        ASSERT_EQ(lstat(kTonePath, &st), 0) << c.label;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << c.label;
        EXPECT_EQ(st.st_nlink, 1u) << c.label;
        EXPECT_EQ(st.st_size, 132) << c.label;
        EXPECT_EQ(vt::read_file(target), precious) << c.label;
    }
}

TEST_F(Tone, PathThatCannotBeCreatedFailsWithoutPlaying) {
    ASSERT_EQ(mkdir(kTonePath, 0700), 0);
    vt::write_file(std::string(kTonePath) + "/inside", {1});
    EXPECT_EQ(vt::capture_stderr([] { EXPECT_EQ(velto_play_tone(440.0, 100), -1); }), "");
    EXPECT_TRUE(std::filesystem::is_directory(kTonePath));
    EXPECT_EQ(vt::read_file(std::string(kTonePath) + "/inside"), std::vector<uint8_t>{1});
    EXPECT_TRUE(vt::child_processes().empty());
}

TEST_F(Tone, LinkOfAnotherUserInTheSharedFolderIsLeftUntouched) {
    // In the sticky temporary folder another user's link cannot be removed,
    // and the exclusive creation must not go through it either.
    struct stat tmp {};
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
    if (stat("/tmp", &tmp) != 0 || !(tmp.st_mode & S_ISVTX)) GTEST_SKIP() << "/tmp is not sticky";
    const std::string target = dir_ / "precious";
    const std::vector<uint8_t> precious = vt::bytes("keep me");
    vt::write_file(target, precious);
    ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(target.c_str(), 0666), 0);  // writable through the link, were it followed
    ASSERT_EQ(symlink(target.c_str(), kTonePath), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        _exit(velto_play_tone(440.0, 10) == -1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported success, 2: could not change user";
    char buf[PATH_MAX] = {};
    ASSERT_GT(readlink(kTonePath, buf, sizeof buf - 1), 0);
    EXPECT_EQ(std::string(buf), target);
    EXPECT_EQ(vt::read_file(target), precious);
    EXPECT_TRUE(runs().empty());
}

}  // namespace
