// Sine tones: synthesised into a 16-bit mono WAV file of its own in a
// temporary folder, which the external player then plays in the background.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/file_write.h"
#include "core/little_endian.h"
#include "platform/player.h"
#include "veltosdk.h"

namespace velto {
namespace {

constexpr int kSampleRate = 44100;
constexpr double kPeak = 19660.2;  // 0.6 of full scale
constexpr int kFade = 441;         // 10 ms of fade in and of fade out
constexpr double kTwoPi = 6.283185307179586;
constexpr size_t kHeaderSize = 44;

// The longest duration whose product with the sample rate fits in 32 bits.
constexpr int kMaxDurationMs = 97391;

// The canonical 44-byte header of a PCM file of n samples.
void write_header(unsigned char *b, uint32_t n) {
    std::memcpy(b + 0, "RIFF", 4);
    put_le32(b + 4, 2 * n + 36);  // the whole file less 8
    std::memcpy(b + 8, "WAVEfmt ", 8);
    put_le32(b + 16, 16);  // format chunk size
    put_le16(b + 20, 1);   // PCM
    put_le16(b + 22, 1);   // channels
    put_le32(b + 24, kSampleRate);
    put_le32(b + 28, 2 * kSampleRate);  // bytes per second
    put_le16(b + 32, 2);                // bytes per frame
    put_le16(b + 34, 16);               // bits per sample
    std::memcpy(b + 36, "data", 4);
    put_le32(b + 40, 2 * n);
}

// Fade in over the first 441 samples, out over the last 441; the fade in wins
// where a short tone has both.
double envelope(int64_t i, int64_t n) {
    if (i < kFade) return static_cast<double>(i) / kFade;
    if (i > n - kFade) return static_cast<double>(n - i) / kFade;
    return 1.0;
}

// v truncated toward zero; |v| never exceeds the peak, except that a phase
// grown past the largest double makes sin return NaN, kept as silence.
int16_t to_sample(double v) { return std::isfinite(v) ? static_cast<int16_t>(v) : 0; }

void synthesise(unsigned char *samples, int64_t n, double frequency_hz) {
    const double inc = (frequency_hz * kTwoPi) / 44100.0;
    double phase = 0.0;
    for (int64_t i = 0; i < n; ++i) {
        const double v = (std::sin(phase) * kPeak) * envelope(i, n);
        put_le16(samples + 2 * i, static_cast<uint16_t>(to_sample(v)));
        phase = phase + inc;  // accumulated, never reduced modulo two pi
    }
}

// The folder for tone files: $XDG_RUNTIME_DIR (private to the user) when
// set, else $TMPDIR, else /tmp.
std::string tone_folder() {
    for (const char *name : {"XDG_RUNTIME_DIR", "TMPDIR"})
        if (const char *dir = std::getenv(name); dir != nullptr && *dir == '/') return dir;
    return "/tmp";
}

// Each tone gets a file of its own with a new name, so that neither a file
// left by someone else nor the tone before it can stand in its way; it is
// removed once its player has ended. The name goes to path.
bool write_tone_file(const unsigned char *data, size_t size, std::string &path) {
    std::string name = tone_folder() + "/veltosdk_tone_XXXXXX.wav";
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back('\0');
    const int rc = write_new_file(buf.data(), 4,
                                  [&](core_byte_sink &sink) { return core_byte_sink_write(&sink, data, size) == 0; });
    if (rc != 0) return false;
    path = buf.data();
    return true;
}

}  // namespace
}  // namespace velto

extern "C" {

VELTO_API int velto_play_tone(double frequency_hz, int duration_ms) {
    using namespace velto;
    {
        const std::lock_guard<std::mutex> hold(sound_lock());
        reap_background_players();
    }
    if (!std::isfinite(frequency_hz) || frequency_hz <= 0) {
        core_set_error("velto_play_tone: the frequency %g Hz is not a finite number above 0", frequency_hz);
        return -1;
    }
    if (duration_ms < 1 || duration_ms > kMaxDurationMs) {
        core_set_error("velto_play_tone: the duration %d ms is not within 1 to %d ms", duration_ms, kMaxDurationMs);
        return -1;
    }
    const int64_t n = int64_t{duration_ms} * kSampleRate / 1000;
    const size_t size = kHeaderSize + 2 * static_cast<size_t>(n);
    try {
        std::string path;
        {
            std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[size]());
            if (!block) {
                core_set_error("velto_play_tone: out of memory for the %zu bytes of the tone", size);
                return -1;
            }
            write_header(block.get(), static_cast<uint32_t>(n));
            synthesise(block.get() + kHeaderSize, n, frequency_hz);
            if (!write_tone_file(block.get(), size, path)) return -1;  // the reason is the file writer's
        }  // the block is released before the player starts
        const std::lock_guard<std::mutex> hold(sound_lock());
        // The reason is the player's; the file is removed then.
        if (start_background_player(path.c_str(), path) != 0) return -1;
        std::fprintf(stderr, "[VeltoSDK] tone: %.0f Hz x %d ms\n", frequency_hz, duration_ms);
        return 0;
    } catch (...) {  // out of memory for the file's name
        core_set_error("velto_play_tone: out of memory");
        return -1;
    }
}

}  // extern "C"
