#pragma once
// Comparison helpers for the maths tests. Rotations are compared by what they do to two probe
// directions, so a check never leans on the quaternion functions under test.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/math/Rotation.h"

namespace vm::test {

inline std::string Describe(const Vector3& v) {
  std::ostringstream out;
  out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return out.str();
}

inline ::testing::AssertionResult VectorNear(const Vector3& actual, const Vector3& expected,
                                             float tolerance = 1e-5f) {
  const Vector3 d = actual - expected;
  const bool near = std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance &&
                    std::fabs(d.z) <= tolerance;
  if (near) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << Describe(actual) << " is not within " << tolerance << " of " << Describe(expected);
}

inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float tolerance = 1e-5f) {
  const Vector3 forward(0.0f, 0.0f, 1.0f);
  const Vector3 up(0.0f, 1.0f, 0.0f);
  ::testing::AssertionResult f = VectorNear(actual * forward, expected * forward, tolerance);
  if (!f) return f << " (forward probe)";
  ::testing::AssertionResult u = VectorNear(actual * up, expected * up, tolerance);
  if (!u) return u << " (up probe)";
  return ::testing::AssertionSuccess();
}

inline float QuaternionLength(const Quaternion& q) {
  return std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
}

}  // namespace vm::test
