#pragma once
// SteppedWorld: Bullet's dynamics world as the engine steps it. Bullet refreshes the bounds of every
// active object at each step; kinematic objects only move when the physics world pushes a pose, and
// it keeps their bounds itself (loose ones, see PhysicsWorld::UpdateBounds), so the step gives them
// their own boxes back and refreshes only what physics moves.

#include <btBulletDynamicsCommon.h>

namespace vm {

class SteppedWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void updateAabbs() override;
};

}  // namespace vm
