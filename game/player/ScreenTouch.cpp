/*
 * Moves the player object by finger drags while canRotate is set. OnFrame goes through the current
 * touches and stores each finger's id in the static currTouch, shared by all instances, before it
 * calls Ended or Moved. touch2Watch holds the finger that began last, and Ended needs currTouch
 * set first to compare the two.
 */
#include "game/player/ScreenTouch.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace vaultmire {

int ScreenTouch::currTouch = 0;

void ScreenTouch::OnFrame() {
  if (!canRotate) return;
  for (int i = 0; i < vm::Input::touchCount(); ++i) {
    const vm::Touch touch = vm::Input::GetTouch(i);
    currTouch = touch.fingerId;
    if (touch.phase == vm::TouchPhase::Began) touch2Watch = currTouch;
    if (touch.phase == vm::TouchPhase::Ended) Ended();
    if (touch.phase == vm::TouchPhase::Moved) Moved(touch);
  }
}

void ScreenTouch::Ended() {
  bool live = false;
  for (int i = 0; i < vm::Input::touchCount(); ++i) {
    const vm::TouchPhase phase = vm::Input::GetTouch(i).phase;
    live = live || (phase != vm::TouchPhase::Ended && phase != vm::TouchPhase::Canceled);
  }
  // The second test also drops the watch once no touch is live, whichever finger ended.
  if (currTouch == touch2Watch || !live) touch2Watch = 64;
}

void ScreenTouch::Moved(const vm::Touch& touch) {
  vm::SceneObject* p = player.Get();
  if (!p) return;
  const float dt = vm::Time::deltaTime();
  // Each moving finger adds its own shift, watched or not: a drag of 10 at rotateSpeed 2 over 0.02
  // s moves 0.4.
  p->transform().Translate({touch.deltaPosition.x * rotateSpeed * dt, touch.deltaPosition.y * rotateSpeed * dt, 0});
}

}  // namespace vaultmire

using vaultmire::ScreenTouch;

VM_REGISTER_COMPONENT(ScreenTouch) {
  c.Field<&ScreenTouch::touch2Watch>("touch2Watch");
  c.Field<&ScreenTouch::rotateSpeed>("rotateSpeed");
  c.Field<&ScreenTouch::invertPitch>("invertPitch");
  c.Field<&ScreenTouch::player>("player");
}
