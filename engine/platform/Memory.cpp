// Allocator settings; a no-op where the C library is not glibc.
#include "engine/platform/Memory.h"

// Any header of the C library defines __GLIBC__ where it is glibc; without one the test below is always
// false and both functions compile to nothing.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng::memory {

void mapLargeBlocksApart() {
#if defined(__GLIBC__)
    // A fixed threshold also stops glibc from raising it after each large free, which is what would put
    // picture-sized blocks back into the heaps.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

void releaseFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace eng::memory
