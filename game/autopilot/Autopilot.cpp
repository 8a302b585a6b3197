#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/Trace.h"
#include "engine/physics/Physics.h"
#include "engine/render-model/Camera.h"
#include "engine/time/Time.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/ai/NodePathSearch.h"
#include "game/core/GameLayers.h"
#include "game/levels/LevelController.h"
#include "game/menus/TutorialPanel.h"
#include "game/player/PlayerGuns.h"
#include "game/pools/Pickup.h"

namespace vaultmire {

namespace {

using Gun = GunType;

constexpr float kTutorialReadSeconds = 2;  // before it presses a tutorial panel's start
constexpr float kSightRange = 120;        // metres: farther is a speck, not an enemy in view
constexpr float kGrenadeHold = 1.0f;      // seconds: a medium throw
constexpr float kHeadRadius = 0.12f;      // metres of the target the crosshair must be within
constexpr float kBodyRadius = 0.2f;
constexpr float kScopeMagnification = 3;
constexpr float kScopeOffAfter = 2;       // seconds without a fight before the scope comes off
constexpr float kReplanEvery = 2;         // seconds between plans on the same walk
constexpr float kLeadReach = 2.5f;        // metres from a lead at which the search there is done
constexpr float kWanderReach = 2;
constexpr float kFollowMargin = 1.5f;     // metres past followDistance before it walks after the friend
constexpr float kPickupReach = 0.3f;
constexpr float kBoxRange = 30;           // metres: boxes farther off would be gone before it got there
constexpr float kWeaponRange = 60;
constexpr float kPickupPatience = 25;     // seconds after which a pickup not yet reached is given up
constexpr float kPickupPassed = 30;       // seconds a given-up pickup is left alone (a pooled box comes back)
constexpr float kSniperKeep = 12;         // metres inside scopeRange the sniper rifle stays in hand
constexpr float kRifleKeep = 8;           // metres past scopeRange the assault rifle stays in hand
constexpr float kShotgunRange = 15;
constexpr float kCensusEvery = 1;         // seconds between lists of the level's enemies and pickups
constexpr float kSightLinger = 0.5f;      // seconds an enemy just out of view is still aimed at
constexpr float kCloseQuarters = 4;       // metres: no gun changes, a looser aim
constexpr float kReloadClear = 10;        // metres an enemy must be off before a part-empty clip is reloaded
constexpr float kBackOffRange = 2.5f;     // metres: nearer than this it steps back
constexpr float kBackOffStep = 1.5f;      // metres of free ground it wants in the way it steps
constexpr float kStickyTarget = 3;        // metres nearer another enemy must be to take the aim off this one
constexpr float kRepressAfter = 0.25f;    // seconds past the gun's rate without a shot: press anew
constexpr float kGrabRange = 25;          // metres to a wanted box it walks to in a fight
constexpr float kGrabClear = 12;          // metres the enemy must be off for that
constexpr int kGrenadesWanted = 3;
constexpr int kAirStrikeGroup = 2;         // enemies in front and in view worth an air strike
constexpr float kAirStrikeFrom = 30;      // metres: nearer ones are shot before the bombs could fall
constexpr int kClipsWanted = 3;            // a gun with fewer clips in all than this is low

float Flat(vm::Vector3 a, vm::Vector3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

float Degrees(float radians) { return radians * 57.29578f; }

bool Alive(const EnemyBehaviour& ai) { return !ai.isDead && ai.object().activeInHierarchy(); }

// The player it plays, found again in each new scene.
constexpr vm::SceneLookup<PlayerGuns> kPlayer{"Player"};
constexpr vm::TagLookup<> kWanderPoints{"friend target"};

}  // namespace

const char* Autopilot::NameOf(State state) {
  switch (state) {
    case State::Fight: return "Fight";
    case State::Resupply: return "Resupply";
    case State::Hunt: return "Hunt";
    case State::Follow: return "Follow";
    case State::Wander: return "Wander";
  }
  return "?";
}

PlayerGuns* Autopilot::guns() const { return shoot_.Get(); }

void Autopilot::OnFirstFrame() {
  FindPlayer();
  vm::Trace::Write("autopilot", {{"player", static_cast<bool>(shoot_)}, {"nodes", route_.nodeCount()}});
}

void Autopilot::OnDisabled() { hands_.LiftAll(); }

// The scene's player, and with a new one the level's nodes and wander points.
bool Autopilot::FindPlayer() {
  if (shoot_) return true;
  vm::SceneObject* player = kPlayer.Find(object().scene());
  if (!player || !(shoot_ = player->GetComponent<PlayerGuns>())) return false;
  route_.Learn(object().scene());
  memory_.Clear();
  censusAt_ = -1e9f;
  wanderPoints_.clear();
  for (vm::SceneObject* point : kWanderPoints.All(object().scene())) wanderPoints_.emplace_back(&point->transform());
  if (wanderPoints_.empty())  // a level without wander points: its nodes will do
    for (vm::SceneObject* node : NodePathSearch::kNodes.All(object().scene())) wanderPoints_.emplace_back(&node->transform());
  visitedAt_.assign(wanderPoints_.size(), -std::numeric_limits<float>::infinity());
  wanderIndex_ = -1;
  return true;
}

// A first level opens under its tutorial panel: the bot reads it for a moment, presses its start
// once, and plays when the panel has gone.
bool Autopilot::StartTutorial(float now) {
  // Asked every frame: the scene's list by type, not a walk over every object.
  const TutorialPanel* panel = nullptr;
  object().scene().ForEachComponent<TutorialPanel>(false, [&panel](const TutorialPanel& p) {
    if (!panel) panel = &p;
  });
  if (!panel || !panel->object().activeInHierarchy()) return false;
  if (tutorialStarted_ || now < kTutorialReadSeconds) return true;
  std::string path(TutorialPanel::kStartButton);
  for (const vm::Transform* at = &panel->transform(); at; at = at->parent()) path = at->object().name() + "/" + path;
  tutorialStarted_ = hands_.Tap(path);
  return true;
}

void Autopilot::OnFrame() {
  vm::Camera* camera = vm::Camera::main();
  if (!FindPlayer() || !camera) return;
  const vm::Transform& eye = camera->transform();
  const float now = vm::Time::time();
  hands_.BeginFrame();
  if (StartTutorial(now)) return;
  TakeCensus(now);
  CountKill(eye);
  const Sight sight = Linger(LookAround(eye), now);
  Listen(now);
  // The radar, once the HUD has one, is read here too: it notes what it shows with Source::radar.
  const Pickup pickup = sight.enemy ? Pickup{} : WantedPickup(eye, now);
  const AutopilotMemory::Lead* lead = memory_.Nearest(shoot_->transform().position(), now);
  Enter(Choose(sight, pickup, lead));
  switch (state_) {
    case State::Fight: Fight(eye, sight); break;
    case State::Resupply: Resupply(eye, pickup, now); break;
    case State::Hunt: Hunt(eye, *lead, now); break;
    case State::Follow: Follow(eye, *Companion(), now); break;
    case State::Wander: Wander(eye, now); break;
  }
  if (state_ == State::Fight) lastFight_ = now;
  Scope(sight, now);
  ManageAmmo(sight);
}

// ---- choosing --------------------------------------------------------------------------------------

Autopilot::State Autopilot::Choose(const Sight& sight, const Pickup& pickup, const AutopilotMemory::Lead* lead) const {
  if (sight.enemy) return State::Fight;
  if (pickup.box) return State::Resupply;
  if (lead) return State::Hunt;
  if (Companion()) return State::Follow;
  return State::Wander;
}

void Autopilot::Enter(State next) {
  if (next == state_ && stateTraced_) return;
  if (next != state_) {
    route_.Clear();
    hands_.HoldFire(false);
  }
  state_ = next;
  stateTraced_ = true;
  const vm::Vector3 at = shoot_->transform().position();
  vm::Trace::Write("autopilotState", {{"state", NameOf(next)}, {"x", at.x}, {"z", at.z}});
}

// ---- seeing and hearing ----------------------------------------------------------------------------

// The level's enemies and pickups, pooled ones included, listed again every so often rather than
// searched for every frame.
void Autopilot::TakeCensus(float now) {
  if (now < censusAt_) return;
  censusAt_ = now + kCensusEvery;
  vm::Scene& scene = object().scene();
  enemies_.clear();
  scene.ForEachComponent<EnemyBehaviour>(true, [this](EnemyBehaviour& ai) { enemies_.emplace_back(&ai); });
  pickups_.clear();
  scene.ForEachComponent<vaultmire::Pickup>(true, [this](vaultmire::Pickup& box) { pickups_.emplace_back(&box); });
}

// The nearest enemy in view (head when the head shows, body otherwise); every one in view is noted.
Autopilot::Sight Autopilot::LookAround(const vm::Transform& camera) {
  Sight best;
  float bestRank = 0;
  const float now = vm::Time::time();
  // With a companion to protect, an enemy near it counts as near: the one closing on it goes first.
  const vm::SceneObject* mate = Companion();
  for (const vm::Ref<EnemyBehaviour>& enemy : enemies_) {
    EnemyBehaviour* ai = enemy.Get();
    if (!ai || !Alive(*ai)) continue;
    vm::Transform& root = ai->transform();
    if (vm::Distance(root.position(), camera.position()) > kSightRange) continue;
    vm::Transform* head = root.FindTagged("WormHead");
    vm::Transform* body = root.FindTagged("abs");
    Sight seen{&root, {0, 0, 0}, 0, false};
    if (head && Visible(camera, head->position())) {
      seen.point = head->position();
      seen.head = true;
    } else if (body && Visible(camera, body->position())) {
      seen.point = body->position();
    } else {
      continue;
    }
    seen.distance = vm::Distance(seen.point, camera.position());
    memory_.Note(root, root.position(), AutopilotMemory::Source::sight, now);
    // The one aimed at keeps the aim unless another is clearly nearer.
    const float near = mate ? std::min(seen.distance, vm::Distance(root.position(), mate->transform().position())) : seen.distance;
    const float rank = near - (&root == lastEnemy_.Get() ? kStickyTarget : 0);
    if (!best.enemy || rank < bestRank) {
      best = seen;
      bestRank = rank;
    }
  }
  return best;
}

// An enemy that slips out of view at a wall's edge is kept in the aim a moment, where it was last
// seen, so the fight does not flicker into a hunt and back.
Autopilot::Sight Autopilot::Linger(Sight sight, float now) {
  if (sight.enemy) {
    lastSight_ = sight;
    lastSightAt_ = now;
    return sight;
  }
  const auto* ai = lastSight_.enemy && lastEnemy_.Get() == lastSight_.enemy
                       ? lastSight_.enemy->object().GetComponent<EnemyBehaviour>()
                       : nullptr;
  if (!ai || !Alive(*ai) || now - lastSightAt_ > kSightLinger) return sight;
  Sight kept = lastSight_;
  kept.inView = false;
  return kept;
}

bool Autopilot::Visible(const vm::Transform& camera, vm::Vector3 point) const {
  const vm::LayerMask walls = vm::LayerMask::Of(GameLayers::kScenery);
  return !vm::Physics::LineCast(camera.position(), point, walls).has_value();
}

// What a player hears: an enemy whose voice (a growl, a strike) sounds within hearing range. It
// tells where the enemy is, wall or no wall.
void Autopilot::Listen(float now) {
  const vm::Vector3 me = shoot_->transform().position();
  for (const vm::Ref<EnemyBehaviour>& enemy : enemies_) {
    const EnemyBehaviour* ai = enemy.Get();
    if (!ai || !Alive(*ai)) continue;
    const vm::AudioSource* voice = ai->aSource.Get();
    const vm::Vector3 at = ai->transform().position();
    if (!voice || !voice->isPlaying() || vm::Distance(at, me) > hearingRange) continue;
    memory_.Note(ai->transform(), at, AutopilotMemory::Source::sound, now);
  }
}

vm::SceneObject* Autopilot::Companion() const {
  if (!companion.empty()) return object().scene().Find(companion);
  LevelController* level = shoot_ ? shoot_->lvlController.Get() : nullptr;
  return level && level->friend_ ? &level->friend_->object() : nullptr;
}

// ---- pickups ---------------------------------------------------------------------------------------

bool Autopilot::Loaded(GunType gun) const {
  if (!PlayerGuns::IsGun(gun)) return false;
  const PlayerGuns::GunState& state = shoot_->StateOf(gun);
  return state.clip + state.reserve > 0;
}

// A gun other than the pistol (whose reserve never runs out) with fewer than a few clips in all.
bool Autopilot::LowOnAmmo() const {
  for (Gun g : shoot_->carriedGuns) {
    if (g == Gun::pistol) continue;
    if (!PlayerGuns::IsGun(g)) continue;
    const PlayerGuns::GunState& state = shoot_->StateOf(g);
    if (state.clip + state.reserve < kClipsWanted * state.clipSize) return true;
  }
  return false;
}

bool Autopilot::Wants(const vaultmire::Pickup& box) const {
  if (!box.collectable()) return false;
  switch (box.item) {
    case PickupKind::grenade: return shoot_->grenadeAmmo < kGrenadesWanted;
    case PickupKind::ammo: return LowOnAmmo();
    case PickupKind::gun: break;
  }
  const auto& carried = shoot_->carriedGuns;
  return std::find(carried.begin(), carried.end(), box.gun) == carried.end();
}

// The nearest pickup in view that it wants and has not given up on, within `within` metres at most.
Autopilot::Pickup Autopilot::WantedPickup(const vm::Transform& camera, float now, float within) {
  std::erase_if(passedPickups_, [now](const Passed& p) { return p.until <= now || !p.box; });
  Pickup best;
  float nearest = std::numeric_limits<float>::infinity();
  auto consider = [&](const vaultmire::Pickup& box, float range) {
    vm::Transform& t = box.transform();
    const float d = Flat(t.position(), camera.position());
    if (d > range || d >= nearest || !Wants(box) || !Visible(camera, t.position())) return;
    if (std::any_of(passedPickups_.begin(), passedPickups_.end(), [&](const Passed& p) { return p.box.Get() == &t; })) return;
    nearest = d;
    best = {&t, t.position()};
  };
  for (const vm::Ref<vaultmire::Pickup>& box : pickups_)
    if (box) consider(*box, std::min(within, box->item == PickupKind::gun ? kWeaponRange : kBoxRange));
  return best;
}

// ---- the states ------------------------------------------------------------------------------------

void Autopilot::Fight(const vm::Transform& camera, const Sight& sight) {
  lastEnemy_ = sight.enemy;
  if (!BackOff(sight) && !StepToPickup(camera, sight)) Halt();
  hands_.Look(camera, sight.point);
  const vm::Vector3 wanted = sight.point - camera.position();
  Trigger(sight.inView && vm::Angle(camera.forward(), wanted) < FireTolerance(sight), vm::Time::time());
  MaybeThrowGrenade(sight);
  MaybeCallAirStrike(camera, sight);
  if (!switchAfterKills && (sight.distance > kCloseQuarters || !Loaded(shoot_->_gun)))
    ChooseGun(sight.distance);
}

// An enemy within arm's reach: step back from it (or aside, where a wall is behind) while shooting.
// True when it steps.
bool Autopilot::BackOff(const Sight& sight) {
  const vm::Transform& me = shoot_->transform();
  vm::Vector3 away = me.position() - sight.enemy->position();
  away.y = 0;
  if (vm::Magnitude(away) > kBackOffRange || vm::Magnitude(away) < 1e-3f) return false;
  away = vm::Normalized(away);
  const vm::Vector3 from = AutopilotRoute::Waist(me.position());
  for (float turn : {0.0f, 45.0f, -45.0f, 90.0f, -90.0f}) {
    const vm::Vector3 way = vm::Euler(0, turn, 0) * away;
    if (AutopilotRoute::Walkable(from, from + way * kBackOffStep)) {
      hands_.Walk(way, me);
      return true;
    }
  }
  return false;
}

// A box it wants a few steps off, with the enemy still well away: it walks there sideways, the aim
// kept on the enemy, since a dropped box lies only seconds and the waves leave few quiet moments.
// True when it steps.
bool Autopilot::StepToPickup(const vm::Transform& camera, const Sight& sight) {
  if (sight.distance < kGrabClear) return false;
  const Pickup near = WantedPickup(camera, vm::Time::time(), kGrabRange);
  if (!near.box) return false;
  const vm::Transform& me = shoot_->transform();
  if (!AutopilotRoute::Walkable(AutopilotRoute::Waist(me.position()), AutopilotRoute::Waist(near.at))) return false;
  hands_.Walk(near.at - me.position(), me);
  return true;
}

void Autopilot::Resupply(const vm::Transform& camera, const Pickup& pickup, float now) {
  if (pickupSought_.Get() != pickup.box) {
    pickupSought_ = pickup.box;
    pickupSince_ = now;
  }
  const Walk walk = WalkTo(camera, pickup.at, kPickupReach, now);
  // Arrived and still lying there, or no way to it, or too long on the way: leave it.
  if (walk == Walk::noWay || now - pickupSince_ > kPickupPatience) passedPickups_.push_back({pickup.box, now + kPickupPassed});
}

void Autopilot::Hunt(const vm::Transform& camera, const AutopilotMemory::Lead& lead, float now) {
  if (WalkTo(camera, lead.at, kLeadReach, now) == Walk::on) return;
  // Where it was seen or heard and nothing in view: it has gone on; wait to hear of it again.
  vm::Trace::Write("autopilotLeadDropped", {{"how", AutopilotMemory::NameOf(lead.how)}, {"x", lead.at.x}, {"z", lead.at.z}});
  memory_.Forget(*lead.enemy);
}

void Autopilot::Follow(const vm::Transform& camera, const vm::SceneObject& mate, float now) {
  const vm::Vector3 at = mate.transform().position();
  const float d = Flat(at, shoot_->transform().position());
  if (followWaiting_ && d < followDistance + kFollowMargin) return Halt();
  followWaiting_ = WalkTo(camera, at, followDistance, now) != Walk::on;
}

void Autopilot::Wander(const vm::Transform& camera, float now) {
  const vm::Vector3 me = shoot_->transform().position();
  if (wanderIndex_ < 0 || !wanderPoints_[wanderIndex_]) wanderIndex_ = NextWanderPoint(me);
  if (wanderIndex_ < 0) return Halt();
  if (WalkTo(camera, wanderPoints_[wanderIndex_]->position(), kWanderReach, now) == Walk::on) return;
  visitedAt_[wanderIndex_] = now;
  wanderIndex_ = -1;
}

// The point longest unvisited; of those alike, the nearest.
int Autopilot::NextWanderPoint(vm::Vector3 from) const {
  int best = -1;
  for (int i = 0; i < static_cast<int>(wanderPoints_.size()); ++i) {
    if (!wanderPoints_[i]) continue;
    if (best < 0 || visitedAt_[i] < visitedAt_[best] ||
        (visitedAt_[i] == visitedAt_[best] &&
         Flat(wanderPoints_[i]->position(), from) < Flat(wanderPoints_[best]->position(), from)))
      best = i;
  }
  return best;
}

// ---- walking: the stick along the route, the eyes on the way ahead -----------------------------------

Autopilot::Walk Autopilot::WalkTo(const vm::Transform& camera, vm::Vector3 goal, float reach, float now) {
  const vm::Transform& me = shoot_->transform();
  if (Flat(me.position(), goal) <= reach) {
    Halt();
    return Walk::arrived;
  }
  if (!route_.planned() || Flat(route_.goal(), goal) > kLeadReach || now >= replanAt_) {
    replanAt_ = now + kReplanEvery;
    if (!route_.PlanTo(me.position(), goal, reach, now)) {
      Halt();
      return Walk::noWay;
    }
  }
  const std::optional<vm::Vector3> next = route_.Steer(me.position(), now);
  if (!next) {
    if (route_.stuck()) {
      vm::Trace::Write("autopilotStuck", {{"x", me.position().x}, {"z", me.position().z}});
      return Walk::on;  // planned anew around the blocked leg next frame
    }
    Halt();
    return Walk::arrived;  // at the goal, or at the last node short of it
  }
  hands_.Walk(*next - me.position(), me);
  hands_.HoldFire(false);
  hands_.Look(camera, vm::Vector3(next->x, camera.position().y, next->z));
  return Walk::on;
}

void Autopilot::Halt() { hands_.StopWalking(); }

// ---- guns ------------------------------------------------------------------------------------------

void Autopilot::CountKill(const vm::Transform& camera) {
  if (!lastEnemy_) return;
  auto* ai = lastEnemy_->object().GetComponent<EnemyBehaviour>();
  if (!ai || !ai->isDead) return;
  ++kills;
  const bool scoped = shoot_->_gun == Gun::sniperRifle && hands_.ScopeShown() > 1;
  vm::Trace::Write("autopilotKill", {{"enemy", lastEnemy_->object().name()},
                                     {"gun", FormerPlayerGunNumber(shoot_->_gun)},
                                     {"distance", vm::Distance(lastEnemy_->position(), camera.position())},
                                     {"scoped", scoped}});
  memory_.Forget(*lastEnemy_);
  lastEnemy_ = nullptr;
  if (switchAfterKills) hands_.Tap(switchControl);
}

// What the ammunition label shows: reload when the clip runs low, change guns when this one is dry.
// A clip not yet empty is not reloaded with an enemy close: the game reloads an empty one itself.
void Autopilot::ManageAmmo(const Sight& sight) {
  if (!PlayerGuns::IsGun(shoot_->_gun) || shoot_->reloading) return;
  const PlayerGuns::GunState& gun = shoot_->StateOf(shoot_->_gun);
  const int clip = gun.clip, size = gun.clipSize, reserve = gun.reserve;
  if (clip == 0 && reserve == 0) {
    hands_.Tap(switchControl);
  } else if (reserve > 0 && clip * 4 < size && (!sight.enemy || sight.distance > kReloadClear)) {
    hands_.Tap(reloadControl);
  }
}

// The gun for the range: the sniper rifle far off, the assault rifle nearer, the shotgun close by
// when the rifle is dry, the pistol when nothing else is loaded. The one in hand is kept while it
// still suits, so an enemy walking across a boundary does not set it switching back and forth.
void Autopilot::ChooseGun(float distance) {
  if (shoot_->reloading) return;
  auto ready = [&](Gun g) {
    const auto& guns = shoot_->carriedGuns;
    return std::find(guns.begin(), guns.end(), g) != guns.end() && Loaded(g);
  };
  const bool far = distance > scopeRange && ready(Gun::sniperRifle);
  auto suits = [&](Gun g) {
    switch (g) {
      case Gun::sniperRifle: return distance > scopeRange - kSniperKeep;
      case Gun::assaultRifle: return !far || distance < scopeRange + kRifleKeep;
      case Gun::shotgun: return !far && !ready(Gun::assaultRifle) && distance < kShotgunRange;
      case Gun::pistol: return !far && !ready(Gun::assaultRifle) && !(ready(Gun::shotgun) && distance < kShotgunRange);
      default: return false;
    }
  };
  if (ready(shoot_->_gun) && suits(shoot_->_gun)) return;
  for (Gun g : {Gun::sniperRifle, Gun::assaultRifle, Gun::shotgun, Gun::pistol})
    if (ready(g) && suits(g)) {
      hands_.Tap(switchControl);  // the next gun in turn: on until the one that suits is in hand
      return;
    }
}

// The sniper rifle scoped for a far target; off again when the target comes close or the fight is
// over for a while.
void Autopilot::Scope(const Sight& sight, float now) {
  if (shoot_->_gun != Gun::sniperRifle) return;
  if (sight.enemy && sight.distance > scopeRange)
    hands_.SetScope(kScopeMagnification);
  else if ((sight.enemy && sight.distance < scopeRange - 8) || now - lastFight_ > kScopeOffAfter)
    hands_.SetScope(1);
}

// Holds fire while on target. A gun that clicked empty fires no more until the finger is lifted
// and pressed again, so a finger held while the ammunition count stands still is lifted for a frame.
void Autopilot::Trigger(bool onTarget, float now) {
  const int clip = PlayerGuns::IsGun(shoot_->_gun) ? shoot_->StateOf(shoot_->_gun).clip : -1;
  if (clip != lastClip_ || !hands_.firing() || shoot_->reloading) {
    lastClip_ = clip;
    lastShotSeen_ = now;
  }
  if (hands_.firing() && now - lastShotSeen_ > shoot_->StateOf(shoot_->_gun).fireInterval + kRepressAfter) {
    hands_.HoldFire(false);
    return;
  }
  hands_.HoldFire(onTarget);
}

// Fired when the crosshair is on the part aimed at: within a head's or a body's width at the
// target's range, never looser than aimTolerance but at close quarters, where any hit counts. The shotgun's spread forgives more.
float Autopilot::FireTolerance(const Sight& sight) const {
  if (shoot_->_gun == Gun::shotgun) return aimTolerance;
  const float radius = sight.head ? kHeadRadius : kBodyRadius;
  const float fit = Degrees(std::atan2(radius, std::max(sight.distance, 0.1f)));
  return sight.distance < kCloseQuarters ? std::max(aimTolerance, fit) : std::min(aimTolerance, fit);
}

// Three or more together and not too close: hold the grenade a second and let go.
void Autopilot::MaybeThrowGrenade(const Sight& sight) {
  if (hands_.holdingGrenade() || shoot_->grenadeAmmo <= 0) return;
  const float range = vm::Distance(sight.point, shoot_->transform().position());
  if (range < 8 || range > 25) return;
  int group = 0;
  for (const vm::Ref<EnemyBehaviour>& enemy : enemies_)
    if (const EnemyBehaviour* ai = enemy.Get(); ai && Alive(*ai) && vm::Distance(ai->transform().position(), sight.enemy->position()) < 4) ++group;
  if (group >= 3) hands_.HoldGrenade(kGrenadeHold);
}

// An earned air strike is called in on a group in front: the bomber aims at the enemies in front of
// the player and its bombs fall along its run, so one called on a lone enemy is mostly wasted.
void Autopilot::MaybeCallAirStrike(const vm::Transform& camera, const Sight& sight) {
  if (!sight.inView || !hands_.Usable(airStrikeControl)) return;
  const vm::Transform& me = shoot_->transform();
  int inFront = 0;
  for (const vm::Ref<EnemyBehaviour>& enemy : enemies_) {
    const EnemyBehaviour* ai = enemy.Get();
    if (!ai || !Alive(*ai)) continue;
    const vm::Vector3 at = ai->transform().position();
    if (vm::Distance(at, me.position()) < kAirStrikeFrom) continue;  // the guns' work before bombs could fall
    if (me.InverseTransformPoint(at).z > 0 && Visible(camera, at + vm::Vector3(0, 1, 0))) ++inFront;
  }
  if (inFront >= kAirStrikeGroup) hands_.Tap(airStrikeControl);
}

}  // namespace vaultmire

using vaultmire::Autopilot;

VM_REGISTER_COMPONENT(Autopilot) {
  c.LooksUp(vaultmire::kPlayer, vm::Need::Optional());
  c.LooksUpTagged(vaultmire::kWanderPoints, vm::Need::Optional());
  c.LooksUpTagged(vaultmire::NodePathSearch::kNodes, vm::Need::Optional());
  c.Field<&Autopilot::lookPad>("lookPad");
  c.Field<&Autopilot::fireControl>("fireControl");
  c.Field<&Autopilot::otherFireControl>("otherFireControl");
  c.Field<&Autopilot::reloadControl>("reloadControl");
  c.Field<&Autopilot::switchControl>("switchControl");
  c.Field<&Autopilot::grenadeControl>("grenadeControl");
  c.Field<&Autopilot::stickKnob>("stickKnob");
  c.Field<&Autopilot::scopeSlider>("scopeSlider");
  c.Field<&Autopilot::airStrikeControl>("airStrikeControl");
  c.Field<&Autopilot::companion>("companion");
  c.Field<&Autopilot::switchAfterKills>("switchAfterKills");
  c.Field<&Autopilot::aimTolerance>("aimTolerance");
  c.Field<&Autopilot::followDistance>("followDistance");
  c.Field<&Autopilot::hearingRange>("hearingRange");
  c.Field<&Autopilot::scopeRange>("scopeRange");
}
