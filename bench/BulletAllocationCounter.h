#pragma once
// Counts the blocks Bullet takes through its own allocator, on top of bench/AllocationCounter.h's
// count of operator new. Include it in one source per benchmark program, after AllocationCounter.h.

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>

namespace vmbench {

inline std::atomic<long long> gBulletAllocations{0};

inline void* CountedBulletAlloc(std::size_t size) {
  gBulletAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
inline void CountedBulletFree(void* p) { std::free(p); }

// Installed before any Bullet object exists, so every block Bullet takes is counted and freed the same way.
inline const bool gBulletHooked = (btAlignedAllocSetCustom(&CountedBulletAlloc, &CountedBulletFree), true);

inline long long Allocations() { return gAllocations.load() + gBulletAllocations.load(); }

}  // namespace vmbench
