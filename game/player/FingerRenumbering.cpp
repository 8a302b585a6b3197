/*
 * Shifts the finger ids that managed touch controls watch after a touch ends.
 */
#include "game/player/FingerRenumbering.h"

#include "engine/core/ComponentRegistry.h"

namespace vaultmire {

// With currTouch 1, a control watching 2 moves to 1, while those watching 0 or 1 are left alone;
// empty references are skipped.
void FingerRenumbering::OnTouchEndedAnywhere() {
  for (const vm::Ref<RawTouchControl>& ref : managedControls)
    if (RawTouchControl* t = ref.Get(); t && t->watchedFinger > currTouch) --t->watchedFinger;
}

}  // namespace vaultmire

using vaultmire::FingerRenumbering;

VM_REGISTER_COMPONENT(FingerRenumbering) {
  c.BaseClass<vaultmire::RawTouchControl>();
  c.Field<&FingerRenumbering::managedControls>("managedControls");
}
