// The operating system's system-sound service, reduced to the four calls that
// sound effects make. On Apple systems they forward to the system; elsewhere a
// stand-in plays the file through the external player.
#pragma once

namespace velto {

// An opaque file URL.
struct FileUrl;

// A file URL made from the bytes of a file-system path (not a directory);
// null when no URL can be made.
const FileUrl *file_url_create(const char *bytes, long length);

// Releases a URL made by file_url_create; null is ignored.
void file_url_release(const FileUrl *url);

// Registers the file at url as a system sound and stores its identifier in
// *id. Returns 0 on success; any other value means the file is not a sound
// that can be played, and *id is left as it was. The stand-in sets the
// reason of a failure; the caller sets one where the service gives none.
int system_sound_create(const FileUrl *url, unsigned *id);

// Plays a registered system sound in the background and returns at once: 0,
// or -1 when it cannot be started (an unknown identifier, or no player), with
// the reason set as for system_sound_create.
int system_sound_play(unsigned id);

}  // namespace velto
