#pragma once
// The enemy tests' scene: a manager with the targets list, the player, ground and any walls, and
// enemies spawned the way the level spawns them.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/ai/NodePathSearch.h"
#include "game/allies/AttackTargets.h"
#include "game/core/GameLayers.h"
#include "game/player/PlayerHealth.h"
#include "tests/game/core/GameFixture.h"

namespace vaultmire::test {

inline constexpr int kScenery = 1 << GameLayers::kScenery;

// Enemies are parked by their first frame, then activated, configured and started.
class EnemyTest : public testing::Test, public GameFixture {
 protected:
  EnemyTest() : GameFixture({.quietLog = true}) {
    vm::Random::Seed(7);
    targets = scene.CreateObject("Game Manager").AddComponent<AttackTargets>();
    player = &scene.CreateObject("Player");
    player->SetTag("Player");
    player->transform().SetPosition({0, 1, 40});
    health = player->AddComponent<PlayerHealth>();
    Box({0, -0.5f, 0}, {200, 1, 200});
  }

  void Box(vm::Vector3 centre, vm::Vector3 size) {
    vm::SceneObject& o = scene.CreateObject("wall");
    o.SetLayer(GameLayers::kScenery);
    o.transform().SetPosition(centre);
    o.AddComponent<vm::BoxCollider>()->size = size;
  }
  vm::SceneObject& Friend(vm::Vector3 at) {
    vm::SceneObject& o = scene.CreateObject("friend");
    o.transform().SetPosition(at);
    return o;
  }
  void Point(const char* tag, vm::Vector3 at) {
    vm::SceneObject& o = scene.CreateObject(tag);
    o.SetTag(tag);
    o.transform().SetPosition(at);
  }
  // Parked by its first frame, as the pool leaves it; `walks` gives it a capsule to move with.
  EnemyBehaviour& Enemy(vm::Vector3 at, bool walks = false) {
    vm::SceneObject& o = scene.CreateObject("enemy");
    o.transform().SetPosition(at);
    o.AddComponent<vm::Animator>();
    if (walks) o.AddComponent<vm::CapsuleMover>()->center = {0, 1, 0};
    o.AddComponent<NodePathSearch>()->sightMask = kScenery;
    auto* ai = o.AddComponent<EnemyBehaviour>();
    ai->sightMask = kScenery;
    Frames(1);
    EXPECT_FALSE(o.activeSelf());
    return *ai;
  }
  // The spawner's calls, in its order.
  void Start(EnemyBehaviour& ai, float speed = 1, float idleMax = 0) {
    ai.object().SetActive(true);
    ai.SetPanicSpeed(1.0f, 1.0f);
    ai.SetHealth(1);
    ai.SetRangeOfSightSqr(500, 900);
    ai.SetEscapeProbability(EnemyBehaviour::kNeverEscapes);
    ai.SetFightProbability(1);
    ai.SetRetaliationRAdiusSqr(25);
    ai.SetIdleTime(0, idleMax);
    ai.OnCreate(speed, 0);
  }

  vm::Scene& scene = engine.scene();
  AttackTargets* targets = nullptr;
  vm::SceneObject* player = nullptr;
  PlayerHealth* health = nullptr;
};

}  // namespace vaultmire::test
