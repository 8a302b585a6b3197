/*
 * On the first frame, passes six of the seven registered templates to GameObjectPool, in the order
 * listed; bloodSplat is left out.
 */
#include "game/pools/PoolObjectsInterface.h"

#include "engine/core/ComponentRegistry.h"
#include "game/pools/GameObjectPool.h"

namespace vaultmire {

void PoolObjectsInterface::OnFirstFrame() {
  // A field the scene leaves unset goes to Initialize as null, since the loop does no filtering.
  for (const vm::ObjectTemplate* t : {bloodShot, bloodHead, enemy1, jill, parasite, groungHit})
    GameObjectPool::Initialize(t);
}

}  // namespace vaultmire

using vaultmire::PoolObjectsInterface;

VM_REGISTER_COMPONENT(PoolObjectsInterface) {
  c.Field<&PoolObjectsInterface::enemy1>("enemy1");
  c.Field<&PoolObjectsInterface::jill>("jill");
  c.Field<&PoolObjectsInterface::parasite>("parasite");
  c.Field<&PoolObjectsInterface::bloodShot>("bloodShot");
  c.Field<&PoolObjectsInterface::bloodSplat>("bloodSplat");
  c.Field<&PoolObjectsInterface::bloodHead>("bloodHead");
  c.Field<&PoolObjectsInterface::groungHit>("groungHit");
}
