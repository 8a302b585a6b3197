// AIScript's life cycle: creation, parking on the first frame, the spawner's set-up calls, the start
// (OnCreate), death and game end.

#include "game/ai/AIScript.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/Trace.h"
#include "engine/math/Random.h"
#include "engine/physics/CapsuleMover.h"
#include "game/allies/CivilianMngr.h"
#include "game/core/RelayEvents.h"
#include "game/damage/BPHealthZpmbie.h"
#include "game/damage/Mutilator.h"
#include "game/levels/LEVELCNTRL.h"
#include "game/pools/ObjectPoolController.h"

namespace vaultmire {

namespace {

vm::Scene& CurrentScene() { return vm::Engine::Current().scene(); }

// A snapshot: objects tagged later do not join a list that was already filled.
std::vector<vm::Ref<vm::SceneObject>> Tagged(std::string_view tag) {
  std::vector<vm::Ref<vm::SceneObject>> out;
  for (vm::SceneObject* o : CurrentScene().FindAllWithTag(tag)) out.emplace_back(o);
  return out;
}

}  // namespace

// Counts 0 when there is no CivilianMngr, which keeps ScheduleTicks from adding CheckPlayer.
std::size_t AIScript::TargetCount() {
  CivilianMngr* mngr = CivilianMngr::Instance();
  return mngr ? mngr->_targets.size() : 0;
}

vm::Vector3 AIScript::position() const { return transform().position(); }

void AIScript::OnCreated() {
  _animator = GetComponent<vm::Animator>();
  _transform = &transform();
}

// Can run twice, from OnFirstFrame and from the first OnCreate, whichever comes first. _animator
// and _transform are not fetched here because OnCreated already has them.
void AIScript::CacheParts() {
  aSource = GetComponent<vm::AudioSource>();
  bpzombie = GetComponent<BPHealthZpmbie>();
  _astar = GetComponent<Astar_algorithm>();
  _controller = GetComponent<vm::CapsuleMover>();
  // Both lookups go by object name. If "Game Manager" is not found, lvlCntrl stays unset and
  // DropPickups gives nothing.
  if (vm::SceneObject* player = CurrentScene().Find("Player")) _player = &player->transform();
  if (vm::SceneObject* gm = CurrentScene().Find("Game Manager")) lvlCntrl = gm->GetComponent<LEVELCNTRL>();
}

// At level start, not at the first strike: a clip read from disk mid-fight is a visible hitch, and an
// animator parameter seen for the first time costs an allocation.
void AIScript::Preload() {
  vm::AudioLibrary& library = vm::Engine::Current().GetOrCreateModule<vm::AudioMixer>().library();
  for (const auto* clips : {&hits, &growls})
    for (const std::string& clip : *clips) (void)library.Load(clip);
  if (!_animator) return;
  // Only absent flags are written. OnFirstFrame calls this before its started_ test, so an enemy
  // already running must keep the values its animation is using.
  for (const char* flag : {"Idle", "Moving", "hitHand", "Hit", "Crawl", "crawling", "m60Shoot", "pistolShoot"})
    if (!_animator->FindParameter(flag)) _animator->SetBool(flag, false);
}

void AIScript::OnFirstFrame() {
  CacheParts();
  Preload();
  // Taken and started before its first frame came round: it is already running, leave it be.
  if (started_) return;
  _target = nullptr;
  WPEscapes = Tagged("wpEscape");
  startShooting = true;
  targetLocked = false;
  delFunc = DelFunc::Bind<&AIScript::Idle>(*this);
  coroutineRunning = false;
  gotVisual = true;
  firingSpeed = 0;
  SetAnimFloat("runType", vm::Random::Range(0.0f, 1.0f));
  SetAnimFloat("speed", vm::Random::Range(0.0f, 2.0f));
  zeroVec = {0, 0, 0};
  // The mover here and the animator below are switched off while the enemy is parked; OnCreate
  // switches both on again.
  if (_controller) _controller->SetEnabled(false);
  oldSpeed = speed;
  // Overwrites a value that SetPanicSpeed drew earlier, unless the enemy was already started and
  // returned above.
  paniSpdFloat = 1;
  if (_animator) _animator->SetEnabled(false);
  aStartCR = {};
  object().SetActive(false);  // parked until the level takes it from the pool
}

void AIScript::SetPanicSpeed(float min, float max) { paniSpdFloat = vm::Random::Range(min, max); }

void AIScript::SetHealth(float multiplier) {
  // Fetches the part itself, because the set-up calls may come before CacheParts has run. Without
  // a health part the call does nothing.
  if (!bpzombie) bpzombie = GetComponent<BPHealthZpmbie>();
  if (bpzombie) bpzombie->AdjustHealth(multiplier);
}

// Keeps both bounds and draws the current range from them, taking the figures as given without
// squaring them. OnCreate does not touch rangeOfSight, so the 9 left by OnDestroy2 lasts into a
// restart unless the range is set again.
void AIScript::SetRangeOfSightSqr(int rangeMin, int rangeMax) {
  minSight = static_cast<float>(rangeMin);
  maxSight = static_cast<float>(rangeMax);
  rangeOfSight = static_cast<float>(vm::Random::Range(rangeMin, rangeMax));
}

void AIScript::SetIdleTime(float min, float max) {
  minIdleTime = min;
  maxIdleTime = max;
}

// Serves both a first start and a restart. It does not need OnFirstFrame to have run: it caches
// the parts itself, and started_ then keeps a later first frame from parking the enemy. OnDestroy2
// leaves started_ true, so a restart reuses the cached parts.
void AIScript::OnCreate(float speedMov, int /*kills*/) {
  if (!started_) CacheParts();
  started_ = true;
  isDead = false;
  if (_animator && !_animator->enabled()) _animator->SetEnabled(true);
  // Unsubscribing first keeps a second start from doubling every reaction.
  RelayEvents::ShotHit.Unsubscribe(RelayEvents::ShotHitSomething::Bind<&AIScript::TakingDamage>(*this));
  RelayEvents::ShotHit.Subscribe(RelayEvents::ShotHitSomething::Bind<&AIScript::TakingDamage>(*this));
  if (_controller) _controller->SetEnabled(true);
  SetAnimFloat("runType", vm::Random::Range(0.0f, 1.0f));
  // OnDestroy2 leaves speed at 0, so each start must set it again. The turning limit below follows
  // from it: a speed of 1.5 gives 150.
  speed = oldSpeed = baseSpeed = speedMov;
  SetAnimFloat("speed", speedMov);
  maxRotSpeed = speed * 100;
  nodes = Tagged("node");
  waypoints = Tagged("friend target");
  // Needs nodes filled first; a level without "friend target" objects uses its nodes as waypoints.
  if (waypoints.empty()) waypoints = nodes;
  ScheduleTicks();
  ScanTargets();
  const vm::Vector3 at = position();
  vm::Trace::Write("enemyStarted", {{"enemy", object().name()}, {"speed", speedMov}, {"x", at.x}, {"z", at.z}});
}

void AIScript::ScheduleTicks() {
  CancelCalls();  // a restart must not leave two of each tick running
  CallRepeating("Update2", 0.2f, 0.2f);
  CallRepeating("IsVisual", 0.2f, 0.2f);
  // Decided once per start: targets that join later do not bring this tick in until the next
  // OnCreate.
  if (TargetCount() > 1) CallRepeating("CheckPlayer", 3.0f, 2.0f);
  PlayGrowl();
  // The random figure is drawn once per start, not per growl, so an enemy keeps one rhythm until
  // it is started again.
  CallRepeating("PlayGrowl", 1.0f, static_cast<float>(vm::Random::Range(10, 20)));
}

void AIScript::SetFollowPlayer(int proba) {
  // Only a draw of 0 makes the enemy follow, so a larger proba makes it rarer. One already
  // following is left as it is; OnDestroy2 clears the flag, so a restarted enemy can be drawn
  // again.
  if (vm::Random::Range(0, proba) != 0 || followingPlayer) return;
  followingPlayer = true;
  SetPanicSpeed(true);
  rangeOfSight = 999999;
}

void AIScript::OnDisabled() {
  // Binds the same method and object as the Subscribe in OnCreate, which is how the entry is
  // matched. Without this a disabled enemy would go on reacting to shots.
  RelayEvents::ShotHit.Unsubscribe(RelayEvents::ShotHitSomething::Bind<&AIScript::TakingDamage>(*this));
}

void AIScript::OnDestroy2() {
  isDead = true;
  // Ends the ticks from ScheduleTicks; a restart schedules them anew.
  CancelCalls();
  speed = 0;
  delFunc = DelFunc::Bind<&AIScript::Idle>(*this);
  // Has to come before HideGun is started further down, or that routine would be stopped along
  // with the rest.
  StopAllRoutines();
  _targetTrans = nullptr;
  coroutineRunning = false;
  _waypoints = nullptr;
  gotVisual = followingPlayer = targetLocked = panicSpeed = idleTimeSet = false;
  idleOn = true;
  _target = nullptr;
  rangeOfSight = 9;
  RelayEvents::ShotHit.Unsubscribe(RelayEvents::ShotHitSomething::Bind<&AIScript::TakingDamage>(*this));
  // Gives back the claim on the hiding point, so that a dead enemy does not keep it.
  if (curHideWP)
    if (Mutilator* claims = Mutilator::Instance()) claims->Release(&curHideWP->transform());
  DropPickups();
  if (Armed()) StartRoutine("HideGun");
  SetAnimBool("m60Shoot", false);
  SetAnimBool("pistolShoot", false);
  shootDelay = 1;
  attacking = false;
  enemyLost = false;
  SetAnimBool("hitHand", false);
}

// An ammunition box every so many deaths (by chance), else perhaps a grenade box.
void AIScript::DropPickups() {
  LEVELCNTRL* level = lvlCntrl.Get();
  ObjectPoolController* pool = ObjectPoolController::Instance();
  if (!level || !pool) return;
  const vm::Vector3 at = position();
  // The count must exceed giveAmmoDeaths: with 5, the sixth death is the first to qualify. A
  // failed draw leaves the count alone, so the next death tries again, and this one falls through
  // to the grenade draw.
  if (level->giveAmmo && level->enemyDeaths > level->giveAmmoDeaths && vm::Random::Range(0, 2) == 0) {
    level->enemyDeaths = 0;
    pool->GiveAmmobox(at + vm::Vector3(0, 1, 0));
    // Returning here keeps one death from dropping both boxes.
    return;
  }
  // Either flag is enough, so a level that gives only ammunition can drop grenade boxes too.
  if ((level->giveAmmo || level->giveGrens) && vm::Random::Range(0, level->ammoProb) == 0)
    pool->GiveGrenadebox(at + vm::Vector3(0, 0.5f, 0));
}

// Stops the enemy without killing it: isDead, speed, the mover and the ShotHit subscription stay
// as they were. delFunc is left empty here, whereas OnDestroy2 binds it to Idle.
void AIScript::NullTargetGameEnd() {
  _target = nullptr;
  _targetTrans = nullptr;
  delFunc = {};
  CancelCalls();
  StopAllRoutines();
  coroutineRunning = false;  // the tracker was stopped with the rest
}

}  // namespace vaultmire

