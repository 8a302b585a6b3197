// The shipped head-shot gore, placed alone and through a real head shot: pieces fly up and spin,
// blood sprays, and both templates remove themselves, the neck's burst before its body is parked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/Log.h"
#include "engine/math/Rotation.h"
#include "engine/physics/RigidBody.h"
#include "engine/render-model/Camera.h"
#include "tests/game/core/GameEngine.h"
#include "tests/game/damage/EnemyBody.h"

namespace vaultmire::test {
namespace {

struct Placed {
  vm::Ref<vm::SceneObject> root;
  vm::ParticleSystem* blood = nullptr;
  std::vector<vm::Ref<vm::Transform>> pieces;
  std::vector<vm::Vector3> starts;
};

Placed Place(vm::Engine& engine, const std::string& file, vm::Vector3 at, vm::Quaternion rotation) {
  auto loaded = engine.templates().Load(file);
  EXPECT_TRUE(loaded) << loaded.error();
  if (!loaded) return {};
  Placed placed;
  placed.root = vm::CreateFrom(**loaded, at, rotation);
  placed.blood = placed.root->GetComponent<vm::ParticleSystem>();
  for (vm::RigidBody* body : placed.root->GetComponentsInChildren<vm::RigidBody>()) {
    placed.pieces.emplace_back(&body->transform());
    placed.starts.push_back(body->transform().position());
  }
  return placed;
}

TEST(GoreTemplates, HeadGoreAndBloodHeadThrowTheirPiecesSprayBloodAndRemoveThemselves) {
  vm::Log::SetEchoToStderr(false);
  vm::LogCapture log;
  GameEngine engine;
  vm::SceneObject& camera = engine.scene().CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.AddComponent<vm::Camera>();
  // A head's pose turned 270 degrees about x, as the death places both.
  const vm::Quaternion placed = vm::Euler(270, 0, 0);
  Placed head = Place(engine, "templates/gore/HeadGore.json", {0, 1.6f, 4}, placed);
  Placed neck = Place(engine, "templates/gore/BloodHead.json", {0, 1.5f, 4}, placed);
  ASSERT_TRUE(head.root && neck.root);
  ASSERT_GE(head.pieces.size(), 3u);
  ASSERT_NE(head.blood, nullptr);
  ASSERT_NE(neck.blood, nullptr);

  auto seconds = [&](double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.Step(1.0 / 60.0);
  };
  seconds(0.2);  // a piece only falling would be 0.2 m down by now
  for (std::size_t i = 0; i < head.pieces.size(); ++i)
    EXPECT_GT(vm::Distance(head.pieces[i]->position(), head.starts[i]), 0.3f) << head.pieces[i]->object().name();
  EXPECT_GT(head.blood->particleCount(), 0);
  EXPECT_GT(neck.blood->particleCount(), 0);

  seconds(1.85);  // 2.05 s
  EXPECT_FALSE(neck.root) << "gone before the ragdoll it hangs on is parked";
  EXPECT_TRUE(head.root);
  seconds(4);  // 6.05 s
  EXPECT_FALSE(head.root);
  EXPECT_EQ(log.Count(vm::LogLevel::Warning) + log.Count(vm::LogLevel::Error), 0);
  vm::Log::SetEchoToStderr(true);
}

// The enemy is parked 3 s after its death and may be reused at once: the burst hanging on its neck
// must be gone by then, and the head's pieces stay out in the level.
using HeadShotGore = EnemyBodyTest;

TEST_F(HeadShotGore, AHeadShotThrowsTheShippedGoreAndTheParkedEnemyCarriesNoneOfIt) {
  vm::SceneObject& enemy = Spawn({0, 0, 5});
  BodyPartHealth& health = Health(enemy);
  auto headGore = engine.templates().Load("templates/gore/HeadGore.json");
  auto bloodHead = engine.templates().Load("templates/gore/BloodHead.json");
  ASSERT_TRUE(headGore && bloodHead);
  health.headGore = *headGore;
  health.bloodHead = *bloodHead;
  Hit(enemy, "Torso/Head", 2);
  ASSERT_TRUE(health.Dead && health.headshot);
  vm::Ref<vm::SceneObject> head = scene.Find("HeadGore");
  vm::Ref<vm::SceneObject> neck = scene.Find("BloodHead");
  ASSERT_TRUE(head && neck);
  EXPECT_TRUE(neck->transform().IsChildOf(enemy.transform()));
  Seconds(3.05f);
  EXPECT_TRUE(LevelPool::IsParked(enemy.transform()));
  EXPECT_FALSE(neck);
  EXPECT_TRUE(head) << "left in the level";
  EXPECT_FALSE(head->transform().IsChildOf(enemy.transform()));
  Seconds(3);
  EXPECT_FALSE(head);
}

}  // namespace
}  // namespace vaultmire::test
