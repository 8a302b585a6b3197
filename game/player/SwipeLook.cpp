/*
 * Turns drags into a pitch and yaw target and eases the player's rotation toward it. OnCreated
 * seeds both angles from the player's own rotation, so the first drag continues from the current
 * view. The easing happens only inside OnTouchMoved, by a fraction of the remaining turn that
 * grows with frame time and slerpSpeed.
 */
#include "game/player/SwipeLook.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"

namespace vaultmire {

void SwipeLook::OnCreated() {
  cam = object().scene().Find("Main Camera");
  player = object().scene().Find("Player");
  if (vm::SceneObject* p = player.Get()) {
    const float x = p->transform().eulerAngles().x;
    pitch = x > 180 ? x - 360 : x;  // a slight upward tilt reads 350, not a clamp to 80
    yaw = p->transform().eulerAngles().y;
  }
}

void SwipeLook::OnTouchMoved() {
  watchedFinger = currTouch;
  const vm::Touch* touch = Watched();
  vm::SceneObject* p = player.Get();
  if (!touch || !p) return;
  const float dt = vm::Time::deltaTime();
  // From pitch 75, a y drag of -10 at rotateSpeed 100 over 0.02 s adds 20, and the clamp holds the
  // result at 80.
  pitch = std::clamp(pitch - dt * touch->deltaPosition.y * rotateSpeed * invertPitch, -80.0f, 80.0f);
  // Yaw has no bound, and invertPitch scales it too, so -1 reverses both directions.
  yaw += dt * touch->deltaPosition.x * rotateSpeed * invertPitch;
  vm::Transform& t = p->transform();
  t.SetRotation(vm::Slerp(t.rotation(), vm::Euler(pitch, yaw, 0), dt * slerpSpeed));
}

void SwipeLook::OnTouchEndedAnywhere() {
  if (currTouch == watchedFinger || NoLiveTouches()) watchedFinger = kNoFinger;
}

}  // namespace vaultmire

using vaultmire::SwipeLook;

VM_REGISTER_COMPONENT(SwipeLook) {
  c.BaseClass<vaultmire::RawTouchControl>();
  c.Field<&SwipeLook::slerpSpeed>("slerpSpeed");
  c.Field<&SwipeLook::rotateSpeed>("rotateSpeed");
  c.Field<&SwipeLook::invertPitch>("invertPitch");
  c.Method<&SwipeLook::ChangeSens>("ChangeSens");
  c.Method<&SwipeLook::ChangeSlerp>("ChangeSlerp");
}
