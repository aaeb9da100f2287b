/*
 * Parses a command's arguments, checks its numbers and colours, decides where pictures go and
 * reads and writes whole files, so that the commands word their errors alike. parse_arguments
 * sorts words into options and operands by the caller's rules. plan_output then settles one file
 * or a folder and the format, without touching the disk beyond a look; prepare_output makes the
 * folder, and Output::file_for names each picture in it. Functions that can fail return false with
 * a message in *error, which fail or usage_error prints under the command's name.
 */
#include "cli.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace cli {

namespace {

const OptionRule *find_long(const std::vector<OptionRule> &rules, const std::string &name) {
    for (const OptionRule &rule : rules)
        if (name == rule.name) return &rule;
    return nullptr;
}

const OptionRule *find_letter(const std::vector<OptionRule> &rules, char letter) {
    // A rule with letter 0 has no short form, so it is skipped rather than compared.
    for (const OptionRule &rule : rules)
        if (rule.letter != 0 && rule.letter == letter) return &rule;
    return nullptr;
}

// Stores one option, refusing a second one of the same name unless the
// option repeats.
bool store(const OptionRule &rule, std::string value, Arguments *out, std::string *error) {
    // Options are stored under the rule's long name whichever way they were written, so a short
    // and a long spelling of one option also count as twice.
    if (!rule.repeats && out->has(rule.name)) {
        *error = std::string("option '--") + rule.name + "' is given twice";
        return false;
    }
    out->options.emplace_back(rule.name, std::move(value));
    return true;
}

// "--name", "--name=VALUE" or "--name VALUE" at argv[*i]; *i moves past a value taken from the next argument.
bool take_long(int argc, char **argv, int *i, const std::vector<OptionRule> &rules, Arguments *out,
               std::string *error) {
    const std::string word = argv[*i] + 2;
    // Only the first '=' splits: "--set=a=b" is the name "set" with the value "a=b". Without one,
    // equals is npos and substr takes the whole word.
    const size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const OptionRule *rule = find_long(rules, name);
    if (rule == nullptr) {
        *error = "unknown option '--" + name + "'";
        return false;
    }
    if (!rule->takes_value) {
        if (equals != std::string::npos) {
            *error = "option '--" + name + "' takes no value";
            return false;
        }
        return store(*rule, "", out, error);
    }
    // "--name=" gives an empty value, which still counts as a value and does not reach for the
    // next argument.
    if (equals != std::string::npos) return store(*rule, word.substr(equals + 1), out, error);
    if (*i + 1 >= argc) {
        *error = "option '--" + name + "' needs a value";
        return false;
    }
    *i += 1;
    // The next argument is taken as it stands, even if it starts with '-', so a negative number
    // can be a value.
    return store(*rule, argv[*i], out, error);
}

// "-x", "-xVALUE" or "-x VALUE" at argv[*i].
bool take_short(int argc, char **argv, int *i, const std::vector<OptionRule> &rules, Arguments *out,
                std::string *error) {
    const char *word = argv[*i];
    const OptionRule *rule = find_letter(rules, word[1]);
    if (rule == nullptr) {
        *error = std::string("unknown option '") + word + "'";
        return false;
    }
    const std::string shown = std::string("-") + word[1];
    if (!rule->takes_value) {
        // Letters are not grouped: after a letter that takes no value, anything more in the word
        // is an error.
        if (word[2] != '\0') {
            *error = "option '" + shown + "' takes no value";
            return false;
        }
        return store(*rule, "", out, error);
    }
    // The rest of the word is the value unchanged, so "-o=x" gives "=x".
    if (word[2] != '\0') return store(*rule, word + 2, out, error);
    if (*i + 1 >= argc) {
        *error = "option '" + shown + "' needs a value";
        return false;
    }
    *i += 1;
    return store(*rule, argv[*i], out, error);
}

// The value of one hex digit in either case, or -1 for any other character.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "cannot ACTION 'path': the reason errno gives", as the kit words it.
std::string refused(const char *action, const std::string &path, int cause) {
    return std::string("cannot ") + action + " '" + path + "': " + std::strerror(cause);
}

// Every byte to fd, through short and interrupted writes; false with errno set.
bool write_all(int fd, const char *data, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w > 0) {
            data += w;
            n -= static_cast<size_t>(w);
        } else if (!(w < 0 && errno == EINTR)) {
            // A write of 0 bytes sets no errno, so one is supplied for the caller's message.
            if (w == 0) errno = EIO;
            return false;
        }
    }
    return true;
}

