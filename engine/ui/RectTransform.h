#pragma once
// RectTransform: where a UI element sits inside its parent's rectangle. Anchors are fractions of
// the parent, the pivot a fraction of this rectangle, anchoredPosition the pivot's offset from the
// anchors' reference point and sizeDelta what the rectangle adds to the anchors' span, all in the
// canvas's reference pixels. An object without one fills its parent; a canvas fills the screen.
// The object's Transform plays no part in UI placement.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/Rect.h"

namespace vm {

class Canvas;

class RectTransform final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};
  Vector2 anchoredPosition{0, 0};

  // This rectangle placed inside a parent rectangle (same units as the parent's).
  Rect PlaceIn(const Rect& parent) const;
  // In screen pixels, y up from the bottom left.
  Rect ScreenRect() const;
  // In its canvas's reference pixels, from the canvas's bottom left.
  Rect CanvasRect() const;

  // The area any object covers, with or without a RectTransform of its own.
  static Rect ScreenAreaOf(const SceneObject& object);
  static Rect CanvasAreaOf(const SceneObject& object);
  // The canvas an object is drawn on: the nearest one on it or above it, or nullptr.
  static const Canvas* CanvasOf(const SceneObject& object);
};

}  // namespace vm
