// RUNNING_ON_VALGRIND: nonzero while the test runs under valgrind, whose
// allocator ignores data limits and whose spawn cannot report a failed exec;
// 0 where valgrind's header is not installed.
#pragma once

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif
#ifndef RUNNING_ON_VALGRIND
#define RUNNING_ON_VALGRIND 0
#endif
