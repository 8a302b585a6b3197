#pragma once
// ForestLevel: the Forest map's level scripts. The values the whole family shares are set here once
// (a script's first frame changes what its level does differently): no stage ends the
// reinforcements before the completion, the first escape ends the game, escapes practically never
// start, idle pauses are short, and the group band is 60-100 m.

#include "game/levels/CampaignLevel.h"

namespace vaultmire {

class ForestLevel : public CampaignLevel {
 public:
  ForestLevel();
  ~ForestLevel() override = 0;
};

}  // namespace vaultmire
