#include "game/damage/PlayBloodFX.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/fx/ParticleSystem.h"

namespace vaultmire {

// A system not yet enabled keeps the play: enabling only starts one that plays on awake.
void PlayBloodFX::OnEnabled() {
  if (ps) ps->Play();
}

// Live drops finish their fall.
void PlayBloodFX::OnDisabled() {
  if (ps) ps->Stop();
}

}  // namespace vaultmire

using vaultmire::PlayBloodFX;

VM_REGISTER_COMPONENT(PlayBloodFX) { c.Field<&PlayBloodFX::ps>("ps"); }