std::string lowercase(std::string text) {
    // tolower is undefined for negative values, which a plain char may hold for bytes above 127;
    // hence the cast.
    for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool format_of_name(const std::string &name, Format *out) {
    if (name == "png") {
        *out = Format::png;
        return true;
    }
    if (name == "bmp") {
        *out = Format::bmp;
        return true;
    }
    return false;
}

}  // namespace

// The first value stored under the name, or NULL if it was not given; an option without a value
// yields an empty string, not NULL. The pointer goes into options, so adding another option may
// invalidate it.
const std::string *Arguments::value(const char *name) const {
    for (const auto &option : options)
        if (option.first == name) return &option.second;
    return nullptr;
}

bool wants_help(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        // Words after "--" are operands, so a "--help" there is not a request for help.
        if (std::strcmp(argv[i], "--") == 0) return false;
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) return true;
    }
    return false;
}

bool parse_arguments(int argc, char **argv, const std::vector<OptionRule> &rules, Arguments *out, std::string *error) {
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const char *word = argv[i];
        // A lone "-" is an operand, and so is every word after the first "--", a second "--"
        // included.
        const bool option = !options_end && word[0] == '-' && word[1] != '\0';
        if (!option) {
            out->operands.emplace_back(word);
        } else if (std::strcmp(word, "--") == 0) {
            options_end = true;
        } else if (word[1] == '-') {
            // i is passed by address because an option may use up the next argument too; the loop
            // then goes on after it.
            if (!take_long(argc, argv, &i, rules, out, error)) return false;
        } else if (!take_short(argc, argv, &i, rules, out, error)) {
            return false;
        }
    }
    return true;
}

int fail(const char *command, const std::string &message) {
    // A message of several lines (a scene's faults) has the prefix on each.
    std::string::size_type from = 0;
    // Runs at least once, so an empty message still prints its prefix; a newline at the very end
    // adds no blank line.
    do {
        const std::string::size_type end = std::min(message.find('\n', from), message.size());
        std::fprintf(stderr, "velto %s: %.*s\n", command, static_cast<int>(end - from), message.c_str() + from);
        from = end + 1;
    } while (from < message.size());
    return kFailure;
}

int usage_error(const char *command, const std::string &message) {
    fail(command, message);
    std::fprintf(stderr, "Try 'velto %s --help'.\n", command);
    return kFailure;
}

bool parse_int(const char *option, const std::string &text, int lo, int hi, int *out, std::string *error) {
    const char *begin = text.c_str();
    char *end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would otherwise be
    // taken for this number's.
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    // strtoll would also accept leading spaces and a '+'; the first character is checked to refuse
    // them. A lone "-" passes here but converts nothing, so *end is still '-' and it is refused
    // below.
    const bool digits = !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-');
    if (!digits || *end != '\0') {
        *error = std::string(option) + ": '" + text + "' is not a whole number";
        return false;
    }
    // The comparison is made in long long, before narrowing, so a number too big for int is
    // refused instead of wrapped.
    if (errno == ERANGE || value < lo || value > hi) {
        *error = std::string(option) + ": " + text + " is out of range (" + std::to_string(lo) + " to " +
                 std::to_string(hi) + ")";
        return false;
    }
    *out = static_cast<int>(value);
    return true;
}

bool parse_color(const char *option, const std::string &text, velto_color *out, std::string *error) {
    const size_t digits = text.empty() ? 0 : text.size() - 1;
    bool ok = digits > 0 && text[0] == '#' && (digits == 6 || digits == 8);
    // Alpha starts at 255 and stays so for six digits: "#1e90ff" gives 30, 144, 255, 255. Pair k
    // sits at text[1 + 2k] and text[2 + 2k], after the '#'.
    unsigned char bytes[4] = {0, 0, 0, 255};
    for (size_t k = 0; ok && k < digits / 2; ++k) {
        const int high = hex_digit(text[1 + 2 * k]), low = hex_digit(text[2 + 2 * k]);
        ok = high >= 0 && low >= 0;
        bytes[k] = static_cast<unsigned char>(high * 16 + low);
    }
    if (!ok) {
        *error = std::string(option) + ": '" + text + "' is not a colour (#rrggbb or #rrggbbaa)";
        return false;
    }
    *out = velto_color{bytes[0], bytes[1], bytes[2], bytes[3]};
    return true;
}

std::string hex(velto_color c) {
    // Exactly '#', eight digits and the terminating NUL. Alpha is always written, and parse_color
    // reads the result back.
    char text[10];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    return text;
}

const char *extension(Format format) { return format == Format::png ? "png" : "bmp"; }

