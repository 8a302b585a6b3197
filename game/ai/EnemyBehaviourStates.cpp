// EnemyBehaviour's state machine. Update2 runs the state held in delFunc five times a second; each state
// checks its rules in order and the first that applies ends the tick unless it says otherwise.

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/io/Trace.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/allies/AttackTargets.h"

namespace vaultmire {

namespace {

float PlainDistance(vm::Vector3 a, vm::Vector3 b) { return vm::Distance(a, b); }

}  // namespace

void EnemyBehaviour::Update2() {
  if (delFunc) delFunc();
}

// ---- transitions ----

void EnemyBehaviour::SetIdle() {
  targetLocked = false;
  delFunc = DelFunc::Bind<&EnemyBehaviour::Idle>(*this);
  moveTarget = nullptr;
  StopTracking();
}

void EnemyBehaviour::SetGoToWP() {
  SetAnimBool("Moving", true);
  delFunc = DelFunc::Bind<&EnemyBehaviour::GoingtoWP>(*this);
}

void EnemyBehaviour::SetWalk() {
  SetAnimBool("Moving", true);
  delFunc = DelFunc::Bind<&EnemyBehaviour::Walk>(*this);
}

void EnemyBehaviour::SetCharge() {
  SetAnimBool("Moving", true);
  delFunc = DelFunc::Bind<&EnemyBehaviour::Charge>(*this);
  startShooting = true;
  moveTarget = _targetTrans;
  visTarget = _targetTrans;
}

// The scan finds a target again, but SetIdle unlocks it, so the next scan chooses afresh.
void EnemyBehaviour::TargetLost() {
  SetAnimBool("Moving", false);
  targetLocked = false;
  FollowPlayer(false);
  ScanTargets();
  SetIdle();
}

// ---- states ----

void EnemyBehaviour::Idle() {
  if (!_target && TargetCount() > 0) {
    targetLocked = false;
    ScanTargets();
  }
  if (gotVisual) {
    StopTracking();
    SetAnimBool("Idle", false);
    idleOn = false;
    idleTimeSet = false;
    FollowPlayer(true);
    SetCharge();
    return;
  }
  if (maxIdleTime != 0 && !idleTimeSet) {
    idleTime = vm::Time::time() + vm::Random::Range(minIdleTime, maxIdleTime);
    idleTimeSet = true;
  }
  if (!coroutineRunning && _target) {
    if (followingPlayer) {
      StartTracking(_targetTrans.Get());
    } else if (vm::Time::time() > idleTime) {
      idleTimeSet = false;
      DrawWanderPoint();
      if (lastWP && ClearToLastWP()) {
        idleOn = false;
        SetAnimBool("Idle", false);
        SetAnimBool("Moving", true);
        moveTarget = &lastWP->transform();
        SetGoToWP();
        return;
      }
      // Out of sight: walk a path to some wander point, not necessarily the one drawn.
      if (!waypoints.empty()) {
        vm::SceneObject* wp = waypoints[static_cast<std::size_t>(vm::Random::Range(0, static_cast<int>(waypoints.size())))].Get();
        if (wp) StartTracking(&wp->transform());
      }
    }
  }
  if (HasPathPoint()) {
    SetAnimBool("Idle", false);
    idleOn = false;
    SetWalk();
    return;
  }
  if (!idleOn) {
    SetAnimBool("Idle", true);
    idleOn = true;
  }
}

// A fresh index into waypoints, not the last one while there is a choice; none without waypoints.
void EnemyBehaviour::DrawWanderPoint() {
  const int count = static_cast<int>(waypoints.size());
  if (count == 0) {
    lastWP = nullptr;
    return;
  }
  int index = vm::Random::Range(0, count);
  for (int tries = 1; count > 1 && index == lastWPint && tries < 100; ++tries) index = vm::Random::Range(0, count);
  lastWPint = index;
  lastWP = waypoints[static_cast<std::size_t>(index)];
}

void EnemyBehaviour::GoingtoWP() {
  if (!_target) return TargetLost();
  if (gotVisual) {
    FollowPlayer(true);
    SetCharge();
    return;
  }
  if (moveTarget && PlainDistance(position(), moveTarget->position()) < range) return SetIdle();
  if (!ClearToLastWP()) SetWalk();
}

void EnemyBehaviour::Walk() {
  if (!_target) return TargetLost();
  if (!coroutineRunning) {
    if (followingPlayer)
      StartTracking(_targetTrans.Get());
    else if (lastWP)
      StartTracking(&lastWP->transform());
  }
  if (gotVisual) {
    StopTracking();
    FollowPlayer(true);
    SetCharge();
    return;
  }
  if (HasPathPoint()) {
    if (!followingPlayer && lastWP && ClearToLastWP()) {
      moveTarget = &lastWP->transform();
      StopTracking();
      delFunc = DelFunc::Bind<&EnemyBehaviour::GoingtoWP>(*this);
      return;
    }
    if (moveTarget && PlainDistance(position(), moveTarget->position()) < range) {
      ++indx;
      if (HasPathPoint()) moveTarget = (*_waypoints)[static_cast<std::size_t>(indx)];
    }
    return;
  }
  StopTracking();
  if (followingPlayer) FollowPlayer(false);
  SetIdle();
}

void EnemyBehaviour::Charge() {
  if (!_target) return TargetLost();
  if (!gotVisual) return SetWalk();
  TryShooting();
  if (targetDist < attackRange) {
    delFunc = DelFunc::Bind<&EnemyBehaviour::Attack>(*this);
    attackType = ATTACK_HAND_PARAM;
    SetAnimBool(ATTACK_HAND_PARAM, true);
    attacking = true;
    attackTime = vm::Time::time() + 0.5f;
    oldSpeed = speed;
    speed = 0;
  }
}

void EnemyBehaviour::Attack() {
  if (!_target) {
    speed = oldSpeed;
    LeaveAttack();
    targetLocked = false;
    ScanTargets();
    SetIdle();
    FollowPlayer(false);
    return;
  }
  if (targetDist > attackRange + 2.5f) {
    delFunc = DelFunc::Bind<&EnemyBehaviour::Charge>(*this);  // straight back, without SetCharge's settings
    LeaveAttack();
    speed = oldSpeed;
  }
}

void EnemyBehaviour::LeaveAttack() {
  if (!attackType.empty()) SetAnimBool(attackType.c_str(), false);
  attacking = false;
}

void EnemyBehaviour::Crawl() {
  if (!gotVisual)
    speed = 0;
  else if (speed == 0)
    speed = oldSpeed;
  // A crawler reaching its target stands in Attack without striking: attacking stays as it was.
  if (targetDist < attackRange) {
    delFunc = DelFunc::Bind<&EnemyBehaviour::Attack>(*this);
    SetAnimBool(ATTACK_BIT_PARAM, true);
  }
}

// The charge's gunfire chance: a burst 1 s after the first chance, at once after a hit reaction.
void EnemyBehaviour::TryShooting() {
  if (!Armed() || !startShooting || isFiring) return;
  if (!(static_cast<float>(shootDist) < targetDist && targetDist < shootMaxRange)) return;
  if (shootDelay != 0) {
    CallLater<&EnemyBehaviour::SetShoot>(1.0f);
    startShooting = false;
  } else {
    SetShoot();
  }
}

// ---- paths ----

bool EnemyBehaviour::HasPathPoint() const {
  return _waypoints && indx >= 0 && static_cast<std::size_t>(indx) < _waypoints->size();
}

// A new route (another first point or length) goes to the trace as its node names in walking order,
// joined by " > " since names may hold spaces.
void EnemyBehaviour::TracePath() {
  if (!vm::Trace::IsOpen()) return;
  const std::size_t length = _waypoints ? _waypoints->size() : 0;
  vm::Transform* first = length ? (*_waypoints)[0].Get() : nullptr;
  if (first == tracedFirst_.Get() && length == tracedLength_) return;
  tracedFirst_ = first;
  tracedLength_ = length;
  std::string names;
  for (std::size_t i = 0; i < length; ++i) {
    if (i) names += " > ";
    if (vm::Transform* t = (*_waypoints)[i].Get()) names += t->object().name();
  }
  const vm::Vector3 at = position();
  vm::Trace::Write("enemyPath", {{"enemy", object().name()}, {"nodes", length ? names : std::string("none")},
                                 {"x", at.x}, {"z", at.z}});
}

bool EnemyBehaviour::SegmentClear(vm::Vector3 from, vm::Vector3 to) const {
  if (sightMask == 0) return true;
  return !vm::Physics::LineCast(from, to, vm::LayerMask(static_cast<std::uint32_t>(sightMask))).has_value();
}

bool EnemyBehaviour::ClearToLastWP() const {
  return lastWP && SegmentClear(lastWP->transform().position(), position() + vm::Vector3(0, 1, 0));
}

void EnemyBehaviour::StartTracking(vm::Transform* tgt) {
  if (coroutineRunning) return;  // one tracker at a time; keep the handle of the running one
  if (!object().activeInHierarchy()) return;
  aStartCR = StartRoutine(UpdateTrack(tgt));
}

void EnemyBehaviour::StopTracking() {
  if (!coroutineRunning) return;
  StopRoutine(aStartCR);
  coroutineRunning = false;
}

vm::Routine EnemyBehaviour::UpdateTrack(vm::Ref<vm::Transform> tgt) {
  if (coroutineRunning) co_return;
  coroutineRunning = true;
  while (vm::Transform* target = tgt.Get()) {
    _waypoints = _astar ? _astar->ExecuteAstar(target) : nullptr;
    indx = 0;
    if (HasPathPoint()) moveTarget = (*_waypoints)[0];
    TracePath();
    co_await vm::WaitSeconds{astarWait};
  }
  // The target is gone: let the next state start a tracker of its own instead of waiting forever.
  coroutineRunning = false;
}

}  // namespace vaultmire
