#pragma once
// GameLayers: the layers the game's scenes and code put objects in, which pairs of them collide and
// what queries look through when given no mask. Every engine the game runs in takes them on its
// physics world before its first scene loads (Register).
//
// Layer 13 holds the enemies' walking capsules and 14 their limbs. Queries skip 13 by default, so
// rays reach the limbs inside a capsule. 13 does not collide with 14 (enemies keep apart by their
// capsules; a capsule snagging on another enemy's limbs only costs time), nor 14 with itself (bodies
// parked on top of each other at the pool's parking point stay put). Walls and ground that block
// sight and paths are on 16.

#include "engine/physics/LayerMask.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/LayerNames.h"

namespace vm {
class Engine;
class PhysicsWorld;
}  // namespace vm

namespace vaultmire {

class GameLayers {
 public:
  static constexpr int kDefault = 0;
  static constexpr int kTransparentFX = 1;
  static constexpr int kIgnoreRayCast = 2;
  static constexpr int kWater = 4;
  static constexpr int kUI = 5;
  static constexpr int kPlayer = 9;
  static constexpr int kEnemy = 13;  // an enemy's walking capsule
  static constexpr int kEnemyBodyPart = 14;
  static constexpr int kScenery = 16;
  static constexpr int kExplosive = 17;
  static constexpr int kFriend = 18;

  // Every layer but IgnoreRayCast and Enemy.
  static constexpr vm::LayerMask kDefaultQueryMask =
      ~(vm::LayerMask::Of(kIgnoreRayCast) | vm::LayerMask::Of(kEnemy));

  // "Default", "Player", "EnemyBodyPart" and the rest, by the numbers above.
  static vm::LayerNames Names();
  // Every pair collides but Enemy with EnemyBodyPart and EnemyBodyPart with itself.
  static vm::LayerMatrix Matrix();

  // Sets the names, the matrix and the default query mask on the world.
  static void Register(vm::PhysicsWorld& world);
  // The same on the engine's world, made now if it was not yet.
  static void Register(vm::Engine& engine);
};

}  // namespace vaultmire
