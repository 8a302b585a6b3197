#include "app/StartedScene.h"

#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameLayers.h"

namespace vaultmire {
namespace {

// The tools ask their questions of a level with the game's layers, as play has them.
TEST(StartedScene, ItsEngineHoldsTheGamesLayersBeforeAnySceneLoads) {
  StartedScene started;
  const vm::PhysicsWorld& world = vm::PhysicsWorld::Of(started.engine());
  EXPECT_EQ(world.layerMatrix(), GameLayers::Matrix());
  EXPECT_EQ(world.defaultQueryMask(), GameLayers::kDefaultQueryMask);
  EXPECT_EQ(world.layerNames(), GameLayers::Names());
}

}  // namespace
}  // namespace vaultmire
