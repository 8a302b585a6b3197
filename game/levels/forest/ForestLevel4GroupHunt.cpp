#include "game/levels/forest/ForestLevel4GroupHunt.h"

#include "engine/core/ComponentRegistry.h"

namespace vaultmire {

namespace {
constexpr int kTypes = 7;
constexpr int kBossType = 7;
constexpr int kParked = -1;  // waits for the companion's next hold
constexpr int kCompleted = 6;
// The ambush squads: half of them carry an assault rifle and shoot from afar.
const CampaignLevel::Arming kAmbushArming = CampaignLevel::Arming::Drawn(0, 2, 0.3f, 9999, 20);
// Round the companion: held at waypoint 2 (the opening's band, then a wide one), then held at 4
// and on the run home to 6.
const SpawnBand kOpeningBand{900, 3800, {2}, {0, 1, 2}};
const SpawnBand kSecondHoldBand{900, 999999, {2}, {0, 2}};
const SpawnBand kFourthHoldBand{900, 3800, {4, 5, 6}, {0, 3}};
}  // namespace

ForestLevel4GroupHunt::ForestLevel4GroupHunt() {
  // This level keeps the controller's group band.
  minGroupSpawnDistSqr = 900;
  maxGroupSpawnDistSqr = 6000;
}

LevelScriptNeeds ForestLevel4GroupHunt::Needs() const {
  return LevelScriptNeeds().EnemyTypes(0, kTypes).EnemyType(kBossType).GroupSpawnPoint(0).GroupSpawnPoint(1).GroupSpawnPoint(2).GroupSpawnPoint(3).Waypoint(1).Waypoint(2).Waypoint(4).Waypoint(6)
      .Band(kOpeningBand).Band(kSecondHoldBand).Band(kFourthHoldBand);
}

void ForestLevel4GroupHunt::FirstFrame() {
  stage = 0;
  maxEscapes = 0;
  finalStage = 99;
  phaseFinal = 40;
  maxEnemies = 6;
  UseBand(kOpeningBand);
  healthMultiplier = 1;
  speedMin = speedMax = 1;
  panicSpeedMin = 1;
  panicSpeedMax = 2;
  minIdle = 1;
  maxIdle = 0;
  sightRangeMin = sightRangeMax = 600;
  escapeProb = 999999;
  fightProb = 1;
  huntProb = 99999;
  retaliationRad = 500;
  ManageEnemies();
}

void ForestLevel4GroupHunt::StageStep() {
  switch (stage) {
    case 0: OpeningAmbush(); break;
    case 1: WavesAtTheSecondHold(); break;
    case 2: SecondAmbush(); break;
    case 3: WavesAtTheFourthHold(); break;
    case 4: Boss(); break;
    case 5: RunHome(); break;
    case kCompleted: ShowCompleted(); break;
    default: break;  // parked: the companion's next hold starts the next stage
  }
}

void ForestLevel4GroupHunt::OpeningAmbush() {
  maxEnemyTypes = kTypes;
  SetSpawnPoint(0);
  maxEnemies = 5;
  huntProb = 99999;
  SendWaveFrom(0, kAmbushArming);
  stage = kParked;
}

// Two waves round the companion held at waypoint 2; each counts itself before it spawns.
void ForestLevel4GroupHunt::WavesAtTheSecondHold() {
  const bool first = FirstWave();
  if (first) {
    SwitchSpawnArea(1, false);
    SwitchSpawnArea(3, false);
    RefreshSpawnPoints();
    DeSetSpawnPoint();
    UseBand(kSecondHoldBand);
    RefreshNow();
    panicSpeedMin = 2.2f;
    panicSpeedMax = 2.6f;
    huntProb = 1;
    maxEnemies = 4;
    phaseFinal = 5;
    waveFinal = 1;
  }
  phase = 0;
  CountWave(stage + 1);
  SendWaveFrom(first ? 0.0f : 1.0f);
}

void ForestLevel4GroupHunt::SecondAmbush() {
  SwitchSpawnArea(2, false);
  SwitchSpawnArea(3, true);
  RefreshSpawnPoints();
  UseBand(kFourthHoldBand);
  maxEnemies = 5;
  panicSpeedMin = 2;
  panicSpeedMax = 3;
  sightRangeMax = 900;
  ReleaseCompanion(1);
  CompanionWaits(0, 0);
  SetSpawnPoint(1);
  huntProb = 99999;
  SendWaveFrom(0, kAmbushArming);
  stage = kParked;
}

void ForestLevel4GroupHunt::WavesAtTheFourthHold() {
  const bool first = FirstWave();
  if (first) {
    DeSetSpawnPoint();
    RefreshNow();
    panicSpeedMin = 2;
    panicSpeedMax = 2.5f;
    huntProb = 1;
    maxEnemies = 4;
    phaseFinal = 5;
    waveFinal = 1;
  }
  CountWave(stage + 1);
  phase = 0;
  SendWaveFrom(first ? 0.0f : 2.0f);
}

// The boss reads its health when it spawns, 3 s on: after the doubling below.
void ForestLevel4GroupHunt::Boss() {
  startTime = 3;
  panicSpeedMin = 1;
  panicSpeedMax = 1.5f;
  SendOne(kBossType, 3);
  healthMultiplier = 2;
  stage = 5;
}

// Waves repeat until waypoint 6 leaves two more.
void ForestLevel4GroupHunt::RunHome() {
  if (FirstWave()) {
    CompanionWaits(0, 0);
    ReleaseCompanion(3);
    huntProb = 1;
    panicSpeedMin = 2;
    panicSpeedMax = 2.5f;
    maxEnemies = 4;
    phaseFinal = 5;
    waveFinal = 999;
    healthMultiplier = 1;
    phase = 0;
  }
  startTime = 2;
  CountWave(kCompleted);
  phase = 0;
  RefreshAt(2);
  SendWave(2);
}

void ForestLevel4GroupHunt::ReinforcementStep() {
  if (stage <= 0 || !MayReinforce()) return;
  RefreshNow();
  SendReinforcement(DrawType(), 0.5f);
}

void ForestLevel4GroupHunt::WaypointReached() {
  switch (currentWP) {
    case 1:
      OrderRunSpeedSoon();
      ShowWeapon(0);
      break;
    case 2:
      HoldCompanion();
      stage = 1;
      ManageEnemies();
      break;
    case 4:
      HoldCompanion();
      stage = 3;
      ManageEnemies();
      break;
    case 6:
      waveFinal = wave + 1;  // the wave being fought, then two more
      break;
    default:
      break;
  }
}

}  // namespace vaultmire

using vaultmire::ForestLevel4GroupHunt;

VM_REGISTER_COMPONENT(ForestLevel4GroupHunt) { c.BaseClass<vaultmire::ForestLevel>(); }
