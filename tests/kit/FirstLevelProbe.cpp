/*
 * Stamps the game clock on each call. Both times begin at -1, so a negative value means the call
 * has not come.
 */
#include "tests/kit/FirstLevelProbe.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/time/Time.h"

namespace vaultmire::test {

void FirstLevelProbe::ShowTask() { taskShownAt = static_cast<float>(vm::Time::time()); }
void FirstLevelProbe::StartLevel() { startedAt = static_cast<float>(vm::Time::time()); }

VM_REGISTER_COMPONENT_ON_DEMAND(FirstLevelProbe, RegisterFirstLevelProbe) { c.BaseClass<vaultmire::CampaignLevel>(); }

}  // namespace vaultmire::test
