#pragma once
// TouchManager: when a finger lifts, the managed controls watching a higher finger id move down
// by one, as the fingers above a lifted one are renumbered.

#include <vector>

#include "engine/core/Ref.h"
#include "game/player/TouchLogic.h"

namespace vaultmire {

class TouchManager : public TouchLogic {
 public:
  std::vector<vm::Ref<TouchLogic>> touches2Manage;

  void OnTouchEndedAnywhere() override;
};

}  // namespace vaultmire
