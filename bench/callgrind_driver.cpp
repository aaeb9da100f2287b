// Runs one named workload of bench/velto_runs.h or bench/pictures.h once,
// for instruction counting:
//
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect=measured
//            ./callgrind_driver triangles_small
//
// The inputs are built and the canvas is touched by a first run outside
// measured(), so the count covers exactly one run of the workload.
// Without an argument it lists the names.
#include <cstdio>
#include <cstring>

#include "pictures.h"

extern "C" __attribute__((noinline)) void measured(void (*run)()) {
    run();
    __asm__ volatile("" ::: "memory");  // keeps the call from being folded away
}

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WORKLOAD\nworkloads:", argv[0]);
        for (const bench::VeltoRun &r : bench::all_runs()) std::fprintf(stderr, " %s", r.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    for (const bench::VeltoRun &r : bench::all_runs()) {
        if (std::strcmp(r.name, argv[1]) != 0) continue;
        bench::prepare_resources();
        r.run();
        measured(r.run);
        return 0;
    }
    std::fprintf(stderr, "unknown workload %s\n", argv[1]);
    return 2;
}
