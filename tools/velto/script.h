// Event scripts as velto reads and writes them: the file read for velto
// render --events, its steps one by one for --frames, and a script written
// step by step by velto view --record, in the JSON velto_screen_play reads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The longest script velto_screen_play reads.
constexpr size_t kMaxScript = size_t{16} << 20;

// text as a JSON string: quotes, backslashes and control characters escaped,
// every other byte as it is (UTF-8 stays UTF-8).
std::string json_string(const std::string &text);

// The script file at path into *text, a byte order mark dropped (the kit
// drops it too, so that positions in the rest are the kit's); false with
// *error for a file that cannot be read, is too long or holds a NUL byte
// (which would end the text the kit is given).
bool read_script(const std::string &path, std::string *text, std::string *error);

// The kit's reason for a fault in the script at path, the path in front as
// a scene's reason has it: "events.json:3:12 [2].key: unknown key ...", or
// "events.json: REASON" for a reason without a position.
std::string script_reason(const std::string &path, const std::string &reason);

// One step of a script: where it starts in the text, and its text.
struct ScriptStep {
    size_t offset;
    std::string_view text;
};

// The steps of a script velto_screen_play has read without a fault (so an
// array of JSON values), in order.
std::vector<ScriptStep> script_steps(std::string_view text);

// "LINE:COLUMN" of the byte at offset, counted as the kit counts: lines and
// columns (bytes) from 1, CR LF one line end.
std::string position_in(std::string_view text, size_t offset);

// The name of key (VELTO_KEY_*) in a script, or nullptr for a value that is
// no key.
const char *key_name(int key);

// A script written as steps are given, one a line. Pointer motion without a
// press or release between is kept as its last position only: a pointer
// step replaces the state of the one before (hover, a pressed slider's
// value) as a whole, so the pixels after the last are the same.
class ScriptWriter {
public:
    // The pointer at (x, y), its button down or up; motion when the button
    // is as it was at the step before.
    void pointer(int x, int y, bool down, bool motion);
    void key(int key);
    void text(const std::string &utf8);
    void clear();

    size_t size() const { return steps_.size(); }
    std::string json() const;  // "[\n  STEP,\n  STEP\n]\n", or "[]\n"

private:
    std::vector<std::string> steps_;
    bool motion_last_ = false;  // the last step is pointer motion, which the next motion replaces
};

}  // namespace cli
