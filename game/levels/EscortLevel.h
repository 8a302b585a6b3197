#pragma once
// EscortLevel: the escort scene's script. The lead companion walks its route; at the hold waypoints
// it waits while a wave comes at the party, and is sent on 2 s after the wave is down. The level is
// completed once the lead has reached the end of its route and the last wave is down; a friend's
// death ends it (the friend's health sees to that). A hold lasts at most holdLimit seconds.

#include <vector>

#include "game/levels/LevelController.h"

namespace vaultmire {

class ArmedCompanion;

class EscortLevel : public LevelController {
 public:
  static constexpr float kReleaseDelay = 2;  // seconds from a wave's end to the lead setting off

  vm::Ref<ArmedCompanion> lead;              // the companion walking the route
  std::vector<int> holdAt{3, 6};             // currentWP values at which the lead waits for a wave
  int routeLength = 8;                       // currentWP once the lead's route is walked
  int firstWave = 3;                         // enemies in the first wave; each later one has one more
  float holdLimit = 60;                      // seconds the lead waits at most: an enemy lying crippled
                                             // out of sight of everyone must not stall the escort
  vm::Ref<vm::SceneObject> livesRow;         // the interface's life icons, shown in this level
  int round = 0;
  bool held = false;                         // the lead waits for the wave to be down
  bool completed = false;

  void ManageEnemies() override;
  void WaypointReached() override;
  LevelScriptNeeds Needs() const override;
  void SendWave();
  void Release();

 protected:
  void OnFirstFrame() override;

 private:
  bool RouteWalked() const { return currentWP >= routeLength; }
};

}  // namespace vaultmire
