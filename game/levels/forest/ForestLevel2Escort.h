#pragma once
// ForestLevel2Escort (scene "Forest_First"): waves come round the walking companion until it reaches
// waypoint 4, stronger ones while it walks on to waypoint 6, then the "Final wave" of brutes.

#include "game/levels/forest/ForestLevel.h"

namespace vaultmire {

class ForestLevel2Escort : public ForestLevel {
 public:

  LevelScriptNeeds Needs() const override;
  void StageStep() override;
  void ReinforcementStep() override;
  void WaypointReached() override;

 protected:
  void FirstFrame() override;
  int LevelTitle() const override { return 2; }
};

}  // namespace vaultmire
