#pragma once
// WaypointMarker: a wander or route point that settles `height` above the ground when enabled and
// hides its marker mesh. `used` lets route builders claim it.

#include "engine/core/Component.h"

namespace vaultmire {

class WaypointMarker : public vm::Component {
 public:
  bool used = false;
  float height = 1.3f;
  float radius = 0.5f;  // the size of its marker while placing it

  bool GetUsed() const { return used; }
  void SetUsed(bool b) { used = b; }

 protected:
  void OnEnabled() override;

 private:
  // Moves the point `height` above the ground below it; with none, it stays as it is.
  void Settle();
};

}  // namespace vaultmire
