// ArmedCompanion's engagement: the sight check every second, the search for the nearest visible
// enemy in range, and the shooting routine that runs while engaged.

#include <limits>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/Trace.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/allies/ArmedCompanion.h"
#include "game/core/GameLayers.h"
#include "game/damage/BodyPartHealth.h"
#include "game/levels/LevelController.h"
#include "game/player/GunData.h"
#include "game/pools/LevelPool.h"

namespace vaultmire {

namespace {

const vm::Vector3 kAimLift{0, ArmedCompanion::kAimHeight, 0};

}  // namespace

// Yaw only, smoothed as an enemy turns; pitch and roll stay.
void ArmedCompanion::LookTarget(vm::Transform* trans) {
  if (!trans) return;
  vm::Transform& own = transform();
  const vm::Vector3 along = trans->position() - own.position();
  if (along.x == 0 && along.z == 0) return;  // straight above or below: no way to face
  const float wanted = vm::EulerAngles(vm::LookRotation(along)).y;
  const vm::Vector3 e = own.eulerAngles();
  const float yaw = vm::SmoothDampAngle(e.y, wanted, velocity, minTime, maxRotSpeed, vm::Time::deltaTime());
  own.SetEulerAngles({e.x, yaw, e.z});
}

// Sight goes to where the shots would go, so a companion never fires at what it cannot see.
bool ArmedCompanion::SightBlocked(const vm::Transform& target) const {
  const vm::Vector3 from = eyes ? eyes->transform().position() : transform().position();
  return vm::Physics::LineCast(from, AimPointOf(target), vm::LayerMask(static_cast<std::uint32_t>(sightMask))).has_value();
}

bool ArmedCompanion::LeftBehind() const {
  return followPlayer && player && SqrDistanceToPlayer() > kLeftBehindSqr;
}

void ArmedCompanion::CheckVisual() {
  if (!enabled()) return;  // a fallen friend's gun looks for nothing
  if (enemy) {
    if (!SightBlocked(*enemy)) return;
    StopRoutine(shootingCR);
    Disengage();
  }
  CheckTargets();
}

// The nearest enemy in sight strictly within range; at equal distances the earlier in the level's
// list.
void ArmedCompanion::CheckTargets() {
  if (LeftBehind() || enemy || shooting || !levelController) return;
  closest = nullptr;
  distance = std::numeric_limits<float>::infinity();
  const vm::Vector3 own = transform().position();
  for (const vm::Ref<vm::SceneObject>& candidate : levelController->enemiesList) {
    if (!candidate || !candidate->activeInHierarchy()) continue;
    vm::Transform& t = candidate->transform();
    targetDist = vm::SqrMagnitude(own - t.position());
    if (targetDist < rangeSq && targetDist < distance && !SightBlocked(t)) {
      closest = &t;
      distance = targetDist;
    }
  }
  if (closest) Engage(*closest);
}

void ArmedCompanion::Engage(vm::Transform& target) {
  enemy = &target;
  if (anim) anim->SetBool("pistolShoot", true);
  shooting = true;
  shootingCR = StartRoutine<&ArmedCompanion::Shoot>();
  firing = true;
}

void ArmedCompanion::Disengage() {
  enemy = nullptr;
  if (anim) anim->SetBool("pistolShoot", false);
  shooting = false;
  firing = false;
}

void ArmedCompanion::CheckForEvents(EventRelay::CurrentEvent currEvent, vm::Transform* t, int) {
  if (currEvent == EventRelay::CurrentEvent::EnemyDied && t && t == enemy.Get()) enemy = nullptr;
}

vm::Routine ArmedCompanion::Shoot() {
  co_await vm::WaitSeconds{GunDataOf(gun).companion.firstShotWait};
  for (;;) {
    // An enemy parked back in its pool is gone as much as a destroyed one.
    if (!enemy || !enemy->object().activeInHierarchy() || LeftBehind()) {
      if (firing) Disengage();
      CheckTargets();
      co_return;
    }
    FireOnce();
    co_await vm::WaitSeconds{fireRate};
  }
}

// The torso, where the enemy has one: an enemy that crawls, or lies at the companion's feet, has its
// body far below chest height, and shots at chest height above its feet would fly over it for ever.
vm::Vector3 ArmedCompanion::AimPointOf(const vm::Transform& target) {
  if (const auto* health = target.object().GetComponent<BodyPartHealth>(); health && health->defaultBodyPart)
    return health->defaultBodyPart->position();
  return target.position() + kAimLift;
}

void ArmedCompanion::FireOnce() {
  const vm::Vector3 from = muzzlePoint ? muzzlePoint->transform().position() : transform().position();
  const vm::Vector3 aim = AimPointOf(*enemy) - from;
  dir = vm::Normalized(aim) * static_cast<float>(accuracy) +
        vm::Vector3(0, 1, 0) * vm::Random::Range(minAccY, maxAccY) +
        vm::Vector3(1, 0, 0) * vm::Random::Range(minAccX, maxAccX);
  const vm::Quaternion along = vm::LookRotation(dir);
  const bool visibleBullet = GunDataOf(gun).companion.visibleBullet;
  LevelPool* pool = LevelPool::Instance();
  if (visibleBullet) {
    if (sniperBulletTemplate) vm::CreateFrom(*sniperBulletTemplate, from, along);
  } else if (pool) {
    pool->GiveBulletLineFriend(from, along);
  }
  if (muzzle) muzzle->Emit(1);
  if (audio && !gunShot.empty()) audio->PlayOneShot(gunShot);

  // The friend's own capsule and body never stop its shot.
  const auto hit = vm::Physics::RayCast(from, vm::Normalized(dir), vm::kInfinity, GameLayers::kDefaultQueryMask,
                                        vm::QueryTriggers::Ignore, Root());
  const bool struck = hit && hit->collider->object().layer() == GameLayers::kEnemyBodyPart;
  vm::Trace::Write("companionShot", {{"companion", CompanionName()}, {"hit", struck},
                                     {"met", hit ? std::string_view(hit->collider->object().name()) : std::string_view("none")}});
  if (!hit) return;
  if (struck) {
    vm::Transform& collider = hit->collider->transform();
    if (pool) pool->GiveGunBlood(hit->point, transform().rotation() * vm::Euler(180, 0, 0), &collider, 0);
    if (auto* health = collider.root().object().GetComponent<BodyPartHealth>())
      health->DecreaseHealth(damage, hit->transform, gunFMult, transform().forward(), killer);
  } else if (visibleBullet && pool) {
    pool->GiveGroundShot(hit->point, vm::Quaternion(1, 0, 0, 0));
  }
}

}  // namespace vaultmire
