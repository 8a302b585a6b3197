#pragma once
// Pickup: what the ammunition box, the grenade box and the weapon pickups share: the spin, the taker
// of a collection, the hand-over to the player's guns and the way back to the pool.

#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace vm {
class Collider;
class Transform;
}  // namespace vm

namespace vaultmire {

class PlayerGuns;

class Pickup {
 public:
  static constexpr float kSpinSpeed = 60;  // degrees a second of game time, about the own up axis

  // Runs until the owner's routines are stopped; a paused game holds it.
  static vm::Routine Spin(vm::Ref<vm::Transform> box);

  // The guns of whatever entered, or null: only the player's collider, tagged "Player", collects,
  // and a tagged collider with no guns on it or above it has nobody to give to.
  static PlayerGuns* Taker(vm::Collider& other);

  // Everything a pickup gives goes through here to the player's guns, which decide the amounts.
  static void HandOver(PlayerGuns& taker, int t, int ammo);

  // Parked on the next frame by the pool; at once when the scene has none.
  static void BackToPool(vm::Transform& box);
};

}  // namespace vaultmire
