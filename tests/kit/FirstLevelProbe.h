#pragma once
// A first level's script for tests: it starts nothing and records when the tutorial panel's two
// calls by name ("ShowTask", "StartLevel") reached it, in game time. isCity picks the map.

#include "game/levels/CampaignLevel.h"

namespace vaultmire::test {

class FirstLevelProbe : public CampaignLevel {
 public:
  float taskShownAt = -1;
  float startedAt = -1;

  void ShowTask() override;
  void StartLevel() override;
};

void RegisterFirstLevelProbe();

}  // namespace vaultmire::test
