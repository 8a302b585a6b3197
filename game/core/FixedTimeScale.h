#pragma once
// FixedTimeScale: a scene's fixed time scale, with the player's ammunition made unlimited.

#include "engine/core/Component.h"

namespace vaultmire {

class FixedTimeScale : public vm::Component {
 public:
  float timeScale = 1;

 protected:
  void OnFirstFrame() override;
};

}  // namespace vaultmire
