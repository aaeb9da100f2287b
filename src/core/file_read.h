// Opening files by name for reading, and the rules a resource name follows.
#pragma once

#include <cstdio>
#include <string>

namespace velto {

// Opens path for reading without ever blocking (a FIFO with no writer, a
// terminal) and accepts only a regular file: anything else counts as absent
// (-1 with errno ENOENT, or EISDIR for a folder). The descriptor does not
// survive an exec.
int open_regular(const char *path);

// open_regular as a stream, or null.
std::FILE *fopen_regular(const char *path);

// Whether a resource name stays inside the resource root: no path component
// is "..". Sub-folders ("flags/it") are fine.
bool name_stays_inside(const char *name);

// path with every control character written as an escape (\n, \t, \r,
// \x01 ...), so that a log line holds exactly one line.
std::string printable(const std::string &path);

}  // namespace velto
