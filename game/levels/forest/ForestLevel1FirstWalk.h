#pragma once
// ForestLevel1FirstWalk (scene "Forest_First1_NEW"): the first level, started by the tutorial panel.
// "ShowTask" shows the task, "StartLevel" switches the companion on; its first waypoint brings
// "Wave 1", its fourth "Wave 2" and the armed boss of the "Final wave".

#include "game/levels/forest/ForestLevel.h"

namespace vaultmire {

class ForestLevel1FirstWalk : public ForestLevel {
 public:

  LevelScriptNeeds Needs() const override;
  void StageStep() override;
  void ReinforcementStep() override;
  void ShowTask() override;
  void StartLevel() override;
  void WaypointReached() override;

 protected:
  void OnCreated() override;
  void FirstFrame() override;
  int LevelTitle() const override { return 0; }
};

}  // namespace vaultmire
