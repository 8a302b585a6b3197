#include "game/player/PlayerLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace vaultmire {

namespace {

// The pause menu runs the game at a time scale of 0.0001; turns made over it would all land at
// once on resuming.
constexpr float kPausedTimeScale = 0.01f;
constexpr float kSettledDegrees = 0.01f;

float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

}  // namespace

void PlayerLook::OnFirstFrame() {
  vm::Transform& me = object().transform();
  if (!cameraTransform) {
    vm::SceneObject* cam = object().scene().Find("Main Camera");
    if (cam && cam->transform().IsChildOf(me)) cameraTransform = cam;
  }
  oRotation = me.eulerAngles();
  pitch = std::clamp(Signed(oRotation.x), -kPitchLimit, kPitchLimit);
  yaw = oRotation.y;
  eulerRotYaw = vm::Euler(pitch, yaw, 0);
  ready_ = true;
}

void PlayerLook::PlayerRotation(float horizontal, float vertical) {
  if (!ready_ || vm::Time::timeScale() < kPausedTimeScale) return;
  if (!std::isfinite(horizontal) || !std::isfinite(vertical)) return;
  pitch = std::clamp(pitch - vertical, -kPitchLimit, kPitchLimit);
  yaw = std::fmod(yaw + horizontal, 360.0f);  // no bound, but kept small enough to stay exact
  eulerRotYaw = vm::Euler(pitch, yaw, 0);
  settling_ = true;
}

void PlayerLook::OnLateFrame() {
  if (settling_) Ease(vm::Time::deltaTime() * kEaseRate);
}

// The whole player turns, pitch included; the camera, its child, follows. Walking keeps to the
// yaw (PlayerGuns), so looking down does not slow the player.
void PlayerLook::Ease(float fraction) {
  vm::Transform& me = object().transform();
  me.SetRotation(vm::Slerp(me.rotation(), eulerRotYaw, fraction));
  settling_ = vm::Angle(me.rotation(), eulerRotYaw) >= kSettledDegrees;
}

}  // namespace vaultmire

using vaultmire::PlayerLook;

VM_REGISTER_COMPONENT(PlayerLook) {
  c.Field<&PlayerLook::cameraTransform>("cameraTransform");
  c.Method<&PlayerLook::PlayerClicked>("PlayerClicked");
}
