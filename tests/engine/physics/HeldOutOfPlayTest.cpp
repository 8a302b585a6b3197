// PhysicsWorld::Hold and Release, as a pool parks an enemy between lives: held colliders and bodies
// are seen by no query and met by nothing, those not yet in the world wait, and released ones are
// back where their transforms are then.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class HeldOutOfPlayTest : public vmtest::PhysicsTest {
 protected:
  // An enemy-like object: a kinematic capsule limb and a static box of its own, under one root.
  vm::Transform& Parked(vm::Vector3 at) {
    vm::SceneObject& root = Object("parked", at);
    auto& limb = Object("limb", at + vm::Vector3(0, 1, 0), 0, &root.transform());
    limb.AddComponent<vm::CapsuleCollider>()->height = 1.5f;
    limb.AddComponent<vm::RigidBody>()->isKinematic = true;
    auto& plate = Object("plate", at + vm::Vector3(0, 0.1f, 0), 0, &root.transform());
    plate.AddComponent<vm::BoxCollider>()->size = {1, 0.2f, 1};
    return root.transform();
  }

  int SeenAt(vm::Vector3 at) {
    int seen = world.RayCast(at + vm::Vector3(0, 5, 0), {0, -1, 0}, 10.0f).has_value() ? 1 : 0;
    return seen + world.OverlapSphere(at + vm::Vector3(0, 0.5f, 0), 0.6f, found_);
  }

  std::vector<vm::Collider*> found_;
};

TEST_F(HeldOutOfPlayTest, HeldCollidersAreSeenByNoQueryAndComeBackWhereTheyAreReleased) {
  struct Case {
    const char* what;
    bool stepFirst;  // in the world before it is held, or still waiting to be placed
  };
  for (const Case& c : {Case{"placed, then held", true}, Case{"held before any step", false}}) {
    SCOPED_TRACE(c.what);
    const vm::Vector3 park(-50, 0, -50), spawn(5, 0, 5);
    vm::Transform& root = Parked(park);
    if (c.stepFirst) {
      Step();
      ASSERT_GT(SeenAt(park), 0);
    }
    world.Hold(root);
    Step(3);
    EXPECT_EQ(SeenAt(park), 0);
    root.SetPosition(spawn);
    Step();
    EXPECT_EQ(SeenAt(spawn), 0) << "held ones stay out wherever the transform goes";
    world.Release(root);
    Step();
    EXPECT_EQ(SeenAt(park), 0);
    EXPECT_EQ(SeenAt(spawn), 3) << "the ray's hit and both colliders in the ball";
    scene.Destroy(root.object());
    Step();
  }
}

TEST_F(HeldOutOfPlayTest, NothingMeetsAHeldBodyAndAReleasedOneIsMetAgain) {
  Ground();
  vm::Transform& root = Parked({0, 0, 0});
  Step();
  world.Hold(root);
  vm::RigidBody& ball = Ball("ball", {0, 3, 0});
  Seconds(1.5f);
  EXPECT_LT(ball.transform().position().y, 0.6f) << "the ball fell past the held limb to the ground";
  world.Release(root);
  ball.transform().SetPosition({0, 4, 0});
  ball.SetVelocity({0, 0, 0});
  Seconds(1.5f);
  EXPECT_GT(ball.transform().position().y, 1.5f) << "the ball rests on the released limb";
}

}  // namespace
