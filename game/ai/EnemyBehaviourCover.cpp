// EnemyBehaviour's cover and escape: choosing and claiming a cover point on the way to the target
// (the states Hide and WaitFor), and running to an escape point after a shot landed near (Escape),
// where the enemy leaves play for good.

#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/io/Trace.h"
#include "engine/math/Random.h"
#include "game/ai/CoverPoint.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/core/EventRelay.h"
#include "game/damage/CoverClaims.h"

namespace vaultmire {

namespace {

float SqrDistance(vm::Vector3 a, vm::Vector3 b) {
  const vm::Vector3 d = a - b;
  return vm::Dot(d, d);
}

bool Claimed(const CoverClaims* claims, const vm::Transform& point) {
  if (!claims) return false;
  for (const vm::Ref<vm::Transform>& taken : claims->takenHides)
    if (taken.Get() == &point) return true;
  return false;
}

constexpr vm::Vector3 kCoverEyes{0, 0.3f, 0};   // crouched behind the cover
constexpr vm::Vector3 kTargetBody{0, 0.5f, 0};  // what of the target would see it
constexpr float kInCoverSqr = 1;                // arrived: within 1 m of the point

}  // namespace

// A pooled body's template cannot name the level's cover points, so it takes them from the scene.
void EnemyBehaviour::GatherCoverPoints() {
  WPHides.clear();
  for (CoverPoint* point : object().scene().FindComponents<CoverPoint>()) WPHides.emplace_back(&point->object());
}

// ---- cover ----

void EnemyBehaviour::LookForHide() {
  if (vm::Random::Range(0, hideProb) == 0) LocateHide();
}

// Hidden from the target: something of the sight layers lies between the point and the target.
bool EnemyBehaviour::HiddenFromTarget(const vm::Transform& cover) const {
  const vm::Transform* target = _targetTrans.Get();
  return target && !SegmentClear(cover.position() + kCoverEyes, target->position() + kTargetBody);
}

// The nearest point hidden from the target, unclaimed, not the last one and nearer the target than
// the enemy stands; a point failing a later test leaves the best distance as it was.
void EnemyBehaviour::LocateHide() {
  if (goingHide) return;
  if (!InState<&EnemyBehaviour::Charge>() && !InState<&EnemyBehaviour::Walk>()) return;
  vm::Log::Info("Locate hide");
  const vm::Transform* target = _targetTrans.Get();
  if (!target) return;
  CoverClaims* claims = CoverClaims::Instance();
  const vm::Vector3 own = position();
  const float enemyToTarget = SqrDistance(target->position(), own);
  float best = std::numeric_limits<float>::infinity();
  vm::SceneObject* chosen = nullptr;
  for (const vm::Ref<vm::SceneObject>& entry : WPHides) {
    vm::SceneObject* point = entry.Get();
    if (!point) continue;
    const vm::Transform& p = point->transform();
    const float d = SqrDistance(own, p.position());
    if (!(d < best) || Claimed(claims, p) || point == lastHide.Get() || !HiddenFromTarget(p) ||
        !(SqrDistance(target->position(), p.position()) < enemyToTarget))
      continue;
    best = d;
    chosen = point;
  }
  if (!chosen) return;
  goingHide = true;
  curHideWP = chosen;
  moveTarget = &chosen->transform();
  visTarget = &chosen->transform();
  lastHide = chosen;
  if (claims) claims->takenHides.emplace_back(&chosen->transform());
  StopTracking();
  delFunc = DelFunc::Bind<&EnemyBehaviour::Hide>(*this);
  vm::Trace::Write("enemyHide", {{"enemy", object().name()}, {"point", chosen->name()}});
}

// While heading for cover the sight test looks at the cover point.
void EnemyBehaviour::Hide() {
  vm::SceneObject* cover = curHideWP.Get();
  if (!cover) return;
  vm::Transform& point = cover->transform();
  if (gotVisual) {
    if (moveTarget.Get() != &point) {
      moveTarget = &point;
      StopTracking();
    }
    if (SqrDistance(point.position(), position()) < kInCoverSqr) {
      isHiding = true;
      visTarget = _targetTrans;
      IsVisual();
      delFunc = DelFunc::Bind<&EnemyBehaviour::WaitFor>(*this);
      StopRoutine(hidingCR_);
      hidingCR_ = StartRoutine<&EnemyBehaviour::Hiding>();
      oldSpeed = speed;
      speed = 0;
      SetAnimBool("Moving", false);
      SetAnimBool("Idle", true);
      vm::Trace::Write("enemyInCover", {{"enemy", object().name()}, {"point", cover->name()}});
      return;
    }
  } else {
    if (!coroutineRunning) StartTracking(&point);
    if (!HasPathPoint()) {
      StopTracking();
      ReleaseCover();
      goingHide = false;
      SetCharge();
      TraceHideLeft("unreachable");  // lastHide stays: it is not tried again next time
      return;
    }
    const vm::Transform* next = (*_waypoints)[static_cast<std::size_t>(indx)].Get();
    // Squared against the arrival distance here, where the walking states compare it plain.
    if (next && SqrDistance(position(), next->position()) < range) {
      ++indx;
      if (HasPathPoint()) moveTarget = (*_waypoints)[static_cast<std::size_t>(indx)];
    }
  }
  if (!_targetTrans)
    DropCover(false);
  else if (!HiddenFromTarget(point))
    DropCover(true);
}

// Exposed cover may be chosen again later; a lost target leaves nothing to hide from.
void EnemyBehaviour::DropCover(bool exposed) {
  StopTracking();
  ReleaseCover();
  goingHide = false;
  if (exposed) lastHide = nullptr;
  SetCharge();
  TraceHideLeft(exposed ? "exposed" : "targetGone");
}

void EnemyBehaviour::WaitFor() {
  if (!gotVisual) return;
  TraceHideLeft("targetSeen");
  StopHiding();
}

// The handle is cleared before leaving cover, so StopHiding does not stop the routine it runs in.
vm::Routine EnemyBehaviour::Hiding() {
  co_await vm::WaitSeconds{static_cast<float>(vm::Random::Range(5, 10))};
  hidingCR_ = {};
  TraceHideLeft("timeUp");
  StopHiding();
}

void EnemyBehaviour::StopHiding() {
  StopRoutine(hidingCR_);
  hidingCR_ = {};
  isHiding = false;
  SetAnimBool("Idle", false);
  SetCharge();
  goingHide = false;
  speed = oldSpeed;
  ReleaseCover();
}

// Takes the claimed point out of the shared list and forgets it.
void EnemyBehaviour::ReleaseCover() {
  if (vm::SceneObject* cover = curHideWP.Get())
    if (CoverClaims* claims = CoverClaims::Instance()) claims->Release(&cover->transform());
  curHideWP = nullptr;
}

void EnemyBehaviour::TraceHideLeft(const char* reason) {
  vm::Trace::Write("enemyHideLeft", {{"enemy", object().name()}, {"reason", reason}});
}

// ---- escape ----

// Up to 30 escape points drawn at random; the 30th search gives up whatever it found. The path's
// first point is walked to first.
void EnemyBehaviour::SetEscape() {
  vm::Log::Info("Trying to escape");
  const bool mayEscape = InState<&EnemyBehaviour::Charge>() || InState<&EnemyBehaviour::Walk>() ||
                         InState<&EnemyBehaviour::Idle>() || InState<&EnemyBehaviour::GoingtoWP>() ||
                         InState<&EnemyBehaviour::Hide>();
  if (WPEscapes.empty() || !mayEscape) {
    vm::Log::Warning("Could not set escaping.");
    return;
  }
  vm::SceneObject* point = nullptr;
  for (int search = 1; search <= kEscapeSearches; ++search) {
    vm::SceneObject* drawn = WPEscapes[static_cast<std::size_t>(vm::Random::Range(0, static_cast<int>(WPEscapes.size())))].Get();
    _waypoints = drawn && _astar ? _astar->ExecuteAstar(&drawn->transform()) : nullptr;
    if (search == kEscapeSearches) return;
    if (_waypoints && !_waypoints->empty()) {
      point = drawn;
      break;
    }
  }
  escLoc = point;
  rangeOfSight = kSightHuntingSqr;
  visTarget = &point->transform();
  IsVisual();  // what it saw was its target: the first tick must judge the escape point
  idleOn = false;
  StopTracking();
  SetAnimBool("Idle", false);
  SetAnimBool("Moving", true);
  indx = 0;
  moveTarget = (*_waypoints)[0];
  delFunc = DelFunc::Bind<&EnemyBehaviour::Escape>(*this);
  if (_animator) _animator->SetTrigger("escape");
  SetPanicSpeed(true);
  vm::Trace::Write("enemyEscape", {{"enemy", object().name()}, {"point", point->name()}});
  if (curHideWP) {
    if (CoverClaims* claims = CoverClaims::Instance()) claims->Release(&curHideWP->transform());
    TraceHideLeft("escape");
  }
}

// The path is not planned again: past its last point the enemy heads on for that point until the
// escape point comes into view. An escape point lost from view again sends it back to the path
// point it was walking to, not into the wall between.
void EnemyBehaviour::Escape() {
  vm::SceneObject* point = escLoc.Get();
  if (!point) return;
  if (gotVisual)
    moveTarget = &point->transform();
  else if (moveTarget.Get() == &point->transform() && HasPathPoint())
    moveTarget = (*_waypoints)[static_cast<std::size_t>(indx)];
  if (HasPathPoint() && moveTarget && vm::Distance(position(), moveTarget->position()) < range) {
    ++indx;
    if (HasPathPoint()) moveTarget = (*_waypoints)[static_cast<std::size_t>(indx)];
  }
  if (vm::Distance(position(), point->transform().position()) < range) {
    delFunc = {};
    EventRelay::RelayEnemyRemoved(EventRelay::CurrentEvent::EnemyEscaped, &transform(), EventRelay::kEscapedCode);
    object().scene().Destroy(object());
  }
}

}  // namespace vaultmire
