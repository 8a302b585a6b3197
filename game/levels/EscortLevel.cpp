#include "game/levels/EscortLevel.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Trace.h"
#include "engine/math/Random.h"
#include "game/allies/ArmedCompanion.h"

namespace vaultmire {

namespace {
constexpr int kEnemyTypes = 4;  // the walkers, runners, crawlers and brutes
}

LevelScriptNeeds EscortLevel::Needs() const { return LevelScriptNeeds().EnemyTypes(0, kEnemyTypes); }

void EscortLevel::OnFirstFrame() {
  if (livesRow) livesRow->SetActive(true);
  CallLater<&EscortLevel::SendWave>(2.0f);
}

void EscortLevel::SendWave() {
  ++round;
  ShowBanner("Wave " + std::to_string(round));
  GetSuitableLocs();
  const int count = firstWave + round - 1;
  const int types = std::min(kEnemyTypes, round + 1);
  for (int i = 0; i < count; ++i) {
    ++enemiesThisWave;
    StartRoutine(CreateEnemy(vm::Random::Range(0, types), 1.0f + growthPerWave * static_cast<float>(i), kUnarmed, 0, 0, 0));
  }
}

// Each hold waypoint holds the lead (its pause starts right after this report) and sends a wave;
// the end of the route sends the last one.
void EscortLevel::WaypointReached() {
  if (std::find(holdAt.begin(), holdAt.end(), currentWP) != holdAt.end()) {
    held = true;
    if (lead) lead->SetWaitTime(999, 999);
    SendWave();
    CallLater<&EscortLevel::Release>(holdLimit);
  } else if (RouteWalked()) {
    SendWave();
  }
}

// After every removal: once a wave is down, a held lead is sent on, and at the end of the route
// the level is completed.
void EscortLevel::ManageEnemies() {
  if (enemiesThisWave > 0 || completed) return;
  if (RouteWalked()) {
    completed = true;
    vm::Trace::Write("escortDone", {{"rounds", round}});
    SetLevelCompleted();
    return;
  }
  Release();
}

void EscortLevel::Release() {
  if (!held) return;
  held = false;
  CancelCall<&EscortLevel::Release>();
  vm::Trace::Write("escortRelease", {{"currentWP", currentWP}, {"waveDown", enemiesThisWave <= 0}});
  if (lead) {
    lead->SetWaitTime(0, 0);
    lead->CallLater("InterruptWait", kReleaseDelay);
  }
}

}  // namespace vaultmire

using vaultmire::EscortLevel;

VM_REGISTER_COMPONENT(EscortLevel) {
  c.BaseClass<vaultmire::LevelController>();
  c.Field<&EscortLevel::lead>("lead");
  c.Field<&EscortLevel::holdAt>("holdAt");
  c.Field<&EscortLevel::routeLength>("routeLength");
  c.Field<&EscortLevel::firstWave>("firstWave");
  c.Field<&EscortLevel::livesRow>("livesRow");
  c.Field<&EscortLevel::holdLimit>("holdLimit");
  c.Method<&EscortLevel::SendWave>("SendWave");
  c.Method<&EscortLevel::Release>("Release");
}
