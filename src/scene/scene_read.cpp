// Reading a scene: jsoncpp parses the JSON text, and every value is checked
// here against the scene format, with its line and column worked out from the
// byte offset jsoncpp keeps. Everything the scene names is resolved now:
// colour names, the theme and its file, pictures, fonts, icon names; rows
// and columns are laid out into the elements they place. A fault skips what
// it is in (an element, a top-level key) and the reading goes on with the
// next, so that a scene's faults are told together, up to kMaxFaults;
// warnings (an element off the canvas, a glyph the font lacks, a value the
// setter clamps) are kept with the scene.
#include <json/json.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/byte_source.h"
#include "core/error.h"
#include "core/file_read.h"
#include "core/state.h"
#include "raster/bmp_read.h"
#include "raster/canvas.h"
#include "scene/json_text.h"
#include "scene/scene.h"
#include "scene/scene_source.h"
#include "text/font.h"
#include "theme/theme_text.h"
#include "widgets/kinds.h"
#include "widgets/widget.h"

namespace {

using velto::scene::Element;
using velto::scene::Step;
using velto::scene::Widget;
using velto::widgets::Role;

// The largest picture file of the resource folder a scene reads.
constexpr std::size_t kMaxBitmapFile = std::size_t{1} << 30;

std::atomic<uint64_t> files_read{0};

// The shapes that are one drawing call of int arguments and a colour: the
// keys of the arguments, in the call's order, and whether the shape has a box
// that a row or column can place (the others are refused there).
struct ShapeRow {
    const char *type;
    Step step;
    bool boxed;
    // Shapes with fewer than six arguments leave null pointers at the end; read_shape() stops at
    // the first one, and only_keys() skips them.
    const char *keys[6];
};

constexpr ShapeRow kShapes[] = {
    {"pixel", Step::Pixel, false, {"x", "y"}},
    {"line", Step::Line, false, {"x0", "y0", "x1", "y1"}},
    {"thick_line", Step::ThickLine, false, {"x0", "y0", "x1", "y1", "thickness"}},
    {"rect", Step::Rect, true, {"x", "y", "w", "h"}},
    {"fill_rect", Step::FillRect, true, {"x", "y", "w", "h"}},
    {"rounded_rect", Step::RoundedRect, true, {"x", "y", "w", "h", "radius"}},
    {"circle", Step::Circle, true, {"cx", "cy", "r"}},
    {"fill_circle", Step::FillCircle, true, {"cx", "cy", "r"}},
    {"fill_triangle", Step::FillTriangle, false, {"x0", "y0", "x1", "y1", "x2", "y2"}},
    {"clear", Step::Clear, false, {}},
};

// Every element type: the shapes' and the others'.
const std::vector<const char *> &type_names() {
    static const std::vector<const char *> names = [] {
        std::vector<const char *> all;
        for (const ShapeRow &row : kShapes) all.push_back(row.type);
        for (const char *other : {"text", "icon", "picture", "view", "row", "column"}) all.push_back(other);
        return all;
    }();
    return names;
}

// Integers under these keys are sizes, 0 and up; every other integer may be
// any int. A negative size draws nothing, so it can only be a mistake.
bool is_size(const char *key) {
    // Keys are compared whole, so "w" does not match "width". Only argument() asks, and a key
    // added here gets 0 as its lower bound there.
    for (const char *size : {"w", "h", "r", "size", "thickness", "scale"})
        if (std::strcmp(key, size) == 0) return true;
    return false;
}

// The keys every widget may have beside its constructor's parameters:
// "value" and "amount" only where the constructor has no parameter of that
// name.
constexpr const char *kStateKeys[] = {"id", "hover", "active", "value", "amount", "data", "font"};

constexpr const char *kExpectColour = "expected a colour (\"#rrggbb\", \"#rrggbbaa\" or a theme colour name)";

// Thrown at a fault: where it is and the whole reason. The element or
// top-level key it is in is skipped and the reading goes on.
struct Fault {
    std::size_t offset;
    // Thrown by Reader::fail() and caught in read_scene(), which hands the message to its caller.
    // Running out of memory is not a Fault and passes through as std::bad_alloc.
    std::string message;
};

// Thrown to skip what is being read when its faults are recorded already.
struct Skipped {};

// Thrown when one fault more than kMaxFaults is found: the reading ends.
struct Full {};

constexpr std::size_t kMaxFaults = 20;

// A text from the scene as a reason quotes it: control characters escaped,
// a long one cut.
std::string shown(const std::string &s) {
    constexpr std::size_t kLongest = 60;
    // The cut is made before the escaping, so the limit counts the bytes of the text itself and
    // the quoted form may come out longer.
    std::string out = "\"" + velto::printable(s.substr(0, kLongest));
    return out + (s.size() > kLongest ? "...\"" : "\"");
}

// The edits (a byte inserted, deleted or replaced, two neighbours swapped)
// that turn a into b, counted up to 3: 3 is "more than two". Names longer
// than kLongest are not compared (3), so that the table stays small.
int edits(std::string_view a, std::string_view b) {
    constexpr int kMore = 3;
    constexpr std::size_t kLongest = 64;
    if (a.size() > kLongest || b.size() > kLongest) return kMore;
    if (a.size() > b.size() + 2 || b.size() > a.size() + 2) return kMore;
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
    for (std::size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(std::min<std::size_t>(i, kMore));
    for (std::size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(std::min<std::size_t>(j, kMore));
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            int best = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                best = std::min(best, d[i - 2][j - 2] + 1);
            d[i][j] = std::min(best, kMore);
        }
    }
    return d[n][m];
}

bool same_but_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The name of names (nullptr entries skipped) that typed is most likely a
// slip for: one that differs only in letter case, else the nearest within
// two edits that keeps part of what was typed ("zz" is no slip for "x");
// the first of the nearest. nullptr when none is.
template <typename Names>
const char *nearest(const std::string &typed, const Names &names) {
    const char *best = nullptr;
    int best_edits = 3;
    for (const char *name : names) {
        if (name == nullptr) continue;
        if (same_but_case(typed, name)) return name;
        const int e = edits(typed, name);
        if (e < best_edits && static_cast<std::size_t>(e) < std::max(typed.size(), std::strlen(name))) {
            best = name;
            best_edits = e;
        }
    }
    return best;
}

// "; did you mean "name"?" for the name typed is a slip for, else "".
template <typename Names>
std::string suggestion(const std::string &typed, const Names &names) {
    const char *near = nearest(typed, names);
    return near == nullptr ? "" : "; did you mean \"" + velto::printable(near) + "\"?";
}

// The value as a scene would give it: the shortest text that reads back as it.
std::string number_text(double v) {
    char buffer[32];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, v);
        if (std::strtod(buffer, nullptr) == v) break;
    }
    return buffer;
}

// Whether font or a font it falls back to has a glyph for codepoint.
bool has_glyph(const velto_font *font, uint32_t codepoint) {
    // A scene's fallback chains end (the reader refuses a loop); the bound
    // is for safety alone.
    for (int step = 0; font != nullptr && step <= 64; font = font->fallback, ++step)
        if (velto_font_has_glyph(font, codepoint)) return true;
    return false;
}

// The first character of s that font (and its fallbacks) has no glyph for:
// "U+00E9", or "the byte 0xE9" where s is not UTF-8; "" when it has them
// all. Control characters (a newline) draw no glyph and are not asked for.
std::string missing_glyph(const std::string &s, const velto_font *font) {
    char buffer[24];
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const int more = lead < 0x80 ? 0 : lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
        uint32_t cp = more == 0 ? lead : lead & (0x3Fu >> (more > 0 ? more : 0));
        bool utf8 = more >= 0 && i + static_cast<std::size_t>(more) < s.size();
        for (int k = 1; utf8 && k <= more; ++k) {
            const auto next = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            utf8 = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        if (!utf8) {
            std::snprintf(buffer, sizeof buffer, "the byte 0x%02X", static_cast<unsigned>(lead));
            return buffer;
        }
        i += static_cast<std::size_t>(more);
        if (cp < 0x20 || cp == 0x7F || has_glyph(font, cp)) continue;
        std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
        return buffer;
    }
    return "";
}

// Puts the value back when it goes out of scope, however the reading
// between ends.
template <typename T>
struct Restore {
    T &place;
    T was;
    ~Restore() { place = was; }
};

// The root's path is empty, so its members stand without a leading dot. Together with item_path()
// this builds paths such as "elements[3].elements[0].x".
std::string member_path(const std::string &path, const char *key) { return path.empty() ? key : path + "." + key; }

std::string item_path(const std::string &path, Json::ArrayIndex i) { return path + "[" + std::to_string(i) + "]"; }

// 0 to 15 for a hexadecimal digit, else -1.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" (alpha 255) or "#rrggbbaa" into c; false for anything else.
bool hex_colour(const std::string &s, velto_color &c) {
    // Checking the two lengths first also ensures that s[i + 1] in the loop exists, as an even
    // number of digits follows the "#".
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    unsigned char bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 1; i < s.size(); i += 2) {
        const int hi = hex_digit(s[i]), lo = hex_digit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // Here i runs over 1, 3, 5 and perhaps 7, so i / 2 gives 0 to 3. "#ff8000" becomes 255, 8
        // * 16 + 0 = 128 and 0, and the alpha keeps its starting value of 255.
        bytes[i / 2] = static_cast<unsigned char>(hi * 16 + lo);
    }
    c = velto_color{bytes[0], bytes[1], bytes[2], bytes[3]};
    return true;
}

