// velto render: scene files into pictures, several at a time on as many threads.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "cli.h"
#include "commands.h"
#include "script.h"

namespace {

const char kHelp[] =
    "Usage: velto render SCENE... -o OUT [-j N] [--budget PIXELS] [--format png|bmp] [--resources DIR]\n"
    "       velto render SCENE --events SCRIPT [-o OUT] [--frames DIR] [--budget PIXELS] [--resources DIR]\n"
    "\n"
    "Renders scene files (JSON: a size, a theme, a background and the elements to\n"
    "paint; see docs/scenes.md) into pictures.\n"
    "\n"
    "With one scene, OUT is the picture file: its extension, .png or .bmp, gives\n"
    "the format. With several scenes, or when OUT ends in '/' or is a folder, OUT\n"
    "is a folder, made if missing, and each scene becomes OUT/NAME.png (or .bmp\n"
    "with --format bmp), NAME being the scene's file name without .json.\n"
    "\n"
    "With --events, the scene is a live screen that plays the event script SCRIPT\n"
    "(a JSON array of steps: {\"pointer\": [x, y], \"down\": true}, {\"key\": \"tab\"},\n"
    "{\"text\": \"ab\"}; see docs/screens.md) and OUT is its picture after the last\n"
    "step. --frames DIR (made if missing) gets the picture after each step as\n"
    "DIR/0001.png, DIR/0002.png and so on; -o may then be left out. A script that\n"
    "does not read is told with its file, line and column and plays nothing; a\n"
    "step that fails as it plays (text past a field's limit) is told with its\n"
    "place, the frames before it kept.\n"
    "\n"
    "Options:\n"
    "  -o, --output OUT     the picture file, or the folder (required but with --frames)\n"
    "  -j, --jobs N         render up to N scenes at a time, 1 to 256 (default: 1); never\n"
    "                       more than the processors, nor than the available memory holds\n"
    "                       at 1.25 GiB a scene (the largest canvas and the reading of the\n"
    "                       largest text)\n"
    "      --budget PIXELS  the most pixels painting a scene may cost, 0 to 2^64 - 1\n"
    "                       (default: 4294967296); a scene that costs more is refused\n"
    "                       with its cost (see docs/scenes.md, \"Cost\")\n"
    "      --format FORMAT  png or bmp: the format of the pictures in a folder (default: png)\n"
    "      --events SCRIPT  first play the event script SCRIPT on the (one) scene\n"
    "      --frames DIR     with --events: the picture after each step, DIR/NNNN.png\n"
    "      --strict         make warnings errors: such a scene leaves no picture\n"
    "      --resources DIR  the resource root, whose folders Icons and UI hold the pictures\n"
    "                       and themes that scenes name by resource (default:\n"
    "                       $VELTOSDK_PATH/Resources, else ./Resources)\n"
    "  -h, --help           show this help\n"
    "\n"
    "A BMP has 32 bits per pixel and keeps alpha. While standard error is a\n"
    "terminal it shows a progress bar; otherwise nothing but errors is printed.\n"
    "An error in a scene is told with its file, line and column\n"
    "(\"screen.json:3:17 elements[2].w: expected an integer\"), every error of the\n"
    "scene (up to 20) a line each; such a scene leaves no picture, and the other\n"
    "scenes are still rendered. What does not stop a render is told the same way\n"
    "after \"warning: \" (an element wholly outside the canvas, a character the\n"
    "built-in font has no glyph for, a value the widget clamps), and the picture\n"
    "is saved.\n"
    "\n"
    "Exit codes:\n"
    "  0  every scene was rendered and saved\n"
    "  2  bad arguments (nothing is rendered then), or a scene that did not load,\n"
    "     render or save (with --strict: or had a warning), or a script that did\n"
    "     not read or play\n"
    "\n"
    "Examples:\n"
    "  velto render screen.json -o screen.png\n"
    "  velto render scenes/*.json -o pictures -j 8\n"
    "  velto render form.json --events typed.json -o typed.png --frames steps\n";

constexpr int kMaxJobs = 256;

struct SceneDeleter {
    void operator()(velto_scene *s) const { velto_scene_destroy(s); }
};
using Scene = std::unique_ptr<velto_scene, SceneDeleter>;

// One scene to render and the file its picture goes to.
struct Job {
    std::string scene, picture;
};

// A scene's name in a folder of pictures: its file name without .json.
std::string stem_of(const std::string &scene) {
    std::string name = std::filesystem::path(scene).filename().string();
    const std::string suffix = ".json";
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    return name;
}

// The jobs of the scenes; false with *error when two scenes would write the same picture.
bool plan_jobs(const std::vector<std::string> &scenes, const cli::Output &output, std::vector<Job> *jobs,
               std::string *error) {
    std::map<std::string, std::string> owner;  // picture -> scene
    for (const std::string &scene : scenes) {
        const std::string picture = output.file_for(stem_of(scene));
        const auto taken = owner.emplace(picture, scene);
        if (!taken.second) {
            *error = "'" + taken.first->second + "' and '" + scene + "' would both be rendered into '" + picture + "'";
            return false;
        }
        jobs->push_back({scene, picture});
    }
    return true;
}

// The errors and, on a terminal, a bar of the scenes done, from any thread.
class Progress {
public:
    Progress(size_t total, bool bar) : total_(total), bar_(bar) { draw(); }

