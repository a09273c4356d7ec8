// The allocator settings do reach the C library: freed heap memory goes back to the system when asked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/platform/Memory.h"

namespace {

double ownResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0, shared = 0;
    statm >> pages >> resident >> shared;
    return double(resident - shared) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

TEST(MemoryTest, ReleasingFreeMemoryHandsFreedHeapPagesBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps heaps of its own";
#elif !defined(__GLIBC__)
    GTEST_SKIP() << "only glibc's heaps are tuned";
#endif
    // 48 MB in blocks small enough to come from the heap, and one block kept after them, so that freeing
    // them leaves a hole in the middle of the heap rather than at its end, where the C library would give
    // it back by itself.
    constexpr size_t kBlock = 64 * 1024;
    std::vector<char*> blocks(768);
    for (char*& block : blocks) {
        block = static_cast<char*>(std::malloc(kBlock));
        std::memset(block, 1, kBlock);
    }
    char* kept = static_cast<char*>(std::malloc(kBlock));
    std::memset(kept, 1, kBlock);
    for (char* block : blocks) std::free(block);

    const double before = ownResidentMb();
    eng::memory::releaseFreeMemory();
    EXPECT_GT(before - ownResidentMb(), 32.0) << "the freed 48 MB stayed resident";
    std::free(kept);
}
