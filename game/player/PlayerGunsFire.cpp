// PlayerGuns's fire check, the shot routine of each gun, the rays and pellets and the recoil.

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Collider.h"
#include "engine/io/Trace.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/core/EventRelay.h"
#include "game/core/GameLayers.h"
#include "game/damage/BodyPartHealth.h"
#include "game/levels/LevelController.h"
#include "game/player/PlayerGuns.h"
#include "game/pools/LevelPool.h"

namespace vaultmire {

namespace {

constexpr float kShotLife = 0.1f;
constexpr float kRecoilPhase = 0.05f;

int LayerOf(const vm::RaycastHit& hit) { return hit.collider->object().layer(); }

BodyPartHealth* HealthOf(const vm::RaycastHit& hit) {
  return hit.collider->transform().root().object().GetComponent<BodyPartHealth>();
}

}  // namespace

void PlayerGuns::CheckIfFire() {
  if (!pressed || !IsGun(_gun)) return;
  const float now = vm::Time::time();
  if (!(now > fireStopped + StateOf(_gun).fireInterval) || reloading) return;
  if (StateOf(_gun).clip >= 1) {
    StartRoutine<&PlayerGuns::Fire>();
    fireStopped = now;
  } else {
    Play(clips_.emptyClick);
    pressed = false;  // one click per press: the player has to press again
  }
}

// One cartridge out, the counters and the label; the shot that empties the clip starts the reload.
void PlayerGuns::SpendRound(GunType g) {
  GunState& gun = StateOf(g);
  --gun.clip;
  ++shotsFired;
  vm::Trace::Write("shot", {{"gun", FormerPlayerGunNumber(g)}, {"shots", shotsFired}});
  ShowAmmo(g);
  if (gun.clip == 0 && gun.reserve > 0) StartRoutine<&PlayerGuns::Reload>();
}

// The sound, the kick of the model and the muzzle flash.
void PlayerGuns::ShotEffects(GunType g) {
  const GunState& gun = StateOf(g);
  const bool streams = GunDataOf(g).flashStreams;
  // Scoped, the flash would fill the whole view.
  if (streams && SliderValue() == 1.0f && gun.muzzle) gun.muzzle->Play(true);
  const bool kickFirst = GunDataOf(g).kickBeforeSound;
  if (kickFirst) Trigger("Shoot");
  Play(gun.shotClip);
  if (!kickFirst) Trigger("Shoot");
  if (!streams && gun.muzzle) gun.muzzle->Emit(1);
}

vm::Routine PlayerGuns::Fire() {
  const GunType g = _gun;
  SpendRound(g);
  ShotEffects(g);
  if (GunDataOf(g).scatters) {
    for (int i = 0; i < 5; ++i) {
      const vm::Transform& cam = Camera();
      const vm::Vector3 f = cam.forward() * (i == 0 ? 1.0f : 25.0f);
      const vm::Vector3 offsets[5] = {{0, 0, 0}, -cam.up(), cam.up(), cam.right(), -cam.right()};
      if (ResolvePellet(g, f + offsets[i])) co_await vm::NextFrame{};
    }
    // One shot counts once, however many pellets found an enemy.
    if (shotgunHit) {
      ++shotsHit;
      vm::Trace::Write("shotHit", {{"gun", FormerPlayerGunNumber(g)}, {"hits", shotsHit}});
      shotgunHit = false;
    } else {
      ++shotsMissed;
    }
  } else {
    ResolveRay(g);
  }
  StartRoutine<&PlayerGuns::Recoil>();
  co_await vm::WaitSeconds{kShotLife};
}

// The camera sits inside the player's own capsule, which no shot of the player means to hit; an
// enemy's body part the camera is inside is hit at once.
std::optional<vm::RaycastHit> PlayerGuns::ShotRay(vm::Vector3 direction) const {
  return vm::Physics::RayCast(Camera().position(), direction, vm::kInfinity, GameLayers::kDefaultQueryMask,
                              vm::QueryTriggers::Ignore, &transform());
}

void PlayerGuns::ResolveRay(GunType g) {
  dir = Camera().forward();
  const std::optional<vm::RaycastHit> hit = ShotRay(dir);
  if (!hit) return;
  const GunData& d = GunDataOf(g);
  // Enemies near the impact of a loud shot react.
  if (d.alertsEnemies && lvlController && !lvlController->enemiesList.empty()) EventRelay::RelayShotHit(hit->point);
  if (LayerOf(*hit) == GameLayers::kEnemyBodyPart) {
    vm::Transform* part = d.bloodOnCollider ? &hit->collider->transform() : hit->transform;
    Bleed(*hit, part);
    if (BodyPartHealth* health = HealthOf(*hit)) health->DecreaseHealth(d.damage, hit->transform, d.force, dir, EventRelay::kKillerPlayer);
    ++shotsHit;
    vm::Trace::Write("shotHit", {{"gun", FormerPlayerGunNumber(g)}, {"hits", shotsHit}});
  } else {
    Puff(*hit);
    ++shotsMissed;
  }
}

// True when the pellet struck an enemy, for which the shot waits a frame before the next pellet.
bool PlayerGuns::ResolvePellet(GunType g, vm::Vector3 direction) {
  const vm::Transform& cam = Camera();
  dir = direction;
  const std::optional<vm::RaycastHit> hit = ShotRay(direction);
  if (!hit) return false;
  const int layer = LayerOf(*hit);
  if (layer == GameLayers::kEnemyBodyPart) {
    // Damage falls with distance: pelletRange units away a pellet does 1, never more than 4.
    const float range = StateOf(g).pelletRange;
    shotgunMultiplier = hit->distance > 0 ? vm::Clamp(range / hit->distance, 0.0f, 4.0f) : 4.0f;
    Bleed(*hit, hit->transform);
    if (BodyPartHealth* health = HealthOf(*hit))
      health->DecreaseHealth(shotgunMultiplier, hit->transform, GunDataOf(g).force, cam.forward(), EventRelay::kKillerPlayer);
    shotgunHit = true;
    return true;
  }
  if (layer == GameLayers::kExplosive) {
    hit->transform->object().SendMessage("Explode");
    return false;
  }
  Puff(*hit);
  return false;
}

void PlayerGuns::Bleed(const vm::RaycastHit& hit, vm::Transform* part) {
  LevelPool* pool = LevelPool::Instance();
  if (!pool) return;
  const vm::Quaternion rot = transform().rotation() * vm::AngleAxis(180.0f, vm::Vector3(1, 0, 0));
  pool->GiveGunBlood(hit.point, rot, part, 0);
}

// Friends and civilians show no impact: the player should not see a puff on them.
void PlayerGuns::Puff(const vm::RaycastHit& hit) {
  if (LayerOf(hit) == GameLayers::kFriend) return;
  if (LevelPool* pool = LevelPool::Instance()) pool->GiveGroundShot(hit.point, vm::QuaternionIdentity());
}

vm::Routine PlayerGuns::Recoil() {
  recoilTime = vm::Time::time() + kRecoilPhase;
  // Aimed or scoped, the kick is smaller so the sight stays on the target.
  const vm::Vector3 kick = !zoomOn && SliderValue() == 1.0f ? recoilRotNeg : recoilRotNegZOff;
  while (vm::Time::time() < recoilTime) {
    if (recoilLayer) recoilLayer->Rotate(kick);
    co_await vm::WaitSeconds{recoilStep};
  }
  recoilTimeBack = vm::Time::time() + kRecoilPhase;
  const vm::Vector3 back = zoomOn || SliderValue() != 1.0f ? recoilRotPosZOff : recoilRotPos;
  while (vm::Time::time() < recoilTimeBack) {
    if (recoilLayer) recoilLayer->Rotate(back);
    co_await vm::WaitSeconds{recoilStep};
  }
}

}  // namespace vaultmire
