#pragma once
// Counts heap allocations made by the whole program: each benchmark that includes this replaces the
// global operator new, so it must be included by exactly one source of that program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace vmbench {
inline std::atomic<long long> gAllocations{0};
}

// The replaced new and delete pair malloc with free; GCC cannot see that through the replacement.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t bytes) {
  vmbench::gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(bytes ? bytes : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t bytes) { return operator new(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
