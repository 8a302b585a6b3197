#include "game/levels/forest/ForestLevel1FirstWalk.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/services/Analytics.h"
#include "game/allies/ArmedCompanion.h"
#include "game/player/PlayerGuns.h"

namespace vaultmire {

namespace {
constexpr int kBossType = 5;
constexpr int kParked = -1;      // waits for the companion's fourth waypoint
constexpr int kCompleted = 999;
// "Wave 1" round the companion held at waypoint 1, "Wave 2" and the boss round it held at waypoint 4.
const SpawnBand kFirstWaveBand{400, 99999, {1}, {0}};
const SpawnBand kSecondWaveBand{400, 99999, {4}, {1}};
const SpawnBand kBossBand{1200, 99999, {4}, {1}};
}  // namespace

LevelScriptNeeds ForestLevel1FirstWalk::Needs() const {
  return LevelScriptNeeds().EnemyTypes(0, 4).EnemyType(kBossType).GroupSpawnPoint(0).GroupSpawnPoint(1).Waypoint(1).Waypoint(4)
      .Band(kFirstWaveBand).Band(kSecondWaveBand).Band(kBossBand);
}

// The companion waits switched off for "StartLevel": enabled it would walk off, and could start
// "Wave 1", under the tutorial panel.
void ForestLevel1FirstWalk::OnCreated() {
  ForestLevel::OnCreated();
  if (ArmedCompanion* c = Companion()) c->SetEnabled(false);
}

// Nothing is sent and no title shown: the tutorial panel starts the level.
void ForestLevel1FirstWalk::FirstFrame() {
  ammoProb = 9;
  maxEnemies = 5;
  speedMin = speedMax = 1.4f;
  phaseFinal = 2;
  waveFinal = 2;
  UseBand(kFirstWaveBand);
  panicSpeedMin = panicSpeedMax = 1;
  sightRangeMin = 600;
  sightRangeMax = 700;
  fightProb = 1;
  huntProb = 1;
  retaliationRad = 400;
  vm::Engine::Current().GetOrCreateModule<vm::Analytics>().SendEvent("FirstLevelStarted", {{"current_level", 1}});
  if (PlayerGuns* guns = Guns()) guns->grenadeAmmo = 3;
  giveAmmo = true;
  enemyDeaths = 0;
  ShowWeapon(0);
}

void ForestLevel1FirstWalk::ShowTask() { ShowBanner("Kill all zombies"); }

void ForestLevel1FirstWalk::StartLevel() { EnableCompanion(); }

void ForestLevel1FirstWalk::StageStep() {
  switch (stage) {
    case 0:  // from waypoint 1
      ShowBanner("Wave 1");
      maxEnemies = 2;
      speedMin = speedMax = 1.8f;
      panicSpeedMin = 1;
      panicSpeedMax = 1.1f;
      maxEnemyTypes = 4;
      waveFinal = 0;
      RefreshAt(2);
      SendWave(2);
      EndWave(kParked);
      break;
    case kParked:  // "Wave 1" is down: the companion walks on without stopping
      CompanionWaits(0, 0);
      ReleaseCompanion(2);
      break;
    case 1:  // from waypoint 4
      ShowBanner("Wave 2");
      phase = 0;
      panicSpeedMin = 1;
      panicSpeedMax = 1.1f;
      phaseFinal = 4;
      waveFinal = 0;
      maxEnemies = 3;
      RefreshAt(5);
      SendWave(5);
      EndWave();
      break;
    case 2: {
      ShowBanner("Final wave");
      SwitchSpawnArea(0, false);
      SwitchSpawnArea(1, true);
      RefreshSpawnPoints();
      playerTargetWeight = 0.5f;
      friendTargetWeight = 2;
      UseBand(kBossBand);
      enemyType = kBossType;
      phase = phaseFinal;  // the boss alone: no replacements
      huntProb = 1;
      maxEnemies = 1;
      panicSpeedMin = panicSpeedMax = 0;
      waveFinal = 0;
      healthMultiplier = 1.5f;
      if (ArmedCompanion* c = Companion()) c->rangeSq = 1600;
      RefreshAt(5);
      SendWave(5, Arming::With(kArmWithAk47, 0.3f, 9999, 50), kBossType);
      CountWave(kCompleted);
      break;
    }
    case kCompleted:
      ShowCompleted();
      break;
    default:
      break;
  }
}

void ForestLevel1FirstWalk::ReinforcementStep() {
  if (!MayReinforce()) return;
  RefreshNow();
  if (enemyType == kBossType)
    SendReinforcement(kBossType, 0.5f, Arming::With(kArmWithAk47, 0, 9999, 50));
  else
    SendReinforcement(TypeOrDrawn(), 0.5f);
}

void ForestLevel1FirstWalk::WaypointReached() {
  if (currentWP == 1) {
    HoldCompanion();
    ManageEnemies();
    OrderRunSpeedSoon();
  } else if (currentWP == 4) {
    stage = 1;
    HoldCompanion();
    SwitchSpawnArea(0, false);
    SwitchSpawnArea(1, true);
    RefreshSpawnPoints();
    UseBand(kSecondWaveBand);
    ManageEnemies();
  }
}

}  // namespace vaultmire

using vaultmire::ForestLevel1FirstWalk;

VM_REGISTER_COMPONENT(ForestLevel1FirstWalk) { c.BaseClass<vaultmire::ForestLevel>(); }
