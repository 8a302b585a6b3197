/*
 * Finds the claim list through the running engine and drops claims from it by comparing transform
 * addresses.
 */
#include "game/damage/CoverClaims.h"

#include <algorithm>

#include "engine/core/CachedComponent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace vaultmire {

CoverClaims* CoverClaims::Instance() {
  vm::Engine* engine = vm::Engine::CurrentOrNull();
  return engine ? vm::FindCachedComponent<CoverClaims>(*engine) : nullptr;
}

void CoverClaims::Release(const vm::Transform* hide) {
  // Null names no point, so the list stays as it is.
  if (!hide) return;
  std::erase_if(takenHides, [hide](const vm::Ref<vm::Transform>& taken) { return taken.Get() == hide; });
}

}  // namespace vaultmire

using vaultmire::CoverClaims;

VM_REGISTER_COMPONENT(CoverClaims) {}
