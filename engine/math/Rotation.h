#pragma once
// Rotations as unit quaternions.
//
// Frame: left-handed, Y up, Z forward, X right. Angles are in degrees. glm::quat takes w first in
// its constructor, and rotating a vector is q * v.
//
// Euler angles (x, y, z) are pitch, yaw and roll, applied roll first, then pitch, then yaw:
//   Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward)
// so the sense of each turn is:
//   positive yaw   (about +Y) turns +Z toward +X  (look right)
//   positive pitch (about +X) turns +Z toward -Y  (nose down)
//   positive roll  (about +Z) turns +X toward +Y

#include <glm/gtc/quaternion.hpp>

#include "engine/math/Vector.h"

namespace vm {

using Quaternion = glm::quat;

Quaternion QuaternionIdentity();

// axis need not be unit length; a zero axis gives identity.
Quaternion AngleAxis(float angle, const Vector3& axis);
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& angles);
// Angles in [0, 360) that Euler() turns back into the same rotation. Pitch is reported in
// [0, 90] or [270, 360), the other two absorb the rest. Looking straight up or down, yaw and roll
// turn about the same axis; then roll is 0 and yaw carries the whole turn.
Vector3 EulerAngles(const Quaternion& q);

// Rotation whose +Z points along forward and whose +Y is as close to up as possible.
// A zero forward gives identity. When forward is parallel to up (or up is zero) there is no roll
// to choose, so it falls back to the shortest turn from +Z onto forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3Up());
// Shortest turn taking the direction of from onto that of to. Opposite directions turn 180
// degrees about the axis nearest to up that is square to from. Zero vectors give identity.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

// Constant angular speed along the shorter way; t clamped to 0..1.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
// Component blend along the shorter way, renormalised; cheaper than Slerp and exact at the ends
// and the midpoint. t clamped to 0..1.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);

// Angle of the turn from a to b, in degrees 0..180.
float Angle(const Quaternion& a, const Quaternion& b);
// Turns from toward to by at most maxDegrees, landing exactly on to once in reach.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

Quaternion Inverse(const Quaternion& q);
Vector3 Rotate(const Quaternion& q, const Vector3& v);

}  // namespace vm
