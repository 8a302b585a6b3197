/*
 * Polls the touch list every frame once canRotate is set and moves the player for each finger in
 * the Moved phase, so several moving fingers add up. currTouch must be set before Ended runs, as
 * Ended compares it with watchedFinger.
 */
#include "game/player/DragAnywhere.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace vaultmire {

void DragAnywhere::OnFrame() {
  if (!canRotate) return;
  for (int i = 0; i < vm::Input::touchCount(); ++i) {
    const vm::Touch touch = vm::Input::GetTouch(i);
    currTouch = touch.fingerId;
    if (touch.phase == vm::TouchPhase::Began) watchedFinger = currTouch;
    if (touch.phase == vm::TouchPhase::Ended) Ended();
    if (touch.phase == vm::TouchPhase::Moved) Moved(touch);
  }
}

void DragAnywhere::Ended() {
  bool live = false;
  for (int i = 0; i < vm::Input::touchCount(); ++i) {
    const vm::TouchPhase phase = vm::Input::GetTouch(i).phase;
    live = live || (phase != vm::TouchPhase::Ended && phase != vm::TouchPhase::Canceled);
  }
  // If finger 0 is watched and finger 1 lifts while 0 is still down, the watch stays; when 0
  // lifts, or no touch is live, it returns to the field's starting value.
  if (currTouch == watchedFinger || !live) watchedFinger = 64;
}

void DragAnywhere::Moved(const vm::Touch& touch) {
  vm::SceneObject* p = player.Get();
  if (!p) return;
  const float dt = vm::Time::deltaTime();
  p->transform().Translate({touch.deltaPosition.x * rotateSpeed * dt, touch.deltaPosition.y * rotateSpeed * dt, 0});
}

}  // namespace vaultmire

using vaultmire::DragAnywhere;

VM_REGISTER_COMPONENT(DragAnywhere) {
  c.Field<&DragAnywhere::watchedFinger>("watchedFinger");
  c.Field<&DragAnywhere::rotateSpeed>("rotateSpeed");
  c.Field<&DragAnywhere::invertPitch>("invertPitch");
  c.Field<&DragAnywhere::player>("player");
}
