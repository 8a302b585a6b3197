/*
 * Plays out waves as plain counters. While enemiesThisWave is above zero, ManageEnemies may add a
 * reinforcement; at zero it opens the next wave through SpawnWave or completes the level.
 * OnFirstFrame makes the first call itself, as no removal has happened yet to cause one.
 */
#include "tests/kit/TestLevelScript.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/EventRelay.h"

namespace vaultmire::test {

void TestLevelScript::OnFirstFrame() {
  ManageEnemies();
  if (killEvery > 0) CallRepeating<&TestLevelScript::KillOne>(killEvery, killEvery);
}

// Every third pretend kill is a head shot, so the stats panel has something in each line.
void TestLevelScript::KillOne() {
  if (enemiesThisWave <= 0) return;
  const bool headShot = kills % 3 == 2;
  EventRelay::RelayEnemyRemoved(EventRelay::CurrentEvent::EnemyDied, nullptr,
                                 EventRelay::KillerCode(EventRelay::kKillerPlayer, headShot));
}

void TestLevelScript::ManageEnemies() {
  if (enemiesThisWave > 0) {
    // SpawnWave resets phase to 0, so a phaseFinal of 1 allows one reinforcement per wave and 0
    // allows none.
    if (phase != phaseFinal && stage < finalStage) Reinforce();
    return;
  }
  switch (stage) {
    case 0:
      if (wave == 0) {
        ShowBanner("Wave 1");
        maxEnemies = 2;
        phaseFinal = 1;
        waveFinal = 1;
      }
      SpawnWave();
      break;
    case 1:
      if (wave == 0) {
        ShowBanner("Final wave");
        maxEnemies = 1;
        phaseFinal = 0;
        waveFinal = 0;
      }
      SpawnWave();
      break;
    case 2:
      ShowBanner("Level Completed");
      SetLevelCompleted();
      // Stage 3 falls to the default case, so later calls cannot announce completion again.
      stage = 3;
      CancelCall<&TestLevelScript::KillOne>();
      break;
    default:
      break;
  }
}

void TestLevelScript::Reinforce() {
  ++reinforcements;
  ++enemiesThisWave;
  ++phase;
}

void TestLevelScript::SpawnWave() {
  phase = 0;
  enemiesThisWave += maxEnemies;
  // With waveFinal 1, the first call moves wave from 0 to 1; the second puts it back to 0 and
  // raises the stage. The stage thus already names the next one while the last wave's enemies are
  // still counted.
  if (wave == waveFinal) {
    wave = 0;
    ++stage;
  } else {
    ++wave;
  }
}

VM_REGISTER_COMPONENT_ON_DEMAND(TestLevelScript, RegisterTestLevelScript) {
  c.BaseClass<vaultmire::LevelController>();
  c.Field<&TestLevelScript::killEvery>("killEvery");
  c.Method<&TestLevelScript::KillOne>("KillOne");
}

}  // namespace vaultmire::test
