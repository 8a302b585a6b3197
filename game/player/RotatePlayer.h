#pragma once
// RotatePlayer: tilt steering, turning its object about y with the device's sideways tilt.

#include "engine/core/Component.h"

namespace vaultmire {

class RotatePlayer : public vm::Component {
 public:
  int rotateShip = 0;

 protected:
  void OnPhysicsStep() override;
};

}  // namespace vaultmire