// "LINE:COLUMN" of the byte at offset of text, counted as jsoncpp counts
// them for its own messages: "\n", "\r" and "\r\n" end a line; columns are
// bytes from 1.
std::string position_of(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, line_start = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (text[i] == '\r' || text[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
    }
    return std::to_string(line) + ":" + std::to_string(offset - line_start + 1);
}

// The offset of the byte at LINE:COLUMN, counted as position_of counts.
std::size_t offset_of(std::string_view text, int line, int column) {
    std::size_t i = 0;
    for (int at = 1; at < line && i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (text[i] == '\r' || text[i] == '\n') ++at;
    }
    return std::min(text.size(), i + static_cast<std::size_t>(std::max(column, 1) - 1));
}

// A slip from another notation that makes a text no JSON, found by a scan
// of the text up to offset end (past strings in double quotes): a trailing
// comma, a comment, a number with '%', a text in single quotes, a key
// without quotes. Its offset and what it is, or npos.
std::pair<std::size_t, std::string> notation_slip(std::string_view text, std::size_t end) {
    auto word = [&](std::size_t from, std::size_t to) {
        constexpr std::size_t kLongest = 20;
        const std::string w(text.substr(from, std::min(to - from, kLongest)));
        return velto::printable(w) + (to - from > kLongest ? "..." : "");
    };
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    end = std::min(end + 1, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == ',') {
            std::size_t j = i + 1;
            while (j < text.size() && space(text[j])) ++j;
            if (j < text.size() && (text[j] == '}' || text[j] == ']'))
                return {i, std::string("a trailing comma before '") + text[j] + "'"};
        } else if (c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*')) {
            return {i, "comments are not JSON"};
        } else if (c == '\'') {
            std::size_t j = i + 1;
            while (j < text.size() && text[j] != '\'' && text[j] != '\n') ++j;
            return {i, "'" + word(i + 1, j) + "': a text in single quotes (JSON texts are in double quotes)"};
        } else if (digit(c) || c == '-') {
            std::size_t j = i + 1;
            while (j < text.size() && (digit(text[j]) || std::strchr(".eE+-", text[j]) != nullptr)) ++j;
            if (j < text.size() && text[j] == '%') return {i, word(i, j + 1) + ": a number cannot end in '%'"};
            i = j - 1;
        } else if (letter(c)) {
            std::size_t j = i + 1;
            while (j < text.size() && (letter(text[j]) || digit(text[j]) || text[j] == '-')) ++j;
            std::size_t k = j;
            while (k < text.size() && space(text[k])) ++k;
            if (k < text.size() && text[k] == ':')
                return {i, "unquoted key " + word(i, j) + " (JSON keys are texts in double quotes)"};
            i = j - 1;
        }
    }
    return {std::string_view::npos, ""};
}

// Where the text holds its (limit + 1)th JSON value or member name, or npos
// when it holds at most limit. A linear scan, before jsoncpp builds its tree:
// every string, number, literal, array and object counts one, so that for
// valid JSON the count is exact, and for any other text it counts at least
// what jsoncpp could make of it before it stops.
std::size_t over_values(std::string_view text, std::size_t limit) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const std::size_t start = i;
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '[' || c == '{') {
        } else if (c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            while (i + 1 < text.size()) {
                const char d = text[i + 1];
                if (!(d == '-' || d == '+' || d == '.' || (d >= '0' && d <= '9') || (d >= 'a' && d <= 'z') ||
                      (d >= 'A' && d <= 'Z')))
                    break;
                ++i;
            }
        } else {
            continue;  // white space, separators, closing brackets
        }
        if (++count > limit) return start;
    }
    return std::string_view::npos;
}

// The reason for a text jsoncpp refused, from the first of its messages
// ("* Line 3, Column 17\n  Missing ',' or '}' in object declaration\n"),
// or from a slip of another notation at or before where it stopped.
std::string syntax_fault(std::string_view text, const std::string &errors, const char *document) {
    int line = 1, column = 1;
    std::sscanf(errors.c_str(), "* Line %d, Column %d", &line, &column);
    const auto slip = notation_slip(text, offset_of(text, line, column));
    if (slip.first != std::string_view::npos)
        return position_of(text, slip.first) + " " + document + ": not valid JSON: " + slip.second;
    std::string what = "not valid JSON";
    const std::size_t start = errors.find('\n');
    if (start != std::string::npos) {
        const std::size_t from = errors.find_first_not_of(' ', start + 1);
        const std::size_t end = errors.find('\n', start + 1);
        if (from != std::string::npos && from < end) what += ": " + errors.substr(from, end - from);
    }
    return std::to_string(line) + ":" + std::to_string(column) + " " + document + ": " + what;
}

// ---- rows and columns ----
//
// A row or column is read whole, its elements with their sizes, and then laid
// out by its integer rule (padding, gaps, grow, justify, align; lay_out) into
// plain positioned elements: the scene record holds no rows, so painting, hit
// testing, cost and screens see only the elements they already know.

enum class Align { Start, Center, End, Stretch };        // the cross axis
enum class Justify { Start, Center, End, SpaceBetween };  // the main axis

// One side of an element's box: whether the element is drawn at a size there
// (a w or h the layout sets), whether the scene gave it, and the size before
// grow and stretch: the given one, else the natural one (0 for a w or h left
// out, which grow or stretch then gives).
struct Side {
    bool takes = false;
    bool given = false;
    int64_t size = 0;
};

// The box of an element with an id, in the coordinates of the frame it was
// read in. frame: a clear's, which is its view's (or the scene's) box.
struct Named {
    std::string id;
    velto::scene::Rect64 box;
    bool frame = false;
};

struct Flow;

// An element as read, before it is emitted: the element (or a row or column
// in its place), its sides, its share of a row's free space, and for a view
// the boxes of the ids inside it, from the view's origin.
struct Item {
    const Json::Value *at = nullptr;
    std::string path;
    Element element;
    std::unique_ptr<Flow> flow;
    Side w, h;
    int grow = 0;
    std::string id;
    bool has_id = false;
    std::vector<Named> inner;
};

struct Flow {
    bool row = true;
    int x = 0, y = 0;  // its box's top-left, when it is not in another row or column
    int gap = 0;
    int padding[4] = {};  // top, right, bottom, left
    Align align = Align::Start;
    Justify justify = Justify::Start;
    std::vector<Item> items;
};

// floor(v / 2), rounding toward minus infinity as the rule says.
int64_t floor_half(int64_t v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }

bool fits_int(int64_t v) { return v >= INT_MIN && v <= INT_MAX; }

const char *flow_name(bool row) { return row ? "row" : "column"; }

class Reader {
public:
    Reader(std::string_view text, const std::string &folder, velto_scene &scene)
        : text_(text), folder_(folder), scene_(scene), scratch_(velto_canvas_create(1, 1), velto_canvas_destroy) {
        // Lack of memory is no fault of the scene text, so it leaves as std::bad_alloc and not as
        // a Fault with a position.
        if (!scratch_) throw std::bad_alloc();
    }

    void read_document(const Json::Value &root);

    // The faults found, in the order found, and whether more were found than
    // kept; the warnings likewise.
    std::vector<Fault> faults, warnings;
    bool more_faults = false, more_warnings = false;

private:
    std::string_view text_;
    const std::string &folder_;
    velto_scene &scene_;
    std::unique_ptr<velto_canvas, void (*)(velto_canvas *)> scratch_;  // where widgets are made to learn their state
    std::size_t elements_ = 0;
    // Each id read so far and what holds it ("widget 0", or an element's path).
    std::map<std::string, std::string> ids_;
    // Where the boxes of ids go: the scene's, or those of the view being read.
    std::vector<Named> *names_ = nullptr;
    // The boxes of the scene's own ids: an element placed there is in scene
    // coordinates.
    const std::vector<Named> *scene_names_ = nullptr;
    // "row" or "column" while the elements of one are read (they are placed
    // by it), else nullptr.
    const char *flow_ = nullptr;
    // Pictures by the file they are (device and inode), so that a file named
    // under several spellings ("p.png", "./p.png", ".//p.png", a link) is
    // read once.
    std::map<velto::FileId, std::shared_ptr<const std::string>> bitmaps_;
    std::map<velto::FileId, std::shared_ptr<velto_canvas>> pictures_;
    // The scene's fonts by name, and their names in document order.
    std::map<std::string, velto_font *> fonts_;
    // Whether reading the fonts had a fault: a name it would have given is
    // then no fault of its own.
    bool fonts_told_ = false;
    std::vector<std::string> font_names_;
    // Fonts by the file they are, their pixel size (0: a bitmap font) and
    // their fallback's name: entries alike in all three are one font, read
    // once.
    std::map<std::tuple<velto::FileId, int, std::string>, velto_font *> font_files_;

    // "LINE:COLUMN" of a value.
    std::string position(const Json::Value &at) const {
        return position_of(text_, static_cast<std::size_t>(std::max<ptrdiff_t>(at.getOffsetStart(), 0)));
    }

    Fault fault(const Json::Value &at, const std::string &path, const std::string &what) const {
        return Fault{static_cast<std::size_t>(std::max<ptrdiff_t>(at.getOffsetStart(), 0)),
                     position(at) + " " + (path.empty() ? std::string("scene") : path) + ": " + what};
    }

    [[noreturn]] void fail(const Json::Value &at, const std::string &path, const std::string &what) const {
        throw fault(at, path, what);
    }