bool format_of_path(const std::string &path, Format *out, std::string *error) {
    // Lowercased, so "A.PNG" is accepted, while the --format option is matched in lower case only.
    // A name ending in a bare dot has the extension ".", which the size test refuses.
    const std::string ext = lowercase(fs::path(path).extension().string());
    if (ext.size() > 1 && format_of_name(ext.substr(1), out)) return true;
    *error = "'" + path + "' does not end in .png or .bmp";
    return false;
}

int save(const velto_canvas *canvas, const std::string &path, Format format) {
    return format == Format::png ? velto_canvas_save_png(canvas, path.c_str())
                                 : velto_canvas_save_bmp_rgba(canvas, path.c_str());
}

// For a single file the stem is ignored. In a folder the extension is appended, not replaced: with
// png, "a.b" becomes "a.b.png".
std::string Output::file_for(const std::string &stem) const {
    if (!folder) return path;
    return (fs::path(path) / (stem + "." + extension(format))).string();
}

bool plan_output(const std::string &path, const std::string *format_option, size_t inputs, Output *out,
                 std::string *error) {
    if (path.empty()) {
        *error = "the output path is empty";
        return false;
    }
    std::error_code ignored;
    out->path = path;
    // Several inputs always mean a folder, even one that does not exist yet; a trailing '/' asks
    // for one with a single input. An error while looking counts as no folder instead of throwing.
    out->folder = inputs > 1 || path.back() == '/' || fs::is_directory(path, ignored);
    if (!out->folder) {
        if (format_option != nullptr) {
            *error = "--format is for a folder of pictures; the extension of '" + path + "' gives the format";
            return false;
        }
        return format_of_path(path, &out->format, error);
    }
    out->format = Format::png;
    if (format_option != nullptr && !format_of_name(*format_option, &out->format)) {
        *error = "--format: '" + *format_option + "' is neither png nor bmp";
        return false;
    }
    return true;
}

bool prepare_output(const Output &output, std::string *error) {
    if (!output.folder) return true;
    std::error_code why;
    if (fs::is_directory(output.path, why)) return true;
    fs::create_directories(output.path, why);
    // Asks again whether the folder is there instead of using create_directories' result, which
    // tells whether something was created, not whether the folder exists.
    if (!why && fs::is_directory(output.path, why)) return true;
    *error = "cannot make the folder '" + output.path + "': " + (why ? why.message() : "a file is in the way");
    return false;
}

bool read_text(const std::string &path, size_t limit, std::string *text, std::string *error) {
    // O_NONBLOCK keeps the open from hanging on a FIFO without a writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. The type is then checked on the open descriptor,
    // so the file checked is the file read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Saved before close, which may change errno. EINVAL stands for an opened file that is
        // neither regular nor a directory and gets its own wording below.
        const int cause = fd < 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        if (fd >= 0) ::close(fd);
        *error = fd >= 0 && cause == EINVAL ? "cannot open '" + path + "': not a regular file"
                                            : refused("open", path, cause);
        return false;
    }
    // One byte past the limit is read to see a file longer than it.
    text->clear();
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = refused("read", path, errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text->append(chunk, static_cast<size_t>(n));
        if (text->size() > limit) break;
    }
    ::close(fd);
    if (text->size() > limit) {
        *error = "cannot read '" + path + "': longer than " + std::to_string(limit) + " bytes";
        return false;
    }
    return true;
}

// Writes a temporary file beside the target and renames it over path, so path holds either its old
// content or all of the new, never a part. It must be in the same folder because rename cannot
// cross file systems. For "out/a.png" in process 42 the first try is "out/.a.png.42.0.tmp".
bool write_file(const std::string &path, const std::string &bytes, std::string *error) {
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temporary;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // The name is cut to 160 bytes to leave room for the additions within the usual limit of
        // 255 bytes for a file name.
        temporary = folder + "." + name.substr(0, 160) + "." + std::to_string(getpid()) + "." +
                    std::to_string(attempt) + ".tmp";
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // O_EXCL refuses a name that exists, and only that is worth another number; any other
        // error would come back on each try.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        *error = refused("write", path, errno);
        return false;
    }
    const bool written = write_all(fd, bytes.data(), bytes.size());
    int cause = errno;
    // close can report a write error that came late, so its result counts before the rename
    // replaces the old file.
    const bool closed = ::close(fd) == 0;
    if (written && !closed) cause = errno;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        // Reached with both true only when rename failed, so errno is rename's; it is read before
        // unlink can overwrite it.
        if (written && closed) cause = errno;
        ::unlink(temporary.c_str());
        *error = refused("write", path, cause);
        return false;
    }
    return true;
}

}  // namespace cli
