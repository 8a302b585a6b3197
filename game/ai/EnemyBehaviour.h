#pragma once
// EnemyBehaviour: an enemy's behaviour. A pooled enemy is configured by the level (the Set… calls, in the
// order the spawner makes them) and started with OnCreate; from then on a small state machine,
// ticked five times a second, picks a target among the friends, civilians and the player, wanders,
// hunts along A* paths, charges and strikes. Walking and turning run every frame.
//
// Squared distances are world metres squared; times are scaled game seconds. The class is split by
// concern over EnemyBehaviour*.cpp: life cycle, states, senses (targets and sight), motion (walking, speed,
// crawl, strikes), gunfire (bursts, shots, rockets, the gun's animation), cover and escape.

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
class ObjectTemplate;
class ParticleSystem;
class Transform;
struct RaycastHit;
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

  // ---- gunfire ----
  GunType gunModel = GunType::none;  // the gun carried: none, assaultRifle, machineGun or rocketLauncher
  bool startShooting = true;   // the charge may schedule a burst
  bool isFiring = false;       // a burst is under way: no hit reaction meanwhile
  int shootDelay = 1;          // 0: the next burst starts at once; else 1 s after the charge sees the chance
  bool enemyLost = false;      // the burst has seen the state leave Charge
  int shootDist = 18;          // squared target distance above which it shoots
  float shootMaxRange = 2500;  // and below which
  int accuracy = 20;           // weight of the true direction against the spread
  float firingSpeed = 0;       // animation speeds of the firing ramps
  float oldAnimSpeed = 0;
  vm::Ref<vm::SceneObject> rifleModel, machineGunModel, rocketLauncherModel;  // gun models, shown when given
  float minAccX = 0, maxAccX = 0, minAccY = 0, maxAccY = 0;      // the shots' spread bounds
  vm::Ref<vm::SceneObject> muzzle;        // where rifle and machine-gun shots and their tracers leave
  vm::Ref<vm::SceneObject> rocketMuzzle;  // where rockets leave
  const vm::ObjectTemplate* rocketTemplate = nullptr;
  std::string rifleShotSound, machineGunShotSound, rocketLaunchSound;
  vm::Ref<vm::ParticleSystem> rifleMuzzleFlash, machineGunMuzzleFlash;
  vm::Vector3 shotDirection{0, 0, 0};  // of the last shot, spread included
  vm::Vector3 shootTarget{0, 0, 0};    // the last aim point: the target at the enemy's own height
  static constexpr float kAimToleranceDegrees = 15;
  static constexpr float kRifleDamage = 3, kMachineGunDamage = 1;  // to the player, per hit
  static constexpr int kFriendShotDamage = 3;                       // to a friend or civilian, either gun
  static constexpr float kEnemyShotDamage = 1;                      // to another enemy

  // ---- cover and escape ----
  std::vector<vm::Ref<vm::SceneObject>> WPHides;    // the level's cover points, gathered at the level's set-up
  std::vector<vm::Ref<vm::SceneObject>> WPEscapes;  // every "wpEscape"
  int hideProb = 0;  // one in hideProb LookForHide calls looks for cover
  bool goingHide = false;  // a cover point is claimed: on the way or in it
  vm::Ref<vm::SceneObject> curHideWP;
  vm::Ref<vm::SceneObject> lastHide;  // not chosen again while recorded here
  bool isHiding = false;
  vm::Ref<vm::SceneObject> escLoc;
  static constexpr int kEscapeSearches = 30;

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
  // Starts a burst when charging, armed and beyond the close range (the charge's gunfire hook calls it).
  void SetShoot();
  vm::Routine Firing();
  void ExitShooting();
  // What the animation content calls.
  void WeaponLost() { gunModel = GunType::none; }
  vm::Routine BlendShootIn();
  vm::Routine BlendShootOut();
  vm::Routine LerpShooting();
  vm::Routine LerpMoving();

  // ---- cover ----
  void LookForHide();
  void LocateHide();
  void Hide();
  void WaitFor();
  vm::Routine Hiding();
  void StopHiding();
  // The level's cover points: every CoverPoint of the scene.
  void GatherCoverPoints();

  // ---- escape ----
  void SetEscape();
  void Escape();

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
  void Fire(GunType gun);
  void FireBullet(GunType gun);
  void LaunchRocket();
  vm::Vector3 Spread(vm::Vector3 from);
  float ActOnShot(GunType gun, const vm::RaycastHit& hit);
  bool AimedAtTarget();
  void ReleaseCover();
  void DropCover(bool exposed);
  bool HiddenFromTarget(const vm::Transform& cover) const;
  void TraceHideLeft(const char* reason);
  vm::Vector3 position() const;
  void TracePath();
  vm::RoutineHandle growlCR_;
  vm::RoutineHandle hidingCR_;
  vm::Ref<vm::Transform> tracedFirst_;  // the route last written to the trace
  std::size_t tracedLength_ = 0;
  bool started_ = false;  // OnCreate ran; the first frame must not park a running enemy
};

}  // namespace vaultmire
