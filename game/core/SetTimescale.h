#pragma once
// SetTimescale: a scene's fixed time scale, with the player's ammunition made unlimited.

#include "engine/core/Component.h"

namespace vaultmire {

class SetTimescale : public vm::Component {
 public:
  float timescalse = 1;

 protected:
  void OnFirstFrame() override;
};

}  // namespace vaultmire
