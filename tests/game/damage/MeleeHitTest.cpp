// The baton: a dynamic club flies at an enemy stand-in whose two body parts it meets in the same
// step, or at a wall on another layer first.

#include "game/core/GameLayers.h"
#include "game/damage/MeleeHit.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render-model/Camera.h"
#include "game/damage/BodyPartHealth.h"
#include "tests/game/core/GameEngine.h"

namespace vaultmire {
namespace {

// Each test gets a fresh scene with an enemy whose two parts hang on one body, and a club already
// in flight towards them. The club starts at z 1 and the parts at z 3; less the half depths of
// 0.05 and 0.1 the gap is 1.85 m, which at 6 m/s closes in about 0.31 s, well within the second a
// test runs.
class Baton : public testing::Test {
 protected:
  Baton() {
    vm::Log::SetEchoToStderr(false);
    vm::SceneObject& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetRotation(vm::Euler(0, 90, 0));  // looking along +X, across the swing
    camera.AddComponent<vm::Camera>();

    vm::SceneObject& enemy = scene.CreateObject("Enemy");
    enemy.transform().SetPosition({0, 1, 3});
    health = enemy.AddComponent<BodyPartHealth>();
    enemyBody = &Body(enemy, 2);
    // The parts span x -0.55 to -0.05 and 0.05 to 0.55, so the club, reaching 0.7 to each side,
    // meets both and neither is nearer.
    for (float x : {-0.3f, 0.3f}) {
      vm::SceneObject& part = scene.CreateObject(x < 0 ? "Part L" : "Part R", &enemy.transform());
      part.transform().SetLocalPosition({x, 0, 0});
      part.SetTag("abs");
      part.SetLayer(GameLayers::kEnemyBodyPart);
      part.AddComponent<vm::BoxCollider>()->size = {0.5f, 0.5f, 0.2f};
    }

    vm::SceneObject& club = scene.CreateObject("Baton");
    club.transform().SetPosition({0, 1, 1});
    collider = club.AddComponent<vm::BoxCollider>();
    collider->size = {1.4f, 0.1f, 0.1f};  // wide enough to meet both parts at once
    Body(club, 1).SetVelocity({0, 0, 6});
    club.AddComponent<MeleeHit>()->impulse = 3;
  }
  // The echo setting is static, so without this it would stay off for the tests that follow.
  ~Baton() override { vm::Log::SetEchoToStderr(true); }

  static vm::RigidBody& Body(vm::SceneObject& o, float mass) {
    auto* body = o.AddComponent<vm::RigidBody>();
    body->mass = mass;
    body->useGravity = false;
    return *body;
  }
  void Seconds(float s) {
    // Adding half rounds to the nearest step; a bare cast could drop one when the float quotient
    // lands just under a whole number.
    for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) engine.Step(0.02);
  }
  int Hits() const {
    int n = 0;
    // Searching back from position 0 can match only at the start of the line, so this counts lines
    // that begin with the text.
    for (const vm::LogLine& line : log.lines()) n += line.text.rfind("Direct Hit at Part ", 0) == 0;
    return n;
  }

  test::GameEngine engine;
  vm::Scene& scene = engine.scene();
  vm::LogCapture log;
  BodyPartHealth* health = nullptr;
  vm::RigidBody* enemyBody = nullptr;
  vm::BoxCollider* collider = nullptr;
};

TEST_F(Baton, OneSwingHitsOneEnemyPartOnceThenItsColliderIsOffAndFurtherContactsDoNothing) {
  Seconds(1);
  EXPECT_EQ(Hits(), 1) << "both parts are met in one step; only the first counts";
  EXPECT_FLOAT_EQ(health->health, 2) << "one point on the torso";
  EXPECT_FALSE(collider->enabled());
  EXPECT_EQ(health->killer, 1);
  EXPECT_FLOAT_EQ(health->gunForceMult, MeleeHit::kForceMultiplier);
  EXPECT_NEAR(health->direction.x, 1, 1e-4f) << "along the view";
  EXPECT_NEAR(enemyBody->velocity().x, 1.5f, 0.05f) << "impulse 3 along the view on 2 kg";
  Seconds(1);  // the club flies on through the body
  EXPECT_EQ(Hits(), 1);
  EXPECT_FLOAT_EQ(health->health, 2);
}

TEST_F(Baton, ContactsOnOtherLayersDoNothing) {
  vm::SceneObject& wall = scene.CreateObject("Wall");
  wall.SetLayer(GameLayers::kScenery);
  // The wall's near face is at z 1.9, a metre ahead of the parts' faces at 2.9, so the club meets
  // it first.
  wall.transform().SetPosition({0, 1, 2});
  wall.AddComponent<vm::BoxCollider>()->size = {4, 4, 0.2f};
  Seconds(1);
  EXPECT_LT(scene.Find("Baton")->transform().position().z, 2) << "it struck the wall";
  EXPECT_EQ(Hits(), 0);
  EXPECT_FLOAT_EQ(health->health, 3);
  // A contact with scenery must not use up the swing.
  EXPECT_TRUE(collider->enabled());
}

}  // namespace
}  // namespace vaultmire
