#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/engine/math/MathExpect.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using vm::ForceMode;
using vm::Vector3;
using vm::test::VectorNear;

class RigidBodyTest : public vmtest::PhysicsTest {};

TEST_F(RigidBodyTest, FallsUnderGravityWritesItsTransformAndSleepsOnTheGround) {
  Ground();
  vm::RigidBody& ball = Ball("ball", {0, 5, 0});
  Seconds(0.5f);
  // Free fall: 5 - g t^2 / 2, give or take the integrator's step.
  EXPECT_NEAR(ball.transform().position().y, 5 - 0.5f * 9.81f * 0.25f, 0.15f);
  EXPECT_LT(ball.velocity().y, -4.5f);
  Seconds(4);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f) << "resting on the ground";
  EXPECT_TRUE(ball.IsSleeping()) << "a body at rest is left to sleep";
  ball.AddForce({0, 0, 50}, ForceMode::Impulse);
  EXPECT_FALSE(ball.IsSleeping());
  Step(5);
  EXPECT_GT(ball.transform().position().z, 0.5f);
}

TEST_F(RigidBodyTest, EachForceModeChangesVelocityByItsOwnMeasure) {
  struct Case {
    ForceMode mode;
    float expected;  // x velocity after one step of (4, 0, 0) on 2 kg
  };
  const Case cases[] = {
      {ForceMode::Force, 4.0f / 2 * 0.02f},
      {ForceMode::Acceleration, 4.0f * 0.02f},
      {ForceMode::Impulse, 4.0f / 2},
      {ForceMode::VelocityChange, 4.0f},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    x += 10;  // apart, so no case meets the last
    vm::RigidBody& body = Ball("body", {x, 10, 0});
    body.mass = 2;
    body.useGravity = false;
    body.drag = body.angularDrag = 0;
    Step();
    body.AddForce({4, 0, 0}, c.mode);
    Step();
    EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f);
    EXPECT_NEAR(body.transform().position().x - x, c.expected * 0.02f, 1e-4f) << "it moved as far";
  }
}

TEST_F(RigidBodyTest, TorqueSpinsByInertiaAndKinematicBodiesIgnoreForces) {
  vm::RigidBody& spinner = Ball("spinner", {0, 10, 0});
  spinner.useGravity = false;
  spinner.angularDrag = 0;
  vm::RigidBody& statue = Ball("statue", {5, 10, 0});
  statue.isKinematic = true;
  Step();
  spinner.AddTorque({0, 3, 0}, ForceMode::VelocityChange);
  statue.AddForce({0, 0, 100}, ForceMode::Impulse);
  statue.AddTorque({0, 100, 0}, ForceMode::Impulse);
  Step();
  EXPECT_TRUE(VectorNear(spinner.angularVelocity(), {0, 3, 0}, 1e-4f));
  EXPECT_TRUE(VectorNear(statue.transform().position(), {5, 10, 0}));
  EXPECT_TRUE(VectorNear(statue.velocity(), {0, 0, 0}));
}

TEST_F(RigidBodyTest, ExplosionFallsOffWithDistanceToTheColliderAndStopsAtItsRadius) {
  // Balls of radius 0.5: their near surfaces at 1.5, 3.5 and 5.5 from the blast, which reaches 5.
  vm::RigidBody& near = Ball("near", {2, 10, 0});
  vm::RigidBody& mid = Ball("mid", {0, 10, 4});
  vm::RigidBody& far = Ball("far", {-6, 10, 0});
  for (vm::RigidBody* b : {&near, &mid, &far}) b->useGravity = false;
  Step();
  for (vm::RigidBody* b : {&near, &mid, &far}) b->AddExplosionForce(10, {0, 10, 0}, 5, 0, ForceMode::Impulse);
  Step(10);
  EXPECT_TRUE(VectorNear(near.velocity(), {10 * (1 - 1.5f / 5), 0, 0}, 0.02f));
  EXPECT_TRUE(VectorNear(mid.velocity(), {0, 0, 10 * (1 - 3.5f / 5)}, 0.02f));
  EXPECT_TRUE(VectorNear(far.velocity(), {0, 0, 0}));
  EXPECT_GT(near.transform().position().x, 2.5f);
  EXPECT_TRUE(VectorNear(far.transform().position(), {-6, 10, 0})) << "beyond the radius nothing moves";

  // Lowering the centre by the upwards modifier throws things up as well as out.
  vm::RigidBody& lifted = Ball("lifted", {2, 20, 0});
  lifted.useGravity = false;
  Step();
  lifted.AddExplosionForce(10, {0, 20, 0}, 5, 2, ForceMode::Impulse);
  Step();
  EXPECT_GT(lifted.velocity().y, 1.0f);
  EXPECT_GT(lifted.velocity().x, 1.0f);
}

