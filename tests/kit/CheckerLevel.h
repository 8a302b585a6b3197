#pragma once
// A level script that does nothing: it only makes a scene a level scene, for the content checker's
// fixtures. It declares what its fields list, so a fixture can hold a scene to any declaration.

#include <string>
#include <vector>

#include "game/levels/LevelController.h"

namespace vaultmire::test {

class CheckerLevel : public LevelController {
 public:
  std::vector<int> declaredEnemyTypes;
  std::vector<int> declaredGroupSpawnPoints;
  std::vector<std::string> declaredObjects;
  std::vector<int> declaredWaypoints;
  // One spawn band when set: its squared limits, where it is measured from, its spawn areas.
  std::vector<int> declaredBand;
  std::vector<int> declaredBandFrom;
  std::vector<int> declaredBandAreas;

  LevelScriptNeeds Needs() const override;
};

// Registers the class for scene files; called by TestKit::Register, never at program start.
void RegisterCheckerLevel();

}  // namespace vaultmire::test
