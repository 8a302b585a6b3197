/*
 * Expands a 64-bit seed into four state words, then steps them with shifts, rotations and xors to
 * yield 64 bits per call.
 */
#include "engine/math/RandomStream.h"

namespace vm {
namespace {

// k must stay within 1..63; 0 would shift by 64, which is undefined.
constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

// splitmix64 spreads any seed, 0 included, into a state that is never all zero.
void RandomStream::Seed(std::uint64_t seed) {
  seed_ = seed;
  // Each call advances the local copy, so seed_ keeps the original.
  for (std::uint64_t& word : state_) word = SplitMix64(seed);
}

std::uint64_t RandomStream::NextBits() {
  std::array<std::uint64_t, 4>& s = state_;
  const std::uint64_t result = RotateLeft(s[1] * 5, 7) * 9;
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = RotateLeft(s[3], 45);
  return result;
}

}  // namespace vm
