/*
 * Turns the lists a fixture sets on the component into the level's declared needs, entry by entry.
 * An empty list adds nothing, so a fixture fills in just the kinds it wants to test.
 */
#include "tests/kit/CheckerLevel.h"

#include "engine/core/ComponentRegistry.h"

namespace vaultmire::test {

LevelScriptNeeds CheckerLevel::Needs() const {
  LevelScriptNeeds needs;
  for (int type : declaredEnemyTypes) needs.EnemyType(type);
  for (int index : declaredGroupSpawnPoints) needs.GroupSpawnPoint(index);
  for (const std::string& name : declaredObjects) needs.NamedObject(name);
  for (int wp : declaredWaypoints) needs.Waypoint(wp);
  // Exactly two limits make a band, taken in the order given. With one or three numbers no band is
  // declared, and declaredBandFrom and declaredBandAreas go unused too.
  if (declaredBand.size() == 2) needs.Band({declaredBand[0], declaredBand[1], declaredBandFrom, declaredBandAreas});
  return needs;
}

VM_REGISTER_COMPONENT_ON_DEMAND(CheckerLevel, RegisterCheckerLevel) {
  c.BaseClass<vaultmire::LevelController>();
  c.Field<&CheckerLevel::declaredEnemyTypes>("declaredEnemyTypes");
  c.Field<&CheckerLevel::declaredGroupSpawnPoints>("declaredGroupSpawnPoints");
  c.Field<&CheckerLevel::declaredObjects>("declaredObjects");
  c.Field<&CheckerLevel::declaredWaypoints>("declaredWaypoints");
  c.Field<&CheckerLevel::declaredBand>("declaredBand");
  c.Field<&CheckerLevel::declaredBandFrom>("declaredBandFrom");
  c.Field<&CheckerLevel::declaredBandAreas>("declaredBandAreas");
}

}  // namespace vaultmire::test
