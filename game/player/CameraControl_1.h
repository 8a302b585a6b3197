#pragma once
// CameraControl_1: the main camera's shake. Only the amplitude the game flow sets so far; the
// player issue completes it.

#include "engine/core/Component.h"

namespace vaultmire {

class CameraControl_1 : public vm::Component {
 public:
  float perlin = 0;
};

}  // namespace vaultmire
