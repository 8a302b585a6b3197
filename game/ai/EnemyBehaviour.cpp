// EnemyBehaviour's life cycle: creation, parking on the first frame, the spawner's set-up calls, the start
// (OnCreate), death and game end.

#include "game/ai/EnemyBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneDescription.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/Trace.h"
#include "engine/math/Random.h"
#include "engine/physics/CapsuleMover.h"
#include "game/allies/AttackTargets.h"
#include "game/core/EventRelay.h"
#include "game/damage/BodyPartHealth.h"
#include "game/damage/CoverClaims.h"
#include "game/levels/LevelController.h"
#include "game/pools/LevelPool.h"

namespace vaultmire {

namespace {

vm::Scene& CurrentScene() { return vm::Engine::Current().scene(); }

// These lookups serve both the code below and the registration at the end of the file, so the
// needs declared there match what is really searched for.
constexpr vm::SceneLookup<> kPlayer{"Player"};
constexpr vm::SceneLookup<LevelController> kLevelScript{"Game Manager"};
// Where to run to, and what to walk toward (the path nodes when the level has no friend targets).
constexpr vm::TagLookup<> kEscapePoints{"wpEscape"};
constexpr vm::TagLookup<> kFriendTargets{"friend target"};

// Filled in place: an enemy taken from the pool again keeps the lists' storage.
void FillTagged(const vm::TagLookup<>& lookup, std::vector<vm::Ref<vm::SceneObject>>& out) {
  out.clear();
  CurrentScene().ForEachWithTag(lookup.name(), [&out](vm::SceneObject& o) { out.emplace_back(&o); });
}

}  // namespace

// Without an AttackTargets instance the count is 0, which ScheduleTicks treats like a single
// target: no CheckPlayer tick.
std::size_t EnemyBehaviour::TargetCount() {
  AttackTargets* mngr = AttackTargets::Instance();
  return mngr ? mngr->targets.size() : 0;
}

vm::Vector3 EnemyBehaviour::position() const { return transform().position(); }

// Takes only what sits on the enemy itself; the player and the level are looked up later, in
// CacheParts.
void EnemyBehaviour::OnCreated() {
  _animator = GetComponent<vm::Animator>();
  _transform = &transform();
}

// Runs from OnFirstFrame or from an OnCreate that comes before it, and in that second case runs
// twice, which only finds the same parts again. A scene object that is not found leaves its
// reference as it was.
void EnemyBehaviour::CacheParts() {
  aSource = GetComponent<vm::AudioSource>();
  bpzombie = GetComponent<BodyPartHealth>();
  _astar = GetComponent<NodePathSearch>();
  _controller = GetComponent<vm::CapsuleMover>();
  if (vm::SceneObject* player = kPlayer.Find(CurrentScene())) _player = &player->transform();
  if (vm::SceneObject* gm = kLevelScript.Find(CurrentScene())) levelController = gm->GetComponent<LevelController>();
}

// At level start, not at the first strike: a clip read from disk mid-fight is a visible hitch, and an
// animator parameter seen for the first time costs an allocation.
void EnemyBehaviour::Preload() {
  vm::AudioLibrary& library = vm::Engine::Current().GetOrCreateModule<vm::AudioMixer>().library();
  for (const auto* clips : {&hits, &growls})
    for (const std::string& clip : *clips) (void)library.Load(clip);
  for (const std::string* clip : {&rifleShotSound, &machineGunShotSound, &rocketLaunchSound})
    if (!clip->empty()) (void)library.Load(*clip);
  if (!_animator) return;
  // Only a parameter the animator does not have yet is written. An enemy started before its first
  // frame may already be animating, and a plain write would reset its flags to false.
  for (const char* flag : {"Idle", "Moving", "hitHand", "Hit", "Crawl", "crawling", "m60Shoot", "pistolShoot"})
    if (!_animator->FindParameter(flag)) _animator->SetBool(flag, false);
}

void EnemyBehaviour::OnFirstFrame() {
  // Both calls stand before the started_ test, so an enemy started early still gets its sounds and
  // animator parameters loaded here.
  CacheParts();
  Preload();
  // Taken and started before its first frame came round: it is already running, leave it be.
  if (started_) return;
  _target = nullptr;
  FillTagged(kEscapePoints, WPEscapes);
  startShooting = true;
  targetLocked = false;
  // Idle is the resting state: a parked enemy holds it, and OnDestroy2 binds it again for the
  // body's next use.
  delFunc = DelFunc::Bind<&EnemyBehaviour::Idle>(*this);
  coroutineRunning = false;
  gotVisual = true;
  firingSpeed = 0;
  SetAnimFloat("runType", vm::Random::Range(0.0f, 1.0f));
  SetAnimFloat("speed", vm::Random::Range(0.0f, 2.0f));
  zeroVec = {0, 0, 0};
  // The mover and the animator stay off while the enemy is parked; OnCreate switches both on
  // again.
  if (_controller) _controller->SetEnabled(false);
  oldSpeed = speed;
  paniSpdFloat = 1;
  if (_animator) _animator->SetEnabled(false);
  aStartCR = {};
  object().SetActive(false);  // parked until the level takes it from the pool
}

// Draws the panic factor itself. The overload taking a bool, which SetFollowPlayer calls, is the
// one that switches panic on or off.
void EnemyBehaviour::SetPanicSpeed(float min, float max) { paniSpdFloat = vm::Random::Range(min, max); }

void EnemyBehaviour::SetHealth(float multiplier) {
  // The spawner calls this before OnCreate, so CacheParts may not have run yet and the reference
  // can still be empty.
  if (!bpzombie) bpzombie = GetComponent<BodyPartHealth>();
  if (bpzombie) bpzombie->AdjustHealth(multiplier);
}

// The limits are squared metres, and the integer draw leaves out its upper end: 500 and 900 give
// 500 to 899, a sight of about 22 to 30 m. SetFollowPlayer may replace the drawn value, so it has
// to come after this call.
void EnemyBehaviour::SetRangeOfSightSqr(int rangeMin, int rangeMax) {
  minSight = static_cast<float>(rangeMin);
  maxSight = static_cast<float>(rangeMax);
  rangeOfSight = static_cast<float>(vm::Random::Range(rangeMin, rangeMax));
}

void EnemyBehaviour::SetIdleTime(float min, float max) {
  minIdleTime = min;
  maxIdleTime = max;
}

// Starts a fresh enemy or restarts a pooled one, after the other set-up calls except
// SetFollowPlayer. It must bear being called twice, hence the unsubscribing and the cancelling of
// ticks before they are set up again.
void EnemyBehaviour::OnCreate(float speedMov, int /*kills*/) {
  // Only the first start needs this; started_ is not cleared on death, so a reused body keeps the
  // references it has.
  if (!started_) CacheParts();
  started_ = true;
  isDead = false;
  if (_animator && !_animator->enabled()) _animator->SetEnabled(true);
  // Unsubscribing first keeps a second start from doubling every reaction.
  EventRelay::Current().ShotHit.Unsubscribe(EventRelay::ShotHitSomething::Bind<&EnemyBehaviour::TakingDamage>(*this));
  // OnDisabled and OnDestroy2 both end this subscription, so each start has to make it anew.
  EventRelay::Current().ShotHit.Subscribe(EventRelay::ShotHitSomething::Bind<&EnemyBehaviour::TakingDamage>(*this));
  if (_controller) _controller->SetEnabled(true);
  SetAnimFloat("runType", vm::Random::Range(0.0f, 1.0f));
  // All three speeds begin equal. Later code changes speed and takes it back from oldSpeed, as
  // when the enemy stops in cover and leaves it again.
  speed = oldSpeed = baseSpeed = speedMov;
  SetAnimFloat("speed", speedMov);
  // Follows from the speed and replaces the registered value: a speed of 3 gives 300.
  maxRotSpeed = speed * 100;
  // The nodes must be gathered before the friend targets, because an empty waypoints list is
  // filled by copying them.
  FillTagged(NodePathSearch::kNodes, nodes);
  FillTagged(kFriendTargets, waypoints);
  if (waypoints.empty()) waypoints = nodes;
  GatherCoverPoints();
  ScheduleTicks();
  ScanTargets();
  const vm::Vector3 at = position();
  vm::Trace::Write("enemyStarted", {{"enemy", object().name()}, {"speed", speedMov}, {"x", at.x}, {"z", at.z}});
}

void EnemyBehaviour::ScheduleTicks() {
  CancelCalls();  // a restart must not leave two of each tick running
  CallRepeating<&EnemyBehaviour::Update2>(0.2f, 0.2f);
  CallRepeating<&EnemyBehaviour::IsVisual>(0.2f, 0.2f);
  // The count is read only here, so targets that join or leave later do not start or stop this
  // tick until the enemy is started again.
  if (TargetCount() > 1) CallRepeating<&EnemyBehaviour::CheckPlayer>(3.0f, 2.0f);
  PlayGrowl();
  // The interval is drawn once per start, a whole number from 10 to 19 seconds, so enemies differ
  // from one another while each keeps its own rhythm.
  CallRepeating<&EnemyBehaviour::PlayGrowl>(1.0f, static_cast<float>(vm::Random::Range(10, 20)));
}

// One chance in proba: with 4 the draw gives 0 to 3 and only 0 makes the enemy hunt. An enemy
// already following is left as it is.
void EnemyBehaviour::SetFollowPlayer(int proba) {
  if (vm::Random::Range(0, proba) != 0 || followingPlayer) return;
  followingPlayer = true;
  SetPanicSpeed(true);
  rangeOfSight = kSightHuntingSqr;
}

// The subscription is bound to this object, so an enemy that is switched off must not stay in the
// relay's list.
void EnemyBehaviour::OnDisabled() {
  EventRelay::Current().ShotHit.Unsubscribe(EventRelay::ShotHitSomething::Bind<&EnemyBehaviour::TakingDamage>(*this));
}

// Handles death without destroying the object: it stops everything running and puts the state back
// so that the pool can hand the body out again. Ticks and routines are stopped first, so none of
// them acts on half-cleared state.
void EnemyBehaviour::OnDestroy2() {
  isDead = true;
  CancelCalls();
  speed = 0;
  delFunc = DelFunc::Bind<&EnemyBehaviour::Idle>(*this);
  StopAllRoutines();
  _targetTrans = nullptr;
  coroutineRunning = false;
  // The list belongs to the path searcher, so the pointer is only dropped, not freed.
  _waypoints = nullptr;
  gotVisual = followingPlayer = targetLocked = panicSpeed = idleTimeSet = false;
  idleOn = true;
  _target = nullptr;
  // A squared range of 9 is a sight of 3 m.
  rangeOfSight = kSightDeadSqr;
  EventRelay::Current().ShotHit.Unsubscribe(EventRelay::ShotHitSomething::Bind<&EnemyBehaviour::TakingDamage>(*this));
  // Out of cover for good: a body the pool gives out again must be free to seek cover anew.
  if (curHideWP) TraceHideLeft("died");
  // Gives the claimed point back to the shared list so that other enemies can take it. It also
  // clears curHideWP, so the trace above has to be written first.
  ReleaseCover();
  hidingCR_ = {};  // stopped with the rest
  goingHide = isHiding = false;
  lastHide = nullptr;
  DropPickups();
  // Must come after StopAllRoutines, which would otherwise stop this routine too and leave the gun
  // on the body.
  if (Armed()) StartRoutine<&EnemyBehaviour::HideGun>();
  SetAnimBool("m60Shoot", false);
  SetAnimBool("pistolShoot", false);
  shootDelay = 1;
  attacking = false;
  enemyLost = false;
  SetAnimBool("hitHand", false);
}

// An ammunition box every so many deaths (by chance), else perhaps a grenade box.
void EnemyBehaviour::DropPickups() {
  LevelController* level = levelController.Get();
  LevelPool* pool = LevelPool::Instance();
  if (!level || !pool) return;
  const vm::Vector3 at = position();
  // With giveAmmoDeaths at 5, the sixth death is the first to qualify, and then half the draws
  // give a box. A failed draw keeps the count, so the next death tries again, and this one goes on
  // to the grenade draw.
  if (level->giveAmmo && level->enemyDeaths > level->giveAmmoDeaths && vm::Random::Range(0, 2) == 0) {
    level->enemyDeaths = 0;
    pool->GiveAmmobox(at + vm::Vector3(0, 1, 0));
    return;
  }
  // One chance in ammoProb: 4 gives a box in a quarter of the draws. Either flag opens this draw.
  if ((level->giveAmmo || level->giveGrenades) && vm::Random::Range(0, level->ammoProb) == 0)
    pool->GiveGrenadebox(at + vm::Vector3(0, 0.5f, 0));
}

void EnemyBehaviour::NullTargetGameEnd() {
  _target = nullptr;
  _targetTrans = nullptr;
  // Left empty rather than set to Idle as on death: InState is then false for every state, so
  // calls that test for one, such as LocateHide and SetEscape, do nothing.
  delFunc = {};
  CancelCalls();
  StopAllRoutines();
  coroutineRunning = false;  // the tracker was stopped with the rest
}

}  // namespace vaultmire

