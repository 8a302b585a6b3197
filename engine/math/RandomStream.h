#pragma once
// RandomStream: one seeded stream of random bits, xoshiro256** seeded through splitmix64. Our own
// code, not the standard library's, so a seed gives the same bits on every machine.

#include <array>
#include <cstdint>

namespace vm {

class RandomStream {
 public:
  explicit RandomStream(std::uint64_t seed = 1) { Seed(seed); }

  void Seed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }
  std::uint64_t NextBits();

 private:
  std::uint64_t seed_ = 1;
  std::array<std::uint64_t, 4> state_{};
};

}  // namespace vm
