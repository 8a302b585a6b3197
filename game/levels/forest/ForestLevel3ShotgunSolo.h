#pragma once
// ForestLevel3ShotgunSolo (scene "Forest_Firstb_shotgunsolo"): alone with a shotgun, three waves
// close in; every death while a wave lives brings an unarmed replacement at once.

#include "game/levels/forest/ForestLevel.h"

namespace vaultmire {

class ForestLevel3ShotgunSolo : public ForestLevel {
 public:

  LevelScriptNeeds Needs() const override;
  void StageStep() override;
  void ReinforcementStep() override;

 protected:
  void FirstFrame() override;
  int LevelTitle() const override { return 3; }
};

}  // namespace vaultmire
