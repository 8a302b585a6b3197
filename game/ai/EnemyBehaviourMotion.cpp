// EnemyBehaviour's body: the per-frame walk, turn and melee strike, speed control, crawling, growling and
// the animator helpers.

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/io/Trace.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/allies/FriendHealth.h"
#include "game/damage/BodyPartHealth.h"
#include "game/player/PlayerHealth.h"

namespace vaultmire {

// ---- every frame ----

void EnemyBehaviour::OnFrame() {
  if (idleOn) return;
  Move();
  TurnToMoveTarget();
  if (attacking && vm::Time::time() > attackTime) Strike();
}

void EnemyBehaviour::Move() {
  if (!_controller || !_controller->isActiveAndEnabled()) return;
  const bool holds = speed == 0 || AtStrikingDistance();
  // Standing to strike on the ground it stands on: a move of nothing would only sweep to find it again.
  if (holds && _controller->isGrounded()) return;
  _controller->SimpleMove(holds ? vm::Vector3(0, 0, 0) : transform().forward() * speed);
}

// Heading straight for its target and already within striking distance of it, measured as the
// attack measures it (from its eyes, squared). The state tick that starts the attack comes only five
// times a second: walking on until then would carry it up against the target, its arms through the
// player's capsule.
bool EnemyBehaviour::AtStrikingDistance() const {
  const vm::Transform* target = _targetTrans.Get();
  if (!target || moveTarget.Get() != target) return false;
  const vm::Vector3 apart = position() + vm::Vector3(0, 1, 0) - target->position();
  return vm::Dot(apart, apart) < attackRange;
}

void EnemyBehaviour::TurnToMoveTarget() {
  if (!moveTarget) return;
  vm::Transform& own = transform();
  const vm::Vector3 along = moveTarget->position() - own.position();
  const float wanted = vm::EulerAngles(vm::LookRotation(along)).y;
  const vm::Vector3 e = own.eulerAngles();
  const float yaw = vm::SmoothDampAngle(e.y, wanted, velocity, minTime, maxRotSpeed, vm::Time::deltaTime());
  own.SetEulerAngles({e.x, yaw, e.z});
}

// A friend or civilian takes 7 at every strike; the player 10, but only from closer than 3 m.
void EnemyBehaviour::Strike() {
  if (vm::SceneObject* target = _target.Get()) {
    bool landed = false;
    if (target->name() != "Player") {
      // A target without a friend's health takes nothing, and no hit is heard.
      if (auto* friendHealth = target->GetComponent<FriendHealth>()) {
        friendHealth->Damage(7);
        landed = true;
      }
    } else if (vm::Distance(target->transform().position(), position()) < 3) {
      if (auto* player = target->GetComponent<PlayerHealth>()) player->InjectDamage(position(), 10);
      landed = true;
    }
    if (landed) PlayHit();
    vm::Trace::Write("enemyStrike", {{"enemy", object().name()}, {"target", target->name()}, {"landed", landed}});
  }
  attackTime = vm::Time::time() + attackRate;
}

void EnemyBehaviour::PlayHit() {
  const int k = vm::Random::Range(0, 5);
  if (aSource && static_cast<std::size_t>(k) < hits.size()) aSource->PlayOneShot(hits[static_cast<std::size_t>(k)]);
}

// ---- speed ----

void EnemyBehaviour::SetPanicSpeed(bool set) {
  if (set && !panicSpeed) {
    StartRoutine(BlendSpeedChange(vm::Clamp(baseSpeed + paniSpdFloat, 0.0f, 6.0f)));
    panicSpeed = true;
  } else if (!set && panicSpeed) {
    StartRoutine(BlendSpeedChange(baseSpeed));
    panicSpeed = false;
  }
}

// Twenty steps over half a second from the animator's speed to the new one.
vm::Routine EnemyBehaviour::BlendSpeedChange(float newSpeed) {
  const float old = _animator ? _animator->GetFloat("speed") : speed;
  constexpr int kSteps = 20;  // counted, not summed: twenty 0.05s in float fall short of 1
  for (int step = 1; step <= kSteps; ++step) {
    speed = vm::Lerp(old, newSpeed, static_cast<float>(step) / kSteps);
    maxRotSpeed = vm::Clamp(speed * 100, 100.0f, 300.0f);
    SetAnimFloat("speed", speed);
    co_await vm::WaitSeconds{0.025f};
  }
}

void EnemyBehaviour::FollowPlayer(bool follow) {
  if (follow && !followingPlayer) {
    followingPlayer = true;
    SetPanicSpeed(true);
    rangeOfSight = kSightHuntingSqr;
  } else if (!follow && followingPlayer) {
    followingPlayer = false;
    SetPanicSpeed(false);
    rangeOfSight = vm::Random::Range(minSight, maxSight);
  }
}

// A target far away: at least 2 m/s per 70 m of distance, up to 3.5, capped at 10.
void EnemyBehaviour::AdjustSpeed(bool set) {
  if (!set || !_targetTrans) return;
  const float d = vm::Distance(position(), _targetTrans->position());
  if (d <= 70) return;
  speed = vm::Clamp(speed, vm::Clamp(2 * d / 70, 0.0f, 3.5f), 10.0f);
  baseSpeed = speed;
  maxRotSpeed = speed * 100;
  SetAnimFloat("speed", speed);
}

// ---- crawling ----

void EnemyBehaviour::SetCrawl() {
  if (AnimBool("Crawl")) return;
  StopTracking();
  StartRoutine(AdjustCrawl());
  delFunc = DelFunc::Bind<&EnemyBehaviour::Crawl>(*this);
  visTarget = _targetTrans;
  moveTarget = _targetTrans;
  zeroVec.y = transform().eulerAngles().y;
  transform().SetRotation(vm::Euler(zeroVec.x, zeroVec.y, zeroVec.z));
  SetAnimBool("Crawl", true);
}

void EnemyBehaviour::SetCrawling() { SetAnimBool("crawling", true); }

// Lies along the ground below, keeping its heading.
vm::Routine EnemyBehaviour::AdjustCrawl() {
  for (;;) {
    const auto hit = vm::Physics::RayCast(position(), {0, -1, 0}, vm::kInfinity,
                                          vm::LayerMask(static_cast<std::uint32_t>(groundMask)));
    if (hit) {
      vm::Transform& own = transform();
      const vm::Quaternion wanted = vm::FromToRotation({0, 1, 0}, hit->normal) *
                                    vm::AngleAxis(own.eulerAngles().y, {0, 1, 0});
      own.SetRotation(vm::Slerp(own.rotation(), wanted, 0.5f));
    }
    co_await vm::WaitSeconds{adjCrawlWait};
  }
}

// ---- growling ----

void EnemyBehaviour::PlayGrowl() {
  // One growler at a time: each repeating call restarts it rather than adding another for good.
  StopRoutine(growlCR_);
  if (object().activeInHierarchy()) growlCR_ = StartRoutine(Growling());
}

vm::Routine EnemyBehaviour::Growling() {
  for (;;) {
    if (!aSource || !aSource->isActiveAndEnabled() || growls.empty()) co_return;
    aSource->PlayOneShot(growls[static_cast<std::size_t>(vm::Random::Range(0, static_cast<int>(growls.size())))]);
    co_await vm::WaitSeconds{static_cast<float>(vm::Random::Range(7, 12))};
  }
}

// ---- animator ----

void EnemyBehaviour::SetAnimFloat(const char* name, float value) {
  if (_animator) _animator->SetFloat(name, value);
}

void EnemyBehaviour::SetAnimBool(const char* name, bool value) {
  if (_animator) _animator->SetBool(name, value);
}

bool EnemyBehaviour::AnimBool(const char* name) const { return _animator && _animator->GetBool(name); }

}  // namespace vaultmire
