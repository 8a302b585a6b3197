/*
 * On the first frame, hands six of the seven registered templates to the running engine's named
 * pools, which then make parked copies.
 */
#include "game/pools/NamedPoolFiller.h"

#include "engine/core/ComponentRegistry.h"
#include "game/pools/NamedPools.h"

namespace vaultmire {

void NamedPoolFiller::OnFirstFrame() {
  // A template left unset is skipped by Initialize, and one whose root name already has a pool
  // adds no copies.
  for (const vm::ObjectTemplate* t : {bloodShot, bloodHead, enemyGoreTemplate, friendGoreTemplate, parasiteTemplate, groundHitTemplate})
    NamedPools::Current().Initialize(t);
}

}  // namespace vaultmire

using vaultmire::NamedPoolFiller;

VM_REGISTER_COMPONENT(NamedPoolFiller) {
  c.Field<&NamedPoolFiller::enemyGoreTemplate>("enemyGoreTemplate");
  c.Field<&NamedPoolFiller::friendGoreTemplate>("friendGoreTemplate");
  c.Field<&NamedPoolFiller::parasiteTemplate>("parasiteTemplate");
  c.Field<&NamedPoolFiller::bloodShot>("bloodShot");
  c.Field<&NamedPoolFiller::bloodSplat>("bloodSplat");
  c.Field<&NamedPoolFiller::bloodHead>("bloodHead");
  c.Field<&NamedPoolFiller::groundHitTemplate>("groundHitTemplate");
}
