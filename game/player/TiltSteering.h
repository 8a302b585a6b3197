#pragma once
// TiltSteering: tilt steering, turning its object about y with the device's sideways tilt.

#include "engine/core/Component.h"

namespace vaultmire {

class TiltSteering : public vm::Component {
 public:
  int steeringSign = 0;

 protected:
  void OnPhysicsStep() override;
};

}  // namespace vaultmire
