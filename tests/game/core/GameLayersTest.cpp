// The game's layers: their names, the pairs that do not collide, what queries skip, and that every
// engine the game runs in holds them, through scene loads too.

#include "game/core/GameLayers.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/game/core/GameEngine.h"
#include "tests/game/core/LevelScene.h"

namespace vaultmire::test {
namespace {

TEST(GameLayers, TheScenesLayerNumbersAnswerToTheirNames) {
  const vm::LayerNames names = GameLayers::Names();
  const struct {
    int index;
    const char* name;
  } named[] = {{0, "Default"}, {1, "TransparentFX"}, {2, "IgnoreRayCast"}, {4, "Water"},      {5, "UI"},
               {9, "Player"},  {13, "Enemy"},        {14, "EnemyBodyPart"}, {16, "Scenery"}, {17, "Explosive"},
               {18, "Friend"}};
  // Counts the layers without a name, so a name added to a layer outside the table fails here even
  // though all eleven listed ones still match.
  int unnamed = 0;
  for (int layer = 0; layer < vm::Layers::kCount; ++layer) unnamed += names.NameOf(layer).empty();
  EXPECT_EQ(unnamed, vm::Layers::kCount - static_cast<int>(std::size(named)));
  for (const auto& layer : named) {
    EXPECT_EQ(names.NameOf(layer.index), layer.name);
    EXPECT_EQ(names.Named(layer.name), layer.index);
  }
  // A mask has one bit for each layer, at the layer's number: 14, 16 and 17 give 16384 + 65536 +
  // 131072 = 212992.
  EXPECT_EQ(names.Mask({"EnemyBodyPart", "Scenery", "Explosive"}).bits, (1u << 14) | (1u << 16) | (1u << 17));
}

TEST(GameLayers, OnlyEnemyLimbsWithEachOtherAndWithEnemyCapsulesDoNotCollideAndQueriesSkipCapsules) {
  const vm::LayerMatrix matrix = GameLayers::Matrix();
  // The pairs are ordered, so enemy with body part is listed both ways round, while body part with
  // itself needs one entry. Two enemy capsules are not listed and must still collide.
  const std::set<std::pair<int, int>> apart = {{GameLayers::kEnemyBodyPart, GameLayers::kEnemyBodyPart},
                                               {GameLayers::kEnemy, GameLayers::kEnemyBodyPart},
                                               {GameLayers::kEnemyBodyPart, GameLayers::kEnemy}};
  // Going through every ordered pair also proves that the matrix is symmetric and that nothing
  // beyond the listed pairs is kept apart.
  for (int a = 0; a < vm::Layers::kCount; ++a)
    for (int b = 0; b < vm::Layers::kCount; ++b)
      EXPECT_EQ(matrix.Collides(a, b), !apart.contains({a, b})) << a << "/" << b;
  // The complement turns the skipped layers into the set bits, so equality shows that these two
  // are skipped and no others.
  EXPECT_EQ((~GameLayers::kDefaultQueryMask).bits, (1u << GameLayers::kIgnoreRayCast) | (1u << GameLayers::kEnemy));
}

// A ray given no mask passes an enemy's walking capsule and meets the limb inside it.
TEST(GameLayers, ARegisteredWorldLetsRaysThroughAnEnemysCapsuleToItsLimbs) {
  // The layers are registered in GameEngine's constructor, so the world already holds them when
  // the enemy's colliders are made below.
  GameEngine engine;
  vm::PhysicsWorld& world = vm::PhysicsWorld::Of(engine);
  EXPECT_EQ(world.layerNames(), GameLayers::Names());
  EXPECT_EQ(world.layerMatrix(), GameLayers::Matrix());
  EXPECT_EQ(world.defaultQueryMask(), GameLayers::kDefaultQueryMask);

  vm::SceneObject& enemy = engine.scene().CreateObject("enemy");
  enemy.SetLayer(GameLayers::kEnemy);
  enemy.transform().SetPosition({0, 1, 5});
  vm::CapsuleMover& capsule = *enemy.AddComponent<vm::CapsuleMover>();
  vm::SceneObject& chest = engine.scene().CreateObject("chest", &enemy.transform());
  chest.SetLayer(GameLayers::kEnemyBodyPart);
  // Local to the enemy at (0, 1, 5), so the chest sits at (0, 1.3, 5) in the world, at the height
  // of the rays below. Its box is 0.2 deep and so starts at z = 4.9, inside the capsule.
  chest.transform().SetLocalPosition({0, 0.3f, 0});
  chest.AddComponent<vm::BoxCollider>()->size = {0.4f, 0.4f, 0.2f};
  engine.Step(1.0 / 60);

  auto hit = vm::Physics::RayCast({0, 1.3f, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), &chest);
  // The distance is spelled out only because the mask comes after it in the argument list.
  hit = vm::Physics::RayCast({0, 1.3f, 0}, {0, 0, 1}, vm::kInfinity, vm::LayerMask::Everything());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &capsule) << "asked to, a ray meets the capsule first";
}

TEST(GameLayers, ALevelAndTheNextOneLoadedInItsPlaceKeepThem) {
  LevelScene level;
  ASSERT_TRUE(level.loaded);
  level.Frames(2);
  // Loads into the same engine, whose physics world has to carry the names, matrix and query mask
  // over from one scene to the next.
  ASSERT_TRUE(level.engine.scenes().LoadSceneNow(kTestLevel.string()).ok());
  level.Frames(2);
  const vm::PhysicsWorld& world = vm::PhysicsWorld::Of(level.engine);
  EXPECT_EQ(world.layerMatrix(), GameLayers::Matrix());
  EXPECT_EQ(world.defaultQueryMask(), GameLayers::kDefaultQueryMask);
  EXPECT_EQ(world.layerNames(), GameLayers::Names());
}

}  // namespace
}  // namespace vaultmire::test
