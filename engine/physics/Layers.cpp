/*
 * Holds a table of layer names fixed at compile time and searches it both ways, from index to name
 * and from name to index.
 */
#include "engine/physics/Layers.h"

#include <array>

namespace vm {
namespace {

// Slots not assigned here stay empty views, which is why Named turns an empty name away before it
// searches. NameOf gives the same empty view for such a slot as for an index out of range.
constexpr std::array<std::string_view, Layers::kCount> kNames = [] {
  std::array<std::string_view, Layers::kCount> names{};
  names[Layers::kDefault] = "Default";
  names[Layers::kTransparentFX] = "TransparentFX";
  names[Layers::kIgnoreRayCast] = "IgnoreRayCast";
  names[Layers::kWater] = "Water";
  names[Layers::kUI] = "UI";
  names[Layers::kPlayer] = "Player";
  names[Layers::kEnemy] = "Enemy";
  names[Layers::kEnemyBodyPart] = "EnemyBodyPart";
  names[Layers::kScenery] = "Scenery";
  names[Layers::kExplosive] = "Explosive";
  names[Layers::kFriend] = "Friend";
  return names;
}();

}  // namespace

std::string_view Layers::NameOf(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return kNames[static_cast<std::size_t>(layer)];
}

int Layers::Named(std::string_view name) {
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (kNames[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

}  // namespace vm
