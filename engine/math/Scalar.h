#pragma once
// Float helpers every system leans on. Angles are in degrees throughout the engine's API; the
// constants below convert at the edge where trigonometry needs radians.

#include <limits>
#include <numbers>

namespace vm {

inline constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.0f;
inline constexpr float kRad2Deg = 180.0f / std::numbers::pi_v<float>;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

float Clamp(float value, float lo, float hi);
int Clamp(int value, int lo, int hi);
float Clamp01(float value);

// t is clamped to 0..1, so a runaway timer never carries a value past its end point.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where value sits between a and b, clamped to 0..1; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Blends along the shortest way round. The result is a + share of DeltaAngle(a, b), not wrapped,
// so it moves continuously away from a.
float LerpAngle(float a, float b, float t);

// Steps current toward target by at most maxDelta, landing exactly on target once in reach.
float MoveTowards(float current, float target, float maxDelta);
// As MoveTowards, along the shortest way round; returns target itself once in reach, otherwise
// an unwrapped step from current.
float MoveTowardsAngle(float current, float target, float maxDelta);

// t wrapped into [0, length) for a positive length; 0 for length <= 0.
float Repeat(float t, float length);
// Runs 0 -> length -> 0 as t grows.
float PingPong(float t, float length);
// Shortest signed turn from current to target, in (-180, 180].
float DeltaAngle(float current, float target);

// Critically damped spring toward target. velocity is the caller's state, carried between calls.
// The pull is limited so the speed settles at maxSpeed at most, and the result never passes target.
// smoothTime is roughly the time to get there; it is clamped to at least 0.0001.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// As SmoothDamp, heading for the nearest equivalent of target (current + DeltaAngle).
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime);

// 1 for zero and positive values, -1 for negative ones; never 0, so it is safe as a multiplier.
float Sign(float value);
// Equal within one part in a million, or within 1e-6 of each other near zero.
bool Approximately(float a, float b);

}  // namespace vm
