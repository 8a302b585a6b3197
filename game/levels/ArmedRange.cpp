/*
 * Sends the squad again whenever no counted enemy is left. The first call comes two seconds after
 * the first frame, and each wave is announced, given fresh spawn locations and then requested
 * member by member.
 */
#include "game/levels/ArmedRange.h"

#include <string>

#include "engine/core/ComponentRegistry.h"

namespace vaultmire {

void ArmedRange::OnFirstFrame() { CallLater<&LevelController::ManageEnemies>(2.0f); }

LevelScriptNeeds ArmedRange::Needs() const {
  LevelScriptNeeds needs;
  for (const int type : squadTypes) needs.EnemyType(type);
  return needs;
}

// Called at the start and after every removal: the next squad once this one is down or gone.
void ArmedRange::ManageEnemies() {
  if (enemiesThisWave > 0) return;
  ++round;
  ShowBanner("Wave " + std::to_string(round));
  GetSuitableLocs();
  for (std::size_t i = 0; i < squadTypes.size(); ++i) {
    const int weapon = i < squadWeapons.size() ? squadWeapons[i] : kUnarmed;
    // Counted before the spawn delay runs, so a call in the meantime does not start another wave.
    ++enemiesThisWave;
    // With a gap of 1.5 the members come after 1, 2.5 and 4 seconds.
    StartRoutine(CreateEnemy(squadTypes[i], 1.0f + spawnGap * static_cast<float>(i), weapon, 0, shootRange, accuracy));
  }
}

}  // namespace vaultmire

using vaultmire::ArmedRange;

VM_REGISTER_COMPONENT(ArmedRange) {
  c.BaseClass<vaultmire::LevelController>();
  c.Field<&ArmedRange::squadTypes>("squadTypes");
  c.Field<&ArmedRange::squadWeapons>("squadWeapons");
  c.Field<&ArmedRange::shootRange>("shootRange");
  c.Field<&ArmedRange::accuracy>("accuracy");
  c.Field<&ArmedRange::spawnGap>("spawnGap");
}
