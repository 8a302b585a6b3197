#include "game/pools/RecycleAfterDelay.h"

#include "engine/core/ComponentRegistry.h"
#include "game/pools/NamedPools.h"

namespace vaultmire {

// Deactivation ends the wait, so each activation starts a fresh one and none hands back twice.
void RecycleAfterDelay::OnEnabled() {
  if (object().activeInHierarchy()) StartRoutine<&RecycleAfterDelay::RecycleAfter>();
}

vm::Routine RecycleAfterDelay::RecycleAfter() {
  co_await vm::WaitSeconds{time};
  transform().SetParent(nullptr);
  NamedPools::Current().Recycle(&object());
}

}  // namespace vaultmire

using vaultmire::RecycleAfterDelay;

VM_REGISTER_COMPONENT(RecycleAfterDelay) {
  c.Field<&RecycleAfterDelay::time>("time");
  c.Routine<&RecycleAfterDelay::RecycleAfter>("RecycleAfter");
}
