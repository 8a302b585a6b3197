#pragma once
// Autopilot: a player bot that plays only through the controls a person has (AutopilotHands holds
// its fingers). It reads what a player has: the enemies in view from the camera, the growls it
// hears nearby, the pickups lying in view, the ammunition count and the weapon in hand; never the
// enemies' minds. Each frame it is in one of five states:
//   Fight     an enemy in view: turn to it (head when the head shows), fire once the crosshair is
//             on it, with the gun that suits the range, the sniper rifle scoped far off; a grenade
//             at a group; an earned air strike on three in front; a wanted box a few steps off is
//             stepped to while the enemy is far
//   Resupply  no enemy in view and a pickup it wants in view: walk to it
//   Hunt      none in view but one seen or heard a while ago (AutopilotMemory): walk to where it was
//   Follow    nothing to hunt and the level has a walking friend: keep near it
//   Wander    nothing at all: walk the level's wander points in turn
// Walking goes over the level's nodes (AutopilotRoute), never off into places no node leads to.

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "game/autopilot/AutopilotHands.h"
#include "game/autopilot/AutopilotMemory.h"
#include "game/autopilot/AutopilotRoute.h"
#include "game/player/GunType.h"

namespace vm {
class Transform;
}

namespace vaultmire {

class EnemyBehaviour;
class Pickup;
class PlayerGuns;

class Autopilot : public vm::Component {
 public:
  enum class State { Fight, Resupply, Hunt, Follow, Wander };
  static const char* NameOf(State state);

  // Controls, by name.
  std::string lookPad = "Touchpad0";
  std::string fireControl = "FireRight";
  std::string otherFireControl = "FireLeft";
  std::string reloadControl = "ReloadButton";
  std::string switchControl = "NextWep";
  std::string grenadeControl = "Grenade";
  std::string stickKnob = "Canvas/MovementStick/Knob";
  std::string scopeSlider = "Zoom_Slider";
  std::string airStrikeControl = "AirStrike";
  std::string companion;            // the friend to follow; empty: the level's walking friend, if any
  bool switchAfterKills = false;     // next gun after every kill: a tour of the whole armoury
  float aimTolerance = 1.5f;        // degrees between crosshair and target at which it fires, at most
  float followDistance = 6;         // metres behind the companion it keeps
  float hearingRange = 40;          // metres within which an enemy's sound tells where it is
  float scopeRange = 28;            // metres beyond which the sniper rifle is scoped

  int kills = 0;  // enemies it saw die while aiming at them

  State state() const { return state_; }
  PlayerGuns* guns() const;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDisabled() override;

 private:
  struct Sight {
    vm::Transform* enemy = nullptr;
    vm::Vector3 point{0, 0, 0};
    float distance = 0;
    bool head = false;
    bool inView = true;  // false: out of view a moment ago, aimed at where it was
  };
  struct Pickup {
    vm::Transform* box = nullptr;
    vm::Vector3 at{0, 0, 0};
  };

  // ---- senses ----
  bool FindPlayer();
  bool StartTutorial(float now);
  void TakeCensus(float now);
  Sight LookAround(const vm::Transform& camera);
  Sight Linger(Sight sight, float now);
  bool Visible(const vm::Transform& camera, vm::Vector3 point) const;
  void Listen(float now);
  Pickup WantedPickup(const vm::Transform& camera, float now,
                      float within = std::numeric_limits<float>::infinity());
  bool Wants(const vaultmire::Pickup& box) const;
  bool LowOnAmmo() const;
  vm::SceneObject* Companion() const;

  // ---- states ----
  State Choose(const Sight& sight, const Pickup& pickup, const AutopilotMemory::Lead* lead) const;
  void Enter(State next);
  void Fight(const vm::Transform& camera, const Sight& sight);
  bool BackOff(const Sight& sight);
  bool StepToPickup(const vm::Transform& camera, const Sight& sight);
  void Resupply(const vm::Transform& camera, const Pickup& pickup, float now);
  void Hunt(const vm::Transform& camera, const AutopilotMemory::Lead& lead, float now);
  void Follow(const vm::Transform& camera, const vm::SceneObject& mate, float now);
  void Wander(const vm::Transform& camera, float now);

  // ---- walking ----
  enum class Walk { on, arrived, noWay };
  Walk WalkTo(const vm::Transform& camera, vm::Vector3 goal, float reach, float now);
  void Halt();
  int NextWanderPoint(vm::Vector3 from) const;

  // ---- guns ----
  void CountKill(const vm::Transform& camera);
  void ManageAmmo(const Sight& sight);
  void ChooseGun(float distance);
  bool Loaded(GunType gun) const;
  void Scope(const Sight& sight, float now);
  void MaybeThrowGrenade(const Sight& sight);
  void MaybeCallAirStrike(const vm::Transform& camera, const Sight& sight);
  float FireTolerance(const Sight& sight) const;
  void Trigger(bool onTarget, float now);

  AutopilotHands hands_{*this};
  AutopilotRoute route_;
  AutopilotMemory memory_;
  vm::Ref<PlayerGuns> shoot_;
  std::vector<vm::Ref<EnemyBehaviour>> enemies_;
  std::vector<vm::Ref<vaultmire::Pickup>> pickups_;
  float censusAt_ = -1e9f;
  vm::Ref<vm::Transform> lastEnemy_;
  State state_ = State::Wander;
  bool tutorialStarted_ = false;              // its start pressed once: a second press starts the level again
  bool stateTraced_ = false;
  float replanAt_ = 0;
  bool followWaiting_ = false;                // near enough to the companion; walks again past a margin
  std::vector<vm::Ref<vm::Transform>> wanderPoints_;
  std::vector<float> visitedAt_;              // per wander point, when last reached (or given up)
  int wanderIndex_ = -1;
  vm::Ref<vm::Transform> pickupSought_;
  float pickupSince_ = 0;
  struct Passed {
    vm::Ref<vm::Transform> box;
    float until;
  };
  std::vector<Passed> passedPickups_;  // given up for a while: out of reach or too long sought
  float lastFight_ = -1e9f;
  Sight lastSight_;
  float lastSightAt_ = -1e9f;
  int lastClip_ = -1;         // the ammunition count last seen while firing
  float lastShotSeen_ = 0;    // when it last changed
};

}  // namespace vaultmire
