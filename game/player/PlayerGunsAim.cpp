// PlayerGuns's aim mode for the shotgun, pistol and assault rifle: the gun to its aiming pose, a
// narrower view, no crosshair and half the walking speed.

#include "engine/core/Transform.h"
#include "engine/io/Trace.h"
#include "engine/render-model/Camera.h"
#include "game/player/ScopeSway.h"
#include "game/player/PlayerGuns.h"

namespace vaultmire {

namespace {

constexpr float kSwayFactor = 3.5f;

void SetFov(float fov) {
  if (vm::Camera* cam = vm::Camera::main()) cam->fieldOfView = fov;
}

}  // namespace

void PlayerGuns::SetPose(GunType g, bool aim) {
  const vm::Ref<vm::SceneObject>& model = StateOf(g).model;
  if (!model) return;
  const GunPose& pose = aim ? GunDataOf(g).aim : GunDataOf(g).hip;
  model->transform().SetLocalPosition(pose.position);
  model->transform().SetLocalEulerAngles(pose.angles);
}

void PlayerGuns::ZoomGun() {
  if (reloading) return;
  if (zoomOn) {
    speed = speedRun;
    if (scopeSway) scopeSway->swayStrength *= kSwayFactor;
    if (!IsGun(_gun)) return;
    SetPose(_gun, false);
    SetFov(60);
    if (crossHair) crossHair->SetActive(true);
    zoomOn = false;
    vm::Trace::Write("aim", {{"on", false}});
    return;
  }
  speed = speedAim;
  if (scopeSway) scopeSway->swayStrength /= kSwayFactor;
  // Aiming starts from a steady view: accumulated recoil and sway are dropped.
  if (_camTrans) _camTrans->SetLocalEulerAngles({0, 0, 0});
  if (recoilLayer) recoilLayer->SetLocalEulerAngles({0, 0, 0});
  if (!IsGun(_gun)) return;
  SetPose(_gun, true);
  SetFov(40);
  if (crossHair) crossHair->SetActive(false);
  zoomOn = true;
  vm::Trace::Write("aim", {{"on", true}});
}

void PlayerGuns::DesetZoom() {
  if (zoomOn) ZoomGun();
}

}  // namespace vaultmire
