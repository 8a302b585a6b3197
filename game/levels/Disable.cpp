/*
 * Switches its object off a set time after each enabling.
 */
#include "game/levels/Disable.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

namespace vaultmire {

void Disable::OnEnabled() { CallLater("DisableThis", static_cast<float>(time)); }

void Disable::DisableThis() { object().SetActive(false); }

}  // namespace vaultmire

using vaultmire::Disable;

VM_REGISTER_COMPONENT(Disable) {
  c.Field<&Disable::time>("time");
  // OnEnabled calls this by name, so both strings must match.
  c.Method<&Disable::DisableThis>("DisableThis");
}
