/*
 * Vector arithmetic built up from Dot and Cross, with lengths taken through SqrMagnitude.
 * Functions that divide by a length first deal with vectors too short to give a direction,
 * returning zero or the input instead of NaN. Everything is stateless and returns a new value.
 */
#include "engine/math/Vector.h"

#include <cmath>

#include "engine/math/Scalar.h"

namespace vm {

namespace {
constexpr float kNormalizeEpsilon = 1e-5f;
// Below this squared length a vector has no usable direction.
constexpr float kDirectionlessSqr = 1e-15f;
}  // namespace

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 Cross(const Vector3& a, const Vector3& b) {
  return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float SqrMagnitude(const Vector3& v) { return Dot(v, v); }

float Magnitude(const Vector3& v) { return std::sqrt(SqrMagnitude(v)); }

float Distance(const Vector3& a, const Vector3& b) { return Magnitude(b - a); }

Vector3 Normalized(const Vector3& v) {
  const float length = Magnitude(v);
  if (length < kNormalizeEpsilon) return Vector3Zero();
  return v / length;
}

Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  const Vector3 toTarget = target - current;
  const float distance = Magnitude(toTarget);
  // The zero test matters when maxDelta is negative: coincident points would otherwise divide by
  // zero below.
  if (distance <= maxDelta || distance == 0.0f) return target;
  return current + toTarget * (maxDelta / distance);
}

float Angle(const Vector3& from, const Vector3& to) {
  if (SqrMagnitude(from) < kDirectionlessSqr || SqrMagnitude(to) < kDirectionlessSqr) return 0.0f;
  // atan2 stays accurate for tiny angles, where acos of a dot product loses most of its digits.
  return std::atan2(Magnitude(Cross(from, to)), Dot(from, to)) * kRad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  // Sign gives 1 for zero, so exactly opposite vectors come out as +180 whatever the axis.
  return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
  const float normalSqr = SqrMagnitude(normal);
  if (normalSqr < kDirectionlessSqr) return v;
  // Dividing by the squared length makes up for a normal that is not unit length: v (3, 4, 0) with
  // normal (0, 2, 0) subtracts normal * (8 / 4) and leaves (3, 0, 0).
  return v - normal * (Dot(v, normal) / normalSqr);
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  if (maxLength <= 0.0f) return Vector3Zero();
  const float lengthSqr = SqrMagnitude(v);
  // Comparing squares leaves the square root for vectors that really are too long.
  if (lengthSqr <= maxLength * maxLength) return v;
  return v * (maxLength / std::sqrt(lengthSqr));
}

}  // namespace vm
