/*
 * Switches its object off, without destroying it, once time has passed since it was enabled;
 * enabling it again books a new call.
 */
#include "game/levels/HideAfterDelay.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

namespace vaultmire {

void HideAfterDelay::OnEnabled() { CallLater<&HideAfterDelay::DisableThis>(static_cast<float>(time)); }

void HideAfterDelay::DisableThis() { object().SetActive(false); }

}  // namespace vaultmire

using vaultmire::HideAfterDelay;

VM_REGISTER_COMPONENT(HideAfterDelay) {
  c.Field<&HideAfterDelay::time>("time");
  c.Method<&HideAfterDelay::DisableThis>("DisableThis");
}
