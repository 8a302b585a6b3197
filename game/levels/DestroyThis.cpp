/*
 * Asks the scene on the first frame to remove this object after time, converted to a float delay.
 */
#include "game/levels/DestroyThis.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace vaultmire {

void DestroyThis::OnFirstFrame() { object().scene().Destroy(object(), static_cast<float>(time)); }

}  // namespace vaultmire

using vaultmire::DestroyThis;

VM_REGISTER_COMPONENT(DestroyThis) { c.Field<&DestroyThis::time>("time"); }
