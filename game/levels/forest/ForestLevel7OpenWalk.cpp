/*
 * Scripts an escort in which two callbacks share the inherited stage, wave and phase counters.
 * StageStep sets up and sends the waves of the current stage, while WaypointReached holds the
 * companion at certain waypoints and moves the stage on at waypoints 3 and 7. The stages in turn
 * release the companion, so each hold needs a later stage that lets it go. Spawn areas are
 * switched along with the band that uses them.
 */
#include "game/levels/forest/ForestLevel7OpenWalk.h"

#include "engine/core/ComponentRegistry.h"

namespace vaultmire {

namespace {
constexpr int kRunnerType = 1;
constexpr int kSoldierType = 5;
const CampaignLevel::Arming kSoldierArming = CampaignLevel::Arming::With(CampaignLevel::kArmWithAk47, 0.5f, 9999, 70);
// Round the companion: on the walk to waypoint 3 and there, on the leg to 4, on to 7, and at 7.
const SpawnBand kOpenWalkBand{600, 3600, {1, 2, 3}, {0}};
const SpawnBand kSoldiersBand{600, 99999, {3, 4}, {1}};
const SpawnBand kWalkOnBand{900, 3600, {4, 5, 6, 7}, {0}};
const SpawnBand kFarAreaBand{0, 99999, {7}, {2}};
}  // namespace

LevelScriptNeeds ForestLevel7OpenWalk::Needs() const {
  // The waypoints listed are the ones WaypointReached acts on; a new case there needs its waypoint
  // here.
  return LevelScriptNeeds().EnemyTypes(0, 5).EnemyType(kSoldierType).GroupSpawnPoint(0).GroupSpawnPoint(1).GroupSpawnPoint(2).Waypoint(2).Waypoint(3).Waypoint(4).Waypoint(7)
      .Band(kOpenWalkBand).Band(kSoldiersBand).Band(kWalkOnBand).Band(kFarAreaBand);
}

void ForestLevel7OpenWalk::FirstFrame() {
  maxEnemies = 5;
  phaseFinal = 7;
  waveFinal = 2;
  UseBand(kOpenWalkBand);
  ammoProb = 9;
  speedMin = speedMax = 1;
  panicSpeedMin = panicSpeedMax = 1;
  sightRangeMin = 1200;
  sightRangeMax = 1600;
  fightProb = 2;
  huntProb = 1;
  retaliationRad = 400;
  // Called directly and with no delay, so the settings above have to be in place first.
  ManageEnemies();
}

void ForestLevel7OpenWalk::StageStep() {
  switch (stage) {
    case 0:  // repeats while the companion walks to waypoint 3
      if (FirstWave()) {
        maxEnemies = 3;
        maxEnemyTypes = 5;
        panicSpeedMin = 1.3f;
        panicSpeedMax = 1.8f;
        // High enough to keep the waves coming until waypoint 3, where WaypointReached raises the
        // stage.
        waveFinal = 99;
      }
      RefreshLate();
      SendWave(5);
      EndWave();
      break;
    case 1:  // runners while it holds at waypoint 3
      // WaypointReached left phase at phaseFinal to stop replacements; back at 0, this wave can
      // have its own.
      phase = 0;
      panicSpeedMin = 1.5f;
      panicSpeedMax = 2.1f;
      phaseFinal = 10;
      waveFinal = 0;
      maxEnemies = 3;
      enemyType = kRunnerType;
      RefreshAt(5);
      SendWave(5, Arming::None(), kRunnerType);
      EndWave();
      break;
    case 2:  // armed soldiers from the second area on the leg to waypoint 4
      // Undoes the hold and the ShowWeapon(0) from waypoint 3.
      ReleaseCompanion(1);
      ShowWeapon(1);
      SwitchSpawnArea(0, false);
      SwitchSpawnArea(1, true);
      RefreshSpawnPoints();
      playerTargetWeight = 0.5f;
      friendTargetWeight = 2;
      UseBand(kSoldiersBand);
      phaseFinal = 6;
      waveFinal = 0;
      maxEnemies = 4;
      // These zeros last through the soldiers' stage; WalkOnAfter sets 2.3 to 2.5 for the next
      // one.
      panicSpeedMin = panicSpeedMax = 0;
      enemyType = kSoldierType;
      RefreshAt(5);
      SendWave(5, kSoldierArming, kSoldierType);
      EndWave();
      break;
    case 3:  // repeats until waypoint 7
      if (FirstWave()) {
        // Lets the companion go on from its hold at waypoint 4; the same call in stage 4 does so
        // for waypoint 7.
        WalkOnAfter(3);
        UseBand(kWalkOnBand);
        phaseFinal = 7;
        waveFinal = 99;
        SwitchSpawnArea(1, false);
        SwitchSpawnArea(0, true);
        RefreshSpawnPoints();
      }
      RefreshLate();
      maxEnemies = 4;
      SendWave(6);
      EndWave();
      break;
    case 4:  // two waves from the far area
      if (FirstWave()) {
        WalkOnAfter(3);
        UseBand(kFarAreaBand);
        phaseFinal = 4;
        waveFinal = 1;
        // Stage 3 had turned area 0 on and area 1 off, so only areas 0 and 2 need switching.
        SwitchSpawnArea(0, false);
        SwitchSpawnArea(2, true);
        RefreshSpawnPoints();
      }
      RefreshLate();
      maxEnemies = 4;
      SendWave(6);
      EndWave();
      break;
    case 5:
      ShowCompleted();
      break;
    default:
      break;
  }
}

// The release and the values stages 3 and 4 open with.
void ForestLevel7OpenWalk::WalkOnAfter(float seconds) {
  CompanionWaits(0, 0);
  ReleaseCompanion(seconds);
  // The soldiers' stage weighted the companion above the player, 2 to 0.5; from here the player
  // weighs more, 2 to 1.5.
  playerTargetWeight = 2;
  friendTargetWeight = 1.5f;
  phase = 0;
  panicSpeedMin = 2.3f;
  panicSpeedMax = 2.5f;
  // Ends the kSoldierType of stage 2, so ReinforcementStep leaves its soldier branch.
  enemyType = -1;
}

void ForestLevel7OpenWalk::ReinforcementStep() {
  if (!MayReinforce()) return;
  RefreshNow();
  // Replacement soldiers carry the same arming as kSoldierArming except for the second argument, 0
  // in place of 0.5.
  if (enemyType == kSoldierType)
    SendReinforcement(kSoldierType, 0.5f, Arming::With(kArmWithAk47, 0, 9999, 70));
  else
    SendReinforcement(TypeOrDrawn(), 0.5f);
}

void ForestLevel7OpenWalk::WaypointReached() {
  switch (currentWP) {
    case 2:
      CompanionWaits(0, 0);
      break;
    case 3:
      HoldCompanion();
      ShowWeapon(0);
      enemyDeaths = 0;
      giveAmmo = true;
      phase = phaseFinal;  // the wave being fought gets no more replacements
      wave = 0;
      ++stage;
      break;
    case 4:
      HoldCompanion();
      break;
    case 7:
      HoldCompanion();
      ++stage;
      // Stage 3 may have counted many waves, and stage 4 has to count its two from 0.
      wave = 0;
      break;
    default:
      break;
  }
}

}  // namespace vaultmire

using vaultmire::ForestLevel7OpenWalk;

VM_REGISTER_COMPONENT(ForestLevel7OpenWalk) { c.BaseClass<vaultmire::ForestLevel>(); }
