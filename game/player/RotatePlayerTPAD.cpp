#include "game/player/RotatePlayerTPAD.h"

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

void RotatePlayerTPAD::OnFirstFrame() {
  vm::Transform& me = object().transform();
  if (!cameraTransform) {
    // Anywhere under the player: it sits below the recoil layer.
    vm::SceneObject* cam = object().scene().Find("Main Camera");
    if (cam && cam->transform().IsChildOf(me)) cameraTransform = cam;
  }
  oRotation = me.eulerAngles();
  pitch = std::clamp(Signed(oRotation.x), -kPitchLimit, kPitchLimit);
  yaw = oRotation.y;
  eulerRotYaw = vm::Euler(0, yaw, 0);
  // A player placed tilted stands up at once; its camera takes over the tilt.
  me.SetRotation(eulerRotYaw);
  if (vm::Transform* cam = Camera()) cam->SetLocalRotation(vm::Euler(pitch, 0, 0));
  ready_ = true;
}

void RotatePlayerTPAD::PlayerRotation(float horizontal, float vertical) {
  if (!ready_ || vm::Time::timeScale() < kPausedTimeScale) return;
  if (!std::isfinite(horizontal) || !std::isfinite(vertical)) return;
  pitch = std::clamp(pitch - vertical, -kPitchLimit, kPitchLimit);
  yaw = std::fmod(yaw + horizontal, 360.0f);  // no bound, but kept small enough to stay exact
  eulerRotYaw = vm::Euler(0, yaw, 0);
  settling_ = true;
}

void RotatePlayerTPAD::OnLateFrame() {
  if (settling_) Ease(vm::Time::deltaTime() * kEaseRate);
}

void RotatePlayerTPAD::Ease(float fraction) {
  vm::Transform& me = object().transform();
  me.SetRotation(vm::Slerp(me.rotation(), eulerRotYaw, fraction));
  bool settled = vm::Angle(me.rotation(), eulerRotYaw) < kSettledDegrees;
  if (vm::Transform* cam = Camera()) {
    const vm::Quaternion tilt = vm::Euler(pitch, 0, 0);
    cam->SetLocalRotation(vm::Slerp(cam->localRotation(), tilt, fraction));
    settled = settled && vm::Angle(cam->localRotation(), tilt) < kSettledDegrees;
  }
  settling_ = !settled;
}

// The camera while it is still the player's: once detached for an end panel it is left alone.
vm::Transform* RotatePlayerTPAD::Camera() const {
  vm::SceneObject* cam = cameraTransform.Get();
  if (!cam || !cam->transform().IsChildOf(object().transform())) return nullptr;
  return &cam->transform();
}

}  // namespace vaultmire

using vaultmire::RotatePlayerTPAD;

VM_REGISTER_COMPONENT(RotatePlayerTPAD) {
  c.Field<&RotatePlayerTPAD::cameraTransform>("cameraTransform");
  c.Method<&RotatePlayerTPAD::PlayerClicked>("PlayerClicked");
}
