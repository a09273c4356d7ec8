// How the process hands freed memory back to the system. Pictures are decoded into blocks of megabytes
// on several threads; left to its defaults, the C library keeps such blocks in its heaps after they are
// freed, so resident memory follows the peak of every scene seen so far instead of what is live.
#pragma once

namespace eng::memory {

// From now on blocks of a quarter megabyte and more are mapped on their own and unmapped when freed.
void mapLargeBlocksApart();
// Returns the free memory at the heaps' ends to the system (after a scene has gone).
void releaseFreeMemory();

}  // namespace eng::memory
