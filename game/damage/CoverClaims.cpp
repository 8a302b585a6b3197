#include "game/damage/CoverClaims.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace vaultmire {

vm::Ref<CoverClaims> CoverClaims::instance;

CoverClaims* CoverClaims::Instance() {
  if (!instance) {
    vm::Engine* engine = vm::Engine::CurrentOrNull();
    instance = engine ? engine->scene().FindComponent<CoverClaims>() : nullptr;
  }
  return instance.Get();
}

void CoverClaims::Release(const vm::Transform* hide) {
  if (!hide) return;
  std::erase_if(takenHides, [hide](const vm::Ref<vm::Transform>& taken) { return taken.Get() == hide; });
}

}  // namespace vaultmire

using vaultmire::CoverClaims;

VM_REGISTER_COMPONENT(CoverClaims) {}
