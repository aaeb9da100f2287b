// Sine tones: synthesised into a 16-bit mono WAV file at a fixed temporary
// path, which the external player then plays in the background.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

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

// Each tone replaces the file of the one before.
constexpr char kTonePath[] = "/tmp/veltosdk_tone.wav";

void put_u16(unsigned char *p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

void put_u32(unsigned char *p, uint32_t v) {
    put_u16(p, v & 0xFFFF);
    put_u16(p + 2, v >> 16);
}

// The canonical 44-byte header of a PCM file of n samples.
void write_header(unsigned char *b, uint32_t n) {
    std::memcpy(b + 0, "RIFF", 4);
    put_u32(b + 4, 2 * n + 36);  // the whole file less 8
    std::memcpy(b + 8, "WAVEfmt ", 8);
    put_u32(b + 16, 16);  // format chunk size
    put_u16(b + 20, 1);   // PCM
    put_u16(b + 22, 1);   // channels
    put_u32(b + 24, kSampleRate);
    put_u32(b + 28, 2 * kSampleRate);  // bytes per second
    put_u16(b + 32, 2);                // bytes per frame
    put_u16(b + 34, 16);               // bits per sample
    std::memcpy(b + 36, "data", 4);
    put_u32(b + 40, 2 * n);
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
        put_u16(samples + 2 * i, static_cast<uint16_t>(to_sample(v)));
        phase = phase + inc;  // accumulated, never reduced modulo two pi
    }
}

// Removes whatever entry is at the path, then creates the file exclusively, so
// that neither a planted link nor a file put back in between is written
// through. A file that could not be written completely is removed again.
bool write_tone_file(const unsigned char *data, size_t size) {
    unlink(kTonePath);  // a failure shows in the exclusive creation
    const int fd = open(kTonePath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < size;) {
        const ssize_t w = write(fd, data + done, size - done);
        if (w > 0)
            done += static_cast<size_t>(w);
        else if (!(w < 0 && errno == EINTR))
            ok = false;
    }
    if (close(fd) != 0) ok = false;
    if (!ok) unlink(kTonePath);
    return ok;
}

}  // namespace
}  // namespace velto

extern "C" {

VELTO_API int velto_play_tone(double frequency_hz, int duration_ms) {
    using namespace velto;
    reap_background_players();
    if (!std::isfinite(frequency_hz) || frequency_hz <= 0 || duration_ms < 1 || duration_ms > kMaxDurationMs) return -1;
    const int64_t n = int64_t{duration_ms} * kSampleRate / 1000;
    const size_t size = kHeaderSize + 2 * static_cast<size_t>(n);
    {
        std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[size]());
        if (!block) return -1;
        write_header(block.get(), static_cast<uint32_t>(n));
        synthesise(block.get() + kHeaderSize, n, frequency_hz);
        if (!write_tone_file(block.get(), size)) return -1;
    }  // the block is released before the player starts
    std::fprintf(stderr, "[VeltoSDK] tone: %.0f Hz x %d ms\n", frequency_hz, duration_ms);
    return start_background_player(kTonePath);
}

}  // extern "C"
