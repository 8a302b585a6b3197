#include "game/damage/ExplosiveProp.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/damage/Blast.h"

namespace vaultmire {

void ExplosiveProp::OnFirstFrame() { Blast::Prepare(explosion); }

void ExplosiveProp::Explode() {
  // One shotgun blast lands several pellets in the same frame, and the prop lasts till the frame's
  // end: only the first goes off.
  if (exploded_) return;
  exploded_ = true;
  Blast::Detonate(transform().position(), {blastRadius, blastForce, kDamage}, explosion, colliders);
  colliders.clear();
  object().scene().Destroy(object());
}

}  // namespace vaultmire

using vaultmire::ExplosiveProp;

VM_REGISTER_COMPONENT(ExplosiveProp) {
  c.Field<&ExplosiveProp::time>("time");
  c.Field<&ExplosiveProp::blastRadius>("blastRadius");
  c.Field<&ExplosiveProp::blastForce>("blastForce");
  c.Field<&ExplosiveProp::explosion>("explosion");
  c.Method<&ExplosiveProp::Explode>("Explode");
}
