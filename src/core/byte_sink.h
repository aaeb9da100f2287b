/* Where a producer's bytes go. A producer writes its bytes into a
 * core_byte_sink and does not know where they end up: core_write_file
 * (file_write.h) runs it into a file, core_write_memory into a growing
 * malloc'ed buffer, so a file and its in-memory copy come from one piece of
 * code and are the same bytes. Every writer of the kit (BMP, PNG, theme
 * files, tones) writes through this one type.
 *
 *   static int produce(void *ctx, core_byte_sink *sink) {
 *       return core_byte_sink_write(sink, ctx, 4);  // 0, or -1 to fail
 *   }
 *   core_write_file(path, CORE_FILE_REPLACE, produce, "data");
 *   core_write_memory(4, produce, "data", &data, &size, NULL);  // free(data) later
 *
 * Usable from C. A sink's write function returns before a producer acts on
 * its result, so a producer that reports errors with longjmp (the PNG
 * encoder) jumps over C frames only. */
#ifndef CORE_BYTE_SINK_H
#define CORE_BYTE_SINK_H

#include <stddef.h>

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

/* Lets produce write into a malloc'ed buffer that grows as needed, starting
 * at expected bytes (a guess; 0 takes a small default). 0 with the buffer in
 * *data (to be released with free) and its length in *size; -1 when produce
 * fails or memory runs out (errno ENOMEM, *out_of_memory set to 1 unless
 * NULL), with *data NULL and *size 0. */
int core_write_memory(size_t expected, int (*produce)(void *ctx, core_byte_sink *sink), void *ctx, unsigned char **data,
                      size_t *size, int *out_of_memory);

#ifdef __cplusplus
}  // extern "C"

#include <cerrno>
#include <memory>
#include <new>
#include <type_traits>

namespace velto {
namespace sink_detail {

// Runs the callable bool(core_byte_sink &) at ctx on the sink; an exception
// fails the producer and goes no further (running out of memory shows as
// errno ENOMEM).
template <typename Producer>
int call_producer(void *ctx, core_byte_sink *sink) noexcept {
    try {
        return (*static_cast<Producer *>(ctx))(*sink) ? 0 : -1;
    } catch (const std::bad_alloc &) {
        errno = ENOMEM;
        return -1;
    } catch (...) {
        return -1;
    }
}

template <typename F>
void *context_of(F &produce) {
    return const_cast<void *>(static_cast<const void *>(std::addressof(produce)));
}

}  // namespace sink_detail

// core_write_memory with a callable bool(core_byte_sink &) as the producer.
//   velto::write_memory(n, [&](core_byte_sink &sink) {
//       return core_byte_sink_write(&sink, bytes, n) == 0;
//   }, &data, &size, nullptr);
template <typename F>
int write_memory(std::size_t expected, F &&produce, unsigned char **data, std::size_t *size,
                 int *out_of_memory) noexcept {
    return core_write_memory(expected, sink_detail::call_producer<std::remove_reference_t<F>>,
                             sink_detail::context_of(produce), data, size, out_of_memory);
}

// The start of a call that returns a buffer in *data and its length in
// *size: both cleared (each that is not NULL); false, with the reason
// "<operation>: canvas is NULL" (or data, or size), when one is NULL.
bool start_buffer_result(const char *operation, const void *canvas, unsigned char **data, std::size_t *size);

}  // namespace velto
#endif

#endif
