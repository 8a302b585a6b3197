/*
 * Checks the free functions on Vector3 against values small enough to work out by hand: lengths,
 * products, blends, steps, angles and projections. The tests share no state, so they can run in
 * any order. Results that involve rounding go through VectorNear or a float comparison, while
 * whole vectors are compared with EXPECT_EQ where a move must land on its target exactly.
 * Table-driven tests print the input vectors, so a failing row can be told apart.
 */
#include "engine/math/Vector.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/math/MathExpect.h"

namespace vm {
namespace {

using test::VectorNear;

TEST(Vector, LengthsAndDistance) {
  // 3-4-12 is a Pythagorean quadruple: 9 + 16 + 144 = 169 = 13^2.
  EXPECT_FLOAT_EQ(SqrMagnitude(Vector3(3, 4, 12)), 169.0f);
  EXPECT_FLOAT_EQ(Magnitude(Vector3(3, 4, 12)), 13.0f);
  // The points differ by (3, 4, 0), whose length is 5.
  EXPECT_FLOAT_EQ(Distance(Vector3(1, 1, 1), Vector3(4, 5, 1)), 5.0f);
  EXPECT_FLOAT_EQ(Dot(Vector3(1, 2, 3), Vector3(4, 5, 6)), 32.0f);  // 4 + 10 + 18
}

TEST(Vector, NormalizedGivesUnitLengthOrZero) {
  struct Case {
    Vector3 input, expected;
  };
  const Case cases[] = {
      {{3, 4, 0}, {0.6f, 0.8f, 0}},
      {{0, 0, -7}, {0, 0, -1}},
      {{0, 0, 0}, {0, 0, 0}},
      {{1e-7f, 0, 0}, {0, 0, 0}},  // too short to have a direction: zero, not NaN or a unit vector
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(VectorNear(Normalized(c.input), c.expected)) << test::Describe(c.input);
  }
}

TEST(Vector, CrossProductFollowsTheFrame) {
  // Left-handed with the plain component formula: right x up = forward, and cyclically on.
  EXPECT_TRUE(VectorNear(Cross(Vector3Right(), Vector3Up()), Vector3Forward()));
  EXPECT_TRUE(VectorNear(Cross(Vector3Up(), Vector3Forward()), Vector3Right()));
  EXPECT_TRUE(VectorNear(Cross(Vector3Forward(), Vector3Right()), Vector3Up()));
  // Swapping the operands flips the sign: right x up is forward, so up x right is back.
  EXPECT_TRUE(VectorNear(Cross(Vector3Up(), Vector3Right()), Vector3Back()));
  EXPECT_TRUE(VectorNear(Vector3Left() + Vector3Right() + Vector3Down() + Vector3Up(),
                         Vector3Zero()));
}

TEST(Vector, ScaleMultipliesComponentWise) {
  EXPECT_TRUE(VectorNear(Scale(Vector3(1, 2, 3), Vector3(4, 5, -6)), Vector3(4, 10, -18)));
  EXPECT_TRUE(VectorNear(Scale(Vector3One(), Vector3(2, 3, 4)), Vector3(2, 3, 4)));
}

TEST(Vector, LerpClampsTAndUnclampedExtrapolates) {
  const Vector3 a(0, 0, 0);
  const Vector3 b(10, 20, 30);
  EXPECT_TRUE(VectorNear(Lerp(a, b, 0.5f), Vector3(5, 10, 15)));
  // A t of 2 is held to 1, so the result is b itself; the unclamped form below goes on to twice b.
  EXPECT_TRUE(VectorNear(Lerp(a, b, 2.0f), b));
  EXPECT_TRUE(VectorNear(Lerp(a, b, -1.0f), a));
  EXPECT_TRUE(VectorNear(LerpUnclamped(a, b, 2.0f), Vector3(20, 40, 60)));
}

TEST(Vector, MoveTowardsStepsAlongTheLineThenLands) {
  // (3, 4, 0) is 5 away; a 2.5 step is half way.
  EXPECT_TRUE(VectorNear(MoveTowards(Vector3Zero(), Vector3(3, 4, 0), 2.5f), Vector3(1.5f, 2, 0)));
  EXPECT_TRUE(VectorNear(MoveTowards(Vector3(10, 0, 0), Vector3Zero(), 3.0f), Vector3(7, 0, 0)));
  // The step equals the distance exactly, and that already counts as arriving, so the target comes
  // back without rounding.
  EXPECT_EQ(MoveTowards(Vector3Zero(), Vector3(3, 4, 0), 5.0f), Vector3(3, 4, 0));
  // Start and target coincide: there is no direction to step along, and a division by the zero
  // distance would give NaN.
  EXPECT_EQ(MoveTowards(Vector3(1, 1, 1), Vector3(1, 1, 1), 1.0f), Vector3(1, 1, 1));
}

TEST(Vector, AngleIsUnsignedDegrees) {
  struct Case {
    Vector3 from, to;
    float expected;
  };
  // The order and length of the inputs do not affect the angle's sign or size, and a zero vector
  // on either side gives 0 instead of NaN.
  const Case cases[] = {
      {Vector3Forward(), Vector3Right(), 90.0f},
      {Vector3Forward(), Vector3Back(), 180.0f},
      {Vector3Forward(), Vector3(0, 0, 5), 0.0f},
      {Vector3(1, 0, 0), Vector3(1, 1, 0), 45.0f},
      {Vector3(1, 0, 0), Vector3(-1, 1, 0), 135.0f},
      {Vector3Zero(), Vector3Right(), 0.0f},
      {Vector3Up(), Vector3Zero(), 0.0f},
      // atan(0.001) = 0.0572958 degrees: small aim corrections must not drown in rounding.
      {Vector3(1, 0, 0), Vector3(1, 0.001f, 0), 0.0572958f},
  };
  for (const Case& c : cases) {
    // The tolerance has to be this tight for the 0.001 row: the cosine there is about 1 - 5e-7,
    // only a few float steps below 1, so an arccosine of it could be off by thousandths of a
    // degree.
    EXPECT_NEAR(Angle(c.from, c.to), c.expected, 1e-4f)
        << test::Describe(c.from) << " to " << test::Describe(c.to);
  }
}

TEST(Vector, SignedAngleFollowsTheTurnAboutTheAxis) {
  // A positive turn about up takes forward toward right, matching positive yaw.
  EXPECT_NEAR(SignedAngle(Vector3Forward(), Vector3Right(), Vector3Up()), 90.0f, 1e-4f);
  EXPECT_NEAR(SignedAngle(Vector3Forward(), Vector3Left(), Vector3Up()), -90.0f, 1e-4f);
  EXPECT_NEAR(SignedAngle(Vector3Forward(), Vector3Right(), Vector3Down()), -90.0f, 1e-4f);
  // The axis is 3 long, yet the angle stays 45: the axis gives the sign, and its length must not
  // scale the result.
  EXPECT_NEAR(SignedAngle(Vector3Forward(), Vector3(1, 0, 1), Vector3(0, 3, 0)), 45.0f, 1e-4f);
}

TEST(Vector, ProjectOnPlaneRemovesTheNormalPart) {
  // The normal is 2 long. The dot product is 4, and divided by the squared length 4 it takes off
  // one whole normal, (0, 2, 0). Without that division too much would be removed.
  EXPECT_TRUE(VectorNear(ProjectOnPlane(Vector3(1, 2, 3), Vector3(0, 2, 0)), Vector3(1, 0, 3)));
  // Normal (1, 1, 0) / sqrt 2; (2, 0, 5) has 2 / sqrt 2 along it, i.e. (1, 1, 0) to take off.
  EXPECT_TRUE(VectorNear(ProjectOnPlane(Vector3(2, 0, 5), Vector3(1, 1, 0)), Vector3(1, -1, 5)));
  // A zero normal names no plane, so the vector comes back unchanged.
  EXPECT_TRUE(VectorNear(ProjectOnPlane(Vector3(1, 2, 3), Vector3Zero()), Vector3(1, 2, 3)));
}

TEST(Vector, ClampMagnitudeShortensOnlyLongVectors) {
  // The length 5 is cut to 2.5, so each component is halved and the direction is kept.
  EXPECT_TRUE(VectorNear(ClampMagnitude(Vector3(3, 4, 0), 2.5f), Vector3(1.5f, 2, 0)));
  EXPECT_TRUE(VectorNear(ClampMagnitude(Vector3(3, 4, 0), 10.0f), Vector3(3, 4, 0)));
  EXPECT_TRUE(VectorNear(ClampMagnitude(Vector3(3, 4, 0), 0.0f), Vector3Zero()));
}

}  // namespace
}  // namespace vm
