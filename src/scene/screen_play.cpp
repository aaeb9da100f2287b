// Event scripts: a JSON array of pointer, key and text steps, read whole
// and checked before the first step is played on a screen.

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/file_read.h"
#include "scene/json_text.h"
#include "scene/scene.h"
#include "screen/screen.h"

namespace {

// The names of the keys, in VELTO_KEY_* order from VELTO_KEY_TAB.
constexpr const char *kKeyNames[] = {"tab",  "backtab", "enter", "space", "escape",    "left",  "right",
                                     "up",   "down",    "home",  "end",   "backspace", "delete"};
// The reader turns index i of the table into VELTO_KEY_TAB + i, so the table must match the key
// range in length and order. This assertion catches a wrong count, but not two names swapped.
static_assert(sizeof kKeyNames / sizeof kKeyNames[0] == VELTO_KEY_DELETE - VELTO_KEY_TAB + 1, "a name per key");

// One checked step. kind says which of the other members playing reads; the rest keep their
// defaults.
struct Step {
    enum Kind { Pointer, Key, Text } kind = Pointer;
    int x = 0, y = 0;
    int down = -1;  // -1: the button as it is
    int key = 0;
    std::string text;
};

// Carries the message of a malformed script from fail() to the inner handler of velto_screen_play,
// apart from the handler that reports exhausted memory.
struct Fault {
    std::string message;
};

class ScriptReader {
public:
    // Keeps a view, not a copy, so the script's bytes must outlive the reader. They are needed to
    // turn a value's offset into a position.
    explicit ScriptReader(std::string_view text) : text_(text) {}

    [[noreturn]] void fail(const Json::Value &at, const std::string &path, const std::string &what) const {
        const std::string where =
            velto::scene::position_in(text_, static_cast<std::size_t>(std::max<ptrdiff_t>(at.getOffsetStart(), 0)));
        throw Fault{where + " " + path + ": " + what};
    }

    // JsonCpp's isInt also accepts a real with a whole value in range, so 3.0 passes and 3.5
    // fails.
    int integer(const Json::Value &v, const std::string &path) const {
        if (!v.isInt()) fail(v, path, "expected an integer");
        return v.asInt();
    }

    Step step(const Json::Value &v, const std::string &path) const {
        if (!v.isObject()) fail(v, path, "expected an object with \"pointer\", \"key\" or \"text\"");
        Step s;
        int kinds = 0;
        // JsonCpp visits members sorted by name, so "down" comes before "pointer" whatever the
        // script's order. Rules that involve two members therefore wait until the loop is done.
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string name = it.name(), at = path + "." + name;
            if (name == "pointer") {
                const Json::Value &p = *it;
                if (!p.isArray() || p.size() != 2) fail(p, at, "expected [x, y]");
                s.kind = Step::Pointer;
                s.x = integer(p[0], at + "[0]");
                s.y = integer(p[1], at + "[1]");
                ++kinds;
            } else if (name == "down") {
                if (!it->isBool()) fail(*it, at, "expected true or false");
                s.down = it->asBool() ? 1 : 0;
            } else if (name == "key") {
                if (!it->isString()) fail(*it, at, "expected a key name");
                const std::string k = it->asString();
                s.kind = Step::Key;
                // "enter" stands at index 2 and becomes VELTO_KEY_TAB + 2. A name that matches
                // nothing leaves key at 0, which the next check reports.
                for (int i = 0; i <= VELTO_KEY_DELETE - VELTO_KEY_TAB; ++i)
                    if (k == kKeyNames[i]) s.key = VELTO_KEY_TAB + i;
                if (s.key == 0) fail(*it, at, "unknown key \"" + velto::printable(k) + "\" (tab, backtab, enter, space, escape, left, right, up, down, home, end, backspace, delete)");
                ++kinds;
            } else if (name == "text") {
                if (!it->isString()) fail(*it, at, "expected a text");
                s.kind = Step::Text;
                s.text = it->asString();
                if (std::strlen(s.text.c_str()) != s.text.size()) fail(*it, at, "the text holds a NUL");
                ++kinds;
            } else {
                fail(*it, at, "unknown member (a step has \"pointer\" and \"down\", \"key\" or \"text\")");
            }
        }
        // An empty step or one with only "down" counts 0, and one with both "key" and "text"
        // counts 2; both are refused.
        if (kinds != 1) fail(v, path, "expected exactly one of \"pointer\", \"key\" and \"text\"");
        if (s.down >= 0 && s.kind != Step::Pointer) fail(v[ "down" ], path + ".down", "only a pointer step has \"down\"");
        return s;
    }

private:
    std::string_view text_;
};

}  // namespace

extern "C" {

// Returns the number of events the steps queued, or -1. A script that fails to parse or check
// leaves the screen untouched, but a step that fails while playing leaves the effects of the steps
// before it.
VELTO_API int velto_screen_play(velto_screen *screen, const char *json) {
    if (screen == nullptr || json == nullptr) {
        core_set_error("velto_screen_play: %s is NULL", screen == nullptr ? "screen" : "script");
        return -1;
    }
    try {
        // Looks at no more than one byte past the limit, which is enough to tell a script that is
        // too long from one that just fits.
        std::string_view text(json, strnlen(json, velto::scene::kMaxText + 1));
        if (text.size() > velto::scene::kMaxText) {
            core_set_error("velto_screen_play: the script is longer than 16 MiB");
            return -1;
        }
        Json::Value root;
        std::string error;
        if (!velto::scene::parse_json(text, "events", root, error)) {
            core_set_error("%s", error.c_str());
            return -1;
        }
        std::vector<Step> steps;
        try {
            const ScriptReader reader(text);
            if (!root.isArray()) reader.fail(root, "events", "expected an array of steps");
            for (Json::ArrayIndex i = 0; i < root.size(); ++i)
                steps.push_back(reader.step(root[i], "[" + std::to_string(i) + "]"));
        } catch (const Fault &fault) {
            core_set_error("%s", fault.message.c_str());
            return -1;
        }
        long long queued = 0;
        for (const Step &s : steps) {
            int n = 0;
            switch (s.kind) {
            // screen->down is read as the step is played, so a step without "down" carries on from
            // the one before: a press at [10, 10] followed by a bare [50, 10] is a drag.
            case Step::Pointer: n = velto_screen_pointer(screen, s.x, s.y, s.down < 0 ? screen->down : s.down); break;
            case Step::Key: n = velto_screen_key(screen, s.key); break;
            case Step::Text: n = velto_screen_text(screen, s.text.c_str()); break;
            }
            // The failing call has set the error text already.
            if (n < 0) return -1;
            queued += n;
        }
        // The sum is kept in a long long and cut to INT_MAX, so a large count can't wrap into a
        // negative number that reads as failure.
        return queued > INT_MAX ? INT_MAX : static_cast<int>(queued);
    } catch (...) {
        core_set_error("velto_screen_play: out of memory");
        return -1;
    }
}

}  // extern "C"
