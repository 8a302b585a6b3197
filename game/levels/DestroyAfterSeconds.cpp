/*
 * Books its object's removal with the scene on the first frame; the delay is read then, so later
 * changes to time do not move it.
 */
#include "game/levels/DestroyAfterSeconds.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace vaultmire {

void DestroyAfterSeconds::OnFirstFrame() { object().scene().Destroy(object(), time); }

}  // namespace vaultmire

using vaultmire::DestroyAfterSeconds;

VM_REGISTER_COMPONENT(DestroyAfterSeconds) { c.Field<&DestroyAfterSeconds::time>("time"); }
