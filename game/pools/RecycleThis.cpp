#include "game/pools/RecycleThis.h"

#include "engine/core/ComponentRegistry.h"
#include "game/pools/GameObjectPool.h"

namespace vaultmire {

// Deactivation ends the wait, so each activation starts a fresh one and none hands back twice.
void RecycleThis::OnEnabled() {
  if (object().activeInHierarchy()) StartRoutine(RecycleAfter());
}

vm::Routine RecycleThis::RecycleAfter() {
  co_await vm::WaitSeconds{time};
  transform().SetParent(nullptr);
  GameObjectPool::Recycle(&object());
}

}  // namespace vaultmire

using vaultmire::RecycleThis;

VM_REGISTER_COMPONENT(RecycleThis) {
  c.Field<&RecycleThis::time>("time");
  c.Routine<&RecycleThis::RecycleAfter>("RecycleAfter");
}