    void error(const std::string &message) {
        std::lock_guard<std::mutex> hold(lock_);
        if (bar_) std::fputs("\r\033[K", stderr);  // the bar's line, cleared for the message
        cli::fail("render", message);
        draw();
    }

    // Lines that are no error (warnings), each ending in a newline.
    void note(const std::string &lines) {
        std::lock_guard<std::mutex> hold(lock_);
        if (bar_) std::fputs("\r\033[K", stderr);
        std::fputs(lines.c_str(), stderr);
        draw();
    }

    void step() {
        std::lock_guard<std::mutex> hold(lock_);
        ++done_;
        draw();
        if (bar_ && done_ == total_) std::fputc('\n', stderr);
    }

private:
    void draw() const {
        if (!bar_) return;
        constexpr size_t kWidth = 40;
        const size_t filled = total_ == 0 ? kWidth : done_ * kWidth / total_;
        std::fprintf(stderr, "\r[%s%s] %zu/%zu", std::string(filled, '#').c_str(),
                     std::string(kWidth - filled, '.').c_str(), done_, total_);
        std::fflush(stderr);
    }

    std::mutex lock_;
    size_t done_ = 0, total_;
    bool bar_;
};

// The scene's warnings, each line as "warning: LINE" for note to print; with
// strict, faults instead: false with them in *error.
template <typename Note>
bool heed_warnings(const velto_scene *scene, bool strict, Note &&note, std::string *error) {
    const std::string warnings = velto_scene_warnings(scene);
    if (warnings.empty()) return true;
    if (strict) {
        *error = warnings;
        return false;
    }
    std::string lines;
    for (std::string::size_type from = 0; from < warnings.size();) {
        const std::string::size_type end = std::min(warnings.find('\n', from), warnings.size());
        lines += "warning: " + warnings.substr(from, end - from) + "\n";
        from = end + 1;
    }
    note(lines);
    return true;
}

// Loads, renders and saves one scene, within budget pixels (nullptr: the
// kit's default), its warnings told on progress (faults with strict); false
// with *error (the kit's reason) when a step fails.
bool render_one(const Job &job, cli::Format format, const uint64_t *budget, bool strict, Progress *progress,
                std::string *error) {
    Scene scene(velto_scene_load(job.scene.c_str()));
    if (scene == nullptr) {
        *error = velto_last_error();
        return false;
    }
    if (!heed_warnings(scene.get(), strict, [&](const std::string &lines) { progress->note(lines); }, error))
        return false;
    if (budget != nullptr) velto_scene_set_budget(scene.get(), *budget);
    cli::Canvas picture(velto_scene_render(scene.get()));
    if (picture == nullptr) {
        *error = "cannot render '" + job.scene + "': " + velto_last_error();
        return false;
    }
    if (cli::save(picture.get(), job.picture, format) != 0) {
        *error = velto_last_error();
        return false;
    }
    return true;
}

struct ScreenDeleter {
    void operator()(velto_screen *s) const { velto_screen_destroy(s); }
};
using Screen = std::unique_ptr<velto_screen, ScreenDeleter>;

// What velto render --events does: one scene, its script, where the
// pictures go.
struct Play {
    std::string scene, script;
    const std::string *picture = nullptr;  // -o, or nullptr
    cli::Format format = cli::Format::png;
    const std::string *frames = nullptr;  // --frames, or nullptr
    const uint64_t *budget = nullptr;
    bool strict = false;
};

// Repaints what the screen changed and saves the canvas; false with *error.
bool save_screen(velto_screen *screen, const velto_canvas *canvas, const std::string &path, cli::Format format,
                 std::string *error) {
    velto_rect dirty;
    if (velto_screen_render(screen, &dirty, 1) < 0 || cli::save(canvas, path, format) != 0) {
        *error = velto_last_error();
        return false;
    }
    return true;
}

// Plays the script step after step, each a script of one step, saving the
// picture after each into the frames folder. The whole script is read
// first, on an empty screen of its own, so that a fault in it is told with
// its line and column as the kit gives them and nothing is played.
bool play_frames(const Play &play, const std::string &text, velto_screen *screen, const velto_canvas *canvas,
                 std::string *error) {
    velto_theme theme;
    velto_theme_default(&theme);
    cli::Canvas pixel(velto_canvas_create(1, 1));
    Screen check(pixel ? velto_screen_create(pixel.get(), &theme) : nullptr);
    if (!check || velto_screen_play(check.get(), text.c_str()) < 0) {
        *error = cli::script_reason(play.script, velto_last_error());
        return false;
    }
    cli::Output frames;
    frames.folder = true;
    frames.path = *play.frames;
    if (!cli::prepare_output(frames, error)) return false;
    const std::vector<cli::ScriptStep> steps = cli::script_steps(text);
    for (size_t i = 0; i < steps.size(); ++i) {
        const std::string one = "[" + std::string(steps[i].text) + "]";
        if (velto_screen_play(screen, one.c_str()) < 0) {
            *error = play.script + ":" + cli::position_in(text, steps[i].offset) + " [" + std::to_string(i) +
                     "]: " + velto_last_error();
            return false;
        }
        char name[24];
        std::snprintf(name, sizeof name, "%04zu", i + 1);
        if (!save_screen(screen, canvas, frames.file_for(name), frames.format, error)) return false;
    }
    return true;
}

// Loads the scene, makes it a live screen, plays the script on it (whole,
// or step by step for frames) and saves the picture; false with *error.
bool play_one(const Play &play, std::string *error) {
    std::string text;
    if (!cli::read_script(play.script, &text, error)) return false;
    Scene scene(velto_scene_load(play.scene.c_str()));
    if (scene == nullptr) {
        *error = velto_last_error();
        return false;
    }
    if (!heed_warnings(scene.get(), play.strict, [](const std::string &lines) { std::fputs(lines.c_str(), stderr); },
                       error))
        return false;
    if (play.budget != nullptr) velto_scene_set_budget(scene.get(), *play.budget);
    cli::Canvas canvas(velto_canvas_create(velto_scene_width(scene.get()), velto_scene_height(scene.get())));
    Screen screen(canvas ? velto_scene_screen(scene.get(), canvas.get()) : nullptr);
    if (screen == nullptr) {
        *error = "cannot render '" + play.scene + "': " + velto_last_error();
        return false;
    }
    if (play.frames != nullptr) {
        if (!play_frames(play, text, screen.get(), canvas.get(), error)) return false;
    } else if (velto_screen_play(screen.get(), text.c_str()) < 0) {
        *error = cli::script_reason(play.script, velto_last_error());
        return false;
    }
    return play.picture == nullptr || save_screen(screen.get(), canvas.get(), *play.picture, play.format, error);
}

// Renders the jobs on threads threads (this one among them), each taking the next job not yet taken; false when
// any failed.
bool run_jobs(const std::vector<Job> &jobs, cli::Format format, const uint64_t *budget, bool strict, int threads,
              Progress *progress) {
    std::atomic<size_t> next{0};
    std::atomic<bool> all{true};
    auto work = [&]() {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            std::string error;
            bool ok = false;
            try {
                ok = render_one(jobs[i], format, budget, strict, progress, &error);
            } catch (const std::exception &e) {
                error = jobs[i].scene + ": " + e.what();
            }
            if (!ok) {
                all = false;
                progress->error(error);
            }
            progress->step();
        }
    };
    std::vector<std::thread> pool;
    for (size_t t = 1; t < static_cast<size_t>(threads) && t < jobs.size(); ++t) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error &) {
            break;  // fewer threads than asked: the ones there take the rest
        }
    }
    work();
    for (std::thread &thread : pool) thread.join();
    return all;
}

