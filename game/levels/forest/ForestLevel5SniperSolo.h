#pragma once
// ForestLevel5SniperSolo (scene "Forest_grouphunt_b_snipersolo"): alone with a sniper rifle, waves
// far out (50-100 m); the "Final wave" comes nearer, a quarter of it with assault rifles.

#include "game/levels/forest/ForestLevel.h"

namespace vaultmire {

class ForestLevel5SniperSolo : public ForestLevel {
 public:

  LevelScriptNeeds Needs() const override;
  void StageStep() override;
  void ReinforcementStep() override;

 protected:
  void FirstFrame() override;
  int LevelTitle() const override { return 5; }
};

}  // namespace vaultmire
