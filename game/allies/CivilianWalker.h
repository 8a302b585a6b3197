#pragma once
// CivilianWalker: a civilian who walks a loop of waypoints, turning toward each, until the first
// hit: hurt once, it stops for good; hurt to death, it costs the level a civilian life and leaves
// the targets enemies choose from. Its death does not end the level.

#include "engine/time/Routine.h"
#include "game/allies/Walker.h"

namespace vaultmire {

class CivilianWalker : public Walker {
 public:
  int health = 3;
  static constexpr float kHitPose = 0.4f;  // seconds the "hit" bool stays on

  void Walk();
  void Damage(int damage);
  vm::Routine TakingDamage();
  bool dead() const { return health <= 0; }

 protected:
  void OnFirstFrame() override;

 private:
  void Die();
};

}  // namespace vaultmire
