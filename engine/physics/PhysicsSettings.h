#pragma once
// PhysicsSettings: a scene's physics, applied when it is created. The layer matrix becomes "every
// pair collides" minus `ignoredLayerPairs` (each entry [a, b], two layers 0..31; none by default).
// A scene without one keeps the matrix it found: the one the game registered.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace vm {

class PhysicsSettings final : public Component {
 public:
  std::vector<Vector2> ignoredLayerPairs;
  Vector3 gravity{0, -9.81f, 0};

 protected:
  void OnCreated() override;
};

}  // namespace vm