    // Keeps a fault; one more than kMaxFaults ends the reading.
    void record(Fault f) {
        if (faults.size() == kMaxFaults) {
            more_faults = true;
            throw Full{};
        }
        faults.push_back(std::move(f));
    }

    void warn(const Json::Value &at, const std::string &path, const std::string &what) {
        if (warnings.size() == kMaxFaults) more_warnings = true;
        else warnings.push_back(fault(at, path, what));
    }

    // Runs read; a fault in it is kept and what read was reading is skipped.
    // false when it was.
    template <typename Read>
    bool attempt(Read &&read) {
        try {
            read();
            return true;
        } catch (const Fault &f) {
            record(f);
        } catch (const Skipped &) {
        }
        return false;
    }

    // A text that font (nullptr: the built-in one) draws: warned of when it
    // has a character the font has no glyph for.
    void check_glyphs(const Json::Value &at, const std::string &path, const std::string &s, const velto_font *font) {
        const std::string missing = missing_glyph(s, font != nullptr ? font : velto_font_builtin());
        if (!missing.empty())
            warn(at, path,
                 std::string(font != nullptr ? "its font" : "the built-in font") + " has no glyph for " + missing +
                     " in " + shown(s));
    }

    // A value the widget's setter clamps to [0, 1]: warned of.
    void check_value(const Json::Value &at, const std::string &path, double v) {
        const double kept = v > 1 ? 1 : v < 0 ? 0 : v;
        if (kept != v)
            warn(at, path, number_text(v) + " is clamped to " + number_text(kept) + " (a value is from 0 to 1)");
    }

    // ---- values ----

    static const Json::Value *find(const Json::Value &object, const char *key) {
        // Returns null for an absent key and adds nothing to the object. A member written as null
        // is found, so "x": null is refused for its type and not as missing. The value must be an
        // object, which callers check first.
        return object.find(key, key + std::strlen(key));
    }

    const Json::Value &need(const Json::Value &object, const std::string &path, const char *key) const {
        const Json::Value *v = find(object, key);
        // An absent member has no position of its own, so the reason points at the object and
        // names the member in its path.
        if (v == nullptr) fail(object, member_path(path, key), "missing");
        return *v;
    }

    void expect_object(const Json::Value &v, const std::string &path) const {
        if (!v.isObject()) fail(v, path, "expected an object");
    }

    // Each member whose key is not one of keys (nullptr entries skipped) is a
    // fault, told with the key it is a slip for or else the keys there are;
    // the object is skipped when there is one.
    template <typename Keys>
    void only_keys(const Json::Value &object, const std::string &path, const Keys &keys) {
        bool unknown = false;
        for (auto it = object.begin(); it != object.end(); ++it) {
            const std::string key = it.name();
            bool known = false;
            for (const char *k : keys) known = known || (k != nullptr && key == k);
            if (known) continue;
            std::string what = "unknown key " + shown(key);
            const std::string near = suggestion(key, keys);
            if (near.empty()) {
                std::string valid;
                for (const char *k : keys)
                    if (k != nullptr) valid += (valid.empty() ? "" : ", ") + velto::printable(k);
                what += " (valid here: " + valid + ")";
            }
            record(fault(*it, path, what + near));
            unknown = true;
        }
        if (unknown) throw Skipped{};
    }

