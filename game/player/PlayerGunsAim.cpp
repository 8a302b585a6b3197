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

struct Pose {
  vm::Vector3 position;
  vm::Vector3 angles;
};

struct GunPoses {
  Pose hip;
  Pose aim;
};

const GunPoses* PosesOf(PlayerGuns::Gun g) {
  static const GunPoses shotgun{{{2.67f, -1.4f, 0.62f}, {356.4001f, 348.82f, 1.069327e-7f}},
                                {{2.31f, -1.305f, -0.07f}, {356.7f, 355.5f, -0.0009834437f}}};
  static const GunPoses sniper{{{-0.3397048f, -0.1924284f, -0.1221253f}, {291.5724f, 14.50244f, 191.5417f}},
                               {{-0.2589039f, -0.3950467f, -0.09328371f}, {5.348286f, 68.8821f, 114.8966f}}};
  static const GunPoses pistol{{{-0.92f, 0.88f, 0.27f}, {0, 0, 0}},
                               {{-1.132004f, 0.9229977f, 0.3450091f}, {359.4098f, 12.03431f, 0.02505787f}}};
  static const GunPoses ak47{{{0.854f, -0.464f, 0.608f}, {358.3f, 1.900009f, 0}},
                             {{0.5840101f, -0.3979975f, 0.03299384f}, {358.4186f, 3.534605f, 359.9554f}}};
  switch (g) {
    case PlayerGuns::Gun::shotGun: return &shotgun;
    case PlayerGuns::Gun::sniper: return &sniper;
    case PlayerGuns::Gun::pistol: return &pistol;
    case PlayerGuns::Gun::ak47: return &ak47;
    default: return nullptr;
  }
}

void SetFov(float fov) {
  if (vm::Camera* cam = vm::Camera::main()) cam->fieldOfView = fov;
}

}  // namespace

void PlayerGuns::SetPose(Gun g, bool aim) {
  const GunPoses* poses = PosesOf(g);
  const vm::Ref<vm::SceneObject>* model = g == Gun::shotGun ? &fps_shotgun
                                          : g == Gun::sniper ? &fps_sniper
                                          : g == Gun::pistol ? &fps_pistol
                                                             : &fps_ak47;
  if (!poses || !*model) return;
  const Pose& pose = aim ? poses->aim : poses->hip;
  (*model)->transform().SetLocalPosition(pose.position);
  (*model)->transform().SetLocalEulerAngles(pose.angles);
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
