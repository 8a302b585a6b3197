#pragma once
// ArmedRange: the armed range's script. Wave after wave, the same squad: one enemy of each listed
// type, armed with the listed weapon code (LevelController's kArmWith... codes; kUnarmed for none),
// sent through CreateEnemy from the suitable spawn points. It never ends: a place to face armed
// enemies that shoot, hide and run.

#include <vector>

#include "game/levels/LevelController.h"

namespace vaultmire {

class ArmedRange : public LevelController {
 public:
  std::vector<int> squadTypes;    // enemy type of each squad member
  std::vector<int> squadWeapons;  // its weapon code, by the same index; missing entries: unarmed
  float shootRange = 0;           // squared shooting range given to the armed; 0 keeps their own
  int accuracy = 0;               // 0 keeps their own
  float spawnGap = 1.5f;          // seconds between one member's spawn and the next
  int round = 0;

  void ManageEnemies() override;
  // The squad's types: all it sends.
  LevelScriptNeeds Needs() const override;

 protected:
  void OnFirstFrame() override;
};

}  // namespace vaultmire
