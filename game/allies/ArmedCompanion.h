#pragma once
// ArmedCompanion: the armed part of a friend, on the first child of its root (the root carries the
// friend's health and its capsule mover). It walks a route of waypoints, pausing where the level
// says and telling the level of each waypoint reached, or follows the player, or stands guard; and
// on its own it picks the nearest enemy it can see within range and shoots it, credited to it
// through its killer id. While engaged it stands and faces its enemy, whatever its movement state.
//
// Squared distances are world metres squared. The class is split over ArmedCompanion*.cpp: life
// cycle and movement states here, the engagement (sight, target search, shooting) in
// ArmedCompanionFire.cpp.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineHandle.h"
#include "game/core/EventRelay.h"
#include "game/player/GunType.h"

namespace vm {
class Animator;
class AudioSource;
class CapsuleMover;
class ObjectTemplate;
class ParticleSystem;
class Transform;
}  // namespace vm

namespace vaultmire {

class LevelController;

class ArmedCompanion : public vm::Component {
 public:
  using DelFunc = vm::Delegate<void()>;
  enum class Sex : int { guy = 0, girl = 1 };

  static constexpr float kRunAbove = 1.7f;        // speeds above this run, the rest walk
  static constexpr float kArrivalSqr = 2;         // at a waypoint
  static constexpr float kStopFollowingSqr = 9;   // a follower this close to the player stops
  static constexpr float kLeftBehindSqr = 100;    // a follower this far from the player does not fight
  static constexpr float kSightPeriod = 1;        // seconds between sight checks
  static constexpr float kAimHeight = 1.3f;       // above the feet of an enemy without a torso, where
                                                  // shots and sight lines go

  // ---- gun ----
  GunType gun = GunType::shotgun;
  Sex sex = Sex::guy;
  int killer = EventRelay::kKillerMaleCompanion;  // set from sex on the first frame
  float rangeSq = 2500;          // enemies nearer than this are engaged; level scripts change it
  float damage = 1;
  float gunFMult = 1;            // the push of a hit, from the gun's preset
  float fireRate = 1;            // seconds between shots, from the gun's preset
  float fireRateSniper = 3;
  int accuracy = 20;             // weight of the true direction against the spread
  float minAccX = -0.5f, maxAccX = 0.5f, minAccY = -1, maxAccY = 1;
  vm::Vector3 dir{0, 0, 0};      // of the last shot
  std::string gunShot;           // the shot's clip
  vm::Ref<vm::ParticleSystem> muzzle;
  vm::Ref<vm::SceneObject> eyes;         // where sight lines start
  vm::Ref<vm::SceneObject> muzzlePoint;  // where shots, tracers and bullets start
  const vm::ObjectTemplate* sniperBulletTemplate = nullptr;
  int sightMask = 0;             // layers that block sight lines

  // ---- engagement ----
  vm::Ref<vm::Transform> enemy;
  vm::Ref<vm::Transform> closest;
  float distance = 0;            // the best candidate's squared distance in a search
  float targetDist = 0;          // the squared distance of the enemy examined last
  bool shooting = false;         // engaged: stands and faces the enemy
  bool firing = false;           // the shooting routine runs
  vm::RoutineHandle shootingCR;

  // ---- route and following ----
  std::vector<vm::Ref<vm::SceneObject>> waypoints;
  vm::Ref<vm::SceneObject> curWP;
  int idxWP = 0;
  bool patrolOn = false;         // after the last waypoint, start again from the first
  float waitMin = 0, waitMax = 0;  // the pause at each waypoint; waitMax <= 0: no pause
  vm::RoutineHandle waitingCR;
  bool followPlayer = false;
  float folPlayerDist = 25;      // an idle follower farther than this from the player sets off
  vm::Ref<vm::Transform> player;
  bool walk = false;             // moving, unless engaged
  float speed = 0.5f;            // metres a second
  float maxRotSpeed = 100, minTime = 0.01f, velocity = 0;  // yaw smoothing
  DelFunc delFunc;               // the movement state, run every frame

  vm::Ref<vm::Animator> anim;
  vm::Ref<vm::AudioSource> audio;
  vm::Ref<vm::CapsuleMover> mover;  // the root's
  vm::Ref<LevelController> levelController;

  // ---- steered by the level script ----
  // (999, 999) holds the companion at its next waypoint until InterruptWait; (0, 0) stops pausing.
  void SetWaitTime(int min, int max);
  void InterruptWait();

  // ---- movement states ----
  void Idle();
  void TrackPlayer();
  void Walk();
  vm::Routine WaitInWP();
  template <void (ArmedCompanion::*State)()>
  bool InState() const {
    return delFunc && delFunc == DelFunc::Bind<State>(const_cast<ArmedCompanion&>(*this));
  }
  const char* StateName() const;

  // ---- engagement ----
  void CheckVisual();
  void CheckTargets();
  vm::Routine Shoot();
  void LookTarget(vm::Transform* trans);
  float Facing(const vm::Transform* target) const;
  void CheckForEvents(EventRelay::CurrentEvent currEvent, vm::Transform* t, int empty);
  void FriendDied(vm::Transform* t);
  // Stops the routines and the sight checks and disables the component: the friend has died.
  void StandDown();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  EventRelay::EnemyDied RemovedHandler() { return EventRelay::EnemyDied::Bind<&ArmedCompanion::CheckForEvents>(*this); }
  template <void (ArmedCompanion::*State)()>
  void SetState();
  void SetWalking(bool on);
  void ApplyGunPreset();
  void NextWaypoint();
  void ReportWaypoint();
  bool RouteLeft() const { return idxWP < static_cast<int>(waypoints.size()); }
  float SqrDistanceToPlayer() const;
  bool LeftBehind() const;
  bool SightBlocked(const vm::Transform& target) const;
  void Engage(vm::Transform& target);
  void Disengage();
  void FireOnce();
  static vm::Vector3 AimPointOf(const vm::Transform& target);
  vm::Transform* Root() const;
  const std::string& CompanionName() const;
};

}  // namespace vaultmire
