#pragma once
// Coroutine frames of routines come from here: free lists per size class, refilled in blocks and
// never returned, so starting routines in steady play allocates nothing.

#include <cstddef>

namespace vm {

class RoutineFramePool {
 public:
  static void* Allocate(std::size_t bytes);
  static void Free(void* frame, std::size_t bytes);
  static std::size_t blocksReserved();  // for tests and benchmarks
};

}  // namespace vm
