#pragma once
// A level script for the wave arena, sending its enemies through CreateEnemy as the campaign's
// scripts do:
//   stage 0: "Wave 1", four enemies of types 0 to 3 with two reinforcements, from suitable points
//   stage 1: "Crowd", nine brutes (type 3) at once, two more than the pool holds: those two wait
//            for bodies to come back
//   stage 2: "Level Completed"

#include "game/levels/LevelController.h"

namespace vaultmire::test {

class WaveScript : public LevelController {
 public:
  static constexpr int kCrowdType = 3;
  static constexpr int kCrowd = 9;

  void ManageEnemies() override;
  LevelScriptNeeds Needs() const override;

 protected:
  void OnFirstFrame() override;

 private:
  void Send(int count, int minType, int maxType);
};

// Registers the class for scene files; called by TestKit::Register, never at program start.
void RegisterWaveScript();

}  // namespace vaultmire::test
