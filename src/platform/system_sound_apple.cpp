// System sounds on Apple systems: Core Foundation URLs and Audio Toolbox.
#include <AudioToolbox/AudioToolbox.h>
#include <CoreFoundation/CoreFoundation.h>

#include "platform/system_sound.h"

namespace velto {

// The returned pointer is the CFURLRef itself under another type, never a real FileUrl, so it must
// not be dereferenced; the caller owns its one reference until file_url_release.
const FileUrl *file_url_create(const char *bytes, long length) {
    if (bytes == nullptr || length < 0) return nullptr;
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(kCFAllocatorDefault, reinterpret_cast<const UInt8 *>(bytes),
                                                           static_cast<CFIndex>(length), false);
    return reinterpret_cast<const FileUrl *>(url);
}

void file_url_release(const FileUrl *url) {
    // CFRelease crashes on null, so the check is what lets callers pass a failed URL.
    if (url != nullptr) CFRelease(reinterpret_cast<CFURLRef>(url));
}

int system_sound_create(const FileUrl *url, unsigned *id) {
    SystemSoundID sound = 0;
    const OSStatus status = AudioServicesCreateSystemSoundID(reinterpret_cast<CFURLRef>(url), &sound);
    if (status == 0) *id = sound;
    return static_cast<int>(status);
}

// The result is 0 even for an unknown identifier, so callers cannot detect a failed start here.
int system_sound_play(unsigned id) {
    AudioServicesPlaySystemSound(id);  // reports nothing
    return 0;
}

}  // namespace velto
