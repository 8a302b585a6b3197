#pragma once
// BulletTravel: a visible bullet on its template, as EnemyShot fires it. It flies straight along its
// forward axis at `speed` and is destroyed 4 s after its first frame. It deals no damage: meeting a
// collider (its shooter's own excepted) it only writes "joujoujou" to the log, and "Touched a rail"
// too when the collider is on the player's layer, once for each collider it enters.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vm {
class Collider;
}

namespace vaultmire {

class BulletTravel : public vm::Component {
 public:
  float speed = 20;                // metres per second
  vm::Ref<vm::Transform> shooter;  // whose colliders it passes through without a word
  static constexpr float kLife = 4;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  const vm::Collider* inside_ = nullptr;  // the collider met last, so one passage is told once
};

}  // namespace vaultmire