using vaultmire::AIScript;

VM_REGISTER_COMPONENT(AIScript) {
  c.Enum<AIScript::curGun>({{"shotGun", 0}, {"m60", 1}, {"pistol", 2}, {"grenade", 3},
                            {"none", 4}, {"ak47", 5}, {"rocket", 6}});
  c.Field<&AIScript::rangeOfSight>("rangeOfSight");
  c.Field<&AIScript::minSight>("minSight");
  c.Field<&AIScript::maxSight>("maxSight");
  c.Field<&AIScript::lmask>("lmask");
  c.Field<&AIScript::groundMask>("groundMask");
  c.Field<&AIScript::speed>("speed");
  c.Field<&AIScript::maxRotSpeed>("maxRotSpeed");
  c.Field<&AIScript::minTime>("minTime");
  c.Field<&AIScript::range>("range");
  c.Field<&AIScript::minIdleTime>("minIdleTime");
  c.Field<&AIScript::maxIdleTime>("maxIdleTime");
  c.Field<&AIScript::escapeProb>("escapeProb");
  c.Field<&AIScript::fightProba>("fightProba");
  c.Field<&AIScript::retaliationRadiusSqr>("retaliationRadiusSqr");
  c.Field<&AIScript::attackRange>("attackRange");
  c.Field<&AIScript::attackRate>("attackRate");
  c.Field<&AIScript::hits>("hits");
  c.Field<&AIScript::growls>("growls");
  c.Field<&AIScript::_gunn>("_gunn");
  c.Field<&AIScript::shootDist>("shootDist");
  c.Field<&AIScript::shootMaxRange>("shootMaxRange");
  c.Field<&AIScript::accuracy>("accuracy");
  // ScheduleTicks passes this name and the next three to CallRepeating as strings, so renaming one
  // means changing it in both places; the compiler does not catch a mismatch.
  c.Method<&AIScript::Update2>("Update2");
  c.Method<&AIScript::IsVisual>("IsVisual");
  c.Method<&AIScript::CheckPlayer>("CheckPlayer");
  c.Method<&AIScript::PlayGrowl>("PlayGrowl");
  c.Method<&AIScript::OnDestroy2>("OnDestroy2");
  c.Method<&AIScript::NullTargetGameEnd>("NullTargetGameEnd");
  c.Field<&AIScript::ak47weapon>("ak47weapon");
  c.Field<&AIScript::m60weapon>("m60weapon");
  c.Field<&AIScript::rocketweapon>("rocketweapon");
  c.Method<&AIScript::SetShoot>("SetShoot");
  // Registered as a routine because OnDestroy2 starts it by this name through StartRoutine.
  c.Routine<&AIScript::HideGun>("HideGun");
  // Operations only animation events call.
  c.Method<&AIScript::SetCrawl>("SetCrawl");
  c.Method<&AIScript::SetCrawling>("SetCrawling");
  c.Method<&AIScript::AdjustSpeed>("AdjustSpeed");
  c.Method<&AIScript::AdjustRangeOfSight>("AdjustRangeOfSight");
  c.Method<&AIScript::NullTarget>("NullTarget");
  c.Method<&AIScript::ChangeTargets>("ChangeTargets");
}
