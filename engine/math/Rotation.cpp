#include "engine/math/Rotation.h"

#include <cmath>

#include "engine/math/Scalar.h"

namespace vm {

namespace {

// Past this |dot|, two quaternions are within a few degrees and the slerp weights lose
// precision; a renormalised blend is then indistinguishable.
constexpr float kSlerpLinearThreshold = 0.9995f;
// cos(pitch) below this counts as looking straight up or down. Rounding in a float quaternion
// built for exactly 90 degrees leaves about 1e-7 here, well under it.
constexpr double kGimbalLockCos = 1e-5;

Quaternion Negated(const Quaternion& q) { return Quaternion(-q.w, -q.x, -q.y, -q.z); }

// b, or the same rotation written as -b, whichever lies on a's side so blends take the short way.
Quaternion SameHemisphere(const Quaternion& a, const Quaternion& b) {
  return glm::dot(a, b) < 0.0f ? Negated(b) : b;
}

float WrapDegrees(double degrees) {
  const double wrapped = degrees - std::floor(degrees / 360.0) * 360.0;
  const float result = static_cast<float>(wrapped);
  // A hair below 360 rounds up to exactly 360 in float; that is 0.
  return result >= 360.0f ? 0.0f : result;
}

// The rotation matrix entries EulerAngles needs, in double so the angles come out clean.
struct RotationEntries {
  double m00, m02, m10, m11, m12, m20, m22;
};

RotationEntries EntriesOf(const Quaternion& q) {
  double w = q.w, x = q.x, y = q.y, z = q.z;
  const double length = std::sqrt(w * w + x * x + y * y + z * z);
  w /= length;
  x /= length;
  y /= length;
  z /= length;
  return RotationEntries{
      1.0 - 2.0 * (y * y + z * z), 2.0 * (x * z + w * y),       2.0 * (x * y + w * z),
      1.0 - 2.0 * (x * x + z * z), 2.0 * (y * z - w * x),       2.0 * (x * z - w * y),
      1.0 - 2.0 * (x * x + y * y)};
}

}  // namespace

Quaternion QuaternionIdentity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

Quaternion AngleAxis(float angle, const Vector3& axis) {
  const Vector3 unitAxis = Normalized(axis);
  if (unitAxis == Vector3Zero()) return QuaternionIdentity();
  const float halfAngle = angle * kDeg2Rad * 0.5f;
  const Vector3 v = unitAxis * std::sin(halfAngle);
  return Quaternion(std::cos(halfAngle), v.x, v.y, v.z);
}

Quaternion Euler(float x, float y, float z) {
  return AngleAxis(y, Vector3Up()) * AngleAxis(x, Vector3Right()) * AngleAxis(z, Vector3Forward());
}

Quaternion Euler(const Vector3& angles) { return Euler(angles.x, angles.y, angles.z); }

Vector3 EulerAngles(const Quaternion& q) {
  // With R = Ry(yaw) Rx(pitch) Rz(roll): column 2 is (sin yaw cos pitch, -sin pitch,
  // cos yaw cos pitch) and row 1 is (cos pitch sin roll, cos pitch cos roll, -sin pitch).
  const RotationEntries m = EntriesOf(q);
  const double cosPitch = std::hypot(m.m02, m.m22);
  const double pitch = std::atan2(-m.m12, cosPitch);
  double yaw = 0.0;
  double roll = 0.0;
  if (cosPitch > kGimbalLockCos) {
    yaw = std::atan2(m.m02, m.m22);
    roll = std::atan2(m.m10, m.m11);
  } else {
    // Column 0 reduces to (cos(yaw -/+ roll), ., -sin(yaw -/+ roll)); give it all to yaw.
    yaw = std::atan2(-m.m20, m.m00);
  }
  constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
  return Vector3(WrapDegrees(pitch * kToDegrees), WrapDegrees(yaw * kToDegrees),
                 WrapDegrees(roll * kToDegrees));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = Normalized(forward);
  if (f == Vector3Zero()) return QuaternionIdentity();
  const Vector3 side = Cross(Normalized(up), f);
  if (SqrMagnitude(side) < 1e-10f) return FromToRotation(Vector3Forward(), f);
  const Vector3 right = side / Magnitude(side);
  const Vector3 trueUp = Cross(f, right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = Normalized(from);
  const Vector3 b = Normalized(to);
  if (a == Vector3Zero() || b == Vector3Zero()) return QuaternionIdentity();
  const float d = Dot(a, b);
  if (d < -0.999999f) {
    Vector3 axis = ProjectOnPlane(Vector3Up(), a);
    if (SqrMagnitude(axis) < 1e-6f) axis = ProjectOnPlane(Vector3Right(), a);
    return AngleAxis(180.0f, axis);
  }
  // Half-way quaternion: (1 + cos, sin * axis) normalises to the turn of the full angle.
  const Vector3 c = Cross(a, b);
  return glm::normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  const Quaternion closer = SameHemisphere(a, b);
  const float d = glm::dot(a, closer);
  if (d > kSlerpLinearThreshold) return glm::normalize(a + (closer - a) * t);
  const float theta = std::acos(d);
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return glm::normalize(a * wa + closer * wb);
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
  const Quaternion closer = SameHemisphere(a, b);
  return glm::normalize(a + (closer - a) * Clamp01(t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  // The turn between them is conj(a) * b; atan2 keeps small angles accurate where acos does not.
  const Quaternion delta = glm::conjugate(a) * b;
  const float sinHalf = Magnitude(Vector3(delta.x, delta.y, delta.z));
  return 2.0f * std::atan2(sinHalf, std::fabs(delta.w)) * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f || angle <= maxDegrees) return to;
  return SlerpUnclamped(from, to, maxDegrees / angle);
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }

Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }

}  // namespace vm
