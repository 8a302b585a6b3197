#pragma once
// WaypointScript: a wander or route point that settles `height` above the ground when enabled and
// hides its marker mesh. `used` lets route builders claim it.

#include "engine/core/Component.h"

namespace vaultmire {

class WaypointScript : public vm::Component {
 public:
  bool used = false;
  float height = 1.3f;
  float radius = 0.5f;  // the size of its marker while placing it

  bool GetUsed() const { return used; }
  void SetUsed(bool b) { used = b; }

 protected:
  void OnEnabled() override;
};

}  // namespace vaultmire
