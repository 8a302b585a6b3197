#include "engine/physics/SteppedWorld.h"

namespace vm {

void SteppedWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (!object->isKinematicObject()) {
      if (m_forceUpdateAllAabbs || object->isActive()) updateSingleAabb(object);
      continue;
    }
    // The same box again: the broadphase only notes that the object is a moving one, so it is not
    // moved back and forth between its trees (an allocation each way) when it rests a step or two.
    btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    if (!proxy || !object->isActive()) continue;
    const btVector3 low = proxy->m_aabbMin, high = proxy->m_aabbMax;
    getBroadphase()->setAabb(proxy, low, high, m_dispatcher1);
  }
}

}  // namespace vm
