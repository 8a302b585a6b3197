/*
 * Follows a pooled enemy's ragdoll through a whole life: driven while alive, loose at death,
 * parked after three seconds and handed out again. Hit takes effect at once, so what death
 * switches is checked right after it, while falling and parking need simulated time. The timed
 * tests look shortly before and shortly after the three seconds to pin the moment down. Reuse is
 * checked by spawning again and examining what the pool returns.
 */
#include "game/damage/EnemyRagdoll.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/RigidBody.h"
#include "engine/render-model/SkinnedMeshRenderer.h"
#include "tests/engine/math/MathExpect.h"
#include "tests/game/damage/EnemyBody.h"

namespace vaultmire::test {
namespace {

using vm::test::SameRotation;
using vm::test::VectorNear;
using EnemyRagdollTest = EnemyBodyTest;

// The pose test fills its list in this order and compares by the same index.
constexpr const char* kParts[] = {"Torso", "Torso/Head", "Torso/ArmL", "Torso/Pack"};

TEST_F(EnemyRagdollTest, ItsBonesFollowTheBodyUntilDeathThenFallUnderPhysics) {
  vm::SceneObject& enemy = Spawn({2, 0, 0});
  EnemyRagdoll& ragdoll = Ragdoll(enemy);
  ASSERT_EQ(ragdoll.rBodies.size(), 4u);
  // Only the head and the arm are jointed; the torso is what they hang from, and the pack is
  // loose.
  EXPECT_EQ(ragdoll.joints.size(), 2u);
  for (const auto& body : ragdoll.rBodies) {
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FLOAT_EQ(body->drag, 0.5f);
    EXPECT_FLOAT_EQ(body->angularDrag, 0.5f);
  }
  Hit(enemy, "Torso", 3);
  for (const auto& body : ragdoll.rBodies) EXPECT_FALSE(body->isKinematic);
  EXPECT_FALSE(ragdoll.cc->enabled());
  EXPECT_FALSE(ragdoll._anim->enabled());
  Seconds(1);
  // The head started at 1.7, so being under 1.0 a second later takes a real fall.
  EXPECT_LT(Part(enemy, "Torso/Head").position().y, 1.0f) << "the body fell";
}

// The poses the template gave the parts are where a reused enemy stands again, not a heap.
TEST_F(EnemyRagdollTest, AfterItsTimeTheBodyStandsInTheTemplatePosesParkedInThePool) {
  // Placed off the origin and turned, so poses restored in the wrong space would show up as a
  // difference.
  vm::SceneObject& enemy = Spawn({3, 0, -2}, 1, vm::Euler(0, 90, 0));
  struct Pose {
    vm::Vector3 position;
    vm::Quaternion rotation;
  };
  std::vector<Pose> standing;
  for (const char* part : kParts) standing.push_back({Part(enemy, part).localPosition(), Part(enemy, part).localRotation()});

  Hit(enemy, "Torso/Head", 2, EventRelay::kKillerPlayer, 3);
  Seconds(2.5f);
  // Asserted because, had the torso hardly moved, finding it in its old pose later would prove
  // nothing.
  ASSERT_FALSE(VectorNear(Part(enemy, "Torso").localPosition(), standing[0].position, 0.2f)) << "it fell";
  ASSERT_FALSE(LevelPool::IsParked(enemy.transform()));
  // Brings the total to 3.05 s, just past the ragdoll's time.
  Seconds(0.55f);
  EXPECT_TRUE(LevelPool::IsParked(enemy.transform()));
  EXPECT_EQ(enemy.transform().parent(), &pool->transform());
  Seconds(1);  // held there: kinematic again, not falling from the parking point
  for (std::size_t i = 0; i < std::size(kParts); ++i) {
    SCOPED_TRACE(kParts[i]);
    EXPECT_TRUE(VectorNear(Part(enemy, kParts[i]).localPosition(), standing[i].position, 1e-4f));
    EXPECT_TRUE(SameRotation(Part(enemy, kParts[i]).localRotation(), standing[i].rotation, 1e-4f));
  }
  for (const auto& body : Ragdoll(enemy).rBodies) EXPECT_TRUE(body->isKinematic);

  vm::SceneObject& again = Spawn({-3, 0, 0});
  // The checks that follow are about reuse and would say nothing if the pool had handed out a
  // different enemy.
  ASSERT_EQ(&again, &enemy);
  EXPECT_TRUE(Ragdoll(again).cc->enabled());
  EXPECT_TRUE(Ragdoll(again)._anim->enabled());
  Frames(2);
  // Spawned at x = -3 with no turn, the head belongs at 1.2 + 0.5 = 1.7 above the ground; anything
  // left of the first life's place or turn would move it.
  EXPECT_TRUE(VectorNear(Part(again, "Torso/Head").position(), {-3, 1.7f, 0}, 1e-3f));
}

// With and without the eyes object: the head is swapped for exactly the ragdoll's three seconds.
TEST_F(EnemyRagdollTest, AHeadShotBodyIsHeadlessForExactlyItsRagdollTime) {
  for (bool withEyes : {true, false}) {
    SCOPED_TRACE(withEyes ? "with eyes" : "without eyes");
    vm::LogCapture log;
    vm::SceneObject& enemy = Spawn();
    EnemyRagdoll& ragdoll = Ragdoll(enemy);
    if (!withEyes) {
      scene.Destroy(Part(enemy, "Torso/Head/Eyes").object());
      // The destroyed object goes away with the frame, after which the ragdoll's reference to it
      // reads as empty.
      Frames(1);
      ASSERT_FALSE(ragdoll.eyes);
    }
    const auto whole = ragdoll.origMesh->sharedMesh();
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(ragdoll.swapMesh->sharedMesh(), whole);
    Hit(enemy, "Torso/Head", 2);
    EXPECT_EQ(ragdoll.swapMesh->sharedMesh(), nullptr) << "the headless mesh has no head";
    if (withEyes) {
      EXPECT_FALSE(ragdoll.eyes->activeSelf());
    }
    // Still headless at 2.95 s and whole again at 3.05 s.
    Seconds(2.95f);
    EXPECT_EQ(ragdoll.swapMesh->sharedMesh(), nullptr);
    Seconds(0.1f);
    EXPECT_EQ(ragdoll.swapMesh->sharedMesh(), whole);
    if (withEyes) {
      EXPECT_TRUE(ragdoll.eyes->activeSelf());
    }
    EXPECT_FALSE(ragdoll.hShot);
    EXPECT_TRUE(LevelPool::IsParked(enemy.transform()));
    vm::SceneObject& again = Spawn();
    EXPECT_EQ(Ragdoll(again).swapMesh->sharedMesh(), whole);
    EXPECT_EQ(log.Count(vm::LogLevel::Warning) + log.Count(vm::LogLevel::Error), 0);
    // Destroyed and not parked, so the next round works on another enemy.
    scene.Destroy(again);
    Frames(1);
  }
}

TEST_F(EnemyRagdollTest, ABodyKillKeepsTheWholeMesh) {
  vm::SceneObject& enemy = Spawn();
  const auto whole = Ragdoll(enemy).swapMesh->sharedMesh();
  // An arm hit counts half, so six of them use up the health of 3.
  Hit(enemy, "Torso/ArmL", 6);
  EXPECT_EQ(Ragdoll(enemy).swapMesh->sharedMesh(), whole);
  EXPECT_TRUE(Ragdoll(enemy).eyes->activeSelf());
}

}  // namespace
}  // namespace vaultmire::test
