/*
 * Handles the JSON text of an input script in both directions. Going in, read_script loads and
 * checks the text, script_steps cuts its array into one slice per step with its byte offset, and
 * position_in turns an offset into line:column for messages. Going out, ScriptWriter turns
 * pointer, key and text events into step strings, which json() joins into an array. Slicing only
 * tracks nesting and strings, so it does not validate the JSON.
 */
#include "script.h"

#include <cstdio>

#include "cli.h"
#include "veltosdk.h"

namespace cli {

namespace {

// The names of the keys, in VELTO_KEY_* order from VELTO_KEY_TAB, as
// velto_screen_play reads them.
constexpr const char *kKeyNames[] = {
    "tab",        // VELTO_KEY_TAB
    "backtab",    // VELTO_KEY_BACKTAB
    "enter",      // VELTO_KEY_ENTER
    "space",      // VELTO_KEY_SPACE
    "escape",     // VELTO_KEY_ESCAPE
    "left",       // VELTO_KEY_LEFT
    "right",      // VELTO_KEY_RIGHT
    "up",         // VELTO_KEY_UP
    "down",       // VELTO_KEY_DOWN
    "home",       // VELTO_KEY_HOME
    "end",        // VELTO_KEY_END
    "backspace",  // VELTO_KEY_BACKSPACE
    "delete",     // VELTO_KEY_DELETE
};
// Catches a wrong count only: names in the wrong order would still compile, and key_name would
// return the wrong one.
static_assert(sizeof kKeyNames / sizeof kKeyNames[0] == VELTO_KEY_DELETE - VELTO_KEY_TAB + 1, "a name per key");

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// text as a JSON string: quotes, backslashes and control characters escaped,
// every other byte as it is (UTF-8 stays UTF-8).
std::string json_string(const std::string &text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the < 0x20
        // test; the unsigned copy prevents that.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

bool read_script(const std::string &path, std::string *text, std::string *error) {
    if (!read_text(path, kMaxScript, text, error)) return false;
    // The byte order mark goes before anything is measured, so later offsets and columns count
    // from the first byte after it.
    if (text->compare(0, 3, "\xEF\xBB\xBF") == 0) text->erase(0, 3);
    const size_t nul = text->find('\0');
    if (nul != std::string::npos) {
        *error = path + ":" + position_in(*text, nul) + " events: a NUL byte, which a JSON text cannot hold";
        return false;
    }
    return true;
}

// A reason that starts with a digit is taken to start with its position and joins without a space:
// "3:5 bad" gives "path:3:5 bad", while "bad" gives "path: bad".
std::string script_reason(const std::string &path, const std::string &reason) {
    const bool placed = !reason.empty() && reason[0] >= '0' && reason[0] <= '9';
    return path + (placed ? ":" : ": ") + reason;
}

// A value ends at the comma or bracket that closes nothing opened in it;
// brackets and commas inside strings (escapes included) do not count.
std::vector<ScriptStep> script_steps(std::string_view text) {
    std::vector<ScriptStep> steps;
    size_t i = text.find('[');
    if (i == std::string_view::npos) return steps;
    ++i;
    for (;;) {
        while (i < text.size() && is_space(text[i])) ++i;
        // Also reached after a trailing comma, so "[1,]" gives one step.
        if (i >= text.size() || text[i] == ']') break;
        const size_t begin = i;
        int depth = 0;
        bool in_string = false;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (in_string) {
                // Steps over the escaped character, so that \" does not end the string.
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    in_string = false;
            } else if (c == '"') {
                in_string = true;
            } else if (c == '[' || c == '{') {
                ++depth;
            } else if (c == ']' || c == '}') {
                // At depth 0 the bracket belongs to the enclosing array, so it ends the value and
                // is left for the outer loop to see.
                if (depth == 0) break;
                --depth;
            } else if (c == ',' && depth == 0) {
                break;
            }
        }
        size_t end = i;
        while (end > begin && is_space(text[end - 1])) --end;
        steps.push_back({begin, text.substr(begin, end - begin)});
        if (i < text.size() && text[i] == ',') ++i;
    }
    return steps;
}

// Line and column both start at 1, and the column counts bytes, not characters. In "a\r\nb",
// offset 3 is 2:1.
std::string position_in(std::string_view text, size_t offset) {
    if (offset > text.size()) offset = text.size();
    size_t line = 1, line_start = 0;
    for (size_t i = 0; i < offset; ++i) {
        // A CRLF pair is one line break; a lone CR or LF counts as one too.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (text[i] == '\r' || text[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
    }
    return std::to_string(line) + ":" + std::to_string(offset - line_start + 1);
}

// Returns null for a key outside the named range, which callers must check.
const char *key_name(int key) {
    if (key < VELTO_KEY_TAB || key > VELTO_KEY_DELETE) return nullptr;
    return kKeyNames[key - VELTO_KEY_TAB];
}

void ScriptWriter::pointer(int x, int y, bool down, bool motion) {
    std::string step = "{\"pointer\": [" + std::to_string(x) + ", " + std::to_string(y) +
                       "], \"down\": " + (down ? "true" : "false") + "}";
    // Consecutive motions collapse into the latest: moves to (1,1) and then (2,2) leave only
    // (2,2). back() needs a non-empty list, which holds because motion_last_ is set only after a
    // step is stored and clear() resets it.
    if (motion && motion_last_)
        steps_.back() = std::move(step);
    else
        steps_.push_back(std::move(step));
    motion_last_ = motion;
}

void ScriptWriter::key(int key) {
    const char *name = key_name(key);
    // A key without a name records nothing and leaves motion_last_ alone, so a motion after it can
    // still replace the one before.
    if (name == nullptr) return;
    steps_.push_back(std::string("{\"key\": \"") + name + "\"}");
    motion_last_ = false;
}

void ScriptWriter::text(const std::string &utf8) {
    steps_.push_back("{\"text\": " + json_string(utf8) + "}");
    // Ends the run of motions, so the next one is added after this text instead of overwriting it.
    motion_last_ = false;
}

void ScriptWriter::clear() {
    steps_.clear();
    motion_last_ = false;
}

std::string ScriptWriter::json() const {
    if (steps_.empty()) return "[]\n";
    std::string out = "[\n";
    // JSON allows no trailing comma, so the last step gets only a newline.
    for (size_t i = 0; i < steps_.size(); ++i) out += "  " + steps_[i] + (i + 1 < steps_.size() ? ",\n" : "\n");
    return out + "]\n";
}

}  // namespace cli
