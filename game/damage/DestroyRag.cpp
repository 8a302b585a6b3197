/*
 * Schedules its own object's destruction on the first frame, destTime later; zero or a negative
 * value means no delay.
 */
#include "game/damage/DestroyRag.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace vaultmire {

void DestroyRag::OnFirstFrame() { object().scene().Destroy(object(), destTime > 0 ? static_cast<float>(destTime) : 0.0f); }

}  // namespace vaultmire

using vaultmire::DestroyRag;

VM_REGISTER_COMPONENT(DestroyRag) { c.Field<&DestroyRag::destTime>("destTime"); }
