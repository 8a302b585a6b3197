// The eight shipped enemies as ragdolls: each is wired for its death (the torso takes the pushes
// of unknown parts, the head collider and mesh swap are the head's), falls as one jointed body, and
// stands again in its template poses when parked.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render-model/SkinnedMeshRenderer.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/core/EventRelay.h"
#include "game/damage/BodyPartHealth.h"
#include "game/damage/EnemyRagdoll.h"
#include "game/pools/LevelPool.h"
#include "tests/engine/math/MathExpect.h"
#include "tests/game/core/GameEngine.h"

namespace vaultmire {
namespace {

using vm::test::SameRotation;
using vm::test::VectorNear;

// The order matters: templates go into the pool in this order, so a position here is also the type
// index passed to GiveZombie.
const char* const kEnemies[] = {"Zombie0_Walker", "Zombie1_Runner", "Zombie2_Crawler", "Zombie3_Brute",
                                "Zombie4_Fat",    "Zombie5_Soldier", "Zombie6_Screamer", "Zombie7_Boss"};

// Searches by collider, so an object that has the tag but no collider is not found. Returns the
// first match, or null.
vm::Transform* Tagged(vm::SceneObject& root, std::string_view tag) {
  for (vm::Collider* c : root.GetComponentsInChildren<vm::Collider>(true))
    if (c->object().CompareTag(tag)) return &c->transform();
  return nullptr;
}

// Each joint has one anchor on its own part and one on the connected body. Both are taken to world
// space, where they coincide while the joint holds, so their distance is how far the limb has been
// pulled off. Without joints the result is 0.
float WorstJointGap(const EnemyRagdoll& ragdoll) {
  float worst = 0;
  for (const auto& joint : ragdoll.joints) {
    const vm::Vector3 own = joint->transform().TransformPoint(joint->anchor);
    const vm::Vector3 other = joint->connectedBody->transform().TransformPoint(joint->connectedAnchor());
    worst = std::max(worst, vm::Distance(own, other));
  }
  return worst;
}

TEST(EnemyRagdollTemplates, EachShippedEnemyFallsJointedHeadlessAndStandsAgainInThePool) {
  vm::Log::SetEchoToStderr(false);
  vm::Random::Seed(2);
  test::GameEngine engine;
  vm::SceneObject& ground = engine.scene().CreateObject("ground");
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<vm::BoxCollider>()->size = {200, 1, 200};
  auto* pool = engine.scene().CreateObject("Pool").AddComponent<LevelPool>();
  for (const char* name : kEnemies) {
    auto loaded = engine.templates().Load(std::string("templates/enemies/") + name + ".json");
    ASSERT_TRUE(loaded) << loaded.error();
    pool->enemyTemplates.push_back(*loaded);
  }
  // Rounds to whole steps of 1/60 s: 0.1 s is 6 steps. Plain truncation could lose a step when the
  // float product falls just short of a whole number.
  auto frames = [&](float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) engine.Step(1.0 / 60.0);
  };
  // The pool fills during these frames, so all the templates must be in its list by now.
  frames(2.0f / 60);

