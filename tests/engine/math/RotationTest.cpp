#include "engine/math/Rotation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/math/MathExpect.h"

namespace vm {
namespace {

using test::SameRotation;
using test::VectorNear;

Quaternion Yaw(float degrees) { return AngleAxis(degrees, Vector3Up()); }
Quaternion Negated(const Quaternion& q) { return Quaternion(-q.w, -q.x, -q.y, -q.z); }

TEST(Rotation, EulerTurnsFollowTheFrameAndOrder) {
  struct Case {
    Vector3 euler, input, expected;
    const char* why;
  };
  const Case cases[] = {
      {{0, 90, 0}, Vector3Forward(), Vector3Right(), "positive yaw looks right"},
      {{0, -90, 0}, Vector3Forward(), Vector3Left(), "negative yaw looks left"},
      {{90, 0, 0}, Vector3Forward(), Vector3Down(), "positive pitch is nose down"},
      {{0, 0, 90}, Vector3Right(), Vector3Up(), "positive roll lifts right toward up"},
      // Each pair below comes out differently if its two turns are applied the other way round.
      {{90, 90, 0}, Vector3Forward(), Vector3Down(), "pitch before yaw"},
      {{90, 0, 90}, Vector3Right(), Vector3Forward(), "roll before pitch"},
      {{0, 90, 90}, Vector3Right(), Vector3Up(), "roll before yaw"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(VectorNear(Rotate(Euler(c.euler), c.input), c.expected)) << c.why;
    EXPECT_TRUE(VectorNear(Euler(c.euler.x, c.euler.y, c.euler.z) * c.input, c.expected)) << c.why;
  }
}

TEST(Rotation, AngleAxisNormalisesTheAxis) {
  EXPECT_TRUE(VectorNear(AngleAxis(90, Vector3(0, 5, 0)) * Vector3Forward(), Vector3Right()));
  EXPECT_TRUE(VectorNear(AngleAxis(-90, Vector3Up()) * Vector3Forward(), Vector3Left()));
  EXPECT_TRUE(SameRotation(AngleAxis(90, Vector3Zero()), QuaternionIdentity()));
}

TEST(Rotation, EulerAnglesRecoversTheAngles) {
  struct Case {
    Vector3 euler, expected;
  };
  const Case cases[] = {
      {{30, 45, 60}, {30, 45, 60}},
      {{0, 0, 0}, {0, 0, 0}},
      {{-30, -45, -60}, {330, 315, 300}},  // negatives come back wrapped into [0, 360)
      {{0, 370, 0}, {0, 10, 0}},
      {{10, 200, -170}, {10, 200, 190}},
      // Pitch past vertical is the same as pitch 60 facing the other way, upside down.
      {{120, 0, 0}, {60, 180, 180}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(VectorNear(EulerAngles(Euler(c.euler)), c.expected, 1e-3f))
        << test::Describe(c.euler);
  }
}

TEST(Rotation, EulerAnglesRoundTripsAcrossTheWholeSphere) {
  for (float x = -180; x <= 180; x += 23) {
    for (float y = -180; y <= 180; y += 37) {
      for (float z = -180; z <= 180; z += 41) {
        const Quaternion q = Euler(x, y, z);
        const Vector3 angles = EulerAngles(q);
        for (float a : {angles.x, angles.y, angles.z}) {
          ASSERT_GE(a, 0.0f);
          ASSERT_LT(a, 360.0f);
        }
        ASSERT_TRUE(SameRotation(Euler(angles), q, 1e-4f)) << x << ", " << y << ", " << z;
      }
    }
  }
}

TEST(Rotation, EulerAnglesLookingStraightUpOrDown) {
  struct Case {
    Vector3 euler, expected;
  };
  // At pitch +90 yaw and roll turn about the same axis with opposite sense, so only yaw - roll
  // is known; at -90 only yaw + roll. Roll is reported as 0.
  const Case cases[] = {
      {{90, 30, 20}, {90, 10, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
      {{89.99f, 30, 20}, {89.99f, 30, 20}},  // near but not at the pole: still exact
  };
  for (const Case& c : cases) {
    const Quaternion q = Euler(c.euler);
    const Vector3 angles = EulerAngles(q);
    EXPECT_TRUE(VectorNear(angles, c.expected, 0.05f)) << test::Describe(c.euler);
    EXPECT_TRUE(SameRotation(Euler(angles), q, 1e-4f)) << test::Describe(c.euler);
  }
}

TEST(Rotation, LookRotationAimsForwardAndKeepsUp) {
  const Quaternion right = LookRotation(Vector3Right());
  EXPECT_TRUE(VectorNear(right * Vector3Forward(), Vector3Right()));
  EXPECT_TRUE(VectorNear(EulerAngles(right), Vector3(0, 90, 0), 1e-3f));

  // Down 45 degrees: pitch 45, nose down.
  EXPECT_TRUE(VectorNear(EulerAngles(LookRotation(Vector3(0, -1, 1))), Vector3(45, 0, 0), 1e-3f));
  EXPECT_TRUE(SameRotation(LookRotation(Vector3(0, 0, 5)), QuaternionIdentity()));

  // Up hint to the right: the head rolls onto the right shoulder, roll -90 (= 270).
  const Quaternion rolled = LookRotation(Vector3Forward(), Vector3Right());
  EXPECT_TRUE(VectorNear(rolled * Vector3Up(), Vector3Right()));
  EXPECT_TRUE(VectorNear(EulerAngles(rolled), Vector3(0, 0, 270), 1e-3f));

  // A slanted hint only picks the roll; the result's up is square to forward.
  EXPECT_TRUE(VectorNear(LookRotation(Vector3Forward(), Vector3(0, 1, 1)) * Vector3Up(),
                         Vector3Up()));
}

TEST(Rotation, LookRotationDegenerateInputsStayUsable) {
  struct Case {
    Vector3 forward, up;
  };
  const Case cases[] = {
      {Vector3Up(), Vector3Up()},    // looking straight up
      {Vector3Down(), Vector3Up()},  // looking straight down
      {Vector3(0, 0, 3), Vector3Zero()},
  };
  for (const Case& c : cases) {
    const Quaternion q = LookRotation(c.forward, c.up);
    EXPECT_NEAR(test::QuaternionLength(q), 1.0f, 1e-5f) << test::Describe(c.forward);
    EXPECT_TRUE(VectorNear(q * Vector3Forward(), Normalized(c.forward)))
        << test::Describe(c.forward);
  }
  EXPECT_TRUE(SameRotation(LookRotation(Vector3Zero()), QuaternionIdentity()));
}

TEST(Rotation, FromToRotationTakesOneDirectionOntoAnother) {
  struct Case {
    Vector3 from, to;
  };
  const Case cases[] = {
      {Vector3Forward(), Vector3Right()}, {Vector3(0, 0, 2), Vector3(0, 3, 0)},
      {Vector3Forward(), Vector3Back()},  {Vector3Up(), Vector3Down()},
      {Vector3Right(), Vector3Right()},   {Vector3(1, 1, 0), Vector3(-1, 0, 0)},
  };
  for (const Case& c : cases) {
    const Quaternion q = FromToRotation(c.from, c.to);
    EXPECT_NEAR(test::QuaternionLength(q), 1.0f, 1e-5f);
    EXPECT_TRUE(VectorNear(q * Normalized(c.from), Normalized(c.to)))
        << test::Describe(c.from) << " to " << test::Describe(c.to);
  }
  // The shortest turn from forward to right is a plain 90 degree yaw, and a half turn from
  // forward to back keeps the player upright.
  EXPECT_TRUE(SameRotation(FromToRotation(Vector3Forward(), Vector3Right()), Yaw(90)));
  EXPECT_TRUE(VectorNear(FromToRotation(Vector3Forward(), Vector3Back()) * Vector3Up(),
                         Vector3Up()));
  EXPECT_TRUE(SameRotation(FromToRotation(Vector3Zero(), Vector3Up()), QuaternionIdentity()));
}

TEST(Rotation, SlerpTurnsAtConstantSpeed) {
  const Quaternion identity = QuaternionIdentity();
  EXPECT_TRUE(SameRotation(Slerp(identity, Yaw(90), 0.5f), Yaw(45)));
  // A plain normalised blend would give atan(0.25 / 0.75) = 18.43 degrees here, not 22.5.
  EXPECT_TRUE(SameRotation(Slerp(identity, Yaw(90), 0.25f), Yaw(22.5f)));
  EXPECT_TRUE(SameRotation(Slerp(identity, Yaw(90), 2.0f), Yaw(90)));
  EXPECT_TRUE(SameRotation(Slerp(identity, Yaw(90), -1.0f), identity));
  EXPECT_TRUE(SameRotation(SlerpUnclamped(identity, Yaw(90), 2.0f), Yaw(180)));
  EXPECT_TRUE(SameRotation(SlerpUnclamped(identity, Yaw(90), -0.5f), Yaw(-45)));
  // Rotations a hundredth of a degree apart must still blend to a unit quaternion.
  const Quaternion close = Slerp(Yaw(10), Yaw(10.01f), 0.5f);
  EXPECT_NEAR(test::QuaternionLength(close), 1.0f, 1e-6f);
  EXPECT_TRUE(SameRotation(close, Yaw(10.005f)));
}

TEST(Rotation, BlendsTakeTheShortWay) {
  // -q is the same rotation as q; blending toward it must not swing round the long way.
  const Quaternion identity = QuaternionIdentity();
  EXPECT_TRUE(SameRotation(Slerp(identity, Negated(Yaw(90)), 0.5f), Yaw(45)));
  EXPECT_TRUE(SameRotation(Lerp(identity, Negated(Yaw(90)), 0.5f), Yaw(45)));
  // 0 -> 270 is shorter as 0 -> -90.
  EXPECT_TRUE(SameRotation(Slerp(Yaw(0), Yaw(270), 0.5f), Yaw(-45)));
  EXPECT_TRUE(SameRotation(Slerp(Yaw(350), Yaw(10), 0.5f), Yaw(0)));
}

TEST(Rotation, LerpIsNormalisedAndClamped) {
  const Quaternion identity = QuaternionIdentity();
  // The blend's midpoint lies on the bisector, so it matches the slerp midpoint.
  EXPECT_TRUE(SameRotation(Lerp(identity, Yaw(90), 0.5f), Yaw(45)));
  EXPECT_NEAR(test::QuaternionLength(Lerp(identity, Yaw(90), 0.3f)), 1.0f, 1e-6f);
  EXPECT_TRUE(SameRotation(Lerp(identity, Yaw(90), 3.0f), Yaw(90)));
}

TEST(Rotation, AngleBetweenRotations) {
  struct Case {
    Quaternion a, b;
    float expected;
  };
  const Case cases[] = {
      {QuaternionIdentity(), Yaw(90), 90.0f},
      {Yaw(10), Yaw(350), 20.0f},
      {QuaternionIdentity(), Yaw(180), 180.0f},
      {Yaw(30), Negated(Yaw(30)), 0.0f},  // same rotation, opposite sign
      {Yaw(30), Yaw(30), 0.0f},
      // Yaw 90 after pitch 90: w = cos45 * cos45 = 0.5, so the turn is 2 * acos(0.5) = 120.
      {QuaternionIdentity(), Euler(90, 90, 0), 120.0f},
      {QuaternionIdentity(), Yaw(0.01f), 0.01f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Angle(c.a, c.b), c.expected, 1e-3f) << "expected " << c.expected;
  }
}

TEST(Rotation, RotateTowardsStepsThenLands) {
  EXPECT_TRUE(SameRotation(RotateTowards(QuaternionIdentity(), Yaw(90), 30), Yaw(30)));
  EXPECT_EQ(RotateTowards(QuaternionIdentity(), Yaw(90), 120), Yaw(90));
  EXPECT_EQ(RotateTowards(Yaw(90), Yaw(90), 5), Yaw(90));
  EXPECT_TRUE(SameRotation(RotateTowards(Yaw(10), Euler(40, 10, 0), 0), Yaw(10)));
}

TEST(Rotation, InverseUndoesTheTurn) {
  const Quaternion q = Euler(30, 45, 60);
  const Vector3 v(1, 2, 3);
  EXPECT_TRUE(VectorNear(Inverse(q) * Rotate(q, v), v));
  EXPECT_TRUE(VectorNear(Inverse(Yaw(90)) * Vector3Right(), Vector3Forward()));
}

}  // namespace
}  // namespace vm
