#pragma once
// AttackTargets: the targets enemies may attack (friends, civilians and the player) and the row of
// life icons that drop as civilians are hurt. One per level scene, on "Game Manager".

#include <vector>

#include "engine/core/Component.h"

namespace vaultmire {

class AttackTargets : public vm::Component {
 public:
  std::vector<vm::Ref<vm::SceneObject>> targets;
  int civilianLives = 3;
  std::vector<vm::Ref<vm::SceneObject>> lives;
  int i = 1;  // index in lives of the next icon to hide

  // The running engine's first one, inactive ones included, remembered by the engine and found
  // again once it is gone.
  static AttackTargets* Instance();

  void InjectDamage(int dama);
  void Deactivate();
};

}  // namespace vaultmire
