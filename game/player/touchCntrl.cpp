/*
 * Turns the player by dragging a finger: OnCreated takes the starting angles from the object
 * "Player", each move adds to them, and the rotation eases towards the result. Without that object
 * a move turns nothing.
 */
#include "game/player/touchCntrl.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"

namespace vaultmire {

void touchCntrl::OnCreated() {
  cam = object().scene().Find("Main Camera");
  player = object().scene().Find("Player");
  if (vm::SceneObject* p = player.Get()) {
    const float x = p->transform().eulerAngles().x;
    pitch = x > 180 ? x - 360 : x;  // a slight upward tilt reads 350, not a clamp to 80
    yaw = p->transform().eulerAngles().y;
  }
}

void touchCntrl::OnTouchMoved() {
  // The finger that moved becomes the watched one before Watched() looks it up.
  touch2Watch = currTouch;
  const vm::Touch* touch = Watched();
  vm::SceneObject* p = player.Get();
  if (!touch || !p) return;
  const float dt = vm::Time::deltaTime();
  pitch = std::clamp(pitch - dt * touch->deltaPosition.y * rotateSpeed * invertPitch, -80.0f, 80.0f);
  yaw += dt * touch->deltaPosition.x * rotateSpeed * invertPitch;
  vm::Transform& t = p->transform();
  // Goes part of the way per move: with dt 0.02 and slerpSpeed 10 it covers a fifth of the
  // remaining turn.
  t.SetRotation(vm::Slerp(t.rotation(), vm::Euler(pitch, yaw, 0), dt * slerpSpeed));
}

void touchCntrl::OnTouchEndedAnywhere() {
  // With no finger left the watch is dropped even if the ids differ.
  if (currTouch == touch2Watch || NoLiveTouches()) touch2Watch = kNoFinger;
}

}  // namespace vaultmire

using vaultmire::touchCntrl;

VM_REGISTER_COMPONENT(touchCntrl) {
  c.BaseClass<vaultmire::TouchLogic>();
  c.Field<&touchCntrl::slerpSpeed>("slerpSpeed");
  c.Field<&touchCntrl::rotateSpeed>("rotateSpeed");
  c.Field<&touchCntrl::invertPitch>("invertPitch");
  c.Method<&touchCntrl::ChangeSens>("ChangeSens");
  c.Method<&touchCntrl::ChangeSlerp>("ChangeSlerp");
}
