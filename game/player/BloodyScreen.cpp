#include "game/player/BloodyScreen.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

namespace vaultmire {

// Routines stop when the panel is hidden, so a panel shown again gets its full time.
void BloodyScreen::OnEnabled() { StartRoutine(HideLater()); }

vm::Routine BloodyScreen::HideLater() {
  co_await vm::WaitSeconds{kShowSeconds};
  object().SetActive(false);
}

}  // namespace vaultmire

using vaultmire::BloodyScreen;

VM_REGISTER_COMPONENT(BloodyScreen) {}
