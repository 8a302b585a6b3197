/*
 * Turns the frame's touch list into handler calls, setting currTouch before each touch is passed
 * on. A touch that begins on the object's area becomes the watched finger, which a subclass can
 * follow through Watched even after it slides off the area. Nothing here gives that finger up
 * again; the subclass does so.
 */
#include "game/player/RawTouchControl.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"

namespace vaultmire {

void RawTouchControl::OnFrame() {
  const int count = vm::Input::touchCount();
  if (count == 0) {
    OnNoTouches();
    return;
  }
  // Measured once before the loop, so a handler that moves the object does not shift the area for
  // later touches.
  const vm::Rect area = vm::RectTransform::ScreenAreaOf(object());
  for (int i = 0; i < count; ++i) {
    const vm::Touch touch = vm::Input::GetTouch(i);
    currTouch = touch.fingerId;
    if (area.Contains(touch.position)) OnArea(touch);
    Anywhere(touch);
  }
}

void RawTouchControl::OnArea(const vm::Touch& touch) {
  switch (touch.phase) {
    case vm::TouchPhase::Began:
      OnTouchBegan();
      // Set after the handler, so OnTouchBegan still sees the previous finger. A second touch
      // beginning on the area takes the watch over.
      watchedFinger = currTouch;
      break;
    case vm::TouchPhase::Ended: OnTouchEnded(); break;
    case vm::TouchPhase::Moved: OnTouchMoved(); break;
    case vm::TouchPhase::Stationary: OnTouchStayed(); break;
    case vm::TouchPhase::Canceled: break;
  }
}

void RawTouchControl::Anywhere(const vm::Touch& touch) {
  switch (touch.phase) {
    case vm::TouchPhase::Began: OnTouchBeganAnywhere(); break;
    case vm::TouchPhase::Ended: OnTouchEndedAnywhere(); break;
    case vm::TouchPhase::Moved: OnTouchMovedAnywhere(); break;
    case vm::TouchPhase::Stationary: OnTouchStayedAnywhere(); break;
    case vm::TouchPhase::Canceled: break;
  }
}

const vm::Touch* RawTouchControl::Watched() const {
  const vm::InputSystem* input = vm::Input::system();
  return input && watchedFinger != kNoFinger ? input->FindTouch(watchedFinger) : nullptr;
}

bool RawTouchControl::NoLiveTouches() {
  // Lifting touches are still in the list, so the count alone cannot tell. An empty list gives
  // true.
  for (int i = 0; i < vm::Input::touchCount(); ++i) {
    const vm::TouchPhase phase = vm::Input::GetTouch(i).phase;
    if (phase != vm::TouchPhase::Ended && phase != vm::TouchPhase::Canceled) return false;
  }
  return true;
}

}  // namespace vaultmire

using vaultmire::RawTouchControl;

VM_REGISTER_COMPONENT(RawTouchControl) { c.Field<&RawTouchControl::watchedFinger>("watchedFinger"); }
