// EnemyBehaviour's senses: choosing a target, measuring it, seeing it, switching to the player, and the
// reaction to the player's shots landing nearby.

#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/allies/AttackTargets.h"
#include "game/levels/LevelController.h"

namespace vaultmire {

namespace {

const std::vector<vm::Ref<vm::SceneObject>>* Targets() {
  AttackTargets* mngr = AttackTargets::Instance();
  return mngr ? &mngr->targets : nullptr;
}

float SqrDistance(vm::Vector3 a, vm::Vector3 b) {
  const vm::Vector3 d = a - b;
  return vm::Dot(d, d);
}

bool IsPlayer(const vm::SceneObject& o) { return o.CompareTag("Player"); }

}  // namespace

void EnemyBehaviour::ScanTargets() {
  if (targetLocked) {
    if (!_target)
      targetLocked = false;
    else
      targetDist = SqrDistance(position(), _target->transform().position());
    return;
  }
  // While friends or civilians are listed the scan never picks the player; ties go to the earlier.
  vm::SceneObject* kept = nullptr;
  float keptDist = 0;
  if (const auto* targets = Targets()) {
    const vm::Vector3 eyes = position() + vm::Vector3(0, 1, 0);
    for (const vm::Ref<vm::SceneObject>& entry : *targets) {
      vm::SceneObject* o = entry.Get();
      if (!o) continue;
      targetDist = SqrDistance(eyes, o->transform().position());
      if (IsPlayer(*o) && targets->size() > 1) continue;
      if (!kept || targetDist < keptDist) {
        kept = o;
        keptDist = targetDist;
      }
    }
  }
  if (kept)
    LockTarget(*kept);
  else
    _target = nullptr;
}

void EnemyBehaviour::LockTarget(vm::SceneObject& target) {
  targetLocked = true;
  _target = &target;
  AimAt(&target.transform());
}

// Target transform, sight and walking all follow t, then the distance and sight are measured anew.
void EnemyBehaviour::AimAt(vm::Transform* t) {
  _targetTrans = t;
  visTarget = t;
  moveTarget = t;
  CalculateTDist();
  IsVisual();
}

void EnemyBehaviour::CalculateTDist() {
  if (_targetTrans) targetDist = SqrDistance(position() + vm::Vector3(0, 1, 0), _targetTrans->position());
}

bool EnemyBehaviour::IsVisual() {
  CalculateTDist();
  if (!visTarget) {
    gotVisual = false;
    return false;
  }
  const vm::Transform& own = transform();
  const vm::Vector3 head = own.position() + 1.5f * own.up();
  const vm::Vector3 aside = 0.2f * own.right();
  const vm::Vector3 seen = visTarget->position();
  visualLeft = SegmentClear(head - aside, seen);
  visualRight = SegmentClear(head + aside, seen);
  gotVisual = (visualLeft || visualRight) && targetDist < rangeOfSight;
  return gotVisual;
}

void EnemyBehaviour::CheckPlayer() {
  const auto* targets = Targets();
  if (!targets || targets->size() <= 1 || !_player) return;
  playerDistance = SqrDistance(position(), _player->position());
  const float playerMult = levelController ? levelController->playerTargetWeight : 2.0f;
  const float friendMult = levelController ? levelController->friendTargetWeight : 1.5f;
  const bool onPlayer = _target && _target.Get() == &_player->object();
  if (!onPlayer && targetDist > playerMult * playerDistance) {
    _target = &_player->object();  // targetLocked stays as it was
    AimAt(_player.Get());
    return;
  }
  if (!onPlayer || InState<&EnemyBehaviour::Attack>()) return;
  // Back to a friend the player is much farther than; the last one listed that qualifies wins.
  vm::SceneObject* candidate = nullptr;
  for (const vm::Ref<vm::SceneObject>& entry : *targets) {
    vm::SceneObject* o = entry.Get();
    if (!o || IsPlayer(*o)) continue;
    const float d = SqrDistance(position(), o->transform().position());
    if (playerDistance > d * friendMult) {
      targetDist = d;
      candidate = o;
    }
  }
  if (candidate) LockTarget(*candidate);
}

void EnemyBehaviour::ChangeTargets() {
  if (vm::Random::Range(1, 10) > 4) return;
  if (InState<&EnemyBehaviour::Attack>() || InState<&EnemyBehaviour::Charge>()) return;
  targetLocked = false;
  ScanTargets();
}

void EnemyBehaviour::NullTarget() {
  _target = nullptr;
  _targetTrans = nullptr;
}

// A shot of the player's landing close by: now and then an escape, else a fight or a panic.
void EnemyBehaviour::TakingDamage(vm::Vector3 p) {
  if (isDead || rangeOfSight >= kSightIgnoresShotsSqr) return;
  if (!(SqrDistance(p, position()) < static_cast<float>(retaliationRadiusSqr))) return;
  if (vm::Random::Range(0, escapeProb) == 0) {
    CallLater("SetEscape", 0.3f);
    return;
  }
  idleTime = 0;
  maxIdleTime = 0;
  if (vm::Random::Range(0, fightChance) != 0) {
    waypoints = nodes;
    SetPanicSpeed(true);
  } else {
    rangeOfSight = kSightAlertedSqr;
  }
}

}  // namespace vaultmire
