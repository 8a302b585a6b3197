#pragma once
// EventRelay: the game's event hub, one per engine (an engine module, made on first use, living as
// long as its engine). Components that hold no references to each other (a dying enemy, the
// player's gun, the level controller, the radar, the companions) meet only here. Every subscriber
// unsubscribes when it is disabled or dies; the hub never clears its lists.

#include <cstdint>

#include "engine/core/EngineModule.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"

namespace vm {
class Engine;
class Transform;
}

namespace vaultmire {

class EventRelay final : public vm::EngineModule {
 public:
  explicit EventRelay(vm::Engine&) {}
  // The running engine's hub.
  static EventRelay& Current();

  enum class CurrentEvent : std::int32_t {
    EnemyEscaped = 0,
    EnemyDied = 1,
    PlayerDied = 2,
    StageCompleted = 3,
    ClickedPlay = 4,
    CivDied = 5,
  };

  // Listeners read any value below this as "an enemy has left play" (escaped or died).
  static bool EnemyLeftPlay(CurrentEvent e) { return static_cast<std::int32_t>(e) < 2; }

  // Handler types.
  using EnemyDied = vm::Delegate<void(CurrentEvent currEvent, vm::Transform* t, int killer)>;
  using ShotHitSomething = vm::Delegate<void(vm::Vector3 pos)>;
  using CivDied = vm::Delegate<void(vm::Transform* t)>;
  using EnemyUnderFire = vm::Delegate<void(vm::Transform* t, int i)>;
  using EventAction = vm::Delegate<void(CurrentEvent currEvent, int i)>;

  // The five events; subscribe and unsubscribe with Current().EnemyRemoved.Subscribe(handler) and
  // so on. The Relay functions below raise them on the running engine's hub.
  vm::Event<CurrentEvent, vm::Transform*, int> EnemyRemoved;
  vm::Event<vm::Vector3> ShotHit;
  vm::Event<vm::Transform*> CivilianDied;
  vm::Event<vm::Transform*, int> EnemyTakingFire;
  vm::Event<CurrentEvent, int> EventOccured;

  static void RelayEnemyRemoved(CurrentEvent currEvent, vm::Transform* t, int killer);
  static void RelayShotHit(vm::Vector3 p);
  static void RelayCivDied(vm::Transform* t);
  static void RelayTakingDamage(vm::Transform* t, int i);
  static void RelayThisEvent(CurrentEvent currEvent, int i);

  // Killer codes carried by EnemyRemoved: 10 x killer id, plus 1 for a head shot; 0 for an escape.
  static constexpr int kKillerPlayer = 1;           // every player weapon, grenade and explosive
  static constexpr int kKillerMaleCompanion = 2;
  static constexpr int kKillerFemaleCompanion = 3;
  static constexpr int kKillerEnemyBullet = 99;     // an armed enemy's bullet struck another enemy
  static constexpr int kEscapedCode = 0;
  static constexpr int KillerCode(int killerId, bool headShot) { return 10 * killerId + (headShot ? 1 : 0); }
  static constexpr int KillerIdOf(int killerCode) { return killerCode / 10; }
  static constexpr bool IsHeadShot(int killerCode) { return killerCode % 10 == 1; }
};

}  // namespace vaultmire