// What one scene may need while it is read and rendered: the largest canvas
// (2^28 pixels of 4 bytes) and the reading of a 16 MiB text.
constexpr uint64_t kSceneMemory = (uint64_t{1} << 30) + (uint64_t{256} << 20);

// The memory the system says it can give without swapping (MemAvailable),
// or 0 when it does not say.
uint64_t available_memory() {
    std::FILE *f = std::fopen("/proc/meminfo", "r");
    if (f == nullptr) return 0;
    char line[256];
    unsigned long long kib = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f) != nullptr)
        found = std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1;
    std::fclose(f);
    return found ? static_cast<uint64_t>(kib) * 1024 : 0;
}

// The threads to render on: as many as asked, but no more than the
// processors and than the available memory holds at kSceneMemory a scene;
// at least one.
int threads_for(int asked) {
    int64_t threads = asked;
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    if (processors > 0) threads = std::min<int64_t>(threads, processors);
    const uint64_t memory = available_memory();
    if (memory > 0) threads = std::min<int64_t>(threads, static_cast<int64_t>(memory / kSceneMemory));
    return static_cast<int>(std::max<int64_t>(threads, 1));
}

// The whole text as a decimal count of pixels, 0 to 2^64 - 1; false with
// *error otherwise.
bool parse_budget(const std::string &text, uint64_t *out, std::string *error) {
    uint64_t value = 0;
    bool ok = !text.empty() && text.size() <= 20;
    for (const char c : text) {
        if (!ok) break;
        const unsigned digit = static_cast<unsigned>(c - '0');
        ok = digit <= 9 && value <= (UINT64_MAX - digit) / 10;
        value = value * 10 + digit;
    }
    if (!ok) {
        *error = "--budget: '" + text + "' is not a count of pixels from 0 to 18446744073709551615";
        return false;
    }
    *out = value;
    return true;
}

