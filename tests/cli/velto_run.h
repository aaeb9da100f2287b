// Runs the built velto program (and velto-gallery) as a user would, in a
// folder of the test's, and gives back what it did.
#pragma once

#include <string>
#include <vector>

#include "support/test_support.h"

namespace vt {

struct Run {
    int code = -1;  // the exit status, or -1 when the program ended by a signal or did not start
    std::string out, err;
};

// Runs program with args (argv[1..]) in the folder dir, standard input from
// /dev/null, standard output and error captured.
Run run_program(const std::string &program, const std::vector<std::string> &args, const std::string &dir);

inline Run velto(const std::vector<std::string> &args, const std::string &dir) {
    return run_program(VELTO_PROGRAM, args, dir);
}

// Every file and folder under dir, as paths relative to it, sorted.
std::vector<std::string> entries(const std::string &dir);

// The picture at path as velto_canvas_load gives it (nullptr if it does not load).
Canvas load(const std::string &path);

// Whether the kit was built with PNG support.
bool have_png();

}  // namespace vt
