#include "engine/math/Random.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vm {

namespace {

using State = std::array<std::uint64_t, 4>;

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// splitmix64 spreads any seed, 0 included, into a state that is never all zero.
constexpr State StateFromSeed(std::uint64_t seed) {
  State state{};
  for (std::uint64_t& word : state) word = SplitMix64(seed);
  return state;
}

constexpr std::uint64_t kDefaultSeed = 1;
constinit std::uint64_t gSeed = kDefaultSeed;
constinit State gState = StateFromSeed(kDefaultSeed);

std::uint64_t NextBits() {
  State& s = gState;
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

// Uniform in [0, span) without modulo bias: draws from the uneven top end are thrown away.
std::uint64_t Below(std::uint64_t span) {
  const std::uint64_t rejectBelow = (0 - span) % span;  // 2^64 mod span
  for (;;) {
    const std::uint64_t bits = NextBits();
    if (bits >= rejectBelow) return bits % span;
  }
}

// Uniform on [-1, 1] per axis.
float SignedUnit() { return Random::value() * 2.0f - 1.0f; }

}  // namespace

void Random::Seed(std::uint64_t seed) {
  gSeed = seed;
  gState = StateFromSeed(seed);
}

std::uint64_t Random::GetSeed() { return gSeed; }

int Random::Range(int a, int b) {
  const std::int64_t span = static_cast<std::int64_t>(b) - a;
  if (span <= 1) return a;
  const std::uint64_t offset = Below(static_cast<std::uint64_t>(span));
  return static_cast<int>(a + static_cast<std::int64_t>(offset));
}

float Random::Range(float a, float b) {
  const float drawn = a + (b - a) * value();
  // Rounding in a + (b - a) can land a hair outside; the ends are promised inclusive, no further.
  return std::clamp(drawn, std::min(a, b), std::max(a, b));
}

float Random::value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
  constexpr float kTop = static_cast<float>((1u << 24) - 1u);
  return static_cast<float>(NextBits() >> 40) / kTop;
}

// Rejection sampling rather than angles: no trigonometry, so results cannot drift between
// maths libraries.
Vector3 Random::InsideUnitSphere() {
  for (;;) {
    const Vector3 p(SignedUnit(), SignedUnit(), SignedUnit());
    if (SqrMagnitude(p) <= 1.0f) return p;
  }
}

Vector3 Random::OnUnitSphere() {
  for (;;) {
    const Vector3 p = InsideUnitSphere();
    const float lengthSqr = SqrMagnitude(p);
    // Too near the centre the direction is mostly rounding.
    if (lengthSqr > 1e-4f) return p / std::sqrt(lengthSqr);
  }
}

Vector2 Random::InsideUnitCircle() {
  for (;;) {
    const Vector2 p(SignedUnit(), SignedUnit());
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

}  // namespace vm
