#pragma once
// PracticeLevel: the practice arena's script. Wave after wave, each one larger and drawing from more
// enemy types, sent through CreateEnemy from the suitable spawn points; it never ends, so the player
// can try the guns, the grenades and the controls for as long as they like.

#include "game/levels/LevelController.h"

namespace vaultmire {

class PracticeLevel : public LevelController {
 public:
  int round = 0;
  int firstWave = 3;  // enemies in the first wave; each later one has one more

  void ManageEnemies() override;
  LevelScriptNeeds Needs() const override;

 protected:
  void OnFirstFrame() override;
};

}  // namespace vaultmire
