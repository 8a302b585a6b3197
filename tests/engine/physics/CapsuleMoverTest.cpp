/*
 * Drives a CapsuleMover through small scenes and checks where it ends up, what it reports touching
 * and what its neighbours hear. A test builds its ground and obstacles first, then calls Walker,
 * which adds the mover and runs one step, and then Walk, which alternates SimpleMove with a
 * physics step. The scene and world come from the fixture and are shared within a test, so the
 * tests that loop over cases destroy their objects before the next round. Expected positions refer
 * to the capsule's pivot, which stays at least its 0.5 m radius from whatever it is pressed
 * against.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Rotation.h"
#include "engine/physics/CapsuleMover.h"
#include "tests/engine/math/MathExpect.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using vm::CapsuleMover;
using vm::Vector3;

// The height of a 2 m capsule's pivot standing on flat ground: half its height plus the skin.
constexpr float kStanding = 1.08f;

class TriggerLog : public vm::Component {
 public:
  // A second entry of the same collider is appended again, so a size of 1 also proves that the
  // entry was reported once.
  std::vector<vm::Collider*> entered;

 protected:
  void OnTriggerEntered(vm::Collider& other) override { entered.push_back(&other); }
};

// Layers as a game might use them; every pair collides unless a test says otherwise.
constexpr int kWalker = 9;
constexpr int kOtherWalker = 13;
constexpr int kLimbs = 14;
constexpr int kCrates = 16;

class CapsuleMoverTest : public vmtest::PhysicsTest {
 protected:
  // The position is that of the pivot, so a walker meant to start on flat ground needs y =
  // kStanding.
  CapsuleMover& Walker(Vector3 position, int layer = kWalker) {
    auto& mover = *Object("walker", position, layer).AddComponent<CapsuleMover>();
    Step();  // in the world, and Time::deltaTime is a frame long
    return mover;
  }

  // Asks for the velocity anew before each step, as a game would each frame.
  void Walk(CapsuleMover& mover, Vector3 velocity, float seconds) {
    // Rounded, not truncated: a quotient that falls just short of a whole number in float would
    // otherwise lose a frame.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) {
      mover.SimpleMove(velocity);
      Step();
    }
  }

  // A ramp rising toward +Z at `degrees`, its foot along the ground at z = 2, 20 m long.
  vm::BoxCollider& Ramp(float degrees) {
    // A negative turn about X lifts +Z. At 30 degrees, along is about (0, 0.5, 0.87) and up is
    // about (0, 0.87, -0.5).
    const vm::Quaternion tilt = vm::Euler(-degrees, 0, 0);
    const Vector3 along = tilt * Vector3(0, 0, 1);
    const Vector3 up = tilt * Vector3(0, 1, 0);
    // The centre lies half the length up the slope from the foot and half the thickness below the
    // surface, so the upper face begins at y = 0, z = 2 whatever the angle.
    vm::BoxCollider& ramp = Box("ramp", Vector3(0, 0, 2) + along * 10.0f - up * 0.5f, {6, 1, 20});
    ramp.transform().SetRotation(tilt);
    return ramp;
  }
};

TEST_F(CapsuleMoverTest, FallsUnderGravityAndStandsOnTheGround) {
  Ground();
  CapsuleMover& mover = Walker({0, 3, 0});
  // Still in the air at 3 m, so the first move reports no ground.
  EXPECT_FALSE(mover.SimpleMove({0, 0, 0}));
  // The pivot has about 1.9 m to fall, which takes roughly 0.6 s, so 2 s leaves ample time to
  // settle.
  Walk(mover, {0, 0, 0}, 2);
  EXPECT_TRUE(mover.isGrounded());
  EXPECT_TRUE(mover.collisionFlags() & CapsuleMover::kCollidedBelow);
  EXPECT_NEAR(mover.transform().position().y, kStanding, 0.01f);
  Walk(mover, {0, 0, 0}, 1);
  EXPECT_NEAR(mover.transform().position().y, kStanding, 0.01f) << "standing still stays still";
}

TEST_F(CapsuleMoverTest, SlidesAlongAWallItWalksIntoAtAnAngle) {
  Ground();
  Box("wall", {0, 1.5f, 2.5f}, {40, 3, 1});  // its face at z = 2
  CapsuleMover& mover = Walker({0, kStanding, 0});
  Walk(mover, Vector3(3, 0, 3), 2);
  const Vector3 at = mover.transform().position();
  // The wall's face is at z = 2 and the radius is 0.5, so the pivot may not pass 1.5.
  EXPECT_LE(at.z, 2 - 0.5f + 1e-3f) << "never into the wall";
  EXPECT_GT(at.z, 1.3f) << "up against it";
  EXPECT_GT(at.x, 4.5f) << "most of the sideways part of the motion carried on along it";
  EXPECT_TRUE(mover.collisionFlags() & CapsuleMover::kCollidedSides);
  // The velocity is what the motion came to, not what was asked for: the request was 3 on both
  // axes, and the wall took the z part.
  EXPECT_NEAR(mover.velocity().x, 3, 0.05f);
  EXPECT_NEAR(mover.velocity().z, 0, 0.05f);
  EXPECT_TRUE(mover.isGrounded());
}

TEST_F(CapsuleMoverTest, ClimbsSlopesUpToItsLimitStandsOnThemAndRefusesSteeperOnes) {
  struct Case {
    float degrees;
    bool climbs;
  };
  for (const Case c : {Case{30, true}, Case{60, false}}) {
    SCOPED_TRACE(c.degrees);
    vm::BoxCollider& ground = Ground();
    vm::BoxCollider& ramp = Ramp(c.degrees);
    CapsuleMover& mover = Walker({0, kStanding, 0});
    // 9 m of walking, about 2 of them before the ramp. The other 7 along a 30 degree slope would
    // gain about 3.5 m, so the 2.5 asked for below leaves some slack.
    Walk(mover, {0, 0, 3}, 3);
    const float gained = mover.transform().position().y - kStanding;
    if (c.climbs) {
      EXPECT_GT(gained, 2.5f);
      EXPECT_TRUE(mover.isGrounded());
      // And it stands there, not sliding back down.
      const Vector3 stood = mover.transform().position();
      Walk(mover, {0, 0, 0}, 2);
      EXPECT_TRUE(vm::test::VectorNear(mover.transform().position(), stood, 0.01f));
    } else {
      EXPECT_LT(gained, 0.05f);
      EXPECT_LT(mover.transform().position().z, 2.0f);
    }
    // Both cases use the same scene, so a ramp left behind would stand in the way of the next one.
    scene.Destroy(mover.object());
    scene.Destroy(ramp.object());
    scene.Destroy(ground.object());
    Step();
  }
}

TEST_F(CapsuleMoverTest, StepsUpLedgesNoHigherThanItsStepOffset) {
  struct Case {
    float ledge;
    bool climbs;
  };
  for (const Case c : {Case{0.25f, true}, Case{0.5f, false}}) {
    SCOPED_TRACE(c.ledge);
    vm::BoxCollider& ground = Ground();
    vm::BoxCollider& ledge = Box("ledge", {0, c.ledge / 2, 7}, {6, c.ledge, 10});  // its edge at z = 2
    CapsuleMover& mover = Walker({0, kStanding, 0});
    // The cases 0.25 and 0.5 lie either side of this default. If it changes, the test stops here
    // instead of failing on the positions.
    ASSERT_FLOAT_EQ(mover.stepOffset, 0.3f);
    Walk(mover, {0, 0, 3}, 2);
    const Vector3 at = mover.transform().position();
    if (c.climbs) {
      EXPECT_NEAR(at.y, kStanding + c.ledge, 0.02f);
      EXPECT_GT(at.z, 4);
    } else {
      EXPECT_NEAR(at.y, kStanding, 0.02f);
      EXPECT_LT(at.z, 2 - 0.5f + 1e-3f);
    }
    scene.Destroy(mover.object());
    scene.Destroy(ledge.object());
    scene.Destroy(ground.object());
    Step();
  }
}

// Pressed against something taller than a step, head on, it keeps its footing and its place.
TEST_F(CapsuleMoverTest, PressedAgainstAWallOrAnotherWalkerItStaysPut) {
  for (const bool wall : {true, false}) {
    SCOPED_TRACE(wall ? "a wall" : "a walker");
    vm::BoxCollider& ground = Ground();
    vm::SceneObject* other = nullptr;
    if (wall) {
      other = &Box("wall", {0, 1.5f, 2.5f}, {6, 3, 1}).object();
    } else {
      other = &Object("other", {0, kStanding, 1.5f}, kOtherWalker);
      // It is never told to move, so it stands as an obstacle.
      other->AddComponent<CapsuleMover>();
    }
    CapsuleMover& mover = Walker({0, kStanding, 0});
    Walk(mover, {0, 0, 3}, 1);
    // The first second brings it into contact; the next one must add neither creep nor climb.
    const Vector3 pressed = mover.transform().position();
    Walk(mover, {0, 0, 3}, 1);
    EXPECT_TRUE(vm::test::VectorNear(mover.transform().position(), pressed, 1e-3f));
    EXPECT_NEAR(pressed.y, kStanding, 0.01f);
    // For the walker the limit is 1.5 - 0.5 - 0.5 = 0.5, one radius for each capsule.
    EXPECT_LT(pressed.z, wall ? 2 - 0.5f : 0.5f) << "up against it, never into it";
    EXPECT_TRUE(mover.isGrounded());
    EXPECT_TRUE(mover.collisionFlags() & CapsuleMover::kCollidedSides);
    scene.Destroy(mover.object());
    scene.Destroy(*other);
    scene.Destroy(ground.object());
    Step();
  }
}

TEST_F(CapsuleMoverTest, ItsCapsuleEntersTriggersAndBothSidesHearIt) {
  Ground();
  vm::BoxCollider& pickup = Box("pickup", {0, 1, 3}, {1, 1, 1});
  // Set before the walker exists, so no move meets the box as a solid one.
  pickup.isTrigger = true;
  auto& pickupLog = *pickup.object().AddComponent<TriggerLog>();
  CapsuleMover& mover = Walker({0, kStanding, 0});
  auto& moverLog = *mover.object().AddComponent<TriggerLog>();
  Walk(mover, {0, 0, 3}, 2);
  EXPECT_GT(mover.transform().position().z, 4) << "a trigger does not block";
  // The walker passes right through and out the far side, and that still makes one entry.
  ASSERT_EQ(pickupLog.entered.size(), 1u);
  EXPECT_EQ(pickupLog.entered[0], &mover);
  ASSERT_EQ(moverLog.entered.size(), 1u);
  EXPECT_EQ(moverLog.entered[0], &pickup);
}

TEST_F(CapsuleMoverTest, IgnoresItsOwnBodyPartsButNotOthersAndObeysTheLayerMatrix) {
  Ground();
  CapsuleMover& mover = Walker({0, kStanding, 0});
  // An arm sticking out in front, and a stranger's box beyond it.
  Object("arm", {0, kStanding, 0.8f}, kLimbs, &mover.transform()).AddComponent<vm::BoxCollider>();
  vm::BoxCollider& crate = Box("crate", {0, 0.5f, 4}, {2, 1, 1}, kCrates);
  // No layer pair has been switched off yet, so the arm lets the mover through because it is the
  // mover's child, not because of kLimbs.
  Walk(mover, {0, 0, 3}, 2);
  EXPECT_NEAR(mover.transform().position().z, 3.5f - 0.5f - mover.skinWidth, 0.01f)
      << "through its own arm, stopped by the crate";

  // Changed while the walker is already up against the crate: the moves that follow must heed it.
  world.SetLayersCollide(kWalker, kCrates, false);
  Walk(mover, {0, 0, 3}, 1);
  EXPECT_GT(mover.transform().position().z, 4.5f) << "the crate's layer no longer meets the walker's";
  EXPECT_TRUE(crate.inWorld());
}

TEST_F(CapsuleMoverTest, RaysHitTheCapsuleUntilItIsDisabled) {
  CapsuleMover& mover = Walker({0, 0, 5});
  auto hit = world.RayCast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &mover);
  EXPECT_NEAR(hit->distance, 4.5f, 0.01f);
  mover.SetEnabled(false);
  // No step runs after the disabling, so the capsule must leave ray casts at once; enabling it
  // below brings it back just as directly.
  EXPECT_FALSE(world.RayCast({0, 0, 0}, {0, 0, 1}));
  EXPECT_EQ(mover.Move({0, 0, 1}), CapsuleMover::kCollidedNone);
  EXPECT_NEAR(mover.transform().position().z, 5, 1e-5f) << "a disabled mover does not move";
  mover.SetEnabled(true);
  EXPECT_TRUE(world.RayCast({0, 0, 0}, {0, 0, 1}));
}

}  // namespace
