/* The one way the library writes a file. A producer writes the bytes into a
 * byte sink (byte_sink.h); core_write_file alone decides how the file is
 * opened and what a failure leaves behind, so a change to that rule is made
 * here only.
 *
 *   static int produce(void *ctx, core_byte_sink *sink) {
 *       return core_byte_sink_write(sink, ctx, 4);  // 0, or -1 to fail the save
 *   }
 *   int rc = core_write_file(path, CORE_FILE_REPLACE, produce, "data");
 *
 * Usable from C (the PNG encoder reports errors with longjmp, which must stay
 * within C frames: the sink's write returns before the encoder jumps). */
#ifndef CORE_FILE_WRITE_H
#define CORE_FILE_WRITE_H

#include <stddef.h>

#include "core/byte_sink.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Write a new file beside the path and rename it over the path once whole,
 * so a failure leaves the old file as it was; a link at the path is replaced,
 * not followed. A device, FIFO or socket at the path is written in place.
 * The new file keeps the mode of the regular file it replaces, else 0666
 * before the umask. */
#define CORE_FILE_REPLACE 0
/* Remove whatever entry is at the path, then create the file exclusively
 * without following a link (mode 0644): neither a planted link nor a file
 * put back in between is written through. */
#define CORE_FILE_FRESH 1

/* Opens path by mode, lets produce write into the sink (0 for success),
 * flushes and closes. 0, or -1 when the file cannot be opened, produce fails,
 * a write or the close fails; after a failure a regular file at the path is
 * removed (a device such as /dev/full stays).
 *
 * The sink's writes fail once one has failed. The file is written in whole
 * buffers of 64 KiB (the last one shorter): a long write fills the buffer,
 * goes straight to the file for as many whole buffers as it holds, and
 * leaves its tail buffered.
 *
 * After a failure errno holds the cause and velto_last_error the reason:
 * - a step of the writer's own that failed sets it, whatever produce said:
 *   "cannot create 'P': ..." (the new file, or P itself for CORE_FILE_FRESH),
 *   "cannot open 'P': ..." (a device written in place), "cannot write 'P':
 *   ..." (a write into the sink, the flush or the close; for example
 *   "No space left on device"), "cannot replace 'P': ..." (the rename);
 * - a producer that fails for a reason of its own (no write failed) may set
 *   it with core_set_error before it returns -1, and it is kept;
 * - a producer that fails without one gets "cannot write 'P': <errno>".
 * A success leaves the reason as it was. */
int core_write_file(const char *path, int mode, int (*produce)(void *ctx, core_byte_sink *sink), void *ctx);

/* Creates a file of a new name and writes it as core_write_file does. The
 * name is path_template with the six "X" that stand before its last
 * suffix_length characters replaced so that no entry of that name exists
 * (written back into path_template); the file is created exclusively with
 * mode 0600. After a failure it is removed, with errno and the reason as for
 * core_write_file; a failed creation names the template as it was given,
 * which is left in path_template. */
int core_write_new_file(char *path_template, int suffix_length, int (*produce)(void *ctx, core_byte_sink *sink),
                        void *ctx);

#ifdef __cplusplus
}  // extern "C"

#include <type_traits>

namespace velto {

// core_write_file with a callable bool(core_byte_sink &) as the producer; an
// exception from it fails the save and goes no further (running out of
// memory shows as errno ENOMEM in the reason).
//   velto::write_file(path, CORE_FILE_REPLACE, [&](core_byte_sink &sink) {
//       return core_byte_sink_write(&sink, bytes, size) == 0;
//   });
template <typename F>
int write_file(const char *path, int mode, F &&produce) noexcept {
    return core_write_file(path, mode, sink_detail::call_producer<std::remove_reference_t<F>>,
                           sink_detail::context_of(produce));
}

// core_write_new_file with a callable producer, as write_file.
template <typename F>
int write_new_file(char *path_template, int suffix_length, F &&produce) noexcept {
    return core_write_new_file(path_template, suffix_length, sink_detail::call_producer<std::remove_reference_t<F>>,
                               sink_detail::context_of(produce));
}

}  // namespace velto
#endif

#endif
