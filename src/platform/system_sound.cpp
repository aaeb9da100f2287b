// The system-sound service outside Apple systems: a file URL is the absolute
// path, a system sound is a registered file recognised as audio by its
// signature, and playing one starts the external player in the background.
#include "platform/system_sound.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/file_read.h"
#include "platform/player.h"

namespace velto {

struct FileUrl {
    std::string path;  // absolute
};

namespace {

// Results of system_sound_create; 0 is success.
enum SoundStatus : int {
    kSoundOk = 0,
    kSoundUnreadable = 1,  // no URL, or the file cannot be opened
    kSoundNotAudio = 2,    // the file has none of the signatures below
    kSoundNoRoom = 3,      // out of memory, or every identifier taken
};

// Registered sounds: identifier k names s_sounds[k - 1]. A sound stays
// registered until the process ends. Guarded by the sound lock.
std::vector<std::string> s_sounds;

bool starts_with(const unsigned char *head, size_t size, size_t at, const char *tag) {
    const size_t n = std::strlen(tag);
    return size >= at + n && std::memcmp(head + at, tag, n) == 0;
}

// An MPEG audio frame header: 11 sync bits, then a version, a layer, a bit
// rate and a sample rate that are not the reserved or invalid values.
bool mpeg_frame(const unsigned char *h, size_t size) {
    if (size < 3 || h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return false;
    const int version = (h[1] >> 3) & 3, layer = (h[1] >> 1) & 3;
    const int bitrate = h[2] >> 4, rate = (h[2] >> 2) & 3;
    return version != 1 && layer != 0 && bitrate != 15 && rate != 3;
}

// The audio formats looked up by extension: WAV, MP3, M4A and AIFF.
bool audio_signature(const unsigned char *h, size_t size) {
    if (starts_with(h, size, 0, "RIFF") && starts_with(h, size, 8, "WAVE")) return true;
    if (starts_with(h, size, 0, "FORM") && (starts_with(h, size, 8, "AIFF") || starts_with(h, size, 8, "AIFC")))
        return true;
    if (starts_with(h, size, 4, "ftyp")) return true;  // MPEG-4 container
    if (starts_with(h, size, 0, "ID3")) return true;   // MP3 behind a tag
    return mpeg_frame(h, size);
}

// A sound that is not registered: status, with "cannot play 'path': cause"
// as the reason.
int refuse_sound(const char *path, int status, const char *cause) {
    try {
        core_set_error("cannot play %s: %s", quoted(path).c_str(), cause);
    } catch (...) {
        core_set_error("cannot play a sound: %s", cause);
    }
    return status;
}

}  // namespace

const FileUrl *file_url_create(const char *bytes, long length) {
    if (bytes == nullptr || length < 1) return nullptr;
    const size_t n = static_cast<size_t>(length);
    if (std::memchr(bytes, '\0', n) != nullptr) return nullptr;  // no path holds one
    FileUrl *url = new (std::nothrow) FileUrl;
    if (url == nullptr) return nullptr;
    try {
        if (bytes[0] != '/') {  // relative to the working directory of this moment
            char cwd[PATH_MAX];
            if (getcwd(cwd, sizeof cwd) == nullptr) {
                delete url;
                return nullptr;
            }
            url->path = cwd;
            url->path += '/';
        }
        url->path.append(bytes, n);
    } catch (...) {
        delete url;
        return nullptr;
    }
    return url;
}

void file_url_release(const FileUrl *url) { delete url; }

int system_sound_create(const FileUrl *url, unsigned *id) {
    if (url == nullptr || id == nullptr) {
        core_set_error("cannot register a system sound: %s is NULL", url == nullptr ? "the URL" : "the identifier");
        return kSoundUnreadable;
    }
    const char *path = url->path.c_str();
    std::FILE *f = fopen_regular(path);
    if (f == nullptr) {
        core_set_error_errno("play", path, errno);
        return kSoundUnreadable;
    }
    unsigned char head[12];
    const size_t size = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (!audio_signature(head, size)) return refuse_sound(path, kSoundNotAudio, "not a WAV, AIFF, MP3 or M4A sound");
    if (s_sounds.size() >= UINT_MAX) return refuse_sound(path, kSoundNoRoom, "every system sound identifier is taken");
    try {
        s_sounds.push_back(url->path);
    } catch (...) {
        return refuse_sound(path, kSoundNoRoom, "out of memory");
    }
    *id = static_cast<unsigned>(s_sounds.size());
    return kSoundOk;
}

int system_sound_play(unsigned id) {
    if (id < 1 || id > s_sounds.size()) {
        core_set_error("cannot play system sound %u: no sound has that identifier", id);
        return -1;
    }
    return start_background_player(s_sounds[id - 1].c_str());
}

}  // namespace velto
