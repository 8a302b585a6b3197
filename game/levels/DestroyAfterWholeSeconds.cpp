/*
 * Books its object's removal on the first frame, turning the whole-number time into the float
 * delay that it passes to the scene.
 */
#include "game/levels/DestroyAfterWholeSeconds.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace vaultmire {

void DestroyAfterWholeSeconds::OnFirstFrame() { object().scene().Destroy(object(), static_cast<float>(time)); }

}  // namespace vaultmire

using vaultmire::DestroyAfterWholeSeconds;

VM_REGISTER_COMPONENT(DestroyAfterWholeSeconds) { c.Field<&DestroyAfterWholeSeconds::time>("time"); }