// Makes the folder at root (if given) the resource root; false with *error when it is not a folder.
bool use_resources(const std::string *root, std::string *error) {
    std::error_code ignored;
    if (root == nullptr) return true;
    if (std::filesystem::is_directory(*root, ignored) && velto_set_resource_path(root->c_str()) == 0) return true;
    *error = "--resources: '" + *root + "' is not a folder";
    return false;
}

}  // namespace

namespace cli {

namespace {

// velto render SCENE --events SCRIPT: the checks of the command line, then the play.
int play_main(const Arguments &args) {
    Play play;
    uint64_t budget = 0;
    std::string error;
    play.scene = args.operands[0];
    play.script = *args.value("events");
    play.picture = args.value("output");
    play.frames = args.value("frames");
    const std::string *budget_option = args.value("budget");
    const std::string *jobs_option = args.value("jobs");
    int threads = 1;
    if (args.operands.size() > 1)
        return usage_error("render",
                           "--events plays its script on one scene, not on " + std::to_string(args.operands.size()));
    if (play.picture == nullptr && play.frames == nullptr) return usage_error("render", "-o OUT is missing");
    if (args.has("format")) return usage_error("render", "--format is for a folder of pictures, not for --events");
    if (play.frames != nullptr && play.frames->empty()) return usage_error("render", "--frames: the path is empty");
    if ((play.picture != nullptr && !format_of_path(*play.picture, &play.format, &error)) ||
        (budget_option != nullptr && !parse_budget(*budget_option, &budget, &error)) ||
        (jobs_option != nullptr && !parse_int("--jobs", *jobs_option, 1, kMaxJobs, &threads, &error)))
        return usage_error("render", error);
    if (budget_option != nullptr) play.budget = &budget;
    play.strict = args.has("strict");
    if (!use_resources(args.value("resources"), &error)) return usage_error("render", error);
    return play_one(play, &error) ? kSuccess : fail("render", error);
}

}  // namespace

int render_main(int argc, char **argv) {
    if (wants_help(argc, argv)) {
        std::fputs(kHelp, stdout);
        return kSuccess;
    }
    const std::vector<OptionRule> rules = {{"output", 'o', true}, {"jobs", 'j', true},    {"budget", 0, true},
                                           {"format", 0, true},   {"resources", 0, true}, {"events", 0, true},
                                           {"frames", 0, true},   {"strict", 0, false}};
    Arguments args;
    Output output;
    std::vector<Job> jobs;
    int threads = 1;
    uint64_t budget = 0;
    std::string error;
    if (!parse_arguments(argc, argv, rules, &args, &error)) return usage_error("render", error);
    if (args.operands.empty()) return usage_error("render", "no scene given");
    if (args.has("events")) return play_main(args);
    if (args.has("frames")) return usage_error("render", "--frames needs --events SCRIPT");
    if (!args.has("output")) return usage_error("render", "-o OUT is missing");
    const std::string *jobs_option = args.value("jobs");
    const std::string *budget_option = args.value("budget");
    if ((jobs_option != nullptr && !parse_int("--jobs", *jobs_option, 1, kMaxJobs, &threads, &error)) ||
        (budget_option != nullptr && !parse_budget(*budget_option, &budget, &error)) ||
        !plan_output(*args.value("output"), args.value("format"), args.operands.size(), &output, &error) ||
        !plan_jobs(args.operands, output, &jobs, &error))
        return usage_error("render", error);
    if (!use_resources(args.value("resources"), &error)) return usage_error("render", error);
    if (!prepare_output(output, &error)) return fail("render", error);
    Progress progress(jobs.size(), isatty(STDERR_FILENO) == 1);
    return run_jobs(jobs, output.format, budget_option != nullptr ? &budget : nullptr, args.has("strict"),
                    threads_for(threads), &progress)
               ? kSuccess
               : kFailure;
}

}  // namespace cli
