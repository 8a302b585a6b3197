/*
 * Passes the texture to the shared overlay helper, with white as the neutral tint.
 */
#include "game/damage/BloodOverlay.h"

#include "engine/core/ComponentRegistry.h"

namespace vaultmire {

void BloodOverlay::OnDrawOverlay() { overlay_.DrawFullScreen(*this, texture, vm::Color::white, kDepth); }

}  // namespace vaultmire

using vaultmire::BloodOverlay;

VM_REGISTER_COMPONENT(BloodOverlay) { c.Field<&BloodOverlay::texture>("texture"); }
