#pragma once
// Overlay: immediate drawing from Component::OnDrawOverlay, such as a full-screen red flash when
// the player is hit. Each call adds one rectangle to this frame's OverlayDrawList; outside a
// running engine it does nothing.

#include "engine/math/Color.h"
#include "engine/render-model/Texture.h"
#include "engine/ui/Rect.h"

namespace vm {

class Overlay {
 public:
  // The texture must outlive the frame; nullptr draws a plain rectangle of the tint. A higher
  // depth is drawn over a lower one.
  static void DrawTexture(const Rect& screenRect, const Texture* texture, Color tint = Color::white, int depth = 0);
  // The whole screen.
  static Rect FullScreen();
};

}  // namespace vm