TEST_F(RigidBodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  Ground();
  vm::RigidBody& ball = Ball("ball", {0, 0.5f, 0});
  vm::SceneObject& pusher = Object("pusher", {-2, 0.5f, 0});
  pusher.AddComponent<vm::BoxCollider>();
  vm::RigidBody& plough = *pusher.AddComponent<vm::RigidBody>();
  plough.isKinematic = true;
  Seconds(0.5f);
  for (int i = 0; i < 50; ++i) {
    pusher.transform().Translate({0.05f, 0, 0}, vm::Space::World);
    Step();
  }
  EXPECT_NEAR(pusher.transform().position().x, 0.5f, 1e-4f) << "physics never moves a kinematic body itself";
  EXPECT_GT(ball.transform().position().x, 1.0f) << "it was pushed ahead";

  // MovePosition carries it there during the next step, and the transform follows after it.
  plough.MovePosition({-5, 0.5f, 3});
  EXPECT_NEAR(pusher.transform().position().x, 0.5f, 1e-4f);
  Step();
  EXPECT_TRUE(VectorNear(pusher.transform().position(), {-5, 0.5f, 3}, 1e-4f));
}

// A body left alone skips its push to Bullet; whatever moves it afterwards must still reach Bullet:
// an ancestor of the body, a part below it, or a collider's centre.
TEST_F(RigidBodyTest, ARestingKinematicBodyStillFollowsEveryChangeThatMovesIt) {
  vm::SceneObject& rig = Object("rig", {0, 0, 0});
  vm::SceneObject& holder = Object("holder", {0, 1, 0}, 0, &rig.transform());
  vm::SceneObject& part = Object("part", {0, 1, 0}, 0, &holder.transform());
  vm::BoxCollider& box = *part.AddComponent<vm::BoxCollider>();
  holder.AddComponent<vm::RigidBody>()->isKinematic = true;
  Step(3);  // resting: the pushes are skipped from here
  const auto hitX = [this](float z) {
    const auto hit = world.RayCast({-10, 1, z}, {1, 0, 0}, 20);
    return hit ? hit->point.x : 1e9f;
  };
  ASSERT_NEAR(hitX(0), -0.5f, 1e-3f);

  rig.transform().SetPosition({0, 0, 5});  // the grandparent: the body's own transform is untouched
  Step();
  EXPECT_NEAR(hitX(5), -0.5f, 1e-3f);
  EXPECT_GT(hitX(0), 100.0f) << "gone from where it stood";

  part.transform().SetLocalPosition({2, 0, 0});  // a part below the body
  Step();
  EXPECT_NEAR(hitX(5), 1.5f, 1e-3f);

  box.center = {1, 0, 0};  // no transform changes at all
  Step();
  EXPECT_NEAR(hitX(5), 2.5f, 1e-3f);
}

TEST_F(RigidBodyTest, GameCodeCanTeleportADynamicBodyAndMakeItKinematicOrDynamic) {
  Ground();
  vm::RigidBody& ball = Ball("ball", {0, 0.5f, 0});
  Seconds(1);
  ball.transform().SetPosition({3, 4, 0});
  Step();
  EXPECT_NEAR(ball.transform().position().x, 3, 1e-4f);
  EXPECT_GT(ball.transform().position().y, 3.9f);
  ball.isKinematic = true;  // as a ragdoll limb is while animated
  Seconds(1);
  EXPECT_GT(ball.transform().position().y, 3.9f) << "held where it was";
  ball.isKinematic = false;
  ball.AddForce({4, 0, 0}, ForceMode::VelocityChange);  // let go and pushed in one frame, as a ragdoll is
  Seconds(2);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f) << "falls once dynamic again";
  EXPECT_GT(ball.transform().position().x, 4.0f) << "the push given before the step counted";
  const vm::Vector3 resting = ball.transform().position();
  ball.isKinematic = true;
  ball.AddForce({0, 0, 50}, ForceMode::Impulse);  // frozen in the same frame: the push is refused
  Step();
  EXPECT_TRUE(VectorNear(ball.transform().position(), resting, 1e-3f));
}

