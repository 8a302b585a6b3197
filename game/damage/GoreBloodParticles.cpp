#include "game/damage/GoreBloodParticles.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/fx/ParticleSystem.h"

namespace vaultmire {

// A system not yet enabled keeps the play: enabling only starts one that plays on awake.
void GoreBloodParticles::OnEnabled() {
  if (ps) ps->Play();
}

// Live drops finish their fall.
void GoreBloodParticles::OnDisabled() {
  if (ps) ps->Stop();
}

}  // namespace vaultmire

using vaultmire::GoreBloodParticles;

VM_REGISTER_COMPONENT(GoreBloodParticles) { c.Field<&GoreBloodParticles::ps>("ps"); }
