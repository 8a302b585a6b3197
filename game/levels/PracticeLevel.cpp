#include "game/levels/PracticeLevel.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/math/Random.h"

namespace vaultmire {

namespace {
constexpr int kEnemyTypes = 8;
}

// Every wave draws from the first types; from the seventh on, from all eight.
LevelScriptNeeds PracticeLevel::Needs() const { return LevelScriptNeeds().EnemyTypes(0, kEnemyTypes); }

void PracticeLevel::OnFirstFrame() { CallLater<&LevelController::ManageEnemies>(2.0f); }

// Called at the start and after every death: the next wave once this one is down.
void PracticeLevel::ManageEnemies() {
  if (enemiesThisWave > 0) return;
  ++round;
  ShowBanner("Wave " + std::to_string(round));
  GetSuitableLocs();
  const int count = firstWave + round - 1;
  const int types = std::min(kEnemyTypes, 1 + round);
  for (int i = 0; i < count; ++i) {
    ++enemiesThisWave;
    StartRoutine(CreateEnemy(vm::Random::Range(0, types), 1.0f + growthPerWave * static_cast<float>(i), kUnarmed, 0, 0, 0));
  }
}

}  // namespace vaultmire

using vaultmire::PracticeLevel;

VM_REGISTER_COMPONENT(PracticeLevel) {
  c.BaseClass<vaultmire::LevelController>();
  c.Field<&PracticeLevel::firstWave>("firstWave");
}
