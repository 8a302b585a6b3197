/*
 * Builds the layer names and the collision matrix and installs both, with the default query mask,
 * on a physics world. The engine overload only fetches the world and hands it to the other.
 */
#include "game/core/GameLayers.h"

#include "engine/physics/PhysicsWorld.h"

namespace vaultmire {

vm::LayerNames GameLayers::Names() {
  vm::LayerNames names;
  // Numbers without a constant, such as 3, are given no name here.
  names.Set(kDefault, "Default");
  names.Set(kTransparentFX, "TransparentFX");
  names.Set(kIgnoreRayCast, "IgnoreRayCast");
  names.Set(kWater, "Water");
  names.Set(kUI, "UI");
  names.Set(kPlayer, "Player");
  names.Set(kEnemy, "Enemy");
  names.Set(kEnemyBodyPart, "EnemyBodyPart");
  names.Set(kScenery, "Scenery");
  names.Set(kExplosive, "Explosive");
  names.Set(kFriend, "Friend");
  return names;
}

vm::LayerMatrix GameLayers::Matrix() {
  // Pairs not set below keep the matrix's default.
  vm::LayerMatrix matrix;
  matrix.Set(kEnemyBodyPart, kEnemyBodyPart, false);
  matrix.Set(kEnemy, kEnemyBodyPart, false);
  return matrix;
}

void GameLayers::Register(vm::PhysicsWorld& world) {
  world.SetLayerNames(Names());
  world.SetLayerMatrix(Matrix());
  world.SetDefaultQueryMask(kDefaultQueryMask);
}

void GameLayers::Register(vm::Engine& engine) { Register(vm::PhysicsWorld::Of(engine)); }

}  // namespace vaultmire
