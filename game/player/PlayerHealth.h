#pragma once
// PlayerHealth: the player's health, on "Player". Attacks land through InjectDamage with the
// attacker's world position: the health drops, the bar follows, the red edge panels on the side the
// attack came from flash, and the hit that empties the health plays a death cry and asks the game
// manager for the game over.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace vm {
class Image;
}

namespace vaultmire {

class PlayerHealth : public vm::Component {
 public:
  float maxHealth = 100;
  float health = 100;                // set to maxHealth on the first frame; may go below 0
  std::vector<std::string> deaths;   // death cry clip paths, one picked at random
  vm::Ref<vm::Image> bar;
  vm::Ref<vm::Transform> _transform;
  vm::Vector3 point;                 // the last attacker, in the player's local space
  vm::Ref<vm::SceneObject> bloodDown;
  vm::Ref<vm::SceneObject> bloodUp;
  vm::Ref<vm::SceneObject> bloodLeft;
  vm::Ref<vm::SceneObject> bloodRight;

  // `enemy` is the attacker's world position. Hits after the one that killed change nothing.
  void InjectDamage(vm::Vector3 enemy, int dama);
  bool dead() const { return dead_; }

 protected:
  void OnFirstFrame() override;

 private:
  void UpdateBar();
  void ShowBlood();
  void Die();
  bool dead_ = false;
};

}  // namespace vaultmire
