// Opening and reading files by name, and the rules a resource name follows.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace velto {

// Opens path for reading without ever blocking (a FIFO with no writer, a
// terminal) and accepts only a regular file: anything else counts as absent
// (-1 with errno ENOENT, or EISDIR for a folder). The descriptor does not
// survive an exec.
int open_regular(const char *path);

// Which file a path names: its device and inode, the same for every
// spelling of the path and every link to the file.
struct FileId {
    unsigned long long device = 0, inode = 0;
    bool operator<(const FileId &o) const { return device != o.device ? device < o.device : inode < o.inode; }
};

// The identity of the regular file at path, from fstat of the file
// open_regular opens; false (errno as open_regular leaves it, no reason set)
// when it does not open.
bool regular_file_id(const char *path, FileId &id);

// open_regular as a stream, or null.
std::FILE *fopen_regular(const char *path);

// fopen_regular, telling in not_regular, when it gives null, whether path
// names an entry that is there but is no regular file (a folder, a FIFO, a
// device, a socket): the readers of pictures report those as such.
std::FILE *fopen_regular(const char *path, bool &not_regular);

// How read_capped_file ended.
enum class FileRead { Done, TooLarge, Failed };

// Reads the regular file at path whole into bytes, if it holds at most limit
// bytes. The one reader of whole files with a cap (theme files, scenes, the
// pictures a scene keeps); every failure sets errno and the reason
// "cannot <action> 'P': <cause>", with cause
// - the cause of the failed open ("No such file or directory", ...);
// - "Is a directory" for a folder (errno EISDIR), "not a regular file" for
//   any other entry that is none (a FIFO, a device, a socket; errno ENOENT:
//   it counts as absent, as for open_regular);
// - "larger than <cap>" (TooLarge, errno EFBIG) for a file over the limit,
//   refused from its size before a byte is read (or, should it grow while
//   it is read, after limit + 1 bytes);
// - the cause of a failed read ("Input/output error");
// - "Cannot allocate memory" (errno ENOMEM) when memory runs out.
// cap is the limit as the reason shows it ("1 GiB"). Never throws; bytes is
// unspecified after a failure.
//   if (read_capped_file(path, 1 << 20, "load", "1 MiB", text) != FileRead::Done)
//       return -1;  // the reason is set
FileRead read_capped_file(const char *path, std::size_t limit, const char *action, const char *cap,
                          std::string &bytes) noexcept;

// Whether a resource name stays inside the resource root: no path component
// is "..". Sub-folders ("flags/it") are fine.
bool name_stays_inside(const char *name);

// path with every control character written as an escape (\n, \t, \r,
// \x01 ...), so that a log line holds exactly one line.
std::string printable(const std::string &path);

}  // namespace velto
