#pragma once
// Window points (y down from the top left) to the engine's screen pixels (y up from the bottom
// left). SDL reports the mouse in window points; a high-DPI window draws more pixels than it has
// points, and the engine's screen is the drawable's size.

#include "engine/io/Application.h"
#include "engine/math/Vector.h"

namespace vaultmire {

// Drawable pixels per window point on each axis; 1 while either size is unknown.
inline vm::Vector2 PixelsPerPoint(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  if (windowWidth <= 0 || windowHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0) return {1, 1};
  return {static_cast<float>(drawableWidth) / static_cast<float>(windowWidth),
          static_cast<float>(drawableHeight) / static_cast<float>(windowHeight)};
}

inline vm::Vector2 ScreenPoint(float windowX, float windowY, vm::Vector2 pixelsPerPoint = {1, 1}) {
  return {windowX * pixelsPerPoint.x, static_cast<float>(vm::Application::screenHeight()) - windowY * pixelsPerPoint.y};
}

}  // namespace vaultmire
