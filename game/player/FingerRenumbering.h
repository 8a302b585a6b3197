#pragma once
// FingerRenumbering: when a finger lifts, the managed controls watching a higher finger id move down
// by one, as the fingers above a lifted one are renumbered.

#include <vector>

#include "engine/core/Ref.h"
#include "game/player/RawTouchControl.h"

namespace vaultmire {

class FingerRenumbering : public RawTouchControl {
 public:
  std::vector<vm::Ref<RawTouchControl>> managedControls;

  void OnTouchEndedAnywhere() override;
};

}  // namespace vaultmire
