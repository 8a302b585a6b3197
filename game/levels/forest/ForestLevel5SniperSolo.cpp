/*
 * Scripts a solo level of three waves as blocks of settings, one per stage. FirstFrame fills in
 * the starting values and books a delayed start of the enemy management; StageStep then writes the
 * current stage's settings, sends a wave and ends it, and the last stage shows the completion. All
 * of it goes through fields inherited from the base class, so a value that a stage does not write
 * carries over from the stage before.
 */
#include "game/levels/forest/ForestLevel5SniperSolo.h"

#include "engine/core/ComponentRegistry.h"

namespace vaultmire {

namespace {
constexpr int kUnarmedReplacements = 5;  // enemyType: replacements come at once and unarmed
constexpr float kArmedReplacementRange = 1600;
// Far for the sniper rifle, and nearer for the final wave.
const SpawnBand kBand{2500, 10000, {SpawnBand::kPlayerStart}, {}};
const SpawnBand kFinalBand{1600, 6400, {SpawnBand::kPlayerStart}, {}};
}  // namespace

// Both bands passed to UseBand below are declared here, so a new band used by a stage belongs in
// this list too.
LevelScriptNeeds ForestLevel5SniperSolo::Needs() const { return LevelScriptNeeds().EnemyTypes(0, 6).Band(kBand).Band(kFinalBand); }

void ForestLevel5SniperSolo::FirstFrame() {
  ammoProb = 9;
  playerTargetWeight = 0.5f;
  friendTargetWeight = 3;
  phaseFinal = 5;
  waveFinal = 2;
  maxEnemies = 1;
  UseBand(kBand);
  speedMin = speedMax = 1;
  panicSpeedMin = panicSpeedMax = 1;
  sightRangeMin = 700;
  sightRangeMax = 1000;
  fightProb = 1;
  huntProb = 1;
  retaliationRad = 400;
  CallLater<&CampaignLevel::ManageEnemiesCalledByName>(5);
}

void ForestLevel5SniperSolo::StageStep() {
  switch (stage) {
    case 0:
      ShowBanner("Wave 1");
      maxEnemies = 3;
      maxEnemyTypes = 4;
      enemyType = kUnarmedReplacements;
      panicSpeedMin = 1.6f;
      panicSpeedMax = 2.1f;
      phaseFinal = 10;
      waveFinal = 0;
      RefreshAt(5);
      SendWave(5);
      EndWave();
      break;
    case 1:
      ShowBanner("Wave 2");
      maxEnemies = 4;
      // The final wave sets no sight range of its own, so 1100 to 1600 holds there as well.
      sightRangeMin = 1100;
      sightRangeMax = 1600;
      huntProb = 1;
      maxEnemyTypes = 5;
      enemyType = kUnarmedReplacements;
      phaseFinal = 10;
      waveFinal = 0;
      speedMin = speedMax = 1;
      panicSpeedMin = 2.2f;
      panicSpeedMax = 2.5f;
      RefreshAt(5);
      SendWave(5);
      EndWave();
      break;
    case 2:
      ShowBanner("Final wave");
      // A band stays in use until the next UseBand, so this is where the range drops from
      // 2500-10000 to 1600-6400.
      UseBand(kFinalBand);
      maxEnemies = 4;
      maxEnemyTypes = 6;
      // Clears the kUnarmedReplacements value that the two earlier waves left behind.
      enemyType = -1;
      panicSpeedMin = 2.2f;
      panicSpeedMax = 2.5f;
      phaseFinal = 17;
      waveFinal = 0;
      RefreshAt(5);
      SendWave(5, Arming::Drawn(-2, 2, 0.5f, 4500, 0));
      EndWave();
      break;
    case 3:
      ShowCompleted();
      break;
    default:
      break;
  }
}

void ForestLevel5SniperSolo::ReinforcementStep() { SoloReinforcement(kArmedReplacementRange); }

}  // namespace vaultmire

using vaultmire::ForestLevel5SniperSolo;

VM_REGISTER_COMPONENT(ForestLevel5SniperSolo) { c.BaseClass<vaultmire::ForestLevel>(); }
