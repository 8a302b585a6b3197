// EnemyBehaviour's guns: arming, the burst routine the charge starts, machine-gun and rifle shots
// resolved by a ray, rocket launches, and the gun's animation helpers the animation content calls.

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/Trace.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/allies/FriendHealth.h"
#include "game/core/EventRelay.h"
#include "game/core/GameLayers.h"
#include "game/damage/BodyPartHealth.h"
#include "game/damage/RocketFlight.h"
#include "game/player/PlayerHealth.h"
#include "game/pools/LevelPool.h"

namespace vaultmire {

namespace {

vm::SceneObject* ModelOf(EnemyBehaviour& ai, GunType gun) {
  switch (gun) {
    case GunType::assaultRifle: return ai.rifleModel.Get();
    case GunType::machineGun: return ai.machineGunModel.Get();
    case GunType::rocketLauncher: return ai.rocketLauncherModel.Get();
    default: return nullptr;
  }
}

bool IsEnemyGun(GunType gun) {
  return gun == GunType::assaultRifle || gun == GunType::machineGun || gun == GunType::rocketLauncher;
}

bool IsHitScan(GunType gun) { return gun == GunType::assaultRifle || gun == GunType::machineGun; }

// As scene files spell the guns.
const char* GunName(GunType gun) {
  switch (gun) {
    case GunType::assaultRifle: return "ak47";
    case GunType::machineGun: return "m60";
    case GunType::rocketLauncher: return "rocket";
    default: return "none";
  }
}

// The pause after each shot.
float ShotWait(GunType gun) {
  return gun == GunType::machineGun ? 0.2f : gun == GunType::assaultRifle ? 1.0f : 5.0f;
}

// A burst lasts 3 or 4 s of the charge (whole seconds), a rocket burst 7 to 14.
float BurstLength(GunType gun) {
  return static_cast<float>(gun == GunType::rocketLauncher ? vm::Random::Range(7, 15) : vm::Random::Range(3, 5));
}

}  // namespace

// ---- arming ----

// Other gun models are left as they are; an unarmed request on an armed enemy resets the spread.
void EnemyBehaviour::SetGun(GunType weapon) {
  if (IsEnemyGun(weapon)) {
    if (vm::SceneObject* model = ModelOf(*this, weapon)) model->SetActive(true);
    gunModel = weapon;
  } else if (!IsEnemyGun(gunModel)) {
    return;
  }
  minAccX = -0.5f;
  maxAccX = 0.5f;
  minAccY = -1;
  maxAccY = 1;
}

vm::Routine EnemyBehaviour::HideGun() {
  co_await vm::WaitSeconds{2.5f};
  if (!IsEnemyGun(gunModel)) co_return;
  if (vm::SceneObject* model = ModelOf(*this, gunModel)) model->SetActive(false);
  gunModel = GunType::none;
  isFiring = false;
  startShooting = true;
}

// ---- bursts ----

// A hit reaction in the way retries on the next tick without the delay. One burst at a time: a
// leftover one is stopped before the next begins, so two never fire side by side.
void EnemyBehaviour::SetShoot() {
  if (InState<&EnemyBehaviour::Charge>() && Armed() && targetDist > static_cast<float>(shootDist)) {
    if (bpzombie && bpzombie->isTakingHit) {
      shootDelay = 0;
    } else {
      shootDelay = -1;
      startShooting = true;
      StopRoutine<&EnemyBehaviour::Firing>();
      StartRoutine<&EnemyBehaviour::Firing>();
      SetAnimBool(gunModel == GunType::rocketLauncher ? "pistolShoot" : "m60Shoot", true);
      isFiring = true;
      return;
    }
  }
  startShooting = true;
}

// The burst outlives the charge: outside it, it waits in 1-s steps with isFiring still set, and
// back in it the guns draw a fresh end time. A rocket burst's end moves on by the time it waited, so
// it keeps the launching time it drew.
vm::Routine EnemyBehaviour::Firing() {
  const GunType gun = gunModel;
  if (!IsEnemyGun(gun)) {
    ExitShooting();
    co_return;
  }
  co_await vm::WaitSeconds{gun == GunType::rocketLauncher ? 2.0f : 1.0f};
  float burstEnd = vm::Time::time() + BurstLength(gun);
  float lostAt = 0;
  for (;;) {
    if (!_targetTrans) break;
    if (!InState<&EnemyBehaviour::Charge>()) {
      if (!enemyLost) lostAt = vm::Time::time();
      enemyLost = true;
      co_await vm::WaitSeconds{1.0f};
      continue;
    }
    if (enemyLost) {
      enemyLost = false;
      if (gun == GunType::rocketLauncher)
        burstEnd += vm::Time::time() - lostAt;
      else
        burstEnd = vm::Time::time() + BurstLength(gun);
      co_await vm::WaitSeconds{1.0f};
    } else if (vm::Time::time() > burstEnd) {
      break;
    }
    if (!AimedAtTarget()) {
      co_await vm::WaitSeconds{0.25f};
      continue;
    }
    Fire(gun);
    co_await vm::WaitSeconds{ShotWait(gun)};
  }
  ExitShooting();
}

// Within 15 degrees of the target seen level; meanwhile the per-frame turn brings it round. A
// target gone during the wait before the aim counts as off.
bool EnemyBehaviour::AimedAtTarget() {
  const vm::Transform* target = _targetTrans.Get();
  if (!target) return false;
  const vm::Vector3 own = position();
  shootTarget = {target->position().x, own.y, target->position().z};
  const vm::Vector3 to = shootTarget - own;
  if (vm::Dot(to, to) == 0) return true;  // standing on it: any heading aims at it
  return vm::Angle(transform().forward(), to) <= kAimToleranceDegrees;
}

void EnemyBehaviour::ExitShooting() {
  SetAnimBool("pistolShoot", false);
  SetAnimBool("m60Shoot", false);
  isFiring = false;
}

// ---- shots ----

void EnemyBehaviour::Fire(GunType gun) {
  if (IsHitScan(gun))
    FireBullet(gun);
  else if (gun == GunType::rocketLauncher)
    LaunchRocket();
}

// The true direction weighted by accuracy, pushed about along the world's axes (not the enemy's).
vm::Vector3 EnemyBehaviour::Spread(vm::Vector3 from) {
  const vm::Vector3 towards = _targetTrans ? _targetTrans->position() - from : transform().forward();
  const float up = vm::Random::Range(minAccY, maxAccY);
  const float right = vm::Random::Range(minAccX, maxAccX);
  shotDirection = vm::Normalized(towards) * static_cast<float>(accuracy) + vm::Vector3(0, up, 0) + vm::Vector3(right, 0, 0);
  return shotDirection;
}

// The ray leaves from the muzzle, through the shooter's own colliders, and stops at the first
// thing of the default layers; walls stop it.
void EnemyBehaviour::FireBullet(GunType gun) {
  vm::SceneObject* from = muzzle.Get();
  if (!from) return;  // the template gives the gun no muzzle: it cannot fire
  const std::string& sound = gun == GunType::machineGun ? machineGunShotSound : rifleShotSound;
  if (aSource && !sound.empty()) aSource->PlayOneShot(sound);
  if (vm::ParticleSystem* flash = (gun == GunType::machineGun ? machineGunMuzzleFlash : rifleMuzzleFlash).Get())
    flash->Emit(1);
  const vm::Vector3 m = from->transform().position();
  const vm::Vector3 d = Spread(m);
  if (LevelPool* pool = LevelPool::Instance()) pool->GiveBulletLineEnemy(m, vm::LookRotation(d));
  const auto hit = vm::Physics::RayCast(m, d, vm::kInfinity, GameLayers::kDefaultQueryMask, vm::QueryTriggers::Ignore,
                                        &transform());
  const float damage = hit ? ActOnShot(gun, *hit) : 0;
  vm::Trace::Write("enemyShot", {{"enemy", object().name()}, {"gun", GunName(gun)},
                                 {"hit", hit ? std::string_view(hit->collider->object().name()) : std::string_view("none")},
                                 {"damage", damage}});
}

// What the first thing hit takes, by its layer: the player, another enemy (killer code 99) or a
// friend or civilian; anything else nothing. Returns the damage dealt.
float EnemyBehaviour::ActOnShot(GunType gun, const vm::RaycastHit& hit) {
  switch (hit.collider->object().layer()) {
    case GameLayers::kPlayer: {
      const float d = gun == GunType::machineGun ? kMachineGunDamage : kRifleDamage;
      PlayerHealth* player = _player ? _player->object().GetComponent<PlayerHealth>() : nullptr;
      if (!player) return 0;
      player->InjectDamage(position(), static_cast<int>(d));
      return d;
    }
    case GameLayers::kEnemyBodyPart: {
      vm::Transform& part = hit.collider->transform();
      if (LevelPool* pool = LevelPool::Instance())
        pool->GiveGunBlood(hit.point, transform().rotation() * vm::Euler(180, 0, 0), &part, 0);
      BodyPartHealth* other = part.root().object().GetComponent<BodyPartHealth>();
      if (!other) return 0;
      other->DecreaseHealth(kEnemyShotDamage, hit.transform, 1, transform().forward(), EventRelay::kKillerEnemyBullet);
      return kEnemyShotDamage;
    }
    case GameLayers::kFriend: {
      FriendHealth* friendHealth = hit.collider->object().GetComponent<FriendHealth>();
      if (!friendHealth && hit.transform) friendHealth = hit.transform->object().GetComponent<FriendHealth>();
      if (!friendHealth) return 0;
      friendHealth->Damage(kFriendShotDamage);
      return static_cast<float>(kFriendShotDamage);
    }
    default: return 0;
  }
}

// The rocket leaves the launcher along the spread direction and passes through its shooter.
void EnemyBehaviour::LaunchRocket() {
  vm::SceneObject* from = rocketMuzzle.Get();
  if (!from || !rocketTemplate) return;  // the template gives the launcher no muzzle or rocket
  if (aSource && !rocketLaunchSound.empty()) aSource->PlayOneShot(rocketLaunchSound);
  const vm::Vector3 m = from->transform().position();
  vm::SceneObject* rocket = vm::CreateFrom(*rocketTemplate, m, vm::LookRotation(Spread(m)));
  if (!rocket) return;
  if (auto* flight = rocket->GetComponent<RocketFlight>()) flight->shooter = &transform();
  vm::Trace::Write("rocketLaunched", {{"enemy", object().name()}});
}

// ---- the gun's animation ----

vm::Routine EnemyBehaviour::BlendShootIn() {
  for (int step = 1; step <= 10; ++step) {
    if (_animator) _animator->SetLayerWeight(1, static_cast<float>(step) / 10);
    co_await vm::WaitSeconds{0.03f};
  }
}

vm::Routine EnemyBehaviour::BlendShootOut() {
  for (int step = 9; step >= 0; --step) {
    if (_animator) _animator->SetLayerWeight(1, static_cast<float>(step) / 10);
    co_await vm::WaitSeconds{0.03f};
  }
  SetAnimBool("m60Shoot", false);
  isFiring = false;
}

namespace {

constexpr int kRampSteps = 40;
constexpr float kRampStep = 0.03f;

float FiringAnimSpeed(float firingSpeed) { return firingSpeed == 0 ? 0.0f : firingSpeed + 0.5f; }

}  // namespace

// The gait slows to the firing speed in 40 steps; at once when it is no faster already.
vm::Routine EnemyBehaviour::LerpShooting() {
  const float from = oldAnimSpeed, to = FiringAnimSpeed(firingSpeed);
  if (from <= to) {
    SetAnimFloat("speed", to);
    co_return;
  }
  for (int step = 1; step <= kRampSteps; ++step) {
    SetAnimFloat("speed", step == kRampSteps ? to : vm::Lerp(from, to, static_cast<float>(step) / kRampSteps));
    co_await vm::WaitSeconds{kRampStep};
  }
}

vm::Routine EnemyBehaviour::LerpMoving() {
  const float from = FiringAnimSpeed(firingSpeed), to = oldAnimSpeed;
  for (int step = 1; step <= kRampSteps; ++step) {
    SetAnimFloat("speed", step == kRampSteps ? to : vm::Lerp(from, to, static_cast<float>(step) / kRampSteps));
    co_await vm::WaitSeconds{kRampStep};
  }
}

}  // namespace vaultmire
