#pragma once
// A level script for the test arena: after `startAfter` seconds it takes one enemy of each listed
// type from the pool, at the "Respawn" points in turn, and starts it with the same set-up calls the
// spawner makes, using the level's tuning fields. Nothing else: the enemies do the rest.

#include <vector>

#include "game/levels/LevelController.h"

namespace vaultmire::test {

class ArenaScript : public LevelController {
 public:
  std::vector<int> enemyTypes{0};
  float startAfter = 1;
  int started = 0;      // enemies sent, for the tests to read
  int stageSteps = 0;   // ManageEnemies calls, for the tests to read

  void SendEnemies();
  void ManageEnemies() override { ++stageSteps; }
  // The types the scene lists in enemyTypes.
  LevelScriptNeeds Needs() const override;

 protected:
  void OnFirstFrame() override;
};

// Registers the class for scene files; called by TestKit::Register, never at program start.
void RegisterArenaScript();

}  // namespace vaultmire::test
