#pragma once
// GameOverReport, on the game-over panel: when the panel shows, its "Reason" label says why the
// level was lost and the stats labels below it ("timeN", "killsN", "shotsN", "headshotsN",
// "accuracyN", as on the completed panel) tell how the run went, from what the game manager took
// when the level ended.

#include <string_view>

#include "engine/core/Component.h"
#include "game/core/GameManager.h"

namespace vaultmire {

class GameOverReport : public vm::Component {
 public:
  static std::string_view Text(GameManager::LossReason reason);

 protected:
  void OnEnabled() override;
};

}  // namespace vaultmire
