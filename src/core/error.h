/* The reason for the calling thread's last failure, as velto_last_error
 * returns it. Every public call that fails sets one before it returns; the
 * sentence names the operation, the path or argument, and the cause:
 *
 *   core_set_error_errno("write", path, errno);
 *       -> "cannot write 'out.png': No space left on device"
 *   core_set_error("cannot load '%s': not a BMP or PNG picture", shown_path);
 *
 * Usable from C. The text is kept per thread, so threads never see each
 * other's reasons. */
#ifndef CORE_ERROR_H
#define CORE_ERROR_H

#ifdef __cplusplus
extern "C" {
#endif

/* Sets the reason from a printf format; a longer text is cut at 8191 bytes. */
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void core_set_error(const char *format, ...);

/* "cannot <action> '<path>': <strerror(errnum)>", the path with its control
 * characters escaped. Leaves errno as it was. */
void core_set_error_errno(const char *action, const char *path, int errnum);

/* How many reasons the calling thread has been given so far (counting on
 * from wherever it wraps). A caller that hands work to code which may set a
 * reason of its own compares the count before and after, and sets its own,
 * more general one only when nothing did:
 *
 *   const unsigned before = core_error_count();
 *   if (produce(ctx, sink) != 0 && core_error_count() == before)
 *       core_set_error_errno("write", path, errno);
 */
unsigned core_error_count(void);

#ifdef __cplusplus
}  // extern "C"

#include <string>

namespace velto {

// The path as a reason shows it: quoted, control characters escaped.
std::string quoted(const char *path);

}  // namespace velto
#endif

#endif
