#pragma once
// SpawnPointMarker: a spawn-point marker that settles `height` above the ground below it when enabled, so
// designers may place markers roughly. Over a hole it stays 300 m up, out of the way.

#include "engine/core/Component.h"

namespace vaultmire {

class SpawnPointMarker : public vm::Component {
 public:
  float radius = 0.5f;  // the marker's size in editors; the game draws nothing
  float height = 1.3f;  // rest height above the ground

  static constexpr float kLift = 300.0f;

 protected:
  void OnEnabled() override;
};

}  // namespace vaultmire
