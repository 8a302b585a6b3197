/*
 * Works out UI rectangles on demand, placing each object inside the area of the one above it, from
 * the canvas down. Nothing is cached, so a changed anchor or size shows in the next query. Results
 * are in reference pixels until ScreenAreaOf multiplies them by the canvas's scale factor.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"

namespace vm {
namespace {

// Without a canvas above it an element lays out against the screen at scale 1.
Vector2 CanvasSizeFor(const Canvas* canvas) {
  if (canvas) return canvas->size();
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect AreaIn(const SceneObject& object, Vector2 canvasSize) {
  // The nearest canvas ends the recursion, and its own RectTransform is ignored. Without a canvas,
  // the topmost object's parent area is the whole size passed in.
  if (object.GetComponent<Canvas>()) return {0, 0, canvasSize.x, canvasSize.y};
  const SceneObject* parent = object.parentObject();
  const Rect parentArea = parent ? AreaIn(*parent, canvasSize) : Rect{0, 0, canvasSize.x, canvasSize.y};
  const RectTransform* own = object.GetComponent<RectTransform>();
  return own ? own->PlaceIn(parentArea) : parentArea;
}

}  // namespace

Rect RectTransform::PlaceIn(const Rect& parent) const {
  const Vector2 anchorLow = parent.min() + anchorMin * parent.size();
  const Vector2 anchorHigh = parent.min() + anchorMax * parent.size();
  const Vector2 span = anchorHigh - anchorLow;
  const Vector2 size = span + sizeDelta;
  // Along x, in a parent 200 wide at 0 with anchors and pivot at 0.5, sizeDelta 100 and offset 10,
  // the pivot point is 110 and the rectangle runs from 60 to 160.
  const Vector2 pivotPoint = anchorLow + pivot * span + anchoredPosition;
  const Vector2 low = pivotPoint - pivot * size;
  return {low.x, low.y, size.x, size.y};
}

Rect RectTransform::ScreenRect() const { return ScreenAreaOf(object()); }
Rect RectTransform::CanvasRect() const { return CanvasAreaOf(object()); }

Rect RectTransform::CanvasAreaOf(const SceneObject& object) {
  return AreaIn(object, CanvasSizeFor(CanvasOf(object)));
}

Rect RectTransform::ScreenAreaOf(const SceneObject& object) {
  const Canvas* canvas = CanvasOf(object);
  return AreaIn(object, CanvasSizeFor(canvas)).Scaled(canvas ? canvas->scaleFactor() : 1.0f);
}

const Canvas* RectTransform::CanvasOf(const SceneObject& object) { return object.GetComponentInParent<Canvas>(); }

VM_REGISTER_COMPONENT(RectTransform) {
  c.Field<&RectTransform::anchorMin>("anchorMin");
  c.Field<&RectTransform::anchorMax>("anchorMax");
  c.Field<&RectTransform::pivot>("pivot");
  c.Field<&RectTransform::sizeDelta>("sizeDelta");
  c.Field<&RectTransform::anchoredPosition>("anchoredPosition");
}

}  // namespace vm
