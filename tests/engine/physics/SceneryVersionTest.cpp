// The physics world's scenery version moves when solid static colliders come, go, move or change, and
// only then: bodies, ragdolls, kinematic colliders, movers and triggers coming and going leave it,
// so copies of the scenery (sight tables, box lists) are not thrown away every time an enemy spawns.

#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/CapsuleMover.h"
#include "engine/physics/CharacterJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using vm::Vector3;

class SceneryVersionTest : public vmtest::PhysicsTest {
 protected:
  // A hips-and-spine ragdoll: two bodies and a joint, as a dead enemy drops.
  vm::SceneObject& Ragdoll(Vector3 at) {
    // The spine is a child of the hips, so the returned root is enough to switch the whole ragdoll
    // off.
    vm::SceneObject& hips = Object("hips", at, 14);
    vm::SceneObject& spine = Object("spine", at + Vector3(0, 0.6f, 0), 14, &hips.transform());
    for (vm::SceneObject* part : {&hips, &spine}) {
      part->AddComponent<vm::CapsuleCollider>()->radius = 0.15f;
      part->AddComponent<vm::RigidBody>();
    }
    auto* joint = spine.AddComponent<vm::CharacterJoint>();
    joint->connectedBody = hips.GetComponent<vm::RigidBody>();
    return hips;
  }
};

// The cases run in order in one world and build on each other: an early one creates the ball,
// ragdoll or wall that later ones change or destroy. Moving or dropping a case can leave a later
// one with a null or stale pointer.
TEST_F(SceneryVersionTest, MovesOnlyWhenSolidStaticCollidersChange) {
  Ground();
  // Lets the ground be taken in first, so that its arrival is not counted against the first case.
  Step();
  vm::SceneObject* ball = nullptr;
  vm::SceneObject* ragdoll = nullptr;
  // Used twice: once the wall is destroyed, the post takes over the pointer for the last two
  // cases.
  vm::BoxCollider* wall = nullptr;
  struct Case {
    const char* what;
    std::function<void()> change;
    bool moves;
  };
  const Case cases[] = {
      {"a body added", [&] { ball = &Ball("ball", {0, 3, 0}).object(); }, false},
      {"the body falling and settling", [&] { Seconds(2); }, false},
      {"a ragdoll dropped", [&] { ragdoll = &Ragdoll({3, 1, 0}); }, false},
      {"the ragdoll falling", [&] { Seconds(1); }, false},
      {"the ragdoll switched off (back to the pool)", [&] { ragdoll->SetActive(false); }, false},
      {"the body destroyed", [&] { scene.Destroy(*ball); }, false},
      {"a kinematic body added",
       [&] {
         // Collider and kinematic body are both added before the next step, so the world does not
         // step with the box as a static collider.
         vm::SceneObject& o = Object("lift", {5, 1, 0});
         o.AddComponent<vm::BoxCollider>();
         o.AddComponent<vm::RigidBody>()->isKinematic = true;
       },
       false},
      {"a capsule mover added", [&] { Object("walker", {-5, 1, 0}).AddComponent<vm::CapsuleMover>(); }, false},
      {"a static trigger added", [&] { Box("pickup", {0, 0.5f, 5}, {1, 1, 1}).isTrigger = true; }, false},
      {"a wall added", [&] { wall = &Box("wall", {0, 1, -5}, {4, 2, 0.5f}); }, true},
      {"nothing", [] {}, false},
      {"the wall switched off", [&] { wall->object().SetActive(false); }, true},
      {"the wall switched on", [&] { wall->object().SetActive(true); }, true},
      {"the wall put on another layer", [&] { wall->object().SetLayer(3); }, true},
      {"the wall reshaped", [&] { wall->size = {4, 3, 0.5f}; }, true},
      {"the wall's collider switched off", [&] { wall->SetEnabled(false); }, true},
      {"the wall's collider switched on", [&] { wall->SetEnabled(true); }, true},
      {"the wall destroyed", [&] { scene.Destroy(wall->object()); }, true},
      {"a post added", [&] { wall = &Box("post", {6, 1, -5}, {0.5f, 2, 0.5f}); }, true},
      {"the post moved", [&] { wall->transform().SetPosition({6, 1, -8}); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Read afresh for each case, so a change counts only against the case that made it. The step
    // after the change lets the world take it in before the second reading.
    const std::uint64_t before = world.SceneryVersion();
    c.change();
    Step();
    // Only whether the value differs matters, not by how much or which way.
    EXPECT_EQ(world.SceneryVersion() != before, c.moves);
  }
}

// Two worlds with nothing in them must still differ, so a counter starting from the same number in
// each would fail here. Whoever keeps a copy of the scenery can then tell by the version alone
// that it belongs to another world.
TEST_F(SceneryVersionTest, NeverRepeatsAnotherWorldsValue) {
  const std::uint64_t mine = world.SceneryVersion();
  vm::Engine other;
  EXPECT_NE(vm::PhysicsWorld::Of(other).SceneryVersion(), mine);
}

}  // namespace
