/* A stand-in audio player for the sound tests. It appends a record of how it
 * was started to the file named by VELTO_STUB_LOG, then ends at once when
 * VELTO_STUB_MODE is "exit"; otherwise it waits for SIGTERM and, on it, creates
 * the file named by VELTO_STUB_TOUCH_ON_TERM (when set), records the signal and
 * ends. It gives up after 60 s, so that a failed test leaves no process behind,
 * or after VELTO_STUB_LIMIT_MS milliseconds when that is set (the thread
 * stress test, whose effects and tones must end on their own, soon).
 *
 * Records, each written with one append:
 *   start PID ARGC\n  then per argument  arg LEN BYTES\n  (exactly LEN bytes)
 *   fds PID COUNT FD...\n   the descriptors it was started with
 *   stdin PID LEN TARGET\n  what its standard input is
 *   term PID\n
 *   timeout PID\n
 */
#define _POSIX_C_SOURCE 200809L

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static void append(const char *text, size_t size) {
    const char *log = getenv("VELTO_STUB_LOG");
    if (log == NULL) return;
    int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    while (size > 0) {
        ssize_t w = write(fd, text, size);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        text += w;
        size -= (size_t)w;
    }
    close(fd);
}

static void record(const char *what) {
    char line[64];
    int n = snprintf(line, sizeof line, "%s %ld\n", what, (long)getpid());
    append(line, (size_t)n);
}

static void record_start(int argc, char **argv) {
    size_t size = 64;
    for (int i = 0; i < argc; ++i) size += strlen(argv[i]) + 32;
    char *buf = malloc(size);
    if (buf == NULL) return;
    size_t at = (size_t)snprintf(buf, size, "start %ld %d\n", (long)getpid(), argc);
    for (int i = 0; i < argc; ++i) {
        size_t len = strlen(argv[i]);
        at += (size_t)snprintf(buf + at, size - at, "arg %zu ", len);
        memcpy(buf + at, argv[i], len);
        at += len;
        buf[at++] = '\n';
    }
    append(buf, at);
    free(buf);
}

/* The descriptors open at start, from /proc/self/fd (the directory's own
 * descriptor left out), and the target of standard input. */
static void record_descriptors(void) {
    char line[1024];
    int fds[64], count = 0;
    DIR *dir = opendir("/proc/self/fd");
    if (dir == NULL) return;
    const int own = dirfd(dir);
    struct dirent *e;
    while ((e = readdir(dir)) != NULL && count < 64) {
        if (e->d_name[0] == '.') continue;
        const int fd = atoi(e->d_name);
        if (fd != own) fds[count++] = fd;
    }
    closedir(dir);
    int n = snprintf(line, sizeof line, "fds %ld %d", (long)getpid(), count);
    for (int i = 0; i < count && n < (int)sizeof line - 16; ++i) n += snprintf(line + n, sizeof line - (size_t)n, " %d", fds[i]);
    line[n++] = '\n';
    append(line, (size_t)n);
    char target[512];
    const ssize_t len = readlink("/proc/self/fd/0", target, sizeof target);
    n = snprintf(line, sizeof line, "stdin %ld %zd ", (long)getpid(), len < 0 ? (ssize_t)0 : len);
    if (len > 0) memcpy(line + n, target, (size_t)len), n += (int)len;
    line[n++] = '\n';
    append(line, (size_t)n);
}

int main(int argc, char **argv) {
    /* Blocked before the start is recorded: a SIGTERM sent once the record is
       there is never lost. */
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, NULL);
    record_descriptors();
    record_start(argc, argv);

    const char *mode = getenv("VELTO_STUB_MODE");
    if (mode != NULL && strcmp(mode, "exit") == 0) return 0;

    struct timespec limit = {60, 0};
    const char *limit_ms = getenv("VELTO_STUB_LIMIT_MS");
    if (limit_ms != NULL && *limit_ms != '\0') {
        char *end = NULL;
        const long ms = strtol(limit_ms, &end, 10);
        if (*end == '\0' && ms >= 0 && ms < 60000) {
            limit.tv_sec = ms / 1000;
            limit.tv_nsec = (ms % 1000) * 1000000L;
        }
    }
    int sig;
    while ((sig = sigtimedwait(&term, NULL, &limit)) < 0 && errno == EINTR) {
    }
    if (sig != SIGTERM) {
        record("timeout");
        return 3;
    }
    const char *touch = getenv("VELTO_STUB_TOUCH_ON_TERM");
    if (touch != NULL) {
        int fd = open(touch, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            if (write(fd, "x", 1) != 1) record("touch-failed");
            close(fd);
        }
    }
    record("term");
    return 0;
}
