/*
 * Books its object's removal on the first frame after the fixed kLifetime; no field is registered.
 */
#include "game/levels/DestroyExp.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace vaultmire {

void DestroyExp::OnFirstFrame() { object().scene().Destroy(object(), kLifetime); }

}  // namespace vaultmire

using vaultmire::DestroyExp;

VM_REGISTER_COMPONENT(DestroyExp) {}
