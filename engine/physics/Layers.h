#pragma once
// Layers: the 32 categories an object can be in, for the collision matrix and query masks. The
// engine gives them no meaning: a game names its layers, says which pairs collide and what queries
// look through on the physics world (PhysicsWorld::SetLayerNames, SetLayerMatrix,
// SetDefaultQueryMask); until it does, no layer has a name, every pair collides and queries see
// every layer.

namespace vm {

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;  // where every object starts
};

}  // namespace vm
