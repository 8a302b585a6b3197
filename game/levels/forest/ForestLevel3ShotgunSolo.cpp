/*
 * Plays three waves measured from the player's start, with no companion waypoints to react to.
 * FirstFrame sets the opening values and delays the first wave; StageStep then sets up and sends
 * one wave per stage, and stage 3 completes the level. Each case changes only some settings, so
 * the rest carry over from the stage before.
 */
#include "game/levels/forest/ForestLevel3ShotgunSolo.h"

#include "engine/core/ComponentRegistry.h"

namespace vaultmire {

namespace {
constexpr int kUnarmedReplacements = 5;  // enemyType: replacements come at once and unarmed
constexpr float kArmedReplacementRange = 1600;
const SpawnBand kBand{900, 5000, {SpawnBand::kPlayerStart}, {}};
}  // namespace

// Covers types 0 to 4, the widest draw, which the final wave makes with maxEnemyTypes at 5; the
// earlier waves draw from four.
LevelScriptNeeds ForestLevel3ShotgunSolo::Needs() const { return LevelScriptNeeds().EnemyTypes(0, 5).Band(kBand); }

void ForestLevel3ShotgunSolo::FirstFrame() {
  ammoProb = 9;
  playerTargetWeight = 0.5f;
  friendTargetWeight = 3;
  phaseFinal = 5;
  waveFinal = 2;
  // Holds only until stage 0 raises it to 3.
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

void ForestLevel3ShotgunSolo::StageStep() {
  switch (stage) {
    case 0:
      ShowBanner("Wave 1");
      maxEnemies = 3;
      maxEnemyTypes = 4;
      enemyType = kUnarmedReplacements;
      panicSpeedMin = 1.7f;
      panicSpeedMax = 2.1f;
      // The replacement limit falls from 10 to 8 and then 7 over the three waves, while maxEnemies
      // goes from 3 to 4.
      phaseFinal = 10;
      waveFinal = 0;
      RefreshAt(5);
      SendWave(5);
      EndWave();
      break;
    case 1:
      ShowBanner("Wave 2");
      maxEnemies = 4;
      maxEnemyTypes = 4;
      sightRangeMin = 1100;
      sightRangeMax = 1600;
      phaseFinal = 8;
      waveFinal = 0;
      huntProb = 1;
      enemyType = kUnarmedReplacements;
      speedMin = speedMax = 1;
      panicSpeedMin = 2;
      panicSpeedMax = 2.2f;
      RefreshAt(5);
      SendWave(5);
      EndWave();
      break;
    // Walking speed, sight range and enemyType are not set here: they stay as "Wave 2" left them,
    // so a change there alters this wave too.
    case 2:
      ShowBanner("Final wave");
      maxEnemies = 4;
      maxEnemyTypes = 5;
      panicSpeedMin = 2;
      panicSpeedMax = 2.2f;
      phaseFinal = 7;
      waveFinal = 0;
      RefreshAt(5);
      SendWave(5);
      EndWave();
      break;
    case 3:
      ShowCompleted();
      break;
    default:
      break;
  }
}

void ForestLevel3ShotgunSolo::ReinforcementStep() { SoloReinforcement(kArmedReplacementRange); }

}  // namespace vaultmire

using vaultmire::ForestLevel3ShotgunSolo;

VM_REGISTER_COMPONENT(ForestLevel3ShotgunSolo) { c.BaseClass<vaultmire::ForestLevel>(); }