    int integer(const Json::Value &v, const std::string &path, int64_t lo, int64_t hi = INT_MAX) const {
        if (!v.isNumeric()) fail(v, path, "expected an integer");
        bool in_range;
        // jsoncpp goes by the value here, not the spelling, so 3.0 is accepted as 3.
        if (v.isInt64()) {
            in_range = v.asInt64() >= lo && v.asInt64() <= hi;
        } else if (v.isUInt64()) {
            in_range = false;  // above INT64_MAX
        } else {
            // What arrives here is a fraction or a number too large for 64 bits. 1.5 differs from
            // its floor and is no integer; 1e300 equals its floor and is refused for its range.
            const double d = v.asDouble();
            if (std::floor(d) != d) fail(v, path, "expected an integer");
            in_range = d >= static_cast<double>(lo) && d <= static_cast<double>(hi);
        }
        if (!in_range) fail(v, path, "expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
        // The range check comes first, so the value lies between lo and hi and the cast to int
        // loses nothing.
        return static_cast<int>(v.isInt64() ? v.asInt64() : static_cast<int64_t>(v.asDouble()));
    }

    // An int argument under key: a size or any int.
    int argument(const Json::Value &object, const std::string &path, const char *key) const {
        // The key alone picks the lower bound: "w": -1 fails as below 0, while "x": -1 passes,
        // since a shape may start outside the canvas.
        return integer(need(object, path, key), member_path(path, key), is_size(key) ? 0 : INT_MIN);
    }

    // A coordinate of the element's place (x, y, a circle's cx, cy): given
    // outside a row or column; inside one the layout sets it, and a given
    // one is a fault.
    int place(const Json::Value &object, const std::string &path, const char *key) const {
        if (flow_ == nullptr) return argument(object, path, key);
        if (const Json::Value *given = find(object, key))
            fail(*given, member_path(path, key),
                 std::string("not allowed in a ") + flow_ + ", which places its elements");
        return 0;
    }

    // A w or h the element is drawn at: required outside a row or column;
    // inside one it may be left out for grow or stretch to give (0 until
    // then; checked when the row is read).
    int side(const Json::Value &object, const std::string &path, const char *key, Side &s) const {
        s.takes = true;
        if (flow_ != nullptr && find(object, key) == nullptr) return 0;
        s.given = true;
        s.size = argument(object, path, key);
        return static_cast<int>(s.size);
    }

    // only_keys for an element: its own keys, "id", and "grow" inside a row
    // or column.
    template <typename Keys>
    void element_keys(const Json::Value &object, const std::string &path, const Keys &keys) {
        std::vector<const char *> all(std::begin(keys), std::end(keys));
        all.push_back("id");
        if (flow_ != nullptr) all.push_back("grow");
        only_keys(object, path, all);
    }

    // Takes id for holder ("widget 0", an element's path); a second use is a
    // fault.
    void claim_id(const Json::Value &at, const std::string &path, const std::string &id, const std::string &holder) {
        const auto used = ids_.emplace(id, holder);
        if (!used.second) fail(at, path, "the id " + shown(id) + " is already used by " + used.first->second);
    }

    double number(const Json::Value &v, const std::string &path) const {
        if (!v.isNumeric()) fail(v, path, "expected a number");
        return v.asDouble();
    }

    int boolean(const Json::Value &v, const std::string &path) const {
        // No conversion is made: 0, 1 and "true" are refused.
        if (!v.isBool()) fail(v, path, "expected true or false");
        return v.asBool() ? 1 : 0;
    }

    std::string text(const Json::Value &v, const std::string &path) const {
        if (!v.isString()) fail(v, path, "expected a text");
        std::string s = v.asString();
        // The texts are handed on as C strings, which would end at the first NUL and silently drop
        // the rest.
        if (s.find('\0') != std::string::npos) fail(v, path, "expected a text without NUL characters");
        return s;
    }

    // A colour: hexadecimal, or a colour of names by its name.
    velto_color colour(const Json::Value &v, const std::string &path, const velto_theme &names) const {
        if (!v.isString()) fail(v, path, kExpectColour);
        const std::string s = v.asString();
        velto_color c;
        if (hex_colour(s, c)) return c;
        const char *keys[9];
        for (int i = 0; i < 9; ++i) {
            keys[i] = velto::kThemeKeys[i].key;
            if (s == keys[i]) return names.*velto::kThemeKeys[i].field;
        }
        fail(v, path, kExpectColour + (s.empty() || s[0] == '#' ? "" : suggestion(s, keys)));
    }

    velto_color colour_of(const Json::Value &object, const std::string &path, const char *key) const {
        return colour(need(object, path, key), member_path(path, key), scene_.theme);
    }

    // A file path of the scene, taken from the scene's folder unless absolute.
    std::string in_folder(const std::string &file) const {
        // An empty name stays empty. With the folder put before it, it would name the folder
        // itself.
        return file.empty() || file[0] == '/' ? file : folder_ + file;
    }

    // One of names, as the value of the enum E in the same order; the first
    // when v is left out (nullptr).
    template <typename E, std::size_t N>
    E choice(const Json::Value *v, const std::string &path, const char *const (&names)[N], const char *expect) const {
        if (v == nullptr) return static_cast<E>(0);
        for (std::size_t i = 0; i < N; ++i)
            if (v->isString() && v->asString() == names[i]) return static_cast<E>(i);
        fail(*v, path, expect + (v->isString() ? suggestion(v->asString(), names) : ""));
    }

    // ---- the parts ----

    void read_theme(const Json::Value *v);
    void read_fonts(const Json::Value *v);
    velto_font *load_font(const Json::Value &v, const std::string &path, const std::string &fallback);
    void check_fallback(const std::string &name, const Json::Value &fonts);
    const velto_font *font_of(const Json::Value &object, const std::string &path) const;
    void read_text_font(const Json::Value &v, const std::string &path, Element &e);
    void read_elements(const Json::Value &v, const std::string &path, int depth, std::vector<Element> &out);
    void count_elements(const Json::Value &v, const std::string &path);
    void read_element(const Json::Value &v, const std::string &path, int depth, Item &item);
    void read_shape(const Json::Value &v, const std::string &path, const ShapeRow &row, Item &item);
    void read_text(const Json::Value &v, const std::string &path, Item &item);
    void read_icon(const Json::Value &v, const std::string &path, Item &item);
    void read_picture(const Json::Value &v, const std::string &path, Item &item);
    void read_view(const Json::Value &v, const std::string &path, int depth, Item &item);
    void read_widget(const Json::Value &v, const std::string &path, const Json::Value &kind, Item &item);
    void read_flow(const Json::Value &v, const std::string &path, int depth, bool row, Item &item);
    void emit(Item &item, std::vector<Element> &out);
    void emit_placed(Item &item, const velto::scene::Rect64 &box, std::vector<Element> &out, std::vector<Named> &names);
    void lay_out(Flow &flow, const Item &self, const velto::scene::Rect64 &box, std::vector<Element> &out,
                 std::vector<Named> &names);
    void set_box(Item &item, const velto::scene::Rect64 &box);
    void natural_size(const Widget &w, const velto::widgets::Kind &row, Item &item);
    std::string icon_name(const Json::Value &v, const std::string &path) const;
    std::string font_list(const std::string &typed) const;
    std::shared_ptr<const std::string> bitmap(const Json::Value &v, const std::string &path);
};

// Each top-level key is read on its own, so that a fault in one leaves the
// others to be read.
void Reader::read_document(const Json::Value &root) {
    if (!attempt([&] { expect_object(root, ""); })) return;
    static constexpr const char *kKeys[] = {"$schema", "width", "height", "theme", "background", "fonts",
                                            "elements", "vars"};
    attempt([&] { only_keys(root, "", kKeys); });
    attempt([&] {
        if (const Json::Value *schema = find(root, "$schema")) text(*schema, "$schema");
    });
    attempt([&] { scene_.width = integer(need(root, "", "width"), "width", 1, 65535); });
    attempt([&] {
        const Json::Value &height = need(root, "", "height");
        scene_.height = integer(height, "height", 1, 65535);
        if (int64_t{scene_.width} * scene_.height > (int64_t{1} << 28))
            fail(height, "height", "expected at most 2^28 pixels in all (width x height)");
    });
    attempt([&] { read_theme(find(root, "theme")); });
    attempt([&] {
        const Json::Value *background = find(root, "background");
        scene_.background = background ? colour(*background, "background", scene_.theme) : scene_.theme.background;
    });
    fonts_told_ = !attempt([&] { read_fonts(find(root, "fonts")); });
    std::vector<Named> names;
    names_ = &names;
    scene_names_ = &names;
    attempt([&] { read_elements(need(root, "", "elements"), "elements", 0, scene_.elements); });
    for (Named &n : names) {
        if (n.frame) n.box = velto::scene::Rect64{0, 0, scene_.width, scene_.height};
        scene_.boxes.emplace(std::move(n.id), n.box);
    }
}

// The theme: a palette by name, or an object of a base palette, a theme file
// (by resource name or path) read over it, and single colours over both. A
// colour name among the single colours is the theme's before any of them.
void Reader::read_theme(const Json::Value *v) {
    velto_theme &theme = scene_.theme;
    velto_theme_default(&theme);
    if (v == nullptr) return;
    const char *expect = "expected \"dark\", \"light\" or an object";
    auto palette = [&](const Json::Value &name, const std::string &path) {
        if (name.isString() && name.asString() == "dark") return velto_theme_default(&theme);
        if (name.isString() && name.asString() == "light") return velto_theme_light(&theme);
        static constexpr const char *kPalettes[] = {"dark", "light"};
        fail(name, path,
             (path == "theme" ? expect : "expected \"dark\" or \"light\"") +
                 (name.isString() ? suggestion(name.asString(), kPalettes) : ""));
    };
    if (!v->isObject()) return palette(*v, "theme");
    static constexpr const char *kKeys[] = {"base", "resource", "file", "colors"};
    only_keys(*v, "theme", kKeys);
    if (const Json::Value *base = find(*v, "base")) palette(*base, "theme.base");
    const Json::Value *resource = find(*v, "resource"), *file = find(*v, "file");
    if (resource && file) fail(*v, "theme", "\"resource\" and \"file\" exclude each other");
    if (resource && velto_theme_load(&theme, text(*resource, "theme.resource").c_str()) != 0)
        fail(*resource, "theme.resource", velto_last_error());
    if (file && velto_theme_load_file(&theme, in_folder(text(*file, "theme.file")).c_str()) != 0)
        fail(*file, "theme.file", velto_last_error());
    const Json::Value *colors = find(*v, "colors");
    if (colors == nullptr) return;
    expect_object(*colors, "theme.colors");
    const char *names[9];
    for (int i = 0; i < 9; ++i) names[i] = velto::kThemeKeys[i].key;
    only_keys(*colors, "theme.colors", names);
    const velto_theme before = theme;
    for (const velto::ThemeKey &n : velto::kThemeKeys)
        if (const Json::Value *c = find(*colors, n.key))
            theme.*n.field = colour(*c, member_path("theme.colors", n.key), before);
}

// An array of elements, counted against the scene's limit.
void Reader::count_elements(const Json::Value &v, const std::string &path) {
    if (!v.isArray()) fail(v, path, "expected an array");
    if (elements_ + v.size() > velto::scene::kMaxElements) {
        const auto over = static_cast<Json::ArrayIndex>(velto::scene::kMaxElements - elements_);
        fail(v[over], item_path(path, over), "more than 100000 elements in the scene");
    }
    elements_ += v.size();
}

void Reader::read_elements(const Json::Value &v, const std::string &path, int depth, std::vector<Element> &out) {
    count_elements(v, path);
    out.reserve(v.size());
    for (Json::ArrayIndex i = 0; i < v.size(); ++i) {
        Item item;
        attempt([&] {
            read_element(v[i], item_path(path, i), depth, item);
            emit(item, out);
        });
    }
}

void Reader::read_element(const Json::Value &v, const std::string &path, int depth, Item &item) {
    expect_object(v, path);
    item.at = &v;
    item.path = path;
    const Json::Value *widget = find(v, "widget"), *type = find(v, "type");
    if (widget && type) fail(v, path, "\"widget\" and \"type\" exclude each other");
    if (widget) {
        read_widget(v, path, *widget, item);
    } else {
        if (type == nullptr) fail(v, path, "expected a \"widget\" or a \"type\" key");
        const std::string type_path = member_path(path, "type");
        const std::string name = text(*type, type_path);
        const ShapeRow *shape = nullptr;
        for (const ShapeRow &row : kShapes)
            if (name == row.type) shape = &row;
        if (shape != nullptr && !shape->boxed && flow_ != nullptr)
            fail(*type, type_path, "a " + shown(name) + " has no box, so a " + flow_ + " cannot place it");
        if (shape != nullptr) read_shape(v, path, *shape, item);
        else if (name == "text") read_text(v, path, item);
        else if (name == "icon") read_icon(v, path, item);
        else if (name == "picture") read_picture(v, path, item);
        else if (name == "view") read_view(v, path, depth, item);
        else if (name == "row" || name == "column") read_flow(v, path, depth, name == "row", item);
        else fail(*type, type_path, "unknown type " + shown(name) + suggestion(name, type_names()));
        if (const Json::Value *id = find(v, "id")) {
            item.id = text(*id, member_path(path, "id"));
            item.has_id = true;
            claim_id(*id, member_path(path, "id"), item.id, path);
        }
    }
    if (const Json::Value *grow = find(v, "grow"); grow && flow_ != nullptr)
        item.grow = integer(*grow, member_path(path, "grow"), 1);
    // Inside a row or column every size is a size of the row's box, an int;
    // so is a row's own.
    for (const Side *s : {&item.w, &item.h})
        if ((flow_ != nullptr || item.flow) && s->size > INT_MAX)
            fail(v, path, std::string("its ") + (s == &item.w ? "width " : "height ") + std::to_string(s->size) +
                              " is past the int range");
}

void Reader::read_shape(const Json::Value &v, const std::string &path, const ShapeRow &row, Item &item) {
    const char *keys[8] = {"type", "color"};
    for (int i = 0; i < 6; ++i) keys[i + 2] = row.keys[i];
    element_keys(v, path, keys);
    Element &e = item.element;
    e.step = row.step;
    for (int i = 0; i < 6 && row.keys[i] != nullptr; ++i) {
        const char *key = row.keys[i];
        if (std::strcmp(key, "w") == 0) e.a[i] = side(v, path, key, item.w);
        else if (std::strcmp(key, "h") == 0) e.a[i] = side(v, path, key, item.h);
        else if (row.boxed && std::strchr("xyc", key[0]) != nullptr) e.a[i] = place(v, path, key);
        else e.a[i] = argument(v, path, key);
    }
    if (e.step == Step::Circle || e.step == Step::FillCircle) item.w.size = item.h.size = 2 * int64_t{e.a[2]} + 1;
    e.color = colour_of(v, path, "color");
}

// A text: the built-in 5x7 text, a text in a loaded font, or a text box;
// its natural size in a row or column is what it draws (text_extent).
void Reader::read_text(const Json::Value &v, const std::string &path, Item &item) {
    static constexpr const char *kKeys[] = {"type", "text", "x", "y",     "color",  "scale",
                                            "font", "w",    "h", "align", "valign", "ellipsis"};
    element_keys(v, path, kKeys);
    Element &e = item.element;
    e.step = Step::Text;
    const Json::Value &given = need(v, path, "text");
    e.text = text(given, member_path(path, "text"));
    e.a[0] = place(v, path, "x");
    e.a[1] = place(v, path, "y");
    e.color = colour_of(v, path, "color");
    e.a[2] = find(v, "scale") ? argument(v, path, "scale") : 1;
    read_text_font(v, path, e);
    check_glyphs(given, member_path(path, "text"), e.text, e.font);
    const velto::scene::TextExtent extent = velto::scene::text_extent(e);
    item.w.size = extent.w;
    item.h.size = extent.h;
}

std::string Reader::icon_name(const Json::Value &v, const std::string &path) const {
    std::string name = text(v, path);
    if (!velto_icon_exists(name.c_str())) {
        int count = 0;
        const char **names = velto_icon_list(&count);
        fail(v, path,
             "unknown icon " + shown(name) + suggestion(name, std::vector<const char *>(names, names + count)));
    }
    return name;
}

// One colour, or body, detail and cut-out colours.
void Reader::read_icon(const Json::Value &v, const std::string &path, Item &item) {
    static constexpr const char *kKeys[] = {"type", "name", "x", "y", "size", "color", "body", "detail", "cutout"};
    element_keys(v, path, kKeys);
    Element &e = item.element;
    e.text = icon_name(need(v, path, "name"), member_path(path, "name"));
    e.a[0] = place(v, path, "x");
    e.a[1] = place(v, path, "y");
    e.a[2] = argument(v, path, "size");
    item.w.size = item.h.size = e.a[2];
    const bool three = find(v, "body") || find(v, "detail") || find(v, "cutout");
    if (three && find(v, "color")) fail(v, path, "\"color\" and \"body\", \"detail\", \"cutout\" exclude each other");
    if (!three) {
        e.step = Step::Icon;
        e.color = colour_of(v, path, "color");
        return;
    }
    e.step = Step::IconEx;
    e.color = colour_of(v, path, "body");
    e.detail = colour_of(v, path, "detail");
    e.cutout = colour_of(v, path, "cutout");
}

// A side the constructor takes no size for (a label's, a slider's height) is
// the widget's box as velto_widget_bounds gives it, measured at (0, 0) so
// that no cut at the end of the int range shortens it.
void Reader::natural_size(const Widget &w, const velto::widgets::Kind &row, Item &item) {
    Widget at_origin = w;
    for (int i = 0; i < row.param_count; ++i)
        if (row.params[i].role == Role::X || row.params[i].role == Role::Y) at_origin.args[i].i = 0;
    velto_widget *made = velto::scene::construct_widget(at_origin, scratch_.get(), &scene_.theme);
    if (made == nullptr) throw std::bad_alloc();
    if (w.font != nullptr) velto_widget_set_font(made, w.font);  // a label in a font is as wide as its glyphs
    int bw = 0, bh = 0;
    const int measured = velto_widget_bounds(made, nullptr, nullptr, &bw, &bh);
    velto_widget_destroy(made);
    if (measured != 0) throw std::bad_alloc();  // only memory stops a measure
    if (!item.w.takes && !item.w.given) item.w.size = bw;
    if (!item.h.takes && !item.h.given) item.h.size = bh;
}

// The BMP file "Icons"/name of the resource root, read whole now, refused for
// the reasons velto_icon_draw_bitmap would give. Scenes share the bytes of a
// file they name twice.
std::shared_ptr<const std::string> Reader::bitmap(const Json::Value &v, const std::string &path) {
    const std::string name = text(v, path);
    if (!velto::name_stays_inside(name.c_str()))
        fail(v, path, "the name " + velto::quoted(name.c_str()) + " leaves the resource folder");
    const std::string file = velto::resolve_resource("Icons", name);
    // A file that does not open is left to the reader below, for its reason.
    velto::FileId id;
    const bool identified = velto::regular_file_id(file.c_str(), id);
    if (identified) {
        const auto known = bitmaps_.find(id);
        if (known != bitmaps_.end()) return known->second;
    }

    auto bytes = std::make_shared<std::string>();
    if (velto::read_capped_file(file.c_str(), kMaxBitmapFile, "open", "1 GiB", *bytes) != velto::FileRead::Done)
        fail(v, path, velto_last_error());
    ++files_read;
    velto::MemorySource src(reinterpret_cast<const uint8_t *>(bytes->data()), bytes->size());
    velto::BmpLayout layout;
    if (velto::read_bmp_layout(src, layout) != velto::BmpHeader::Accepted)
        fail(v, path, "cannot draw " + velto::quoted(file.c_str()) + ": not an uncompressed 24- or 32-bit BMP picture");
    if (identified) bitmaps_[id] = bytes;
    return bytes;
}

void Reader::read_picture(const Json::Value &v, const std::string &path, Item &item) {
    static constexpr const char *kKeys[] = {"type", "resource", "file", "x", "y"};
    element_keys(v, path, kKeys);
    const Json::Value *resource = find(v, "resource"), *file = find(v, "file");
    if (resource && file) fail(v, path, "\"resource\" and \"file\" exclude each other");
    if (!resource && !file) fail(v, path, "expected a \"resource\" or a \"file\" key");
    Element &e = item.element;
    if (resource) {
        e.step = Step::Bitmap;
        e.bitmap = bitmap(*resource, member_path(path, "resource"));
        velto::MemorySource src(reinterpret_cast<const uint8_t *>(e.bitmap->data()), e.bitmap->size());
        velto::BmpLayout layout{};
        velto::read_bmp_layout(src, layout);  // accepted when the bytes were read
        item.w.size = layout.width;
        item.h.size = layout.rows;
    } else {
        e.step = Step::Picture;
        const std::string name = in_folder(text(*file, member_path(path, "file")));
        // A file that does not open is left to velto_canvas_load, for its
        // reason.
        velto::FileId id;
        const bool identified = velto::regular_file_id(name.c_str(), id);
        const auto known = identified ? pictures_.find(id) : pictures_.end();
        if (known != pictures_.end()) {
            e.picture = known->second;
        } else {
            velto_canvas *loaded = velto_canvas_load(name.c_str());
            if (loaded == nullptr) fail(*file, member_path(path, "file"), velto_last_error());
            ++files_read;
            e.picture.reset(loaded, velto_canvas_destroy);
            if (identified) pictures_[id] = e.picture;
        }
        item.w.size = e.picture->width;
        item.h.size = e.picture->height;
    }
    e.a[0] = place(v, path, "x");
    e.a[1] = place(v, path, "y");
}

// A view's elements are in its own coordinates, not placed by any row around
// it; the boxes of their ids wait in item.inner for the view's origin.
void Reader::read_view(const Json::Value &v, const std::string &path, int depth, Item &item) {
    if (depth >= velto::scene::kMaxViewDepth) fail(v, path, "views nest at most 8 deep");
    static constexpr const char *kKeys[] = {"type", "x", "y", "w", "h", "elements"};
    element_keys(v, path, kKeys);
    Element &e = item.element;
    e.step = Step::View;
    e.a[0] = place(v, path, "x");
    e.a[1] = place(v, path, "y");
    e.a[2] = side(v, path, "w", item.w);
    e.a[3] = side(v, path, "h", item.h);
    const Restore<const char *> flow{flow_, std::exchange(flow_, nullptr)};
    const Restore<std::vector<Named> *> names{names_, std::exchange(names_, &item.inner)};
    read_elements(need(v, path, "elements"), member_path(path, "elements"), depth + 1, e.elements);
}

void Reader::read_widget(const Json::Value &v, const std::string &path, const Json::Value &kind, Item &item) {
    const std::string kind_path = member_path(path, "widget");
    const std::string name = text(kind, kind_path);
    const velto::widgets::Kind *row = velto::widgets::find_kind(velto_widget_kind_from_name(name.c_str()));
    if (row == nullptr) {
        std::vector<const char *> kinds;
        for (const velto::widgets::Kind &k : velto::widgets::kKinds) kinds.push_back(k.name);
        fail(kind, kind_path, "unknown widget kind " + shown(name) + suggestion(name, kinds));
    }
    static_assert(velto::widgets::kMaxParams <= Widget::kMaxArgs, "a scene widget holds every parameter");

    const char *keys[1 + velto::widgets::kMaxParams + std::size(kStateKeys) + 1] = {"widget"};
    std::size_t n = 1;
    for (int i = 0; i < row->param_count; ++i) keys[n++] = row->params[i].name;
    for (const char *state : kStateKeys) {
        bool taken = false;
        for (std::size_t i = 1; i < n; ++i) taken = taken || std::strcmp(keys[i], state) == 0;
        if (!taken) keys[n++] = state;
    }
    if (flow_ != nullptr) keys[n++] = "grow";
    only_keys(v, path, keys);

    Widget w;
    w.kind = row->kind;
    for (int i = 0; i < row->param_count; ++i) {
        const char *key = row->params[i].name;
        const Json::Value *given = find(v, key);
        const std::string at = member_path(path, key);
        velto_widget_arg &a = w.args[i];
        switch (row->params[i].role) {
        case Role::Text:
            if (given) w.texts[i] = text(*given, at);
            w.has_text[i] = given != nullptr;
            break;
        case Role::IconName:
            w.texts[i] = icon_name(need(v, path, key), at);
            w.has_text[i] = true;
            break;
        case Role::Picture:
            // The widget reads its picture at every paint; the scene only
            // makes sure now that there is one.
            w.texts[i] = text(need(v, path, key), at);
            w.has_text[i] = true;
            bitmap(*given, at);
            break;
        case Role::ListIcon:
            if (given) w.texts[i] = icon_name(*given, at);
            w.has_text[i] = given != nullptr;
            break;
        case Role::X:
        case Role::Y: a.i = place(v, path, key); break;
        case Role::W: a.i = side(v, path, key, item.w); break;
        case Role::H: a.i = side(v, path, key, item.h); break;
        case Role::Size:
            a.i = argument(v, path, key);
            item.w.size = item.h.size = a.i;
            item.w.given = item.h.given = true;
            break;
        case Role::Flag: a.i = given ? boolean(*given, at) : 0; break;
        case Role::Value:
            a.d = given ? number(*given, at) : 0;
            if (given) check_value(*given, at, a.d);
            break;
        case Role::Amount: a.i = given ? integer(*given, at, INT_MIN) : 0; break;
        }
    }

    const int index = static_cast<int>(scene_.widgets.size());
    if (const Json::Value *id = find(v, "id")) {
        w.id = text(*id, member_path(path, "id"));
        w.has_id = true;
        claim_id(*id, member_path(path, "id"), w.id, "widget " + std::to_string(index));
        item.id = w.id;
        item.has_id = true;
    }
    // hover and active start as the constructor leaves them.
    velto_widget *made = velto::scene::construct_widget(w, scratch_.get(), &scene_.theme);
    if (made == nullptr) throw std::bad_alloc();
    w.hover = made->hover;
    w.active = made->active;
    velto_widget_destroy(made);
    w.font = font_of(v, path);
    for (int i = 0; i < row->param_count; ++i)
        if (row->params[i].role == Role::Text && w.has_text[i])
            check_glyphs(*find(v, row->params[i].name), member_path(path, row->params[i].name), w.texts[i], w.font);
    if ((!item.w.takes && !item.w.given) || (!item.h.takes && !item.h.given)) natural_size(w, *row, item);
    if (const Json::Value *hover = find(v, "hover")) w.hover = boolean(*hover, member_path(path, "hover"));
    if (const Json::Value *active = find(v, "active")) w.active = boolean(*active, member_path(path, "active"));
    bool ctor_value = false, ctor_amount = false;
    for (int i = 0; i < row->param_count; ++i) {
        ctor_value = ctor_value || std::strcmp(row->params[i].name, "value") == 0;
        ctor_amount = ctor_amount || std::strcmp(row->params[i].name, "amount") == 0;
    }
    if (const Json::Value *value = find(v, "value"); value && !ctor_value) {
        w.has_value = true;
        w.state_value = number(*value, member_path(path, "value"));
        check_value(*value, member_path(path, "value"), w.state_value);
    }
    if (const Json::Value *amount = find(v, "amount"); amount && !ctor_amount) {
        w.has_amount = true;
        w.amount = integer(*amount, member_path(path, "amount"), INT_MIN);
    }
    if (const Json::Value *data = find(v, "data")) {
        const std::string data_path = member_path(path, "data");
        if (!data->isArray()) fail(*data, data_path, "expected an array");
        w.has_data = true;
        w.data.reserve(data->size());
        for (Json::ArrayIndex i = 0; i < data->size(); ++i)
            w.data.push_back(number((*data)[i], item_path(data_path, i)));
    }
    scene_.widgets.push_back(std::move(w));
    item.element.step = Step::Widget;
    item.element.widget = index;
}

// ---- rows and columns ----

void Reader::read_flow(const Json::Value &v, const std::string &path, int depth, bool row, Item &item) {
    static constexpr const char *kKeys[] = {"type", "x", "y", "w", "h", "gap", "padding", "align", "justify",
                                            "elements"};
    element_keys(v, path, kKeys);
    item.flow = std::make_unique<Flow>();
    Flow &f = *item.flow;
    f.row = row;
    f.x = place(v, path, "x");
    f.y = place(v, path, "y");
    // Left out, a row's w and h are its natural size, worked out below.
    item.w.takes = item.h.takes = true;
    for (Side *s : {&item.w, &item.h}) {
        const char *key = s == &item.w ? "w" : "h";
        if (find(v, key) == nullptr) continue;
        s->given = true;
        s->size = argument(v, path, key);
    }
    if (const Json::Value *gap = find(v, "gap")) f.gap = integer(*gap, member_path(path, "gap"), 0);
    if (const Json::Value *padding = find(v, "padding")) {
        const std::string at = member_path(path, "padding");
        if (padding->isArray() && padding->size() == 4) {
            for (Json::ArrayIndex i = 0; i < 4; ++i) f.padding[i] = integer((*padding)[i], item_path(at, i), 0);
        } else if (padding->isNumeric()) {
            f.padding[0] = f.padding[1] = f.padding[2] = f.padding[3] = integer(*padding, at, 0);
        } else {
            fail(*padding, at, "expected an integer or an array of four integers [top, right, bottom, left]");
        }
    }
    static constexpr const char *kAligns[] = {"start", "center", "end", "stretch"};
    static constexpr const char *kJustifies[] = {"start", "center", "end", "space-between"};
    f.align = choice<Align>(find(v, "align"), member_path(path, "align"), kAligns,
                            "expected \"start\", \"center\", \"end\" or \"stretch\"");
    f.justify = choice<Justify>(find(v, "justify"), member_path(path, "justify"), kJustifies,
                                "expected \"start\", \"center\", \"end\" or \"space-between\"");

    const std::string elements_path = member_path(path, "elements");
    const Json::Value &elements = need(v, path, "elements");
    count_elements(elements, elements_path);
    f.items.resize(elements.size());
    // Every element is read for its faults; one that has any leaves the row
    // unread, as its layout would be wrong.
    bool whole = true;
    {
        const Restore<const char *> outer{flow_, std::exchange(flow_, row ? "row" : "column")};
        for (Json::ArrayIndex i = 0; i < elements.size(); ++i)
            whole =
                attempt([&] { read_element(elements[i], item_path(elements_path, i), depth, f.items[i]); }) && whole;
    }
    if (!whole) throw Skipped{};

    // A w or h left out must be given by the layout: grow on the main axis,
    // stretch on the cross axis. A row or column has a natural size instead.
    const char *main_key = row ? "w" : "h", *cross_key = row ? "h" : "w";
    for (const Item &c : f.items) {
        if (c.flow) continue;
        const Side &main = row ? c.w : c.h, &cross = row ? c.h : c.w;
        whole = attempt([&] {
                    if (main.takes && !main.given && c.grow == 0)
                        fail(*c.at, member_path(c.path, main_key),
                             std::string("missing (or \"grow\" for a share of the ") + flow_name(row) + ")");
                    if (cross.takes && !cross.given && f.align != Align::Stretch)
                        fail(*c.at, member_path(c.path, cross_key),
                             std::string("missing (or \"align\": \"stretch\" on the ") + flow_name(row) + ")");
                }) &&
                whole;
    }
    if (!whole) throw Skipped{};
    // The natural size: the elements end to end with the gaps between them,
    // the thickest across, and the padding around.
    int64_t along = 0, across = 0;
    for (const Item &c : f.items) {
        along += (row ? c.w : c.h).size;
        across = std::max(across, (row ? c.h : c.w).size);
    }
    if (!f.items.empty()) along += int64_t{f.gap} * static_cast<int64_t>(f.items.size() - 1);
    const int64_t pad_w = int64_t{f.padding[1]} + f.padding[3], pad_h = int64_t{f.padding[0]} + f.padding[2];
    if (!item.w.given) item.w.size = (row ? along : across) + pad_w;
    if (!item.h.given) item.h.size = (row ? across : along) + pad_h;
}

// An element read outside any row or column, as it stands; a row or column
// there is laid out at its own box.
void Reader::emit(Item &item, std::vector<Element> &out) {
    if (item.flow) {
        const velto::scene::Rect64 box{item.flow->x, item.flow->y, item.w.size, item.h.size};
        return emit_placed(item, box, out, *names_);
    }
    const Element &e = item.element;
    const int *a = e.a;
    velto::scene::Rect64 box{a[0], a[1], item.w.size, item.h.size};
    switch (e.step) {
    case Step::Pixel: box = {a[0], a[1], 1, 1}; break;
    case Step::Line:
    case Step::ThickLine: {
        // A thick line's squares reach (t - 1) / 2 before each point and the
        // rest of t - 1 after it.
        const int64_t t = e.step == Step::Line ? 1 : std::max(a[4], 1), before = (t - 1) / 2;
        box = {std::min(a[0], a[2]) - before, std::min(a[1], a[3]) - before,
               std::abs(int64_t{a[2]} - a[0]) + t, std::abs(int64_t{a[3]} - a[1]) + t};
        break;
    }
    case Step::FillTriangle: {
        const int64_t left = std::min({a[0], a[2], a[4]}), top = std::min({a[1], a[3], a[5]});
        box = {left, top, std::max({a[0], a[2], a[4]}) - left + 1, std::max({a[1], a[3], a[5]}) - top + 1};
        break;
    }
    case Step::Circle:
    case Step::FillCircle: box.x = int64_t{a[0]} - a[2], box.y = int64_t{a[1]} - a[2]; break;
    case Step::Widget: {
        const velto::scene::Widget &w = scene_.widgets[static_cast<std::size_t>(e.widget)];
        const velto::widgets::Kind &row = *velto::widgets::find_kind(w.kind);
        for (int i = 0; i < row.param_count; ++i) {
            if (row.params[i].role == Role::X) box.x = w.args[i].i;
            if (row.params[i].role == Role::Y) box.y = w.args[i].i;
        }
        break;
    }
    case Step::Clear:
        if (item.has_id) names_->push_back(Named{item.id, {}, true});
        out.push_back(std::move(item.element));
        return;
    case Step::Rect:
    case Step::FillRect:
    case Step::RoundedRect:
    case Step::Text:
    case Step::FontText:
    case Step::TextBox:
    case Step::Icon:
    case Step::IconEx:
    case Step::Bitmap:
    case Step::Picture:
    case Step::View: break;  // at (x, y), its sides as read
    }
    emit_placed(item, box, out, *names_);
}

// Appends the element, at its box, to out and the boxes of its ids to names;
// a row or column is laid out there. A view's own ids move by its origin
// (its rectangle's top-left cut at its parent's top-left, as
// velto_canvas_view cuts it), and a clear in it has the view's box.
void Reader::emit_placed(Item &item, const velto::scene::Rect64 &box, std::vector<Element> &out,
                         std::vector<Named> &names) {
    if (item.has_id) names.push_back(Named{item.id, box, false});
    if (item.flow) return lay_out(*item.flow, item, box, out, names);
    // In scene coordinates, a box of pixels that all lie off the canvas.
    if (&names == scene_names_ && box.w > 0 && box.h > 0 &&
        (box.x >= scene_.width || box.y >= scene_.height || box.x + box.w <= 0 || box.y + box.h <= 0))
        warn(*item.at, item.path,
             "wholly outside the " + std::to_string(scene_.width) + " x " + std::to_string(scene_.height) +
                 " canvas (its box: " + std::to_string(box.w) + " x " + std::to_string(box.h) + " at " +
                 std::to_string(box.x) + ", " + std::to_string(box.y) + ")");
    const Element &e = item.element;
    if (e.step == Step::View) {
        for (Named &n : item.inner) {
            if (n.frame) {
                n.box = box;
                n.frame = false;
            } else {
                n.box.x += std::max(e.a[0], 0);
                n.box.y += std::max(e.a[1], 0);
            }
            names.push_back(std::move(n));
        }
    }
    out.push_back(std::move(item.element));
}

// The integer rule of rows and columns: the children along the main axis from
// the inner box's start, the free space to the growing ones or spread by
// justify, each across by align.
void Reader::lay_out(Flow &f, const Item &self, const velto::scene::Rect64 &box, std::vector<Element> &out,
                     std::vector<Named> &names) {
    const int64_t top = f.padding[0], right = f.padding[1], bottom = f.padding[2], left = f.padding[3];
    const int64_t inner_w = box.w - left - right, inner_h = box.h - top - bottom;
    const Json::Value *padding = find(*self.at, "padding");  // given, or the box could not be too small
    if (inner_w < 0)
        fail(*padding, member_path(self.path, "padding"),
             "left " + std::to_string(left) + " and right " + std::to_string(right) + " are wider than the box (" +
                 std::to_string(box.w) + ")");
    if (inner_h < 0)
        fail(*padding, member_path(self.path, "padding"),
             "top " + std::to_string(top) + " and bottom " + std::to_string(bottom) + " are taller than the box (" +
                 std::to_string(box.h) + ")");
    const bool row = f.row;
    const int64_t main = row ? inner_w : inner_h, cross = row ? inner_h : inner_w;
    const int64_t main_start = row ? box.x + left : box.y + top, cross_start = row ? box.y + top : box.x + left;
    const std::size_t n = f.items.size();
    if (n == 0) return;

    std::vector<int64_t> size(n);
    int64_t free = main - int64_t{f.gap} * static_cast<int64_t>(n - 1), grow = 0;
    for (std::size_t i = 0; i < n; ++i) {
        size[i] = (row ? f.items[i].w : f.items[i].h).size;
        free -= size[i];
        grow += f.items[i].grow;
    }
    int64_t offset = 0, spread = 0, spread_left = 0;
    if (free > 0 && grow > 0) {
        // free < 2^31 and a grow < 2^31: the product fits.
        int64_t left_over = free;
        for (std::size_t i = 0; i < n; ++i) {
            const int64_t share = free * f.items[i].grow / grow;
            size[i] += share;
            left_over -= share;
        }
        for (std::size_t i = 0; i < n && left_over > 0; ++i)
            if (f.items[i].grow > 0) ++size[i], --left_over;
    } else if (free > 0) {
        switch (f.justify) {
        case Justify::Start: break;
        case Justify::Center: offset = free / 2; break;
        case Justify::End: offset = free; break;
        case Justify::SpaceBetween:
            if (n > 1) spread = free / static_cast<int64_t>(n - 1), spread_left = free % static_cast<int64_t>(n - 1);
            break;
        }
    }

    int64_t at = main_start + offset;
    for (std::size_t i = 0; i < n; ++i) {
        Item &c = f.items[i];
        const Side &across = row ? c.h : c.w;
        int64_t thick = across.size, from = cross_start;
        switch (f.align) {
        case Align::Start: break;
        case Align::Center: from += floor_half(cross - thick); break;
        case Align::End: from += cross - thick; break;
        case Align::Stretch:
            if (across.takes) thick = cross;
            break;
        }
        const velto::scene::Rect64 placed =
            row ? velto::scene::Rect64{at, from, size[i], thick} : velto::scene::Rect64{from, at, thick, size[i]};
        for (const bool horizontal : {true, false}) {
            const int64_t v = horizontal ? placed.x : placed.y;
            if (!fits_int(v))
                fail(*c.at, c.path, std::string("placed at ") + (horizontal ? "x" : "y") + " = " + std::to_string(v) +
                                        ", past the int range");
        }
        if (!c.flow) set_box(c, placed);
        emit_placed(c, placed, out, names);
        at += size[i] + f.gap + spread + (static_cast<int64_t>(i) < spread_left ? 1 : 0);
    }
}

// Sets the element's place and sizes to its box in a row or column (its x
// and y fit an int, its sizes too).
void Reader::set_box(Item &item, const velto::scene::Rect64 &box) {
    Element &e = item.element;
    const int x = static_cast<int>(box.x), y = static_cast<int>(box.y);
    const int w = static_cast<int>(box.w), h = static_cast<int>(box.h);
    switch (e.step) {
    case Step::Rect:
    case Step::FillRect:
    case Step::RoundedRect:
    case Step::View:
        e.a[0] = x, e.a[1] = y, e.a[2] = w, e.a[3] = h;
        return;
    case Step::Circle:
    case Step::FillCircle:
        // Placed by its box: the centre r in from the top-left.
        for (const bool horizontal : {true, false}) {
            const int64_t centre = (horizontal ? box.x : box.y) + e.a[2];
            if (!fits_int(centre))
                fail(*item.at, item.path, std::string("placed with its centre at ") + (horizontal ? "x" : "y") +
                                              " = " + std::to_string(centre) + ", past the int range");
            e.a[horizontal ? 0 : 1] = static_cast<int>(centre);
        }
        return;
    case Step::Text:
    case Step::FontText:
    case Step::TextBox:  // its w and h as read: a box's sides are not laid out
    case Step::Icon:
    case Step::IconEx:
    case Step::Bitmap:
    case Step::Picture:
        e.a[0] = x, e.a[1] = y;
        return;
    case Step::Widget: {
        velto::scene::Widget &widget = scene_.widgets[static_cast<std::size_t>(e.widget)];
        const velto::widgets::Kind &row = *velto::widgets::find_kind(widget.kind);
        for (int i = 0; i < row.param_count; ++i) {
            switch (row.params[i].role) {
            case Role::X: widget.args[i].i = x; break;
            case Role::Y: widget.args[i].i = y; break;
            case Role::W: widget.args[i].i = w; break;
            case Role::H: widget.args[i].i = h; break;
            case Role::Text:
            case Role::IconName:
            case Role::Picture:
            case Role::ListIcon:
            case Role::Size:
            case Role::Flag:
            case Role::Value:
            case Role::Amount: break;  // as read
            }
        }
        return;
    }
    case Step::Pixel:
    case Step::Line:
    case Step::ThickLine:
    case Step::FillTriangle:
    case Step::Clear: return;  // refused inside rows and columns when read
    }
}


// ---- fonts ----

// The fonts: each name's font loaded now, in document order, then each
// fallback set once every name is known (a fallback may name a font further
// on). The scene keeps the fonts for as long as it or a copy of it lives.
void Reader::read_fonts(const Json::Value *v) {
    if (v == nullptr) return;
    expect_object(*v, "fonts");
    font_names_ = v->getMemberNames();
    std::stable_sort(font_names_.begin(), font_names_.end(), [&](const std::string &a, const std::string &b) {
        return (*v)[a].getOffsetStart() < (*v)[b].getOffsetStart();
    });
    if (font_names_.size() > velto::scene::kMaxFonts) {
        const std::string &over = font_names_[velto::scene::kMaxFonts];
        fail((*v)[over], member_path("fonts", over.c_str()), "more than 64 fonts in the scene");
    }
    for (const std::string &name : font_names_) {
        const Json::Value &entry = (*v)[name];
        const std::string path = member_path("fonts", name.c_str());
        expect_object(entry, path);
        const Json::Value *fallback = find(entry, "fallback");
        const std::string fallback_name = fallback ? text(*fallback, member_path(path, "fallback")) : "";
        // "=" marks a fallback, so that one named "" is not taken for none.
        fonts_[name] = load_font(entry, path, fallback ? "=" + fallback_name : "");
    }
    for (const std::string &name : font_names_) check_fallback(name, *v);
    for (const std::string &name : font_names_)
        if (const Json::Value *fallback = find((*v)[name], "fallback"))
            velto_font_set_fallback(fonts_[name], fonts_[fallback->asString()]);
}

// One font: a bitmap font file, an outline font file at size pixels, or the
// font fontconfig finds for a pattern. fallback tells apart entries of one
// file that fall back to different fonts (they cannot share one).
velto_font *Reader::load_font(const Json::Value &v, const std::string &path, const std::string &fallback) {
    static constexpr const char *kKeys[] = {"file", "find", "size", "fallback"};
    only_keys(v, path, kKeys);
    const Json::Value *file = find(v, "file"), *pattern = find(v, "find"), *size = find(v, "size");
    if (file && pattern) fail(v, path, "\"file\" and \"find\" exclude each other");
    if (!file && !pattern) fail(v, path, "expected a \"file\" or a \"find\" key");
    velto_font *font = nullptr;
    if (pattern) {
        if (size)
            fail(*size, member_path(path, "size"), "a \"find\" pattern gives its own size (\"Fixed:pixelsize=18\")");
        const std::string at = member_path(path, "find");
        font = velto_font_find(text(*pattern, at).c_str());
        if (font == nullptr) fail(*pattern, at, velto_last_error());
    } else {
        const int pixels = size ? integer(*size, member_path(path, "size"), 1, 256) : 0;
        const std::string at = member_path(path, "file");
        const std::string name = in_folder(text(*file, at));
        // A file that does not open is left to the loader, for its reason.
        velto::FileId id;
        const bool identified = velto::regular_file_id(name.c_str(), id);
        const auto key = std::make_tuple(id, pixels, fallback);
        if (identified) {
            const auto known = font_files_.find(key);
            if (known != font_files_.end()) return known->second;
        }
        font = pixels > 0 ? velto_font_load_outline(name.c_str(), pixels) : velto_font_load(name.c_str());
        if (font == nullptr) fail(*file, at, velto_last_error());
        if (identified) font_files_[key] = font;
    }
    try {
        scene_.fonts.emplace_back(font, velto_font_destroy);
    } catch (...) {
        velto_font_destroy(font);
        throw;
    }
    return font;
}

// The fallback of the font name, if it has one, names a font of the scene,
// and the chain from it does not come back to name.
void Reader::check_fallback(const std::string &name, const Json::Value &fonts) {
    const std::string path = member_path(member_path("fonts", name.c_str()), "fallback");
    const Json::Value *fallback = find(fonts[name], "fallback");
    if (fallback == nullptr) return;
    const std::string first = fallback->asString();
    if (fonts_.count(first) == 0) fail(*fallback, path, "unknown font " + shown(first) + font_list(first));
    std::string chain = name, at = first;
    // Every name has one fallback at most: a chain that does not come back
    // within the fonts' count ends or loops elsewhere.
    for (std::size_t step = 0; step < font_names_.size(); ++step) {
        chain += " -> " + at;
        if (at == name) fail(*fallback, path, "the fallbacks come back to " + shown(name) + " (" + chain + ")");
        const Json::Value *next = find(fonts[at], "fallback");
        if (next == nullptr || !next->isString() || fonts_.count(next->asString()) == 0) return;
        at = next->asString();
    }
}

// What follows an unknown font's name: the name it is a slip for, else the
// names there are.
std::string Reader::font_list(const std::string &typed) const {
    if (font_names_.empty()) return "; the scene has no \"fonts\"";
    std::vector<const char *> names;
    for (const std::string &name : font_names_) names.push_back(name.c_str());
    const std::string near = suggestion(typed, names);
    if (!near.empty()) return near;
    std::string list = "; the scene's fonts are ";
    for (std::size_t i = 0; i < font_names_.size(); ++i) list += (i > 0 ? ", " : "") + shown(font_names_[i]);
    return list;
}

// The font a text or widget names under "font", or null when it names none.
const velto_font *Reader::font_of(const Json::Value &object, const std::string &path) const {
    const Json::Value *v = find(object, "font");
    if (v == nullptr) return nullptr;
    const std::string at = member_path(path, "font");
    const std::string name = text(*v, at);
    const auto known = fonts_.find(name);
    if (known == fonts_.end()) {
        if (fonts_told_) throw Skipped{};  // the fonts had a fault: told already
        fail(*v, at, "unknown font " + shown(name) + font_list(name));
    }
    return known->second;
}

// A text in one of the scene's fonts or in a box. With w and h it is a box,
// drawn by velto_font_draw_box (in the built-in font unless it names one)
// with align, valign and ellipsis; without them, a font draws it with
// velto_font_draw and no font leaves it the built-in 5x7 text.
void Reader::read_text_font(const Json::Value &v, const std::string &path, Element &e) {
    const velto_font *font = font_of(v, path);
    if (find(v, "w") == nullptr && find(v, "h") == nullptr) {
        for (const char *key : {"align", "valign", "ellipsis"})
            if (const Json::Value *given = find(v, key))
                fail(*given, member_path(path, key),
                     std::string("only a text box (a text with \"w\" and \"h\") takes \"") + key + "\"");
        if (font != nullptr) {
            e.step = Step::FontText;
            e.font = font;
        }
        return;
    }
    e.step = Step::TextBox;
    e.font = font != nullptr ? font : velto_font_builtin();
    e.a[3] = argument(v, path, "w");
    e.a[4] = argument(v, path, "h");
    static constexpr const char *kAligns[] = {"left", "center", "right"};
    static constexpr const char *kValigns[] = {"top", "middle", "bottom"};
    static_assert(VELTO_ALIGN_CENTER == 1 && VELTO_ALIGN_RIGHT == 2 && VELTO_ALIGN_MIDDLE == 4 &&
                      VELTO_ALIGN_BOTTOM == 8,
                  "align is the index of its name, valign four times it");
    const int align = choice<int>(find(v, "align"), member_path(path, "align"), kAligns,
                                  "expected \"left\", \"center\" or \"right\"");
    const int valign = choice<int>(find(v, "valign"), member_path(path, "valign"), kValigns,
                                   "expected \"top\", \"middle\" or \"bottom\"");
    const Json::Value *ellipsis = find(v, "ellipsis");
    const bool cut = ellipsis != nullptr && boolean(*ellipsis, member_path(path, "ellipsis")) != 0;
    e.a[5] = align | valign * 4 | (cut ? VELTO_TEXT_ELLIPSIS : 0);
}

}  // namespace

