#pragma once
#include <cstdint>

namespace vm {

// Names one started routine; stays safe to use (and stop) after the routine has ended.
struct RoutineHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace vm
