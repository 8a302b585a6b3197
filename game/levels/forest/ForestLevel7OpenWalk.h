#pragma once
// ForestLevel7OpenWalk (scene "Forest_walking1"): an open walk behind the companion: waves while it
// walks to waypoint 3, brutes while it holds there, armed soldiers on the leg to waypoint 4, waves
// again to waypoint 7 and two last waves from the far spawn area.

#include "game/levels/forest/ForestLevel.h"

namespace vaultmire {

class ForestLevel7OpenWalk : public ForestLevel {
 public:

  LevelScriptNeeds Needs() const override;
  void StageStep() override;
  void ReinforcementStep() override;
  void WaypointReached() override;

 private:
  void WalkOnAfter(float seconds);

 protected:
  void FirstFrame() override;
  int LevelTitle() const override { return 7; }
};

}  // namespace vaultmire
