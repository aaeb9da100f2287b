// velto: the kit on the command line. Finds the command named by the first
// argument and runs it with the rest (its argv[0] being the command's name).
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "cli.h"
#include "commands.h"
#include "view.h"

namespace {

#ifndef VELTO_HAVE_VIEWER
// Routes a command line to one entry of kCommands and turns what comes back, or what is thrown,
// into the exit code. main sets the signal handling and calls dispatch, which answers the help and
// version requests itself and looks up everything else with find_command. The same table feeds the
// lookup and the printed list, so the two cannot drift apart. view is always listed; without a
// viewer, view_main only prints this text or refuses.
const char kViewHelp[] =
    "Usage: velto view SCENE [--zoom N] [--save PATH] [--record SCRIPT]\n"
    "\n"
    "Shows a scene file in a window as a live screen, each scene pixel N x N\n"
    "screen pixels. This build has no viewer: it was configured with\n"
    "VELTO_VIEWER=OFF.\n"
    "\n"
    "Options:\n"
    "  --zoom N         the size of a scene pixel on the screen\n"
    "  --save PATH      where Ctrl+S saves the picture\n"
    "  --record SCRIPT  writes what was done in the window as an event script\n"
    "  -h, --help       show this help\n"
    "\n"
    "Exit codes:\n"
    "  0  the window was closed\n"
    "  2  bad arguments, a scene that does not load, or no viewer in this build\n"
    "\n"
    "Example:\n"
    "  velto view screen.json --zoom 2\n";
#endif

// Keeps one signature for both builds, so the table needs no condition of its own. Without the
// viewer a help request still succeeds, and anything else returns kFailure.
int view_main(int argc, char **argv) {
#ifdef VELTO_HAVE_VIEWER
    return velto_view_main(argc, argv);
#else
    if (cli::wants_help(argc, argv)) {
        std::fputs(kViewHelp, stdout);
        return cli::kSuccess;
    }
    std::fputs("velto view: this build has no viewer (configured with VELTO_VIEWER=OFF)\n", stderr);
    return cli::kFailure;
#endif
}

// run receives the command's own name as argv[0], with argc counting it, as a main function would.
struct Command {
    const char *name;
    int (*run)(int argc, char **argv);
    const char *summary;
};

// A new command needs its row here and its declaration in commands.h; the rows are printed by
// print_help in this order.
constexpr Command kCommands[] = {
    {"render", cli::render_main, "render scene files, or a screen after an event script, into PNG or BMP pictures"},
    {"icon", cli::icon_main, "draw built-in icons into pictures"},
    {"icons", cli::icons_main, "list the names of the built-in icons"},
    {"diff", cli::diff_main, "compare two pictures pixel by pixel"},
    {"gallery", cli::gallery_main, "write the contact sheets of the icons, widgets and font"},
    {"view", view_main, "show a scene in a window as a live screen, and record what is done"},
    {"font", cli::font_main, "describe a bitmap font, or write a sheet of its glyphs"},
};

// The match is exact, including case. The pointer leads into the static table, so it stays valid
// and must not be freed.
const Command *find_command(const char *name) {
    for (const Command &command : kCommands)
        if (std::strcmp(command.name, name) == 0) return &command;
    return nullptr;
}

void print_help() {
    std::fputs(
        "Usage: velto COMMAND [ARGUMENT]...\n"
        "\n"
        "Draws with the VeltoSDK kit from the command line.\n"
        "\n"
        "Commands:\n",
        stdout);
    // Names are padded to 8 columns; a longer one would push its summary out of line.
    for (const Command &command : kCommands) std::printf("  %-8s %s\n", command.name, command.summary);
    std::fputs(
        "\n"
        "'velto COMMAND --help' (or 'velto help COMMAND') tells all of a command's\n"
        "arguments and options.\n"
        "\n"
        "Options:\n"
        "  -h, --help  show this help\n"
        "  --version   print the package's version and the C interface's\n"
        "\n"
        "Exit codes (of every command):\n"
        "  0  success\n"
        "  1  velto diff: the pictures differ\n"
        "  2  bad arguments, or a step that failed; the reason is on standard error\n"
        "\n"
        "Examples:\n"
        "  velto render screen.json -o screen.png\n"
        "  velto icon folder heart --size 32 --color '#89b4fa' -o icons\n"
        "  velto diff expected.png actual.png -o difference.png\n",
        stdout);
}

// Returns the exit code so that dispatch can report and leave in one statement. The text is only
// read during the call, which lets callers pass the c_str() of a temporary string.
int no_command(const char *what) {
    std::fprintf(stderr, "velto: %s\nTry 'velto --help'.\n", what);
    return cli::kFailure;
}

int dispatch(int argc, char **argv) {
    if (argc < 2) return no_command("no command given");
    const char *first = argv[1];
    if (std::strcmp(first, "-h") == 0 || std::strcmp(first, "--help") == 0) {
        print_help();
        return cli::kSuccess;
    }
    if (std::strcmp(first, "--version") == 0) {
        std::printf("velto %s (interface %s)\n", VELTO_PACKAGE_VERSION, velto_version());
        return cli::kSuccess;
    }
    if (std::strcmp(first, "help") == 0) {
        if (argc == 2) {
            print_help();
            return cli::kSuccess;
        }
        // "velto help icon" becomes "icon --help", so each command's help text is kept in one
        // place, with the command.
        const Command *command = find_command(argv[2]);
        if (command == nullptr) return no_command((std::string("unknown command '") + argv[2] + "'").c_str());
        // A writable array, because argv elements are char * and a string literal does not convert
        // to that.
        char help[] = "--help";
        char *args[] = {argv[2], help, nullptr};
        return command->run(2, args);
    }
    const Command *command = find_command(first);
    if (command == nullptr) {
        // An empty first argument has '\0' here and is reported as an unknown command.
        const char *kind = first[0] == '-' ? "unknown option" : "unknown command";
        return no_command((std::string(kind) + " '" + first + "'").c_str());
    }
    // Drops the program's name: "velto icon heart" has argc 3, and icon gets argc 2 with argv[0]
    // "icon".
    return command->run(argc - 1, argv + 1);
}

}  // namespace

int main(int argc, char **argv) {
    // A write past the file-size limit (ulimit -f) then fails as any other
    // write does, with EFBIG: the command says why, removes its temporary
    // file and keeps the old one, instead of being killed by the signal.
    std::signal(SIGXFSZ, SIG_IGN);
    // bad_alloc derives from std::exception, so its handler must stand first to be chosen. These
    // handlers cover this thread alone; an exception that escapes a std::thread ends the process.
    try {
        return dispatch(argc, argv);
    } catch (const std::bad_alloc &) {
        std::fputs("velto: out of memory\n", stderr);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "velto: %s\n", e.what());
    }
    // Reached only after one of the handlers has printed its message.
    return cli::kFailure;
}
