#pragma once
// Vector types and free functions on them.
//
// Frame: left-handed, Y up, Z forward, X right. The cross product is the ordinary component
// formula, so in this frame Cross(right, up) == forward. Angles are in degrees.

#include <glm/glm.hpp>

namespace vm {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;

constexpr Vector3 Vector3Zero() { return Vector3(0.0f, 0.0f, 0.0f); }
constexpr Vector3 Vector3One() { return Vector3(1.0f, 1.0f, 1.0f); }
constexpr Vector3 Vector3Up() { return Vector3(0.0f, 1.0f, 0.0f); }
constexpr Vector3 Vector3Down() { return Vector3(0.0f, -1.0f, 0.0f); }
constexpr Vector3 Vector3Forward() { return Vector3(0.0f, 0.0f, 1.0f); }
constexpr Vector3 Vector3Back() { return Vector3(0.0f, 0.0f, -1.0f); }
constexpr Vector3 Vector3Right() { return Vector3(1.0f, 0.0f, 0.0f); }
constexpr Vector3 Vector3Left() { return Vector3(-1.0f, 0.0f, 0.0f); }

float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
float SqrMagnitude(const Vector3& v);
float Magnitude(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
// Unit vector along v, or zero when v is shorter than 1e-5: a direction from nothing is nothing,
// never NaN.
Vector3 Normalized(const Vector3& v);
// Component-wise product.
Vector3 Scale(const Vector3& a, const Vector3& b);

// t clamped to 0..1.
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
// Moves in a straight line by at most maxDelta, landing exactly on target once in reach.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);

// Unsigned angle in degrees, 0..180; 0 when either vector is zero.
float Angle(const Vector3& from, const Vector3& to);
// Angle signed by the turn's sense about axis: positive when turning from -> to is a positive
// rotation about axis (about up, forward toward right is positive).
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

// v with its part along normal removed. normal need not be unit length; a zero normal keeps v.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);
// v shortened to maxLength if longer, direction kept.
Vector3 ClampMagnitude(const Vector3& v, float maxLength);

}  // namespace vm
