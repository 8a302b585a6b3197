#include "game/damage/GrenadeExp.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/damage/Blast.h"

namespace vaultmire {

void GrenadeExp::Explode() {
  // One shotgun blast lands several pellets in the same frame, and the prop lasts till the frame's
  // end: only the first goes off.
  if (exploded_) return;
  exploded_ = true;
  Blast::Detonate(transform().position(), {expRad, expPow, kDamage}, explosion, colliders);
  colliders.clear();
  object().scene().Destroy(object());
}

}  // namespace vaultmire

using vaultmire::GrenadeExp;

VM_REGISTER_COMPONENT(GrenadeExp) {
  c.Field<&GrenadeExp::time>("time");
  c.Field<&GrenadeExp::expRad>("expRad");
  c.Field<&GrenadeExp::expPow>("expPow");
  c.Field<&GrenadeExp::explosion>("explosion");
  c.Method<&GrenadeExp::Explode>("Explode");
}
