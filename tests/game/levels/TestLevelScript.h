#pragma once
// A level script for tests: two stages run on relay events alone (nothing is spawned, the test
// raises a removal for each enemy it pretends is there), then "Level Completed".
//   stage 0: "Wave 1", two waves of two enemies, one reinforcement per wave
//   stage 1: "Final wave", one wave of one enemy
//   stage 2: completion

#include "game/levels/LEVELCNTRL.h"

namespace vaultmire::test {

class TestLevelScript : public LEVELCNTRL {
 public:
  int reinforcements = 0;  // replacements sent, for the tests to read

  void ManageEnemies() override;

 protected:
  void OnFirstFrame() override;

 private:
  void Reinforce();
  void SpawnWave();
};

}  // namespace vaultmire::test
