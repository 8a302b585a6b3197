#pragma once
// Window pixels (y down from the top left) to the engine's screen pixels (y up from the bottom left).

#include "engine/io/Application.h"
#include "engine/math/Vector.h"

namespace vaultmire {

inline vm::Vector2 ScreenPoint(float windowX, float windowY) {
  return {windowX, static_cast<float>(vm::Application::screenHeight()) - windowY};
}

}  // namespace vaultmire
