#include "engine/physics/SteppedWorld.h"

namespace vm {

void SteppedWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (object->isKinematicObject()) continue;
    if (m_forceUpdateAllAabbs || object->isActive()) updateSingleAabb(object);
  }
}

}  // namespace vm
