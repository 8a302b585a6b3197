#pragma once
// ForwardDamage: lets an enemy's strike (an animation event calling SendDamage) land on whatever the
// enemy is attacking: its behaviour's current target. The player is struck only within reach; any
// other target (a civilian or friend) is told through a "Damage" message, which its own health
// component answers. At most one strike lands per second of game time.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vm {
class AudioSource;
}

namespace vaultmire {

class EnemyBehaviour;

class ForwardDamage : public vm::Component {
 public:
  static constexpr float kPlayerReach = 3;   // metres from the enemy to the player
  static constexpr float kStrikeInterval = 1;

  std::string hit;        // played once when the player is struck
  float hitDistance = 0;  // editor data that nothing reads

  void SendDamage(int dama);

 protected:
  void OnCreated() override;

 private:
  bool StrikePlayer(vm::SceneObject& player, int dama);

  vm::Ref<EnemyBehaviour> ai_;
  vm::Ref<vm::AudioSource> source_;
  float lastStrike_ = -kStrikeInterval;  // so the first strike may land at time 0
};

}  // namespace vaultmire
