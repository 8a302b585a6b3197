/*
 * Interpolates, steps, wraps and compares single floats, with the functions built on one another.
 * The angle functions get their turn from DeltaAngle, which wraps through Repeat, so they take the
 * short way round while their results stay unwrapped. The damping functions keep no state of their
 * own: the caller's velocity is read and rewritten on each call.
 */
#include "engine/math/Scalar.h"

#include <algorithm>
#include <cmath>

namespace vm {

float Clamp(float value, float lo, float hi) {
  if (value < lo) return lo;
  if (value > hi) return hi;
  return value;
}

int Clamp(int value, int lo, int hi) {
  if (value < lo) return lo;
  if (value > hi) return hi;
  return value;
}

float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (std::fabs(delta) <= maxDelta) return target;
  return current + Sign(delta) * maxDelta;
}

float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  // floor rounds toward minus infinity, so negatives wrap upward: t = -30 with length 360 gives
  // -30 + 360 = 330.
  const float wrapped = t - std::floor(t / length) * length;
  // A tiny negative t rounds up to exactly length; that is the same place as 0.
  if (wrapped >= length) return 0.0f;
  return std::max(wrapped, 0.0f);
}

float PingPong(float t, float length) {
  const float wrapped = Repeat(t, length * 2.0f);
  // With length 3, t = 4 gives 3 - |4 - 3| = 2, on the way back down.
  return length - std::fabs(wrapped - length);
}

float DeltaAngle(float current, float target) {
  const float delta = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
  return delta > 180.0f ? delta - 360.0f : delta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Cheap fit of exp(-x), good to a fraction of a percent over the range a frame produces.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  const float goal = target;
  // With the offset held at this limit the spring settles at omega * maxChange / 2, which is
  // maxSpeed: for 10 and a smoothTime of 0.5, 4 * 5 / 2 = 10.
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  const float reachable = current - change;

  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = reachable + (change + temp) * decay;

  const bool headingUp = goal - current > 0.0f;
  // True when the step crossed goal from either side; the velocity is dropped so that it cannot
  // carry the value past on the next call.
  if (headingUp == (output > goal)) {
    output = goal;
    velocity = 0.0f;
  }
  return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
  const float nearest = current + DeltaAngle(current, target);
  return SmoothDamp(current, nearest, velocity, smoothTime, maxSpeed, deltaTime);
}

float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

bool Approximately(float a, float b) {
  const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
  return std::fabs(b - a) <= tolerance;
}

}  // namespace vm
