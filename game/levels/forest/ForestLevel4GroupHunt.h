#pragma once
// ForestLevel4GroupHunt (scene "Forest_grouphunt"): two ambushes of a half-armed squad at fixed group
// points, waves round the companion held at waypoints 2 and 4, a boss with double health, then waves
// on the run home until waypoint 6 leaves two more.

#include "game/levels/forest/ForestLevel.h"

namespace vaultmire {

class ForestLevel4GroupHunt : public ForestLevel {
 public:
  ForestLevel4GroupHunt();

  LevelScriptNeeds Needs() const override;
  void StageStep() override;
  void ReinforcementStep() override;
  void WaypointReached() override;

 private:
  void OpeningAmbush();
  void WavesAtTheSecondHold();
  void SecondAmbush();
  void WavesAtTheFourthHold();
  void Boss();
  void RunHome();

 protected:
  void FirstFrame() override;
  int LevelTitle() const override { return 4; }
};

}  // namespace vaultmire
