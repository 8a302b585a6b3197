/*
 * Shifts watched finger ids down when a finger ends: with finger 1 lifted, a control watching 2
 * then watches 1, and one watching 0 or 1 stays.
 */
#include "game/player/TouchManager.h"

#include "engine/core/ComponentRegistry.h"

namespace vaultmire {

void TouchManager::OnTouchEndedAnywhere() {
  for (const vm::Ref<TouchLogic>& ref : touches2Manage)
    if (TouchLogic* t = ref.Get(); t && t->touch2Watch > currTouch) --t->touch2Watch;
}

}  // namespace vaultmire

using vaultmire::TouchManager;

VM_REGISTER_COMPONENT(TouchManager) {
  c.BaseClass<vaultmire::TouchLogic>();
  c.Field<&TouchManager::touches2Manage>("touches2Manage");
}
