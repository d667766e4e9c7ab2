#include "Platform/MemoryRelease.h"

// For the C library's name, which the check below reads.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace hv {

void releaseFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace hv
