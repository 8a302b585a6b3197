/*
 * Runs the escort as a stage machine driven by both waves and the companion's walk. FirstFrame
 * sets the opening values and asks for the first wave; StageStep then sends the waves of the
 * current stage. WaypointReached moves the first two stages on by changing `stage` and `wave`,
 * which StageStep reads at its next call. Settings stay in force until a later stage replaces
 * them.
 */
#include "game/levels/forest/ForestLevel2Escort.h"

#include "engine/core/ComponentRegistry.h"

namespace vaultmire {

namespace {
constexpr int kBruteType = 5;
// Round the companion all the way, from its first waypoint to the sixth.
const SpawnBand kEscortBand{1200, 4000, {1, 2, 3, 4, 5, 6}, {}};
}

// The waypoints listed are those WaypointReached acts on; waypoint 5 only serves as a place the
// band is measured from.
LevelScriptNeeds ForestLevel2Escort::Needs() const { return LevelScriptNeeds().EnemyTypes(0, 4).EnemyType(kBruteType).Waypoint(3).Waypoint(4).Waypoint(6).Band(kEscortBand);
}

void ForestLevel2Escort::FirstFrame() {
  maxEnemies = 5;
  phaseFinal = 3;
  waveFinal = 2;
  UseBand(kEscortBand);
  ammoProb = 10;
  speedMin = speedMax = 1;
  panicSpeedMin = panicSpeedMax = 1;
  sightRangeMin = 900;
  sightRangeMax = 1200;
  fightProb = 2;
  huntProb = 9999;
  retaliationRad = 400;
  // Comes last, so that the first wave finds the values above already set.
  ManageEnemies();
}

void ForestLevel2Escort::StageStep() {
  switch (stage) {
    case 0:  // repeats until waypoint 4
      if (FirstWave()) {
        maxEnemies = 3;
        maxEnemyTypes = 4;
        speedMin = 1.5f;
        speedMax = 1.6f;
        panicSpeedMin = 1;
        panicSpeedMax = 1.2f;
        waveFinal = 99;
      }
      RefreshLate();
      SendWave(4);
      EndWave();
      break;
    case 1: {  // repeats until waypoint 6
      // Kept in a variable because both the setup and the delay further down depend on it.
      const bool first = FirstWave();
      if (first) {
        CompanionWaits(6, 6);
        ReleaseCompanion(40);
        huntProb = 1;
        speedMin = speedMax = 1;
        panicSpeedMin = panicSpeedMax = 1.7f;
        phase = 0;
        phaseFinal = 5;
        waveFinal = 99;
        maxEnemies = 4;
      }
      // The refresh and the wave share one delay: 3 for the stage's first wave, 5 for each repeat.
      const float t = first ? 3.0f : 5.0f;
      RefreshAt(t);
      SendWave(t);
      EndWave();
      break;
    }
    case 2:
      ShowBanner("Final wave");
      playerTargetWeight = 0.5f;
      friendTargetWeight = 2;
      panicSpeedMin = panicSpeedMax = 1.8f;
      phaseFinal = 3;
      waveFinal = 0;
      maxEnemies = 3;
      enemyType = kBruteType;
      maxEnemyTypes = 6;
      healthMultiplier = 1.5f;
      RefreshAt(5);
      // The type is passed for the wave itself; enemyType above is set to the same brute for the
      // reinforcements.
      SendWave(5, Arming::None(), kBruteType);
      EndWave();
      break;
    case 3:
      ShowCompleted();
      break;
    default:
      break;
  }
}

void ForestLevel2Escort::ReinforcementStep() { FixedOrDrawnReinforcement(); }

void ForestLevel2Escort::WaypointReached() {
  if (currentWP == 3) {
    enemyDeaths = 0;
    giveAmmo = true;
  } else if (currentWP == 4) {
    HoldCompanion();
    phase = phaseFinal;  // the wave being fought gets no more replacements
    // Relative steps count on the waypoints coming in order: from stage 0, waypoint 4 leads to
    // case 1 and waypoint 6 to case 2.
    ++stage;
    wave = 0;
  } else if (currentWP == 6) {
    ++stage;
    wave = 0;
  }
}

}  // namespace vaultmire

using vaultmire::ForestLevel2Escort;

VM_REGISTER_COMPONENT(ForestLevel2Escort) { c.BaseClass<vaultmire::ForestLevel>(); }
