// The scene helpers that stand on physics: a spawn marker settling on the ground and a trigger
// volume that tells the level controller once that a civilian has arrived.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/CapsuleMover.h"
#include "engine/render-model/MeshRenderer.h"
#include "game/core/GameManager.h"
#include "game/levels/LevelController.h"
#include "game/levels/CivilianArrivalTrigger.h"
#include "game/levels/SpawnPointMarker.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/engine/render-model/SceneText.h"

namespace {

class PhysicsSceneHelpers : public vmtest::PhysicsTest {};

TEST_F(PhysicsSceneHelpers, SpawnMarkerRestsAboveTheGroundOrStaysUpOverAHole) {
  // The box is centred half a unit below zero and is one unit high, so its top lies at y = 0.
  Box("Ground", {0, -0.5f, 0}, {100, 1, 100}, 16);
  // Puts the new ground into the physics world before the marker looks for it, since no step runs
  // in this test.
  vm::PhysicsWorld::Of(engine).SyncTransforms();

  vm::SceneObject& marker = Object("Respawn", {3, 7, -2});
  auto* mesh = marker.AddComponent<vm::MeshRenderer>();
  marker.AddComponent<vaultmire::SpawnPointMarker>();
  EXPECT_NEAR(marker.transform().position().y, 1.3f, 1e-3f);
  EXPECT_FALSE(mesh->enabled());

  // The slab reaches only to x = 50, so there is nothing below this marker. It ends 300 above its
  // starting height of 7, hence 307.
  vm::SceneObject& overHole = Object("Respawn 2", {500, 7, 0});
  overHole.AddComponent<vaultmire::SpawnPointMarker>();
  EXPECT_NEAR(overHole.transform().position().y, 307.0f, 1e-3f);
}

// Objects start in file order, yet a marker listed before its ground finds it: a build's colliders
// are in the world before any of its hooks. A ground switched off or inactive in the file is not.
TEST_F(PhysicsSceneHelpers, SpawnMarkerFindsGroundLaterInItsSceneFile) {
  const std::string marker = R"({"name": "Respawn", "position": [3, 7, -2], "components": [{"type": "SpawnPointMarker"}]})";
  // The two arguments are spliced into the JSON at different levels, the first into the object and
  // the second into its collider, so either one can be switched off alone. Empty strings leave
  // both on.
  auto ground = [](const char* object, const char* collider) {
    return std::string(R"({"name": "Ground", "layer": 16, "position": [0, -0.5, 0])") + object +
           R"(, "components": [{"type": "BoxCollider")" + collider + R"(, "fields": {"size": [100, 1, 100]}}]})";
  };
  struct Case {
    const char* name;
    std::string objects;
    float height;
  };
  const Case cases[] = {
      {"marker first", marker + ", " + ground("", ""), 1.3f},
      {"ground first", ground("", "") + ", " + marker, 1.3f},
      {"ground switched off", marker + ", " + ground("", R"(, "enabled": false)"), 307},
      {"ground inactive", marker + ", " + ground(R"(, "active": false)", ""), 307},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case keeps the previous case's marker and ground out of the lookup and
    // the ray cast.
    vm::Engine fresh;
    ASSERT_TRUE(vm::test::BuildSceneText(fresh, R"({"objects": [)" + c.objects + "]}"));
    vm::SceneObject* respawn = fresh.scene().Find("Respawn");
    ASSERT_NE(respawn, nullptr);
    EXPECT_NEAR(respawn->transform().position().y, c.height, 1e-3f);
    // The ray falls at the origin, away from the marker at x = 3, so only the ground can answer
    // it. The limit of 10 merely separates the two expected heights, 1.3 and 307.
    EXPECT_EQ(vm::PhysicsWorld::Of(fresh).RayCast({0, 50, 0}, {0, -1, 0}).has_value(), c.height < 10)
        << "the ground is in the world after the build exactly when it is on";
  }
}

// A level script that only counts the trigger's calls.
class TriggerCounter : public vaultmire::LevelController {
 public:
  int triggered = 0;
  // Replaces the controller's own reaction, so a call has no effect on the level beyond the count.
  void TriggerManageEnemies() override { ++triggered; }
};

TEST_F(PhysicsSceneHelpers, TriggerVolumeFiresOnceForTheFirstCivilian) {
  vm::SceneObject& manager = Object("Game Manager", {0, 0, 0});
  manager.AddComponent<vaultmire::GameManager>();
  auto* level = manager.AddComponent<TriggerCounter>();

  // The volume spans x from -2 to 2 and z from 8 to 12, so the three lanes at x = -1, 0 and 1 all
  // lead through it.
  vm::BoxCollider& volume = Box("Arrival", {0, 1, 10}, {4, 2, 4});
  volume.isTrigger = true;
  volume.object().AddComponent<vaultmire::CivilianArrivalTrigger>();

  auto walker = [&](const char* name, const char* tag, float x) -> vm::CapsuleMover& {
    vm::SceneObject& o = Object(name, {x, 1, 0});
    o.SetTag(tag);
    return *o.AddComponent<vm::CapsuleMover>();
  };
  vm::CapsuleMover& stranger = walker("Stranger", "Untagged", -1);
  vm::CapsuleMover& first = walker("Civilian 1", "Civilian", 0);
  vm::CapsuleMover& second = walker("Civilian 2", "Civilian", 1);
  Step();

  // Twenty-five moves of half a unit carry a walker from z = 0 to 12.5, in through the near face
  // at 8 and past the far face at 12.
  for (int i = 0; i < 25; ++i) {
    stranger.Move({0, 0, 0.5f});
    Step();
  }
  EXPECT_EQ(level->triggered, 0) << "only civilians count";
  // The first civilian walks only after the stranger has finished, so the call can be put down to
  // the tag and not to the route.
  for (int i = 0; i < 25; ++i) {
    first.Move({0, 0, 0.5f});
    Step();
  }
  EXPECT_EQ(level->triggered, 1);
  // The same walk again, now through a volume that is already disabled, must leave the count
  // alone.
  for (int i = 0; i < 25; ++i) {
    second.Move({0, 0, 0.5f});
    Step();
  }
  EXPECT_EQ(level->triggered, 1) << "the volume switched itself off";
  EXPECT_FALSE(volume.enabled());
}

// Entries reported in one physics step all arrive before the collider's switch-off takes effect.
TEST_F(PhysicsSceneHelpers, TriggerVolumeFiresOnceForCiviliansArrivingInTheSameStep) {
  vm::SceneObject& manager = Object("Game Manager", {0, 0, 0});
  manager.AddComponent<vaultmire::GameManager>();
  auto* level = manager.AddComponent<TriggerCounter>();

  vm::BoxCollider& volume = Box("Arrival", {0, 1, 10}, {4, 2, 4});
  volume.isTrigger = true;
  volume.object().AddComponent<vaultmire::CivilianArrivalTrigger>();

  std::vector<vm::CapsuleMover*> civilians;
  // Both lanes lie inside the volume's width and both walkers start at z = 0, so they reach its
  // near face together.
  for (float x : {-0.6f, 0.6f}) {
    vm::SceneObject& o = Object(x < 0 ? "Civilian 1" : "Civilian 2", {x, 1, 0});
    o.SetTag("Civilian");
    civilians.push_back(o.AddComponent<vm::CapsuleMover>());
  }
  Step();
  for (int i = 0; i < 25; ++i) {
    // Both civilians move before the single step that follows, which puts their entries into the
    // same step. Switching the collider off cannot hold back the second entry, so the count stays
    // at 1 only if the trigger itself ignores it.
    for (vm::CapsuleMover* civilian : civilians) civilian->Move({0, 0, 0.5f});
    Step();
  }
  EXPECT_EQ(level->triggered, 1);
  EXPECT_FALSE(volume.enabled());
}

}  // namespace
