#include "engine/math/Random.h"

#include <algorithm>
#include <cmath>

namespace vm {

namespace {

RandomStream* gCurrent = nullptr;

std::uint64_t NextBits() { return Random::stream().NextBits(); }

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

RandomStream& Random::processStream() {
  static RandomStream stream;  // seeded with 1
  return stream;
}

RandomStream& Random::stream() { return gCurrent ? *gCurrent : processStream(); }

void Random::Use(RandomStream* stream) { gCurrent = stream; }

void Random::Seed(std::uint64_t seed) { stream().Seed(seed); }

std::uint64_t Random::GetSeed() { return stream().seed(); }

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
