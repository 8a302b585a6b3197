#pragma once
// ForestLevel6CorridorDefense (scene "Forest_corridordefense"): the player holds a corridor against
// nine waves from two spawn areas; a sniper ally joins for the "Final wave".

#include "game/levels/forest/ForestLevel.h"

namespace vaultmire {

class ForestLevel6CorridorDefense : public ForestLevel {
 public:

  LevelScriptNeeds Needs() const override;
  void StageStep() override;
  void ReinforcementStep() override;

 private:
  void ActivateSniperBuddy();

 protected:
  void FirstFrame() override;
  int LevelTitle() const override { return 6; }
};

}  // namespace vaultmire
