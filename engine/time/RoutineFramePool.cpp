/*
 * Serves coroutine frames from free lists whose sizes double from class to class. Allocate pops
 * the head of the matching list, carving a new block first when that list is empty, and Free
 * pushes the frame back. Both derive the class from the byte count, so Free must be given the same
 * size as Allocate.
 */
#include "engine/time/RoutineFramePool.h"

#include <array>
#include <new>

namespace vm {
namespace {

constexpr std::size_t kSmallest = 64;
constexpr std::size_t kClassCount = 8;  // 64 B .. 8 KiB
constexpr std::size_t kFramesPerBlock = 32;

// The link sits in the first bytes of the unused frame itself, so the lists need no memory of
// their own.
struct FreeFrame {
  FreeFrame* next;
};

struct Pools {
  std::array<FreeFrame*, kClassCount> free{};
  std::size_t blocks = 0;
};

Pools& GetPools() {
  static auto* pools = new Pools();  // never destroyed: frames may be freed during process exit
  return *pools;
}

// Rounds up: 64 bytes give class 0, 65 give class 1 (128 bytes), and 8193 give -1, which sends
// both callers to the global heap.
int ClassOf(std::size_t bytes) {
  std::size_t size = kSmallest;
  for (std::size_t c = 0; c < kClassCount; ++c, size *= 2)
    if (bytes <= size) return static_cast<int>(c);
  return -1;
}

void Refill(Pools& pools, int sizeClass) {
  const std::size_t size = kSmallest << sizeClass;
  auto* block = static_cast<char*>(::operator new(size * kFramesPerBlock));
  ++pools.blocks;
  for (std::size_t i = 0; i < kFramesPerBlock; ++i) {
    auto* frame = reinterpret_cast<FreeFrame*>(block + i * size);
    frame->next = pools.free[sizeClass];
    pools.free[sizeClass] = frame;
  }
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t bytes) {
  const int sizeClass = ClassOf(bytes);
  if (sizeClass < 0) return ::operator new(bytes);
  Pools& pools = GetPools();
  if (!pools.free[sizeClass]) Refill(pools, sizeClass);
  FreeFrame* frame = pools.free[sizeClass];
  pools.free[sizeClass] = frame->next;
  return frame;
}

void RoutineFramePool::Free(void* frame, std::size_t bytes) {
  const int sizeClass = ClassOf(bytes);
  if (sizeClass < 0) {
    ::operator delete(frame);
    return;
  }
  Pools& pools = GetPools();
  auto* node = static_cast<FreeFrame*>(frame);
  node->next = pools.free[sizeClass];
  pools.free[sizeClass] = node;
}

std::size_t RoutineFramePool::blocksReserved() { return GetPools().blocks; }

}  // namespace vm
