/*
 * Runs the companion's movement as a small state machine: delFunc holds Walk, TrackPlayer or Idle,
 * runs every frame, and may bind the next state. Walk passes each arrival to NextWaypoint, which
 * tells the level and may start WaitInWP, a routine that idles and later resumes the walk. Two
 * flags meet in OnFrame: walk asks for movement, and shooting, driven by the repeating sight
 * check, holds the companion still to face its enemy. An engagement therefore suspends the steps
 * without itself changing the state.
 */
#include "game/allies/ArmedCompanion.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/core/Lookup.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/Trace.h"
#include "engine/math/Random.h"
#include "engine/physics/CapsuleMover.h"
#include "game/levels/LevelController.h"
#include "game/player/GunData.h"

namespace vaultmire {

namespace {

constexpr vm::SceneLookup<LevelController> kLevelScript{"Game Manager"};
constexpr vm::SceneLookup<> kPlayer{"Player"};

}  // namespace

void ArmedCompanion::OnEnabled() { EventRelay::Current().EnemyRemoved.Subscribe(RemovedHandler()); }

void ArmedCompanion::OnDisabled() { EventRelay::Current().EnemyRemoved.Unsubscribe(RemovedHandler()); }

void ArmedCompanion::OnFirstFrame() {
  anim = object().GetComponent<vm::Animator>();
  CallRepeating<&ArmedCompanion::CheckVisual>(kSightPeriod, kSightPeriod);
  audio = object().GetComponent<vm::AudioSource>();
  levelController = kLevelScript.Get<LevelController>(object().scene());
  if (vm::SceneObject* p = kPlayer.Find(object().scene())) player = &p->transform();
  vm::SceneObject* root = object().parentObject();
  // Only a companion that is to move needs the mover on its parent; a guard leaves that component
  // as it was.
  if (!waypoints.empty() || followPlayer) {
    mover = root ? root->GetComponent<vm::CapsuleMover>() : nullptr;
    if (mover) mover->SetEnabled(true);
  }
  if (!waypoints.empty()) {
    SetState<&ArmedCompanion::Walk>();
    SetWalking(true);
    curWP = waypoints[0];
  } else if (followPlayer) {
    SetState<&ArmedCompanion::TrackPlayer>();
    SetWalking(true);
  } else {
    SetState<&ArmedCompanion::Idle>();
  }
  killer = sex == Sex::girl ? EventRelay::kKillerFemaleCompanion : EventRelay::kKillerMaleCompanion;
  ApplyGunPreset();
}

void ArmedCompanion::ApplyGunPreset() {
  const CompanionGunPreset& preset = GunDataOf(gun).companion;
  if (!preset.set) return;  // the template's values stand
  gunFMult = preset.force;
  // A preset interval of zero or less hands the choice to fireRateSniper.
  fireRate = preset.fireInterval > 0 ? preset.fireInterval : fireRateSniper;
  // The preset gives half the width of the spread: 0.5 becomes the range -0.5 to 0.5.
  minAccX = -preset.spreadX;
  maxAccX = preset.spreadX;
  minAccY = -preset.spreadY;
  maxAccY = preset.spreadY;
}

void ArmedCompanion::OnFrame() {
  // The state runs first, so a stop or a new waypoint it decides on already counts in this frame's
  // movement.
  if (delFunc) delFunc();
  if (walk && !shooting) {
    // With a null heading LookTarget does nothing and Facing gives 1, so the companion would go
    // straight on at full speed.
    vm::Transform* heading = followPlayer ? player.Get() : (curWP ? &curWP->transform() : nullptr);
    LookTarget(heading);
    if (mover) mover->SimpleMove(transform().forward() * (speed * Facing(heading)));
  } else {
    LookTarget(enemy.Get());
  }
}

// How far ahead the target lies, from 1 (straight ahead) to 0 (abreast or behind): the walk slows
// with it, so a companion turns on the spot rather than circling a waypoint its turn is too wide
// to meet, as it would at a run once an engagement left it facing away close by.
float ArmedCompanion::Facing(const vm::Transform* target) const {
  if (!target) return 1;
  vm::Vector3 along = target->position() - transform().position();
  vm::Vector3 ahead = transform().forward();
  // Height is left out, so a target higher or lower does not slow the walk; what may remain is a
  // zero vector, which has no direction and is caught below.
  along.y = ahead.y = 0;
  if (vm::Dot(along, along) == 0 || vm::Dot(ahead, ahead) == 0) return 1;
  // This is the cosine of the angle between the two: 60 degrees off gives 0.5, half speed, and a
  // target behind gives a negative value, cut to 0.
  return std::max(0.0f, vm::Dot(vm::Normalized(along), vm::Normalized(ahead)));
}

// ---- movement states ----

template <void (ArmedCompanion::*State)()>
void ArmedCompanion::SetState() {
  const DelFunc next = DelFunc::Bind<State>(*this);
  // Delegates bound to the same state and object compare equal, so setting the current state again
  // writes no second trace.
  if (delFunc == next) return;
  delFunc = next;
  vm::Trace::Write("companionState", {{"companion", CompanionName()}, {"state", StateName()}});
}

const char* ArmedCompanion::StateName() const {
  if (InState<&ArmedCompanion::Walk>()) return "Walk";
  if (InState<&ArmedCompanion::TrackPlayer>()) return "TrackPlayer";
  if (InState<&ArmedCompanion::Idle>()) return "Idle";
  return "none";
}

// One animator bool moves the legs, "run" above kRunAbove and "walk" below; the other is cleared,
// so a speed changed while walking never leaves a stale one set.
void ArmedCompanion::SetWalking(bool on) {
  walk = on;
  if (!anim) return;
  const bool runs = speed > kRunAbove;
  anim->SetBool("run", on && runs);
  anim->SetBool("walk", on && !runs);
}

void ArmedCompanion::Idle() {
  // Sets off beyond 25 by default, which is 5 metres squared, while TrackPlayer stops below 9, or
  // 3 metres. Between the two the current state holds, so a follower does not flicker between
  // standing and walking.
  if (!followPlayer || !player || SqrDistanceToPlayer() <= folPlayerDist) return;
  SetWalking(true);
  SetState<&ArmedCompanion::TrackPlayer>();
}

void ArmedCompanion::TrackPlayer() {
  if (!player || SqrDistanceToPlayer() >= kStopFollowingSqr) return;
  SetWalking(false);
  SetState<&ArmedCompanion::Idle>();
}

void ArmedCompanion::Walk() {
  if (!RouteLeft() || !curWP) return;
  // Arrival means nearer than the root of 2, about 1.4 metres, with height counted in.
  if (vm::SqrMagnitude(transform().position() - curWP->transform().position()) >= kArrivalSqr) return;
  NextWaypoint();
}

// The level counts the waypoints in currentWP and hears of each one reached exactly once.
void ArmedCompanion::NextWaypoint() {
  ++idxWP;
  // With three waypoints idxWP runs 0, 1, 2. At 3 a patrol wraps to 0; otherwise it stays at 3,
  // which makes RouteLeft false and keeps InterruptWait from setting the companion walking again.
  if (idxWP == static_cast<int>(waypoints.size())) {
    if (!patrolOn) {
      SetWalking(false);
      SetState<&ArmedCompanion::Idle>();
      // The count moves before the report, which reads it for the trace and then calls the level.
      if (levelController) ++levelController->currentWP;
      ReportWaypoint();
      return;
    }
    idxWP = 0;
    curWP = waypoints[0];
    if (levelController) levelController->currentWP = 0;
  } else {
    curWP = waypoints[static_cast<std::size_t>(idxWP)];
    if (levelController) ++levelController->currentWP;
  }
  ReportWaypoint();
  // The wait starts after curWP has moved on, so whoever resumes the walk finds the next leg
  // already set.
  if (waitMax > 0) waitingCR = StartRoutine<&ArmedCompanion::WaitInWP>();
}

void ArmedCompanion::ReportWaypoint() {
  if (!levelController) return;
  vm::Trace::Write("waypoint", {{"companion", CompanionName()}, {"currentWP", levelController->currentWP}});
  levelController->WaypointReached();
}

vm::Routine ArmedCompanion::WaitInWP() {
  SetWalking(false);
  SetState<&ArmedCompanion::Idle>();
  co_await vm::WaitSeconds{vm::Random::Range(waitMin, waitMax)};
  SetWalking(true);
  SetState<&ArmedCompanion::Walk>();
}

void ArmedCompanion::SetWaitTime(int min, int max) {
  waitMin = static_cast<float>(min);
  waitMax = static_cast<float>(max);
}

// A companion with no route left to walk stays where it stands: released, it would only walk on
// along its facing, away from everyone.
void ArmedCompanion::InterruptWait() {
  if (walk || !RouteLeft()) return;
  // A stopped routine never reaches its lines after the wait, so the two calls below repeat them.
  StopRoutine(waitingCR);
  SetWalking(true);
  SetState<&ArmedCompanion::Walk>();
}

// ---- shared ----

float ArmedCompanion::SqrDistanceToPlayer() const {
  // The 0 for a missing player would pass as very close, so callers test player first.
  return player ? vm::SqrMagnitude(transform().position() - player->position()) : 0;
}

vm::Transform* ArmedCompanion::Root() const {
  vm::SceneObject* root = object().parentObject();
  // Without a parent the companion's own transform stands in, so there is still a name to trace.
  return root ? &root->transform() : &transform();
}

const std::string& ArmedCompanion::CompanionName() const { return Root()->object().name(); }

void ArmedCompanion::FriendDied(vm::Transform* t) {
  // Another friend's death is ignored, and a null t is turned away because it would equal a
  // missing parent.
  if (t && t == transform().parent()) StandDown();
}

void ArmedCompanion::StandDown() {
  // Ends a pending wait or shot and the repeating sight check before the component is disabled.
  StopAllRoutines();
  CancelCalls();
  SetEnabled(false);
}

}  // namespace vaultmire