TEST_F(RigidBodyTest, ChildCollidersFormOneCompoundWeightedAtItsCentreOfMass) {
  Ground();
  vm::SceneObject& dumbbell = Object("dumbbell", {0, 3, 0});
  // A 1 m cube at x = -1 and an 8 m^3 cube at x = +2: the centre sits 8/9 of the way over.
  Object("small", {-1, 3, 0}, 0, &dumbbell.transform()).AddComponent<vm::BoxCollider>();
  Object("large", {2, 3, 0}, 0, &dumbbell.transform()).AddComponent<vm::BoxCollider>()->size = {2, 2, 2};
  vm::RigidBody& body = *dumbbell.AddComponent<vm::RigidBody>();
  Step();
  ASSERT_EQ(body.colliders().size(), 2u);
  EXPECT_NEAR(body.worldCenterOfMass().x, -1 + 3 * 8.0f / 9, 0.02f);
  Seconds(3);
  // It landed as one piece: the children kept their places in it.
  const vm::Transform& small = *dumbbell.transform().Find("small");
  const vm::Transform& large = *dumbbell.transform().Find("large");
  EXPECT_NEAR(vm::Distance(small.position(), large.position()), 3, 1e-3f);
  EXPECT_NEAR(large.position().y, 1.0f, 0.05f);

  // Without its body the parts stay where they are, as static colliders.
  body.SetEnabled(false);
  Step();
  EXPECT_EQ(world.bodyCount(), 0);
  EXPECT_EQ(world.standaloneColliderCount(), 3);
  auto hit = world.RayCast(large.position() + Vector3(0, 5, 0), {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), &large.object());
  EXPECT_EQ(hit->rigidbody, nullptr);
  body.SetEnabled(true);
  Step();
  EXPECT_EQ(body.colliders().size(), 2u) << "and join it again when it comes back";
  EXPECT_EQ(world.standaloneColliderCount(), 1);
}

// Bodies waiting at one parking point sit inside each other; on a layer that does not collide with
// itself they must not fight.
TEST_F(RigidBodyTest, ParkedBodiesOnALayerThatIgnoresItselfDoNotPushEachOtherApart) {
  constexpr int kParked = 14;
  world.SetLayersCollide(kParked, kParked, false);
  struct Case {
    int layer;
    bool staysPut;
  };
  for (const Case c : {Case{kParked, true}, Case{vm::Layers::kDefault, false}}) {
    SCOPED_TRACE(c.layer);
    vm::BoxCollider& ground = Ground();
    std::vector<vm::RigidBody*> parked;
    for (int i = 0; i < 56; ++i) {
      // A centimetre apart at most, so the control case has a direction to push in.
      const Vector3 at(0.01f * static_cast<float>(i % 7) - 0.03f, 0.5f, 0.01f * static_cast<float>(i / 7) - 0.04f);
      parked.push_back(&Ball("parked", at, c.layer));
    }
    std::vector<Vector3> start;
    for (vm::RigidBody* body : parked) start.push_back(body->transform().position());
    Seconds(4);
    float spread = 0;
    bool allAsleep = true;
    for (std::size_t i = 0; i < parked.size(); ++i) {
      const Vector3 d = parked[i]->transform().position() - start[i];
      spread = std::max(spread, vm::Magnitude(Vector3(d.x, 0, d.z)));
      allAsleep = allAsleep && parked[i]->IsSleeping();
    }
    if (c.staysPut) {
      EXPECT_LT(spread, 1e-3f);
      EXPECT_TRUE(allAsleep);
    } else {
      EXPECT_GT(spread, 0.5f);
    }
    for (vm::RigidBody* body : parked) scene.Destroy(body->object());
    scene.Destroy(ground.object());
    Step();
  }
}

TEST_F(RigidBodyTest, ContinuousDetectionStopsAFastBodyThatWouldPassThroughAThinWall) {
  struct Case {
    vm::CollisionDetectionMode mode;
    bool stopped;
  };
  for (const Case c : {Case{vm::CollisionDetectionMode::Continuous, true}, Case{vm::CollisionDetectionMode::Discrete, false}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    vm::BoxCollider& wall = Box("wall", {0, 0, 5}, {4, 4, 0.2f});
    vm::SceneObject& rocket = Object("rocket", {0, 0, 0});
    rocket.AddComponent<vm::SphereCollider>()->radius = 0.1f;
    vm::RigidBody& body = *rocket.AddComponent<vm::RigidBody>();
    body.useGravity = false;
    body.collisionDetection = c.mode;
    body.SetVelocity({0, 0, 150});  // 3 m a step
    Seconds(0.2f);
    EXPECT_EQ(rocket.transform().position().z < 5, c.stopped) << rocket.transform().position().z;
    scene.Destroy(rocket);
    scene.Destroy(wall.object());
    Step();
  }
}

}  // namespace
