/*
 * Runs a corridor fight in four stages of several waves each, then shows the completion. StageStep
 * is entered once per wave: the block under FirstWave sets the stage up once, and the lines after
 * it send and end every wave of that stage. Spawn areas are switched together with the band that
 * names them. Settings live in inherited fields and last until another stage overwrites them.
 */
#include "game/levels/forest/ForestLevel6CorridorDefense.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Log.h"
#include "game/player/GunType.h"
#include "game/player/PlayerGuns.h"

namespace vaultmire {

namespace {
constexpr int kBruteType = 3;
constexpr std::string_view kSniperBuddy = "sniperBuddy";
// Round the player, from the first spawn area, then the second, then both.
const SpawnBand kFirstAreaBand{900, 99999, {SpawnBand::kPlayerStart}, {0}};
const SpawnBand kSecondAreaBand{900, 99999, {SpawnBand::kPlayerStart}, {1}};
const SpawnBand kBothAreasBand{900, 99999, {SpawnBand::kPlayerStart}, {0, 1}};
}  // namespace

LevelScriptNeeds ForestLevel6CorridorDefense::Needs() const {
  return LevelScriptNeeds().EnemyTypes(0, 6).GroupSpawnPoint(0).GroupSpawnPoint(1).NamedObject(std::string(kSniperBuddy))
      .Band(kFirstAreaBand).Band(kSecondAreaBand).Band(kBothAreasBand);
}

void ForestLevel6CorridorDefense::FirstFrame() {
  maxEnemies = 5;
  phaseFinal = 5;
  waveFinal = 2;
  UseBand(kFirstAreaBand);
  speedMin = speedMax = 1;
  panicSpeedMin = panicSpeedMax = 1;
  sightRangeMin = 1200;
  sightRangeMax = 1600;
  fightProb = 2;
  huntProb = 1;
  retaliationRad = 400;
  // The player starts with 500 sniper rounds in reserve and no grenades; when Guns() gives null
  // both are left alone and the level still starts.
  if (PlayerGuns* guns = Guns()) {
    guns->StateOf(GunType::sniperRifle).reserve = 500;
    guns->grenadeAmmo = 0;
  }
  CallLater<&CampaignLevel::ManageEnemiesCalledByName>(5);
}

void ForestLevel6CorridorDefense::StageStep() {
  switch (stage) {
    case 0:  // two waves from the first spawn area
      if (FirstWave()) {
        ShowBanner("Wave 1");
        phaseFinal = 6;
        maxEnemies = 5;
        RefreshNow();
        maxEnemyTypes = 3;
        panicSpeedMin = 1.5f;
        panicSpeedMax = 2.2f;
        // The last wave's index, counted from 0: 1 gives waves 0 and 1, and the 2 in the final
        // stage gives three waves.
        waveFinal = 1;
      }
      SendWaveFrom(4);
      EndWave();
      break;
    case 1: {  // two waves of brutes from the second
      // Kept in a variable because the answer is needed twice, for the set-up and for the value
      // passed to SendWaveFrom.
      const bool first = FirstWave();
      if (first) {
        ShowBanner("Wave 2");
        // The switches, the refresh of the spawn points and the band belong together:
        // kSecondAreaBand names area 1 alone, so area 1 has to be on when it comes into use.
        SwitchSpawnArea(0, false);
        SwitchSpawnArea(1, true);
        RefreshSpawnPoints();
        UseBand(kSecondAreaBand);
        panicSpeedMin = 2.7f;
        panicSpeedMax = 3;
        phaseFinal = 10;
        waveFinal = 1;
        maxEnemies = 4;
        RefreshNow();
        // Outlasts this stage's set-up and covers its second wave too; stage 2 puts it back to -1.
        enemyType = kBruteType;
      }
      SendWaveFrom(first ? 5.0f : 6.0f, Arming::None(), kBruteType);
      EndWave();
      break;
    }
    case 2:  // two waves from both
      if (FirstWave()) {
        ShowBanner("Wave 3");
        // Area 0 has been off since stage 1 and must be turned on again for kBothAreasBand.
        SwitchSpawnArea(0, true);
        SwitchSpawnArea(1, true);
        RefreshSpawnPoints();
        UseBand(kBothAreasBand);
        phaseFinal = 15;
        waveFinal = 1;
        panicSpeedMin = 2;
        panicSpeedMax = 3;
        maxEnemyTypes = 5;
        maxEnemies = 5;
        enemyType = -1;
        RefreshNow();
      }
      SendWaveFrom(3);
      EndWave();
      break;
    // No band, enemyType or maxEnemies is set here, so the final waves keep stage 2's: both areas,
    // -1 and 5.
    case 3: {  // three waves, the sniper ally with the player
      const bool first = FirstWave();
      if (first) {
        ShowBanner("Final wave");
        // Inside the first-wave block, so the ally is activated once and not again for the two
        // later waves.
        ActivateSniperBuddy();
        panicSpeedMin = 3;
        panicSpeedMax = 3.3f;
        phaseFinal = 8;
        RefreshNow();
        waveFinal = 2;
        maxEnemyTypes = 6;
      }
      SendWaveFrom(first ? 7.0f : 2.0f);
      EndWave();
      break;
    }
    case 4:
      ShowCompleted();
      break;
    default:
      break;
  }
}

void ForestLevel6CorridorDefense::ActivateSniperBuddy() {
  // A scene without the ally gets an error in the log, and the final wave goes on without it.
  if (vm::SceneObject* buddy = FindNamed(kSniperBuddy))
    buddy->SetActive(true);
  else
    vm::Log::Error("Level script ForestLevel6CorridorDefense: the scene has no \"sniperBuddy\"");
}

void ForestLevel6CorridorDefense::ReinforcementStep() { FixedOrDrawnReinforcement(); }

}  // namespace vaultmire

using vaultmire::ForestLevel6CorridorDefense;

VM_REGISTER_COMPONENT(ForestLevel6CorridorDefense) { c.BaseClass<vaultmire::ForestLevel>(); }