using vaultmire::ArmedCompanion;

VM_REGISTER_COMPONENT(ArmedCompanion) {
  using vm::Need;
  c.LooksUp(vaultmire::kLevelScript, Need::Required());
  c.LooksUp(vaultmire::kPlayer, Need::Required());
  // These numbers must stay equal to the values of Sex in the header.
  c.Enum<ArmedCompanion::Sex>({{"guy", 0}, {"girl", 1}});
  c.Field<&ArmedCompanion::gun>("gun");
  c.Field<&ArmedCompanion::sex>("sex");
  c.Field<&ArmedCompanion::rangeSq>("rangeSq");
  c.Field<&ArmedCompanion::damage>("damage");
  // The push, the fire rate and the four spread bounds give way to the gun's preset on the first
  // frame, if that preset is set.
  c.Field<&ArmedCompanion::gunFMult>("gunFMult");
  c.Field<&ArmedCompanion::fireRate>("fireRate");
  c.Field<&ArmedCompanion::fireRateSniper>("fireRateSniper");
  c.Field<&ArmedCompanion::accuracy>("accuracy");
  c.Field<&ArmedCompanion::minAccX>("minAccX");
  c.Field<&ArmedCompanion::maxAccX>("maxAccX");
  c.Field<&ArmedCompanion::minAccY>("minAccY");
  c.Field<&ArmedCompanion::maxAccY>("maxAccY");
  c.Field<&ArmedCompanion::gunShot>("gunShot");
  c.Field<&ArmedCompanion::muzzle>("muzzle");
  c.Field<&ArmedCompanion::eyes>("eyes");
  c.Field<&ArmedCompanion::muzzlePoint>("muzzlePoint");
  c.Field<&ArmedCompanion::sniperBulletTemplate>("sniperBulletTemplate");
  c.Field<&ArmedCompanion::sightMask>("sightMask");
  c.Field<&ArmedCompanion::waypoints>("waypoints");
  c.Field<&ArmedCompanion::patrolOn>("patrolOn");
  c.Field<&ArmedCompanion::waitMin>("waitMin");
  c.Field<&ArmedCompanion::waitMax>("waitMax");
  c.Field<&ArmedCompanion::followPlayer>("followPlayer");
  c.Field<&ArmedCompanion::folPlayerDist>("folPlayerDist");
  c.Field<&ArmedCompanion::speed>("speed");
  c.Field<&ArmedCompanion::maxRotSpeed>("maxRotSpeed");
  c.Field<&ArmedCompanion::minTime>("minTime");
  c.Method<&ArmedCompanion::InterruptWait>("InterruptWait");
  c.Method<&ArmedCompanion::CheckVisual>("CheckVisual");
  c.Routine<&ArmedCompanion::WaitInWP>("WaitInWP");
  c.Routine<&ArmedCompanion::Shoot>("Shoot");
}
