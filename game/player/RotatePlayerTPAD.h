#pragma once
// RotatePlayerTPAD: turns the player from the touch pad. Only the entry point the buttons reach so
// far; the player issue gives it its behaviour.

#include "engine/core/Component.h"

namespace vaultmire {

class RotatePlayerTPAD : public vm::Component {
 public:
  void PlayerRotation(float horizontal, float vertical) { (void)horizontal; (void)vertical; }
};

}  // namespace vaultmire
