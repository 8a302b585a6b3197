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
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/core/EventRelay.h"
#include "game/damage/BodyPartHealth.h"
#include "game/levels/LevelController.h"
#include "game/player/PlayerGuns.h"
#include "game/pools/LevelPool.h"

namespace vaultmire {

namespace {

constexpr float kShotLife = 0.1f;
constexpr float kRecoilPhase = 0.05f;

// The camera sits inside the player's own capsule, which no shot of the player means to hit.
constexpr vm::LayerMask kShotMask = vm::kDefaultQueryMask & ~vm::LayerMask::Of(vm::Layers::kPlayer);

int LayerOf(const vm::RaycastHit& hit) { return hit.collider->object().layer(); }

BodyPartHealth* HealthOf(const vm::RaycastHit& hit) {
  return hit.collider->transform().root().object().GetComponent<BodyPartHealth>();
}

struct GunStats {
  float damage;
  float force;
};

GunStats StatsOf(PlayerGuns::Gun g) {
  switch (g) {
    case PlayerGuns::Gun::pistol: return {2.0f, 0.5f};
    case PlayerGuns::Gun::ak47: return {1.5f, 0.75f};
    case PlayerGuns::Gun::sniper: return {8.0f, 1.2f};
    default: return {0, 0};
  }
}

}  // namespace

void PlayerGuns::CheckIfFire() {
  if (!pressed || !IsGun(_gun)) return;
  const float now = vm::Time::time();
  if (!(now > fireStopped + RateOf(_gun)) || reloading) return;
  if (*AmmoOf(_gun).clip >= 1) {
    StartRoutine<&PlayerGuns::Fire>();
    fireStopped = now;
  } else {
    Play(clips_.emptyClick);
    pressed = false;  // one click per press: the player has to press again
  }
}

// One cartridge out, the counters and the label; the shot that empties the clip starts the reload.
void PlayerGuns::SpendRound(Gun g) {
  const Ammo a = AmmoOf(g);
  --*a.clip;
  ++shotsFired;
  vm::Trace::Write("shot", {{"gun", static_cast<int>(g)}, {"shots", shotsFired}});
  ShowAmmo(g);
  if (*a.clip == 0 && *a.reserve > 0) StartRoutine<&PlayerGuns::Reload>();
}

vm::Routine PlayerGuns::Fire() {
  const Gun g = _gun;
  SpendRound(g);
  switch (g) {
    case Gun::shotGun:
      Play(clips_.gunFire);
      Trigger("Shoot");
      if (muzzleFireShotgun) muzzleFireShotgun->Emit(1);
      for (int i = 0; i < 5; ++i) {
        const vm::Transform& cam = Camera();
        const vm::Vector3 f = cam.forward() * (i == 0 ? 1.0f : 25.0f);
        const vm::Vector3 offsets[5] = {{0, 0, 0}, -cam.up(), cam.up(), cam.right(), -cam.right()};
        if (ResolvePellet(f + offsets[i])) co_await vm::NextFrame{};
      }
      // One shot counts once, however many pellets found an enemy.
      if (shotgunHit) {
        ++shotsHit;
        vm::Trace::Write("shotHit", {{"gun", static_cast<int>(g)}, {"hits", shotsHit}});
        shotgunHit = false;
      } else {
        ++shotsMissed;
      }
      break;
    case Gun::sniper:
      // Scoped, the flash would fill the whole view.
      if (SliderValue() == 1.0f && muzzleFireSniper) muzzleFireSniper->Play(true);
      Play(clips_.sniperShot);
      Trigger("Shoot");
      ResolveRay(g);
      break;
    case Gun::pistol:
      Play(clips_.pistolShot);
      Trigger("Shoot");
      if (muzzleFirePistol) muzzleFirePistol->Emit(1);
      ResolveRay(g);
      break;
    case Gun::ak47:
      Trigger("Shoot");
      Play(clips_.ak47Shot);
      if (muzzleFireAK47) muzzleFireAK47->Emit(1);
      ResolveRay(g);
      break;
    default:
      break;
  }
  StartRoutine<&PlayerGuns::Recoil>();
  co_await vm::WaitSeconds{kShotLife};
}

void PlayerGuns::ResolveRay(Gun g) {
  const vm::Transform& cam = Camera();
  dir = cam.forward();
  const std::optional<vm::RaycastHit> hit = vm::Physics::RayCast(cam.position(), dir, vm::kInfinity, kShotMask);
  if (!hit) return;
  // Enemies near the impact of a loud shot react; the rifle's burst does not carry that way.
  if (g != Gun::ak47 && lvlController && !lvlController->enemiesList.empty()) EventRelay::RelayShotHit(hit->point);
  if (LayerOf(*hit) == vm::Layers::kEnemyBodyPart) {
    vm::Transform* part = g == Gun::sniper ? &hit->collider->transform() : hit->transform;
    Bleed(*hit, part);
    const GunStats stats = StatsOf(g);
    if (BodyPartHealth* health = HealthOf(*hit)) health->DecreaseHealth(stats.damage, hit->transform, stats.force, dir, EventRelay::kKillerPlayer);
    ++shotsHit;
    vm::Trace::Write("shotHit", {{"gun", static_cast<int>(g)}, {"hits", shotsHit}});
  } else {
    Puff(*hit);
    ++shotsMissed;
  }
}

// True when the pellet struck an enemy, for which the shot waits a frame before the next pellet.
bool PlayerGuns::ResolvePellet(vm::Vector3 direction) {
  const vm::Transform& cam = Camera();
  dir = direction;
  const std::optional<vm::RaycastHit> hit = vm::Physics::RayCast(cam.position(), direction, vm::kInfinity, kShotMask);
  if (!hit) return false;
  const int layer = LayerOf(*hit);
  if (layer == vm::Layers::kEnemyBodyPart) {
    // Damage falls with distance: shotgunDistance units away a pellet does 1, never more than 4.
    shotgunMultiplier = hit->distance > 0 ? vm::Clamp(shotgunDistance / hit->distance, 0.0f, 4.0f) : 4.0f;
    Bleed(*hit, hit->transform);
    if (BodyPartHealth* health = HealthOf(*hit))
      health->DecreaseHealth(shotgunMultiplier, hit->transform, 1.0f, cam.forward(), EventRelay::kKillerPlayer);
    shotgunHit = true;
    return true;
  }
  if (layer == vm::Layers::kExplosive) {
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
  if (LayerOf(hit) == vm::Layers::kFriend) return;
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
