/*
 * Queues rectangles on the current engine's OverlayDrawList, created on first use, and gives the
 * screen's size as a rectangle; nothing is drawn here.
 */
#include "engine/ui/Overlay.h"

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/OverlayDrawList.h"

namespace vm {

void Overlay::DrawTexture(const Rect& screenRect, const Texture* texture, Color tint, int depth) {
  if (Engine* engine = Engine::CurrentOrNull()) engine->GetOrCreateModule<OverlayDrawList>().Add(screenRect, texture, tint, depth);
}

Rect Overlay::FullScreen() {
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace vm
