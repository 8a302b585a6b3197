#include "game/player/HitEdgeFlash.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

namespace vaultmire {

// Routines stop when the panel is hidden, so a panel shown again gets its full time.
void HitEdgeFlash::OnEnabled() { StartRoutine(HideLater()); }

vm::Routine HitEdgeFlash::HideLater() {
  co_await vm::WaitSeconds{kShowSeconds};
  object().SetActive(false);
}

}  // namespace vaultmire

using vaultmire::HitEdgeFlash;

VM_REGISTER_COMPONENT(HitEdgeFlash) {}
