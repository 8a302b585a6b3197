/*
 * Checks which trigger entries and first contacts the physics world reports, to whom, and with
 * what contents. A test builds its objects, attaches a ContactLog to those that should listen,
 * lets Seconds run the simulation and then reads the logs. Each contact is seen from the
 * listener's side: collider, rigidbody and transform name the other party, the normal points from
 * the other toward the listener, and relativeVelocity is the listener's velocity minus the
 * other's. The last test has handlers disable and destroy objects while contacts are still being
 * delivered.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Collision.h"
#include "tests/engine/math/MathExpect.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using vm::Vector3;
using vm::test::VectorNear;

// Writes down every trigger and first contact its object hears.
class ContactLog : public vm::Component {
 public:
  std::vector<vm::Collider*> triggers;
  // Stored as copies, because they are read long after the handler has returned.
  std::vector<vm::Collision> collisions;

 protected:
  void OnTriggerEntered(vm::Collider& other) override { triggers.push_back(&other); }
  void OnCollisionStarted(const vm::Collision& collision) override { collisions.push_back(collision); }
};

class ContactTest : public vmtest::PhysicsTest {
 protected:
  // A ball drifting without gravity.
  vm::RigidBody& Drifter(std::string name, Vector3 position, Vector3 velocity, int layer = 0) {
    // With neither gravity nor drag the ball keeps its velocity, so where it is at a given time is
    // simply speed times time.
    vm::RigidBody& ball = Ball(std::move(name), position, layer);
    ball.useGravity = false;
    ball.drag = 0;
    ball.SetVelocity(velocity);
    return ball;
  }
};

TEST_F(ContactTest, ATriggerIsEnteredOnceAndNotEveryStepWhileInside) {
  vm::BoxCollider& zone = Box("zone", {0, 0, 0}, {2, 2, 2});
  zone.isTrigger = true;
  auto& zoneLog = *zone.object().AddComponent<ContactLog>();
  Box("pillar", {0.8f, 0, 0.8f}, {0.3f, 3, 0.3f});  // static inside static: never an event
  // It moves along x = 0 with a radius of 0.5, so it passes the pillar, whose near side is at x =
  // 0.65, without touching it.
  vm::RigidBody& ball = Drifter("ball", {0, 0, -3}, {0, 0, 1.5f});
  auto& ballLog = *ball.object().AddComponent<ContactLog>();

  // The ball's front starts at z = -2.5 and covers 1.2 m, reaching -1.3, while the zone begins at
  // -1.
  Seconds(0.8f);
  EXPECT_TRUE(zoneLog.triggers.empty()) << "its front is still short of the zone";
  Seconds(2.4f);  // in, through the middle, and out the far side
  ASSERT_EQ(zoneLog.triggers.size(), 1u);
  EXPECT_EQ(zoneLog.triggers[0], ball.colliders().front());
  ASSERT_EQ(ballLog.triggers.size(), 1u);
  EXPECT_EQ(ballLog.triggers[0], &zone);
  EXPECT_TRUE(zoneLog.collisions.empty());
  EXPECT_GT(ball.transform().position().z, 0.5f) << "a trigger stops nothing";

  // Sent back from about z = 1.8, it travels 4.5 m and ends near -2.7, clear of the zone on the
  // other side.
  ball.SetVelocity({0, 0, -1.5f});
  Seconds(3);
  EXPECT_EQ(zoneLog.triggers.size(), 2u) << "coming back is a new entry";

  // Layers that do not collide do not meet as triggers either.
  world.SetLayersCollide(0, 0, false);
  // It starts outside the zone and crosses it once more, so a third entry would show here if the
  // layers still met.
  ball.SetVelocity({0, 0, 1.5f});
  Seconds(3);
  EXPECT_EQ(zoneLog.triggers.size(), 2u);
}

TEST_F(ContactTest, ACollisionIsReportedOncePerContactToBothSides) {
  vm::BoxCollider& ground = Ground();
  auto& groundLog = *ground.object().AddComponent<ContactLog>();
  vm::RigidBody& ball = Ball("ball", {0, 2, 0});
  auto& ballLog = *ball.object().AddComponent<ContactLog>();
  Seconds(2);  // lands and rests: still the one contact
  // Asserted, not just expected, since the logs are indexed below.
  ASSERT_EQ(ballLog.collisions.size(), 1u);
  ASSERT_EQ(groundLog.collisions.size(), 1u);

  const vm::Collision& seenByBall = ballLog.collisions[0];
  EXPECT_EQ(seenByBall.collider, &ground);
  EXPECT_EQ(seenByBall.transform, &ground.transform());
  // The ground is a collider without a body, so there is none to name.
  EXPECT_EQ(seenByBall.rigidbody, nullptr);
  EXPECT_TRUE(VectorNear(seenByBall.normal, {0, 1, 0}, 1e-3f)) << "from the ground toward the ball";
  EXPECT_NEAR(seenByBall.point.y, 0, 0.05f);
  EXPECT_LT(seenByBall.relativeVelocity.y, -5.0f) << "falling from 1.5 m: about 5.4 m/s";

  const vm::Collision& seenByGround = groundLog.collisions[0];
  EXPECT_EQ(seenByGround.collider, ball.colliders().front());
  EXPECT_EQ(seenByGround.rigidbody, &ball);
  EXPECT_EQ(seenByGround.transform, &ball.transform());
  EXPECT_TRUE(VectorNear(seenByGround.normal, {0, -1, 0}, 1e-3f));
  // The same impact from the ground's side: 0 - (-5.4) is positive, and the normal is turned round
  // as well.
  EXPECT_GT(seenByGround.relativeVelocity.y, 5.0f);

  // 8 m/s upward lifts the ball a little over 3 m and brings it back in about 1.6 s, well within
  // the 3 s. Leaving the ground ends the first contact, so the landing counts anew.
  ball.AddForce({0, 8, 0}, vm::ForceMode::VelocityChange);  // up, and back down: a second contact
  Seconds(3);
  EXPECT_EQ(ballLog.collisions.size(), 2u);
  EXPECT_EQ(groundLog.collisions.size(), 2u);
}

TEST_F(ContactTest, BodiesThatMeetInOneStepEachHearTheOther) {
  vm::RigidBody& left = Drifter("left", {-1.1f, 5, 0}, {3, 0, 0});
  vm::RigidBody& right = Drifter("right", {1.1f, 5, 0}, {-3, 0, 0});
  auto& leftLog = *left.object().AddComponent<ContactLog>();
  auto& rightLog = *right.object().AddComponent<ContactLog>();
  // The surfaces are 1.2 m apart and close at 6 m/s, so the balls meet after about 0.2 s.
  Seconds(1);
  ASSERT_EQ(leftLog.collisions.size(), 1u);
  ASSERT_EQ(rightLog.collisions.size(), 1u);
  EXPECT_EQ(leftLog.collisions[0].collider, right.colliders().front());
  EXPECT_EQ(rightLog.collisions[0].collider, left.colliders().front());
  EXPECT_TRUE(VectorNear(leftLog.collisions[0].normal, {-1, 0, 0}, 1e-3f));
  // Left's own 3 minus right's -3 gives 6.
  EXPECT_NEAR(leftLog.collisions[0].relativeVelocity.x, 6, 0.1f);
}

TEST_F(ContactTest, APartsContactReachesThePartsObjectAndItsBodysObject) {
  Ground();
  vm::SceneObject& crate = Object("crate", {0, 1.5f, 0});
  auto& crateLog = *crate.AddComponent<ContactLog>();
  vm::SceneObject& lid = Object("lid", {0, 1.5f, 0}, 0, &crate.transform());
  vm::BoxCollider& lidBox = *lid.AddComponent<vm::BoxCollider>();
  auto& lidLog = *lid.AddComponent<ContactLog>();
  // Added last, when the lid and its box already exist: the body must still take in the collider
  // of a child. The crate has no collider of its own, so its log can only fill through the lid.
  crate.AddComponent<vm::RigidBody>();
  Seconds(2);
  EXPECT_EQ(crateLog.collisions.size(), 1u);
  EXPECT_EQ(lidLog.collisions.size(), 1u);
  EXPECT_EQ(lidBox.attachedRigidbody(), crate.GetComponent<vm::RigidBody>());
}

// What a grenade's fuse or a pickup does: destroy and disable from inside the handler.
class Wrecker : public vm::Component {
 public:
  int heard = 0;

 protected:
  void OnCollisionStarted(const vm::Collision& collision) override {
    ++heard;
    // The other collider is switched off and its object destroyed while the call that names it is
    // still running.
    collision.collider->SetEnabled(false);
    object().scene().Destroy(collision.collider->object());
    // The first call takes the listener's own box out of the world too, though more contacts from
    // the same step are still waiting to be delivered.
    if (auto* own = object().GetComponent<vm::BoxCollider>()) own->SetEnabled(false);
  }
};

// Counts into the test's own storage, which outlives the destroyed balls.
class Tally : public vm::Component {
 public:
  // Must be set before the first contact, as the handler writes through it without a check.
  int* count = nullptr;

 protected:
  void OnCollisionStarted(const vm::Collision&) override { ++*count; }
};

TEST_F(ContactTest, HandlersThatDisableAndDestroyDoNotBreakTheDelivery) {
  vm::BoxCollider& ground = Ground();
  auto& wrecker = *ground.object().AddComponent<Wrecker>();
  // Sized up front, so the addresses handed to the balls stay valid.
  std::vector<int> heard(5, 0);
  // The balls stand 2 m apart and are 1 m wide, so they touch the ground but not each other. All
  // start 0.02 m above it, which makes them land together.
  for (int i = 0; i < 5; ++i) Ball("ball", {2.0f * i, 0.52f, 0}).object().AddComponent<Tally>()->count = &heard[i];
  Seconds(0.5f);
  EXPECT_EQ(wrecker.heard, 5) << "every ball landed in the same step, and each was heard";
  EXPECT_EQ(heard, std::vector<int>(5, 1)) << "and each ball heard the ground";
  EXPECT_EQ(scene.Find("ball"), nullptr);
  EXPECT_EQ(world.bodyCount(), 0);
  // The ground object remains, but its box stays out of the world once the handler has disabled
  // it.
  EXPECT_FALSE(ground.inWorld());
}

}  // namespace
