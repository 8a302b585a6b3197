/*
 * Schedules the gore object's destruction on its first frame, so the countdown starts there and
 * not at creation.
 */
#include "game/damage/GoreRemoval.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace vaultmire {

void GoreRemoval::OnFirstFrame() { object().scene().Destroy(object(), removeAfter > 0 ? static_cast<float>(removeAfter) : 0.0f); }

}  // namespace vaultmire

using vaultmire::GoreRemoval;

VM_REGISTER_COMPONENT(GoreRemoval) { c.Field<&GoreRemoval::removeAfter>("removeAfter"); }
