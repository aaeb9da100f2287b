/* Producers that write either a file or a block of memory. A producer
 * writes its bytes into a core_byte_sink; core_write_file_bytes runs it into
 * a file through core_write_file (with everything that function decides),
 * core_write_memory into a growing malloc'ed buffer, so a file and its
 * in-memory copy come from one piece of code and are the same bytes.
 *
 *   static int produce(void *ctx, core_byte_sink *sink) {
 *       return core_byte_sink_write(sink, ctx, 4);  // 0, or -1 to fail
 *   }
 *   core_write_file_bytes(path, CORE_FILE_REPLACE, produce, "data");
 *   core_write_memory(4, produce, "data", &data, &size);  // free(data) later
 *
 * Usable from C. A sink's write function returns before a producer acts on
 * its result, so a producer that reports errors with longjmp (the PNG
 * encoder) jumps over C frames only. */
#ifndef CORE_BYTE_SINK_H
#define CORE_BYTE_SINK_H

#include <stddef.h>

#include "core/file_write.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Where a producer's bytes go: write appends n bytes to target and returns
 * 0, or -1 when this or an earlier write failed. */
typedef struct core_byte_sink {
    int (*write)(void *target, const void *data, size_t n);
    void *target;
} core_byte_sink;

/* Appends n bytes: sink->write(sink->target, data, n). */
int core_byte_sink_write(core_byte_sink *sink, const void *data, size_t n);

/* core_write_file with a producer into a byte sink, whose bytes go into the
 * file sink; the same results and the same errno. */
int core_write_file_bytes(const char *path, int mode, int (*produce)(void *ctx, core_byte_sink *sink), void *ctx);

/* Lets produce write into a malloc'ed buffer that grows as needed, starting
 * at expected bytes (a guess; 0 takes a small default). 0 with the buffer in
 * *data (to be released with free) and its length in *size; -1 when produce
 * fails or memory runs out (errno ENOMEM, *out_of_memory set to 1 unless
 * NULL), with *data NULL and *size 0. */
int core_write_memory(size_t expected, int (*produce)(void *ctx, core_byte_sink *sink), void *ctx, unsigned char **data,
                      size_t *size, int *out_of_memory);

#ifdef __cplusplus
}  // extern "C"

#include <type_traits>

namespace velto {

// core_write_file_bytes with a callable bool(core_byte_sink &) as the producer.
//   velto::write_file_bytes(path, CORE_FILE_REPLACE, [&](core_byte_sink &sink) {
//       return core_byte_sink_write(&sink, bytes, n) == 0;
//   });
template <typename F>
int write_file_bytes(const char *path, int mode, F &&produce) noexcept {
    constexpr auto call = file_write_detail::call_producer<std::remove_reference_t<F>, core_byte_sink>;
    return core_write_file_bytes(path, mode, call, file_write_detail::context_of(produce));
}

// core_write_memory with a callable producer, as write_file_bytes.
template <typename F>
int write_memory(std::size_t expected, F &&produce, unsigned char **data, std::size_t *size,
                 int *out_of_memory) noexcept {
    constexpr auto call = file_write_detail::call_producer<std::remove_reference_t<F>, core_byte_sink>;
    return core_write_memory(expected, call, file_write_detail::context_of(produce), data, size, out_of_memory);
}

// The start of a call that returns a buffer in *data and its length in
// *size: both cleared (each that is not NULL); false, with the reason
// "<operation>: canvas is NULL" (or data, or size), when one is NULL.
bool start_buffer_result(const char *operation, const void *canvas, unsigned char **data, std::size_t *size);

}  // namespace velto
#endif

#endif