using vaultmire::EnemyBehaviour;

VM_REGISTER_COMPONENT(EnemyBehaviour) {
  using vm::Need;
  c.LooksUp(vaultmire::kPlayer, Need::Required());
  c.LooksUp(vaultmire::kLevelScript, Need::Required());
  // The tagged lists may be empty: SetEscape gives up without escape points, and OnCreate falls
  // back on the path nodes when there are no friend targets.
  c.LooksUpTagged(vaultmire::kEscapePoints, Need::Optional());
  c.LooksUpTagged(vaultmire::NodePathSearch::kNodes, Need::Optional());
  c.LooksUpTagged(vaultmire::kFriendTargets, Need::Optional());
  // Several of these are only starting values. The spawner's calls replace the sight, idle and
  // chance settings, OnCreate sets speed and maxRotSpeed, and the first frame of an enemy not yet
  // started sets firingSpeed to 0.
  c.Field<&EnemyBehaviour::rangeOfSight>("rangeOfSight");
  c.Field<&EnemyBehaviour::minSight>("minSight");
  c.Field<&EnemyBehaviour::maxSight>("maxSight");
  c.Field<&EnemyBehaviour::sightMask>("sightMask");
  c.Field<&EnemyBehaviour::groundMask>("groundMask");
  c.Field<&EnemyBehaviour::speed>("speed");
  c.Field<&EnemyBehaviour::maxRotSpeed>("maxRotSpeed");
  c.Field<&EnemyBehaviour::minTime>("minTime");
  c.Field<&EnemyBehaviour::range>("range");
  c.Field<&EnemyBehaviour::minIdleTime>("minIdleTime");
  c.Field<&EnemyBehaviour::maxIdleTime>("maxIdleTime");
  c.Field<&EnemyBehaviour::escapeProb>("escapeProb");
  c.Field<&EnemyBehaviour::fightChance>("fightChance");
  c.Field<&EnemyBehaviour::retaliationRadiusSqr>("retaliationRadiusSqr");
  c.Field<&EnemyBehaviour::attackRange>("attackRange");
  c.Field<&EnemyBehaviour::attackRate>("attackRate");
  c.Field<&EnemyBehaviour::hits>("hits");
  c.Field<&EnemyBehaviour::growls>("growls");
  c.Field<&EnemyBehaviour::gunModel>("gunModel");
  c.Field<&EnemyBehaviour::shootDist>("shootDist");
  c.Field<&EnemyBehaviour::shootMaxRange>("shootMaxRange");
  c.Field<&EnemyBehaviour::accuracy>("accuracy");
  c.Field<&EnemyBehaviour::firingSpeed>("firingSpeed");
  c.Field<&EnemyBehaviour::oldAnimSpeed>("oldAnimSpeed");
  c.Field<&EnemyBehaviour::muzzle>("muzzle");
  c.Field<&EnemyBehaviour::rocketMuzzle>("rocketMuzzle");
  c.Field<&EnemyBehaviour::rocketTemplate>("rocketTemplate");
  c.Field<&EnemyBehaviour::rifleShotSound>("rifleShotSound");
  c.Field<&EnemyBehaviour::machineGunShotSound>("machineGunShotSound");
  c.Field<&EnemyBehaviour::rocketLaunchSound>("rocketLaunchSound");
  c.Field<&EnemyBehaviour::rifleMuzzleFlash>("rifleMuzzleFlash");
  c.Field<&EnemyBehaviour::machineGunMuzzleFlash>("machineGunMuzzleFlash");
  c.Field<&EnemyBehaviour::hideProb>("hideProb");
  c.Method<&EnemyBehaviour::Update2>("Update2");
  c.Method<&EnemyBehaviour::IsVisual>("IsVisual");
  c.Method<&EnemyBehaviour::CheckPlayer>("CheckPlayer");
  c.Method<&EnemyBehaviour::PlayGrowl>("PlayGrowl");
  c.Method<&EnemyBehaviour::OnDestroy2>("OnDestroy2");
  c.Method<&EnemyBehaviour::NullTargetGameEnd>("NullTargetGameEnd");
  c.Field<&EnemyBehaviour::rifleModel>("rifleModel");
  c.Field<&EnemyBehaviour::machineGunModel>("machineGunModel");
  c.Field<&EnemyBehaviour::rocketLauncherModel>("rocketLauncherModel");
  c.Method<&EnemyBehaviour::SetShoot>("SetShoot");
  c.Routine<&EnemyBehaviour::Firing>("Firing");
  c.Method<&EnemyBehaviour::ExitShooting>("ExitShooting");
  c.Routine<&EnemyBehaviour::HideGun>("HideGun");
  c.Method<&EnemyBehaviour::LocateHide>("LocateHide");
  c.Routine<&EnemyBehaviour::Hiding>("Hiding");
  c.Method<&EnemyBehaviour::StopHiding>("StopHiding");
  c.Method<&EnemyBehaviour::SetEscape>("SetEscape");
  // Operations only animation events call.
  c.Method<&EnemyBehaviour::SetCrawl>("SetCrawl");
  c.Method<&EnemyBehaviour::SetCrawling>("SetCrawling");
  c.Method<&EnemyBehaviour::AdjustSpeed>("AdjustSpeed");
  c.Method<&EnemyBehaviour::AdjustRangeOfSight>("AdjustRangeOfSight");
  c.Method<&EnemyBehaviour::NullTarget>("NullTarget");
  c.Method<&EnemyBehaviour::ChangeTargets>("ChangeTargets");
  c.Method<&EnemyBehaviour::LookForHide>("LookForHide");
  c.Method<&EnemyBehaviour::WeaponLost>("WeaponLost");
  c.Routine<&EnemyBehaviour::BlendShootIn>("BlendShootIn");
  c.Routine<&EnemyBehaviour::BlendShootOut>("BlendShootOut");
  c.Routine<&EnemyBehaviour::LerpShooting>("LerpShooting");
  c.Routine<&EnemyBehaviour::LerpMoving>("LerpMoving");
}
