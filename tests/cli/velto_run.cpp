/*
 * Runs a program in a child process and gives its exit code and captured output to the test.
 * run_program builds the argument vector and two capture files, then forks; start turns the child
 * into the program while the parent waits and reads the files once it has ended. The other
 * functions list a folder, load a picture and find out by encoding one pixel whether PNG works.
 */
#include "cli/velto_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace vt {

namespace {

std::string text_of(const std::string &path) {
    const std::vector<uint8_t> bytes = read_file(path);
    return std::string(bytes.begin(), bytes.end());
}

// In the child: the folder, the three standard descriptors, then the program; 127 if any step fails.
[[noreturn]] void start(const std::string &program, std::vector<char *> &argv, const std::string &dir,
                        const std::string &out, const std::string &err) {
    // The files are opened before chdir, so a relative capture path would still be taken from the
    // caller's folder. The program path is used after it and so is resolved from dir.
    const int in = open("/dev/null", O_RDONLY);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (chdir(dir.c_str()) != 0 || in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0)
        _exit(127);
    execv(program.c_str(), argv.data());
    _exit(127);
}

}  // namespace

Run run_program(const std::string &program, const std::vector<std::string> &args, const std::string &dir) {
    TempDir io;
    const std::string out = io / "stdout", err = io / "stderr";
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    // These pointers lead into the strings of words, which must not grow or change from here until
    // the fork.
    for (std::string &word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    std::fflush(nullptr);
    Run run;
    const pid_t pid = fork();
    if (pid == 0) start(program, argv, dir, out, err);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = text_of(out);
    run.err = text_of(err);
    return run;
}

std::vector<std::string> entries(const std::string &dir) {
    std::vector<std::string> found;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(dir))
        found.push_back(std::filesystem::relative(entry.path(), dir).string());
    std::sort(found.begin(), found.end());
    return found;
}

Canvas load(const std::string &path) { return Canvas(velto_canvas_load(path.c_str())); }

bool have_png() {
    Canvas c = make_canvas(1, 1);
    unsigned char *data = nullptr;
    size_t size = 0;
    const bool ok = velto_canvas_encode_png(c.get(), &data, &size) == 0;
    velto_free(data);
    return ok;
}

}  // namespace vt
