#pragma once
// MeleeHit: on a melee weapon with a collider. The first enemy body part it meets takes one point
// of damage, and the enemy is pushed along the player's view; then the weapon's collider switches
// off, so one swing hits once. Scene data switches it on again for the next swing.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace vm {
class Collider;
class Transform;
}  // namespace vm

namespace vaultmire {

class MeleeHit : public vm::Component {
 public:
  static constexpr float kDamage = 1;
  static constexpr float kForceMultiplier = 200;

  float impulse = 0;                 // newton-seconds on the struck enemy's body, when it has one
  vm::Ref<vm::Transform> _camTrans;  // the main camera's
  vm::Ref<vm::Collider> colli;       // its own

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnCollisionStarted(const vm::Collision& collision) override;

 private:
  vm::Vector3 ViewDirection();
};

}  // namespace vaultmire
