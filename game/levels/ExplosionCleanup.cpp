/*
 * Books the removal on the first frame; the lifetime is a constant, so no field is registered.
 */
#include "game/levels/ExplosionCleanup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace vaultmire {

void ExplosionCleanup::OnFirstFrame() { object().scene().Destroy(object(), kLifetime); }

}  // namespace vaultmire

using vaultmire::ExplosionCleanup;

VM_REGISTER_COMPONENT(ExplosionCleanup) {}
