/*
 * Each enabling starts a routine that waits `time` seconds and then switches off the whole object,
 * not just this component.
 */
#include "game/hud/HideAfterShowing.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

namespace vaultmire {

void HideAfterShowing::OnEnabled() { StartRoutine<&HideAfterShowing::DisableThis>(); }

vm::Routine HideAfterShowing::DisableThis() {
  co_await vm::WaitSeconds{time};
  object().SetActive(false);
}

}  // namespace vaultmire

using vaultmire::HideAfterShowing;

VM_REGISTER_COMPONENT(HideAfterShowing) {
  c.Field<&HideAfterShowing::time>("time");
  c.Routine<&HideAfterShowing::DisableThis>("DisableThis");
}
