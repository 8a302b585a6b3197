#pragma once
// What a ray, line or sphere cast hit. The pointers stay valid for the rest of the frame (destruction
// waits for its end); keep a Ref to hold on longer.

#include "engine/math/Vector.h"

namespace vm {

class Collider;
class RigidBody;
class Transform;

struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};  // unit, facing the query
  float distance = 0;       // from the query's origin along its direction
  Collider* collider = nullptr;
  // The collider's rigid body's transform when it has one (the enemy, not the forearm), else its own.
  Transform* transform = nullptr;
  RigidBody* rigidbody = nullptr;
};

}  // namespace vm