  for (int type = 0; type < static_cast<int>(std::size(kEnemies)); ++type) {
    SCOPED_TRACE(kEnemies[type]);
    // Made anew for each type, so the count at the end of the round covers this enemy alone.
    vm::LogCapture log;
    // Each type gets its own spot 3 apart, the last at x = 21, well inside the ground's 100 to
    // either side.
    vm::SceneObject* enemy = pool->GiveZombie({3.0f * static_cast<float>(type), 0, 0}, {1, 0, 0, 0}, type);
    ASSERT_NE(enemy, nullptr);
    EnemyBehaviour& ai = *enemy->GetComponent<EnemyBehaviour>();
    ai.SetHealth(1);
    ai.OnCreate(1, 0);
    frames(0.1f);

    BodyPartHealth& health = *enemy->GetComponent<BodyPartHealth>();
    EnemyRagdoll& ragdoll = *enemy->GetComponent<EnemyRagdoll>();
    vm::Transform* head = Tagged(*enemy, "WormHead");
    vm::Transform* torso = Tagged(*enemy, "abs");
    ASSERT_TRUE(head && torso);
    EXPECT_EQ(health.defaultBodyPart.Get(), torso);
    EXPECT_EQ(&health.headCollider->transform(), head);
    EXPECT_GT(health.sniperForce, 0);
    EXPECT_FALSE(health.dieGrowl.empty());
    EXPECT_FALSE(health.headBlows.empty());
    // Six bodies and five joints fit together: the torso is the root and has no joint, and each
    // other part hangs directly from it.
    ASSERT_EQ(ragdoll.rBodies.size(), 6u) << "every part a bone";
    ASSERT_EQ(ragdoll.joints.size(), 5u);
    for (const auto& joint : ragdoll.joints) EXPECT_EQ(&joint->connectedBody->transform(), torso) << joint->object().name();
    ASSERT_TRUE(ragdoll.swapMesh && ragdoll.origMesh && ragdoll.headless);
    EXPECT_EQ(&ragdoll.swapMesh->transform(), head);
    // Remembered before the shot, so that the mesh put back after the fall can be compared with
    // it.
    const auto whole = ragdoll.swapMesh->sharedMesh();
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(ragdoll.origMesh->sharedMesh(), whole);

    // Local poses are recorded because parking moves the whole enemy, which would change world
    // poses even if each bone were restored exactly.
    std::vector<std::pair<vm::Vector3, vm::Quaternion>> standing;
    for (const auto& body : ragdoll.rBodies) standing.push_back({body->transform().localPosition(), body->transform().localRotation()});
    const float torsoHeight = torso->position().y;

    // A weak head shot may leave the body tottering a while before it folds, within its time.
    health.DecreaseHealth(100, head, 1, {0, 0, 1}, EventRelay::kKillerPlayer);
    ASSERT_TRUE(health.Dead);
    EXPECT_EQ(ragdoll.swapMesh->sharedMesh(), nullptr) << "headless";
    // Starts from the standing height, so a body that never sinks fails the check for going down.
    float lowest = torsoHeight, worstGap = 0;
    int frame = 0;
    // The limit of 200 lies above the expected 180, so an enemy that is never parked fails the
    // check below and does not loop forever. The parked test comes before the measurements, which
    // keeps the parking place out of lowest and worstGap.
    for (; frame < 200 && !LevelPool::IsParked(enemy->transform()); ++frame) {
      lowest = std::min(lowest, torso->position().y);
      worstGap = std::max(worstGap, WorstJointGap(ragdoll));
      frames(1.0f / 60);
    }
    EXPECT_NEAR(frame, 180, 1) << "parked after three seconds";
    // For example, a torso standing at 1.2 has to sink below 0.6.
    EXPECT_LT(lowest, torsoHeight * 0.5f) << "it went down";
    EXPECT_GT(lowest, 0) << "on the ground, not through it";
    // The joints may stretch a little during the fall, so the gap is bounded and not required to
    // be zero.
    EXPECT_LT(worstGap, 0.15f) << "the limbs stayed on";
    EXPECT_EQ(ragdoll.swapMesh->sharedMesh(), whole);
    // Index i means the same bone in both lists, as standing was filled in the order of rBodies.
    for (std::size_t i = 0; i < standing.size(); ++i) {
      const vm::Transform& bone = ragdoll.rBodies[i]->transform();
      EXPECT_TRUE(VectorNear(bone.localPosition(), standing[i].first, 1e-4f)) << bone.object().name();
      EXPECT_TRUE(SameRotation(bone.localRotation(), standing[i].second, 1e-4f)) << bone.object().name();
    }
    EXPECT_EQ(log.Count(vm::LogLevel::Warning) + log.Count(vm::LogLevel::Error), 0);
  }
  vm::Log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace vaultmire
