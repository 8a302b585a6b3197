#pragma once
// A level script for tests: two stages run on relay events alone (nothing is spawned; the test, or
// the script itself when `killEvery` is set, raises a removal for each enemy it pretends is there),
// then "Level Completed".
//   stage 0: "Wave 1", two waves of two enemies, one reinforcement per wave
//   stage 1: "Final wave", one wave of one enemy
//   stage 2: completion

#include <vector>

#include "game/levels/LevelController.h"

namespace vaultmire::test {

class TestLevelScript : public LevelController {
 public:
  int reinforcements = 0;  // replacements sent, for the tests to read
  float killEvery = 0;     // seconds between the script's own pretend kills; 0: the test raises them
  std::vector<int> waypointsSeen;  // currentWP at each WaypointReached, for the tests to read

  void ManageEnemies() override;
  void WaypointReached() override { waypointsSeen.push_back(currentWP); }
  void KillOne();

 protected:
  void OnFirstFrame() override;

 private:
  void Reinforce();
  void SpawnWave();
};

// Registers the class for scene files; called by TestKit::Register, never at program start.
void RegisterTestLevelScript();

}  // namespace vaultmire::test
