/*
 * Draws one full-screen texture, named by scene data, at the class's own depth and without tinting
 * it.
 */
#include "game/damage/BloodSplatterEnd.h"

#include "engine/core/ComponentRegistry.h"

namespace vaultmire {

void BloodSplatterEnd::OnDrawOverlay() { overlay_.DrawFullScreen(*this, texture, vm::Color::white, kDepth); }

}  // namespace vaultmire

using vaultmire::BloodSplatterEnd;

VM_REGISTER_COMPONENT(BloodSplatterEnd) { c.Field<&BloodSplatterEnd::texture>("texture"); }
