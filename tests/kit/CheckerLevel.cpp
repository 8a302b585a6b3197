#include "tests/kit/CheckerLevel.h"

#include "engine/core/ComponentRegistry.h"

namespace vaultmire::test {

VM_REGISTER_COMPONENT_ON_DEMAND(CheckerLevel, RegisterCheckerLevel) { c.BaseClass<vaultmire::LevelController>(); }

}  // namespace vaultmire::test
