/*
 * Steps through the stages in ManageEnemies, first called by a timer one second after the first
 * frame. With enemies left it may reinforce; with none left it opens the next stage, which is set
 * before its enemies are sent.
 */
#include "tests/kit/WaveScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/math/Random.h"

namespace vaultmire::test {

LevelScriptNeeds WaveScript::Needs() const { return LevelScriptNeeds().EnemyTypes(0, 4).EnemyType(kCrowdType); }

void WaveScript::OnFirstFrame() { CallLater<&LevelController::ManageEnemies>(1.0f); }

void WaveScript::ManageEnemies() {
  if (enemiesThisWave > 0) {
    // One reinforcement per death while the wave lasts.
    if (stage == 1 && phase < phaseFinal) {
      // Runs from 0 to phaseFinal, so the first wave gets two replacements, six enemies in all.
      ++phase;
      GetSuitableLocs();
      Send(1, 0, 4);
    }
    return;
  }
  switch (stage) {
    case 0:
      ShowBanner("Wave 1");
      phaseFinal = 2;
      phase = 0;
      stage = 1;
      StartRoutine(GetSuitableLocs(0.0f));
      Send(4, 0, 4);
      break;
    case 1:
      ShowBanner("Crowd");
      stage = 2;
      GetSuitableLocs();
      // The upper type is excluded, so 3 to 4 yields type 3 only.
      Send(kCrowd, kCrowdType, kCrowdType + 1);
      break;
    case 2:
      ShowBanner("Level Completed");
      SetLevelCompleted();
      stage = 3;
      break;
    default:
      break;
  }
}

// Counted at once, spawned a little apart, as the campaign's waves are.
void WaveScript::Send(int count, int minType, int maxType) {
  for (int i = 0; i < count; ++i) {
    // Raised before the delayed spawn, so enemies still waiting keep the wave from looking
    // finished.
    ++enemiesThisWave;
    StartRoutine(CreateEnemy(vm::Random::Range(minType, maxType), 0.1f + growthPerWave * static_cast<float>(i), kUnarmed, 0, 0, 0));
  }
}

VM_REGISTER_COMPONENT_ON_DEMAND(WaveScript, RegisterWaveScript) { c.BaseClass<vaultmire::LevelController>(); }

}  // namespace vaultmire::test
