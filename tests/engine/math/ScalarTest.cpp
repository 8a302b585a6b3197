#include "engine/math/Scalar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vm {
namespace {

TEST(Scalar, ClampPinsValuesOutsideTheRange) {
  EXPECT_EQ(Clamp(5.0f, 0.0f, 10.0f), 5.0f);
  EXPECT_EQ(Clamp(-1.0f, 0.0f, 10.0f), 0.0f);
  EXPECT_EQ(Clamp(11.0f, 0.0f, 10.0f), 10.0f);
  EXPECT_EQ(Clamp(5, 0, 10), 5);
  EXPECT_EQ(Clamp(-1, 0, 10), 0);
  EXPECT_EQ(Clamp(11, 0, 10), 10);
  EXPECT_EQ(Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Clamp01(0.25f), 0.25f);
  EXPECT_EQ(Clamp01(3.0f), 1.0f);
}

TEST(Scalar, LerpClampsTAndUnclampedExtrapolates) {
  EXPECT_FLOAT_EQ(Lerp(10.0f, 20.0f, 0.25f), 12.5f);
  EXPECT_FLOAT_EQ(Lerp(10.0f, 20.0f, 1.5f), 20.0f);
  EXPECT_FLOAT_EQ(Lerp(10.0f, 20.0f, -1.0f), 10.0f);
  EXPECT_FLOAT_EQ(LerpUnclamped(10.0f, 20.0f, 1.5f), 25.0f);
  EXPECT_FLOAT_EQ(LerpUnclamped(10.0f, 20.0f, -1.0f), 0.0f);
}

TEST(Scalar, InverseLerpFindsTheShareAndClamps) {
  EXPECT_FLOAT_EQ(InverseLerp(10.0f, 20.0f, 12.5f), 0.25f);
  EXPECT_FLOAT_EQ(InverseLerp(20.0f, 10.0f, 12.5f), 0.75f);  // reversed range counts from a
  EXPECT_FLOAT_EQ(InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
  EXPECT_FLOAT_EQ(InverseLerp(10.0f, 20.0f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);  // empty range must not divide by zero
}

TEST(Scalar, DeltaAngleIsTheShortestSignedTurn) {
  struct Case {
    float current, target, expected;
  };
  const Case cases[] = {
      {350.0f, 10.0f, 20.0f},    // across the wrap, forwards
      {10.0f, 350.0f, -20.0f},   // across the wrap, backwards
      {0.0f, 180.0f, 180.0f},    // half a turn reports +180, never -180
      {180.0f, 0.0f, 180.0f},
      {0.0f, -180.0f, 180.0f},
      {720.0f, 30.0f, 30.0f},    // whole turns drop out
      {0.0f, 190.0f, -170.0f},
      {-170.0f, 170.0f, -20.0f},
      {0.0f, 540.0f, 180.0f},
      {45.0f, 45.0f, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(DeltaAngle(c.current, c.target), c.expected, 1e-4f)
        << c.current << " -> " << c.target;
  }
}

TEST(Scalar, RepeatWrapsIntoHalfOpenRange) {
  struct Case {
    float t, length, expected;
  };
  const Case cases[] = {
      {370.0f, 360.0f, 10.0f}, {-10.0f, 360.0f, 350.0f}, {720.0f, 360.0f, 0.0f},
      {0.0f, 360.0f, 0.0f},    {5.5f, 2.0f, 1.5f},       {-0.5f, 2.0f, 1.5f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Repeat(c.t, c.length), c.expected, 1e-4f) << c.t << " mod " << c.length;
  }
  // 360 - 1e-6 rounds to 360 in float; it must come back as 0, not as 360.
  const float tiny = Repeat(-1e-6f, 360.0f);
  EXPECT_GE(tiny, 0.0f);
  EXPECT_LT(tiny, 360.0f);
}

TEST(Scalar, PingPongBouncesBetweenZeroAndLength) {
  const float expected[][2] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}, {3.0f, 1.0f},
                               {4.0f, 0.0f}, {5.0f, 1.0f}, {-1.0f, 1.0f}, {2.5f, 1.5f}};
  for (const auto& [t, value] : expected) {
    EXPECT_NEAR(PingPong(t, 2.0f), value, 1e-5f) << "t = " << t;
  }
}

TEST(Scalar, LerpAngleBlendsTheShortWay) {
  // 350 -> 10 is a 20 degree turn through 0: halfway is 0 (mod 360), not 180.
  EXPECT_NEAR(DeltaAngle(0.0f, LerpAngle(350.0f, 10.0f, 0.5f)), 0.0f, 1e-4f);
  // 10 -> 350 backwards by 20: a quarter of the way is 5.
  EXPECT_NEAR(DeltaAngle(5.0f, LerpAngle(10.0f, 350.0f, 0.25f)), 0.0f, 1e-4f);
  EXPECT_NEAR(LerpAngle(0.0f, 90.0f, 2.0f), 90.0f, 1e-4f);
}

TEST(Scalar, MoveTowardsStepsThenLandsExactly) {
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(MoveTowards(10.0f, 0.0f, 3.0f), 7.0f);
  EXPECT_EQ(MoveTowards(0.0f, 10.0f, 20.0f), 10.0f);
  EXPECT_EQ(MoveTowards(9.7f, 10.0f, 1.0f), 10.0f);
}

TEST(Scalar, MoveTowardsAngleGoesTheShortWay) {
  EXPECT_FLOAT_EQ(MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);  // up through 360
  EXPECT_FLOAT_EQ(MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f);    // down through 0
  EXPECT_EQ(MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);        // in reach: the target itself
}

// Steps a spring for `frames` frames and checks it only ever closes in on the target.
void ExpectMonotonicArrival(float from, float to, float smoothTime, int frames) {
  float velocity = 0.0f;
  float current = from;
  const float direction = to > from ? 1.0f : -1.0f;
  for (int i = 0; i < frames; ++i) {
    const float next = SmoothDamp(current, to, velocity, smoothTime, kInfinity, 1.0f / 60.0f);
    ASSERT_GE((next - current) * direction, 0.0f) << "moved away on frame " << i;
    ASSERT_LE((next - to) * direction, 0.0f) << "overshot on frame " << i;
    current = next;
  }
  EXPECT_NEAR(current, to, 1e-3f);
  EXPECT_NEAR(velocity, 0.0f, 1e-2f);
}

TEST(Scalar, SmoothDampConvergesWithoutOvershoot) {
  // 10 s at 60 fps is over 30 smooth times: the spring has long since arrived.
  ExpectMonotonicArrival(0.0f, 10.0f, 0.3f, 600);
  ExpectMonotonicArrival(10.0f, -5.0f, 0.3f, 600);
}

TEST(Scalar, SmoothDampFirstStepMatchesTheSpring) {
  // omega = 2 / 1 = 2, x = 0.2, decay = 1 / (1 + 0.2 + 0.0192 + 0.00188) = 0.818947.
  // change = -10, temp = (0 + 2 * -10) * 0.1 = -2.
  // velocity = (0 - 2 * -2) * decay = 3.275789; output = 10 + (-10 - 2) * decay = 0.172634.
  float velocity = 0.0f;
  const float output = SmoothDamp(0.0f, 10.0f, velocity, 1.0f, kInfinity, 0.1f);
  EXPECT_NEAR(output, 0.172634f, 1e-5f);
  EXPECT_NEAR(velocity, 3.275789f, 1e-5f);
}

TEST(Scalar, SmoothDampSpeedSettlesAtMaxSpeed) {
  // Chasing a target held maxSpeed * smoothTime away, the spring's steady speed is
  // omega * distance / 2 = (2 / smoothTime) * (maxSpeed * smoothTime) / 2 = maxSpeed.
  // Whole frames settle a little under that, by about a quarter of omega * dt (here 1.7%).
  float velocity = 0.0f;
  float current = 0.0f;
  float fastest = 0.0f;
  for (int i = 0; i < 600; ++i) {
    current = SmoothDamp(current, 1000.0f, velocity, 0.5f, 5.0f, 1.0f / 60.0f);
    fastest = std::max(fastest, velocity);
  }
  EXPECT_LE(fastest, 5.0f);
  EXPECT_NEAR(velocity, 5.0f, 0.15f);
  EXPECT_LT(current, 50.0f);  // 10 s at 5 units/s at most
}

TEST(Scalar, SmoothDampStopsOnTargetInsteadOfOvershooting) {
  // With velocity 100 toward a target 1 away, one 0.1 s step would land near 6.8; it stops at 1.
  float velocity = 100.0f;
  EXPECT_EQ(SmoothDamp(0.0f, 1.0f, velocity, 0.5f, kInfinity, 0.1f), 1.0f);
  EXPECT_EQ(velocity, 0.0f);
}

TEST(Scalar, SmoothDampDegenerateTimesStayFinite) {
  float velocity = 0.0f;
  const float snapped = SmoothDamp(0.0f, 10.0f, velocity, 0.0f, kInfinity, 0.1f);
  EXPECT_NEAR(snapped, 10.0f, 1e-3f);  // smoothTime 0 acts as 0.0001: effectively a snap
  EXPECT_TRUE(std::isfinite(velocity));

  velocity = 2.0f;
  EXPECT_EQ(SmoothDamp(3.0f, 10.0f, velocity, 0.3f, kInfinity, 0.0f), 3.0f);  // paused frame
  EXPECT_EQ(velocity, 2.0f);
}

TEST(Scalar, SmoothDampAngleCrossesTheWrapTheShortWay) {
  struct Case {
    float from, to, unwrappedGoal;
  };
  // 350 -> 10 goes up through 360 to 370; 10 -> 350 goes down through 0 to -10.
  const Case cases[] = {{350.0f, 10.0f, 370.0f}, {10.0f, 350.0f, -10.0f}};
  for (const Case& c : cases) {
    const float direction = c.unwrappedGoal > c.from ? 1.0f : -1.0f;
    float velocity = 0.0f;
    float current = c.from;
    for (int i = 0; i < 300; ++i) {
      const float next = SmoothDampAngle(current, c.to, velocity, 0.2f, kInfinity, 1.0f / 60.0f);
      ASSERT_GE((next - current) * direction, 0.0f) << c.from << " went the long way";
      ASSERT_LE((next - c.unwrappedGoal) * direction, 1e-4f) << c.from << " overshot";
      current = next;
    }
    EXPECT_NEAR(DeltaAngle(current, c.to), 0.0f, 1e-2f) << c.from;
  }
}

TEST(Scalar, SignTreatsZeroAsPositive) {
  EXPECT_EQ(Sign(0.0f), 1.0f);
  EXPECT_EQ(Sign(-0.0f), 1.0f);
  EXPECT_EQ(Sign(5.0f), 1.0f);
  EXPECT_EQ(Sign(-3.0f), -1.0f);
  EXPECT_EQ(Sign(-1e-30f), -1.0f);
}

TEST(Scalar, ApproximatelyIsRelativeWithAFloorNearZero) {
  struct Case {
    float a, b;
    bool expected;
  };
  const Case cases[] = {
      {1.0f, 1.0f + 1e-7f, true},
      {1.0f, 1.001f, false},
      {1e6f, 1e6f + 0.5f, true},  // half a unit is within one part in a million of a million
      {1e6f, 1e6f + 4.0f, false},
      {0.0f, 1e-7f, true},
      {0.0f, 1e-3f, false},
      {0.1f + 0.2f, 0.3f, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
  }
}

TEST(Scalar, ConversionConstants) {
  EXPECT_FLOAT_EQ(180.0f * kDeg2Rad, std::numbers::pi_v<float>);
  EXPECT_FLOAT_EQ(std::numbers::pi_v<float> * kRad2Deg, 180.0f);
  EXPECT_GT(kInfinity, std::numeric_limits<float>::max());
}

}  // namespace
}  // namespace vm
