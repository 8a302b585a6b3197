#pragma once
// Layers: the 32 categories an object can be in, for the collision matrix and query masks. The
// named ones are those the game's scenes and code rely on; the others have no name.

#include <string_view>

namespace vm {

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kTransparentFX = 1;
  static constexpr int kIgnoreRayCast = 2;
  static constexpr int kWater = 4;
  static constexpr int kUI = 5;
  static constexpr int kPlayer = 9;
  static constexpr int kEnemy = 13;          // an enemy's walking capsule
  static constexpr int kEnemyBodyPart = 14;
  static constexpr int kScenery = 16;
  static constexpr int kExplosive = 17;
  static constexpr int kFriend = 18;

  // "" for an unnamed layer or one outside 0..31.
  static std::string_view NameOf(int layer);
  // The layer of that name, or -1.
  static int Named(std::string_view name);
};

}  // namespace vm
