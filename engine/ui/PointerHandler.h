#pragma once
// PointerHandler: what a component implements, beside Component, to get raw pointer events from
// the UI event system, as touch sticks and held controls need. An object catches pointers for it
// when it also has a live Image with raycastTarget (or a Button or Slider). Every pointer that went
// down on the object reaches it until that pointer comes up, wherever it moves, so each finger can
// be followed on its own. A handler that CatchesPointers() declines (a component that handles
// pointers in only some of its modes) neither catches nor hears any.

#include "engine/ui/PointerEvent.h"

namespace vm {

class PointerHandler {
 public:
  virtual void OnPointerDown(const PointerEvent& event) { (void)event; }
  virtual void OnDrag(const PointerEvent& event) { (void)event; }
  // Also when the finger was lifted elsewhere or the touch was canceled.
  virtual void OnPointerUp(const PointerEvent& event) { (void)event; }
  virtual bool CatchesPointers() const { return true; }

 protected:
  ~PointerHandler() = default;
};

}  // namespace vm
