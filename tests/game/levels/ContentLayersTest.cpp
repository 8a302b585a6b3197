// The shipped content stores layers as numbers and the code reads them by name: each kind of object
// the code tells apart by layer must sit on the layer of that name, or shots, sight and footing
// quietly stop working in every level.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/Collider.h"
#include "tests/game/core/LevelScene.h"
#include "game/core/GameLayers.h"

namespace vaultmire::test {
namespace {

TEST(ContentLayers, EveryColliderOfATemplateIsOnTheLayerTheCodeKnowsItsKindBy) {
  const struct {
    const char* file;
    int layer;
    const char* why;
  } cases[] = {
      {"templates/level/Player.json", GameLayers::kPlayer, "the player's shots look past its own capsule"},
      {"templates/allies/Friend.json", GameLayers::kFriend, "a shot shows no impact on a friend"},
      {"templates/props/ExplosiveBarrel.json", GameLayers::kExplosive, "a pellet sets the prop off"},
  };
  vm::Engine engine;
  for (const auto& c : cases) {
    auto loaded = engine.templates().Load(c.file);
    ASSERT_TRUE(loaded) << loaded.error();
    vm::SceneObject* root = vm::CreateFrom(**loaded, {0, 0, 0}, {1, 0, 0, 0});
    ASSERT_NE(root, nullptr) << c.file;
    const std::vector<vm::Collider*> colliders = root->GetComponentsInChildren<vm::Collider>(true);
    EXPECT_FALSE(colliders.empty()) << c.file;
    for (const vm::Collider* collider : colliders)
      EXPECT_EQ(collider->object().layer(), c.layer) << c.file << ", " << collider->object().name() << ": " << c.why;
  }
}

TEST(ContentLayers, TheGroundOfEachShippedSceneIsScenery) {
  // Enemies' sight and footing, node visibility and static batching all read the scenery layer.
  for (const char* scene : {"practice.json", "demo.json"}) {
    LevelScene level(std::filesystem::path(VAULTMIRE_CONTENT_DIR) / "scenes" / scene);
    ASSERT_TRUE(level.loaded) << scene;
    const vm::SceneObject* ground = level.Find("Ground");
    ASSERT_NE(ground, nullptr) << scene;
    EXPECT_EQ(ground->layer(), GameLayers::kScenery) << scene;
  }
}

}  // namespace
}  // namespace vaultmire::test
