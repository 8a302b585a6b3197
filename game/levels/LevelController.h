#pragma once
// LevelController: the base of every level's script. It owns what the scripts share: the stage, wave and
// reinforcement counters, the tuning every spawned enemy receives, the kill and escape bookkeeping
// fed by the relay, the wave banner and kill counter, and the completion step with the unlock.
// A script overrides ManageEnemies (and some WaypointReached) and otherwise only sets fields.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Rotation.h"
#include "engine/time/Routine.h"
#include "engine/math/Vector.h"
#include "game/core/EventRelay.h"
#include "game/levels/LevelScriptNeeds.h"
#include "game/player/GunType.h"

namespace vm {
class RichTextLabel;
class TextLabel;
}  // namespace vm

namespace vaultmire {

class AirStrikeButton;
class EnemyBehaviour;
class GameManager;

class LevelController : public vm::Component {
 public:
  ~LevelController() override = 0;

  // Identity.
  bool isCity = false;
  int levelNumber = 0;

  // Spawn locations (the spawning itself comes with the spawner).
  std::vector<vm::Ref<vm::SceneObject>> spawnPoints;
  std::vector<vm::Ref<vm::SceneObject>> groupSpawnPoints;
  vm::Ref<vm::SceneObject> waypointSet;
  std::vector<int> suitableLocs;
  int newLoc = 0, lastLoc = 0, secLastLoc = 0, spawnLoc = 0;
  bool spawnPointSet = false;
  vm::Vector3 vec{0, 0, 0};
  int minSpawnDistanceSqr = 900, maxSpawnDistanceSqr = 6000;
  int minGroupSpawnDistSqr = 900, maxGroupSpawnDistSqr = 6000;

  // Stage machine.
  int stage = 0, wave = 0, phase = 0;
  int finalStage = 10;
  int phaseFinal = 0;
  int waveFinal = 0;
  int enemiesThisWave = 0;
  int maxEnemies = 4;
  int maxEnemyTypes = 0;
  int enemyType = -1;
  float startTime = 0;
  float growthPerWave = 0.5f;

  // Tuning handed to every spawned enemy.
  float speedMin = 1, speedMax = 2;
  float panicSpeedMin = 1, panicSpeedMax = 2;
  float minIdle = 3, maxIdle = 7;
  float healthMultiplier = 1;
  int sightRangeMin = 400, sightRangeMax = 900;
  // One-in-N escape odds so long that no shot starts an escape in practice (an enemy's own default,
  // EnemyBehaviour::kNeverEscapes, is longer still: both mean never).
  static constexpr int kNeverEscapes = 99999;
  int escapeProb = kNeverEscapes, fightProb = 2, huntProb = 2;
  int retaliationRad = 100;
  float playerTargetWeight = 2, friendTargetWeight = 1.5f;

  // Pickup drops.
  bool giveAmmo = true, giveGrenades = true;
  int ammoProb = 9, giveAmmoDeaths = 8, enemyDeaths = 0;

  // Counters.
  int kills = 0, hitHead = 0;
  int guyKills = 0, guyHitHead = 0;
  int girlKills = 0, girlHitHead = 0;
  int escaped = 0, maxEscapes = 0;
  int civs = 0, civDied = 0;

  // People and objects.
  vm::Ref<vm::Transform> player;
  vm::Ref<GameManager> gm;
  std::vector<vm::Ref<vm::SceneObject>> friends;
  vm::Ref<vm::Transform> friend_;
  int currentWP = 0;
  std::vector<vm::Ref<vm::SceneObject>> weapons;
  std::vector<vm::Ref<vm::SceneObject>> enemiesList;

  // Interface.
  vm::Ref<vm::SceneObject> waveBanner;
  vm::Ref<vm::RichTextLabel> waveLabel;
  vm::Ref<vm::RichTextLabel> killsLabel;
  vm::Ref<vm::SceneObject> killsFlash;
  vm::Ref<vm::TextLabel> civilianEscapesLabel;

  // Virtual operations, in slot order.
  virtual void CheckForEvents(EventRelay::CurrentEvent currEvent, vm::Transform* t, int killer);
  virtual void CheckEnemiesKilled();
  virtual void CivDiedEvent(vm::Transform* t);
  virtual void ManageEnemies() {}
  virtual void TriggerManageEnemies() {}
  virtual void WaypointReached() {}

  void FriendSetEnemies() { ManageEnemies(); }

  // Spawning: the spawn points suitable around the friend (or the player), group spawning around a
  // group point, and one enemy taken from the pool, placed and configured.
  void GetSuitableLocs();
  vm::Routine GetSuitableLocs(float time);
  void SetSpawnPoint(int spawni);
  void DeSetSpawnPoint();
  vm::Routine CreateEnemy(int type, float delay, int weap, float weapspeed, float shootRange, int accuracy);
  // CreateEnemy's weapon codes (weap); any other code leaves the enemy unarmed.
  static constexpr int kUnarmed = 0;
  static constexpr int kArmWithAk47 = 1;
  static constexpr int kArmWithM60 = 2;
  static constexpr int kArmWithRocketLauncher = 666;
  // The gun a weapon code arms an enemy with; GunType::none for any other code.
  static GunType GunOfSpawnCode(int weap);

  // Activates the wave banner with a new text.
  void ShowBanner(std::string_view text);

  // What the script can ask of its scene; a script that sends enemies or finds objects overrides it.
  virtual LevelScriptNeeds Needs() const { return {}; }
  // An object of the scene by name (inactive ones too), for a script's named objects.
  vm::SceneObject* FindNamed(std::string_view name);
  // The requests the script made of its scene so far, and how many its declaration did not hold.
  struct RequestCounts {
    int made = 0;
    int undeclared = 0;
  };
  const RequestCounts& requestCounts() const { return requests_; }

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  void SetLevelCompleted();
  // Counts a request for an enemy of the type; one the declaration does not hold is logged as an error.
  void CheckEnemyRequest(int type);
  // The same for a group spawn point (or spawn area) a script picks by index.
  void CheckGroupSpawnPoint(int index);
  // The same for the spawn band in force at a refresh, when the script declares its bands.
  void CheckSpawnBand();

 private:
  EventRelay::EnemyDied RemovedHandler() { return EventRelay::EnemyDied::Bind<&LevelController::CheckForEvents>(*this); }
  EventRelay::CivDied CivHandler() { return EventRelay::CivDied::Bind<&LevelController::CivDiedEvent>(*this); }
  void BatchScenery();
  void FindInterface();
  void RemoveEnemy(vm::Transform* t);
  void CountKill(int killer);
  // The air-strike button that hears of spawns and deaths: null in a scene without one.
  static AirStrikeButton* AirStrike();
  void ShowPlayerKill();
  void ScheduleManageEnemies();
  void ShowEscapes();
  void WriteUnlock();
  bool SuitableFor(vm::Vector3 at) const;
  bool ChooseSpawnPlace(vm::Vector3& pos, vm::Quaternion& rot);
  int DrawSpawnIndex();
  void ConfigureEnemy(EnemyBehaviour& ai, int weap, float weapspeed, float shootRange, int accuracy);
  // Logs why (an error when the content is at fault) and takes the enemy off the wave's count.
  void CountOffSpawn(int type, const std::string& why, bool contentError);
  void CheckRequest(bool declared, std::string_view what, const std::string& which);

  RequestCounts requests_;
  bool spawnWarned_ = false;  // "Suitable spawn not found." logged for the current suitable list
};

}  // namespace vaultmire
