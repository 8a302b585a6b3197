/*
 * Asks the scene on the first frame to remove this object once the registered time has passed.
 */
#include "game/levels/DestroyObj.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace vaultmire {

void DestroyObj::OnFirstFrame() { object().scene().Destroy(object(), time); }

}  // namespace vaultmire

using vaultmire::DestroyObj;

VM_REGISTER_COMPONENT(DestroyObj) { c.Field<&DestroyObj::time>("time"); }