namespace velto {
namespace scene {

// The messages in document order, one a line, and a last line when more
// were found than kept.
static std::string lines(std::vector<Fault> &found, bool more, const char *what) {
    std::stable_sort(found.begin(), found.end(), [](const Fault &a, const Fault &b) { return a.offset < b.offset; });
    std::string out;
    for (const Fault &f : found) out += (out.empty() ? "" : "\n") + f.message;
    if (more) out += "\nmore than " + std::to_string(kMaxFaults) + " " + what + ": the rest are left out";
    return out;
}

// Has the form of the other reasons, position and path first, so that velto_scene_load() can put
// the file name before it. The position is 1:1 because a text over the limit is not looked into.
const char kTooLong[] = "1:1 scene: more than 16 MiB (16777216 bytes) of text";

uint64_t picture_files_read() { return files_read.load(); }

bool parse_json(std::string_view &text, const char *document, Json::Value &root, std::string &error) {
    // A byte order mark does not belong to the JSON; lines and columns count
    // from after it, as an editor shows them.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // jsoncpp's tree takes about a hundred bytes a value, whatever the text
    // spends on it: a text of more values than a document can use is
    // refused before the tree is built.
    const std::size_t over = over_values(text, kMaxValues);
    if (over != std::string_view::npos) {
        error = position_of(text, over) + " " + document + ": more than " + std::to_string(kMaxValues) +
                " JSON values and member names in the text";
        return false;
    }
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);  // strictRoot, rejectDupKeys, failIfExtra, no comments
    builder["stackLimit"] = kMaxJsonDepth;
    builder["skipBom"] = false;
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> parser(builder.newCharReader());
    std::string errors;
    try {
        if (!parser->parse(text.data(), text.data() + text.size(), &root, &errors)) {
            error = syntax_fault(text, errors, document);
            return false;
        }
    } catch (const Json::RuntimeError &) {
        // jsoncpp's only exception while parsing: too deep, with no position.
        error = std::string("1:1 ") + document + ": arrays and objects nest deeper than " +
                std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    return true;
}

std::string position_in(std::string_view text, std::size_t offset) { return position_of(text, offset); }

std::unique_ptr<velto_scene> read_scene(std::string_view text, const std::string &folder, std::string &error) {
    if (text.size() > kMaxText) {
        error = kTooLong;
        return nullptr;
    }
    Json::Value root;
    if (!parse_json(text, "scene", root, error)) return nullptr;
    auto source = std::make_shared<Source>();
    source->text.assign(text);
    source->tree.swap(root);
    source->folder = folder;
    return read_source(std::move(source), error);
}

std::unique_ptr<velto_scene> read_source(std::shared_ptr<const Source> source, std::string &error) {
    Json::Value root = source->tree;
    if (!substitute(root, source->text, source->vars, error)) return nullptr;
    auto scene = std::make_unique<velto_scene>();
    Reader reader(source->text, source->folder, *scene);
    try {
        reader.read_document(root);
    } catch (const Full &) {
    }
    if (!reader.faults.empty()) {
        error = lines(reader.faults, reader.more_faults, "faults");
        return nullptr;
    }
    scene->warnings = lines(reader.warnings, reader.more_warnings, "warnings");
    scene->cost = paint_cost(*scene);
    scene->source = std::move(source);
    return scene;
}

}  // namespace scene
}  // namespace velto
