#pragma once
// EnemyBehaviour: an enemy's behaviour. A pooled enemy is configured by the level (the Set… calls, in the
// order the spawner makes them) and started with OnCreate; from then on a small state machine,
// ticked five times a second, picks a target among the friends, civilians and the player, wanders,
// hunts along A* paths, charges and strikes. Walking and turning run every frame.
//
// Squared distances are world metres squared; times are scaled game seconds. The class is split by
// concern over EnemyBehaviour*.cpp: life cycle, states, senses (targets and sight), motion (walking, speed,
// crawl, strikes).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineHandle.h"
#include "game/ai/NodePathSearch.h"
#include "game/player/GunType.h"

namespace vm {
class Animator;
class AudioSource;
class CapsuleMover;
class Transform;
}  // namespace vm

namespace vaultmire {

class BodyPartHealth;
class LevelController;

class EnemyBehaviour : public vm::Component {
 public:
  using DelFunc = vm::Delegate<void()>;

  static constexpr const char* ATTACK_HAND_PARAM = "hitHand";
  static constexpr const char* ATTACK_BIT_PARAM = "Hit";

  // Squared sight ranges that mean a state rather than a distance; sight fails at or beyond rangeOfSight.
  static constexpr float kSightAnywhereSqr = 9999999;    // before the spawner sets the level's range
  static constexpr float kSightHuntingSqr = 999999;      // hunting or escaping: the target is seen anywhere
  static constexpr float kSightAlertedSqr = 50000;       // fighting back after a shot landed near
  static constexpr float kSightIgnoresShotsSqr = 9999;   // from this range up, shots landing near go unheeded
  static constexpr float kSightDeadSqr = 9;
  static constexpr int kNeverEscapes = 9999999;  // one-in-N escape odds until the spawner sets the level's
  static constexpr int kNoWanderIndex = 9999;    // lastWPint before the first wander point is drawn

  // ---- target and sight ----
  vm::Ref<vm::SceneObject> _target;
  vm::Ref<vm::Transform> _targetTrans;
  bool targetLocked = false;
  float targetDist = 0;
  vm::Ref<vm::Transform> visTarget;
  vm::Ref<vm::Transform> moveTarget;
  bool gotVisual = false;
  bool visualLeft = false, visualRight = false;
  float rangeOfSight = kSightAnywhereSqr;
  float minSight = 500, maxSight = 900;
  int sightMask = 0;
  vm::Ref<vm::Transform> _player;
  float playerDistance = 0;
  vm::Ref<LevelController> levelController;

  // ---- movement and paths ----
  float speed = 0.5f;
  float oldSpeed = 0;
  float baseSpeed = 0;
  float paniSpdFloat = 1;
  bool panicSpeed = false;
  float maxRotSpeed = 2000;
  float minTime = 0.01f;
  float velocity = 0;
  float range = 0.7f;
  vm::Ref<vm::CapsuleMover> _controller;
  vm::Ref<vm::Animator> _animator;
  vm::Ref<vm::Transform> _transform;
  vm::Ref<NodePathSearch> _astar;
  const NodePathSearch::Path* _waypoints = nullptr;  // the searcher's own list; none = no path
  int indx = 0;
  bool coroutineRunning = false;
  vm::RoutineHandle aStartCR;
  std::vector<vm::Ref<vm::SceneObject>> nodes;
  std::vector<vm::Ref<vm::SceneObject>> waypoints;
  vm::Ref<vm::SceneObject> lastWP;
  int lastWPint = kNoWanderIndex;
  bool followingPlayer = false;
  bool idleOn = true;
  bool idleTimeSet = true;
  float idleTime = 0;
  float minIdleTime = 3, maxIdleTime = 7;
  static constexpr float astarWait = 0.5f;
  static constexpr float adjCrawlWait = 0.07f;
  vm::Vector3 zeroVec{0, 0, 0};
  int groundMask = 0;

  // ---- reactions and melee ----
  int escapeProb = kNeverEscapes;
  int fightChance = 1;
  int retaliationRadiusSqr = 1;
  float attackRange = 2;
  bool attacking = false;
  float attackTime = 0;
  float attackRate = 1.3f;
  std::string attackType;
  bool isDead = false;
  vm::Ref<BodyPartHealth> bpzombie;
  vm::Ref<vm::AudioSource> aSource;
  std::vector<std::string> hits;    // melee hit sounds; five are drawn from
  std::vector<std::string> growls;
  DelFunc delFunc;

  // ---- gunfire and cover: what the states read; armed enemies and cover give them behaviour ----
  GunType gunModel = GunType::none;
  bool startShooting = true;
  bool isFiring = false;
  int shootDelay = 1;
  bool enemyLost = false;
  int shootDist = 18;
  float shootMaxRange = 2500;
  int accuracy = 20;
  float firingSpeed = 0;
  std::vector<vm::Ref<vm::SceneObject>> WPEscapes;
  vm::Ref<vm::SceneObject> curHideWP;
  vm::Ref<vm::SceneObject> rifleModel, machineGunModel, rocketLauncherModel;  // gun models, shown when given
  float minAccX = 0, maxAccX = 0, minAccY = 0, maxAccY = 0;      // the shots' spread bounds

  // ---- set-up by the spawner, in this order ----
  void SetPanicSpeed(float min, float max);
  void SetHealth(float multiplier);
  void SetRangeOfSightSqr(int rangeMin, int rangeMax);
  void SetEscapeProbability(int proba) { escapeProb = proba; }
  void SetFightProbability(int proba) { fightChance = proba; }
  void SetRetaliationRAdiusSqr(int rad) { retaliationRadiusSqr = rad; }
  void SetIdleTime(float min, float max);
  void OnCreate(float speedMov, int kills);
  void SetFollowPlayer(int proba);

  // ---- called by other parts of the game ----
  void OnDestroy2();
  void NullTargetGameEnd();
  void TakingDamage(vm::Vector3 p);

  // ---- states, run by the state tick; a transition replaces delFunc ----
  void Update2();
  void Idle();
  void GoingtoWP();
  void Walk();
  void Charge();
  void Attack();
  void Crawl();
  void SetIdle();
  void SetGoToWP();
  void SetWalk();
  void SetCharge();
  void SetCrawl();
  void SetCrawling();
  template <void (EnemyBehaviour::*State)()>
  bool InState() const {
    return delFunc && delFunc == DelFunc::Bind<State>(const_cast<EnemyBehaviour&>(*this));
  }

  // ---- targets and sight ----
  void ScanTargets();
  void CalculateTDist();
  bool IsVisual();
  void CheckPlayer();
  void ChangeTargets();

  // ---- speed ----
  void SetPanicSpeed(bool set);
  void FollowPlayer(bool follow);
  void AdjustSpeed(bool set);
  void AdjustRangeOfSight() { rangeOfSight = kSightAlertedSqr; }
  void NullTarget();
  vm::Routine BlendSpeedChange(float newSpeed);

  // ---- paths ----
  vm::Routine UpdateTrack(vm::Ref<vm::Transform> tgt);
  void StartTracking(vm::Transform* tgt);
  void StopTracking();
  bool HasPathPoint() const;

  // ---- crawling and growling ----
  vm::Routine AdjustCrawl();
  void PlayGrowl();  // starts the growl routine again: what the repeating call runs
  vm::Routine Growling();

  // Arming by the spawner; the gun goes 2.5 s after death, so a reused body starts unarmed.
  void SetGun(GunType weapon);
  vm::Routine HideGun();
  // The gunfire hook of the charge; does nothing for an unarmed enemy.
  void SetShoot();

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDisabled() override;

 private:
  static std::size_t TargetCount();
  void CacheParts();
  void Preload();
  void ScheduleTicks();
  void LockTarget(vm::SceneObject& target);
  void AimAt(vm::Transform* t);
  void TargetLost();
  void LeaveAttack();
  void TryShooting();
  void DropPickups();
  void DrawWanderPoint();
  bool SegmentClear(vm::Vector3 from, vm::Vector3 to) const;
  bool ClearToLastWP() const;
  void Move();
  bool AtStrikingDistance() const;
  void TurnToMoveTarget();
  void Strike();
  void PlayHit();
  void SetAnimFloat(const char* name, float value);
  void SetAnimBool(const char* name, bool value);
  bool AnimBool(const char* name) const;
  bool Armed() const { return gunModel != GunType::none; }
  vm::Vector3 position() const;
  void TracePath();
  vm::RoutineHandle growlCR_;
  vm::Ref<vm::Transform> tracedFirst_;  // the route last written to the trace
  std::size_t tracedLength_ = 0;
  bool started_ = false;  // OnCreate ran; the first frame must not park a running enemy
};

}  // namespace vaultmire
