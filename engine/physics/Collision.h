#pragma once
// A first contact, as OnCollisionStarted hears it: everything is about the other side.

#include "engine/math/Vector.h"

namespace vm {

class Collider;
class RigidBody;
class Transform;

struct Collision {
  Collider* collider = nullptr;
  // The other collider's rigid body's transform when it has one, else the collider's own.
  Transform* transform = nullptr;
  RigidBody* rigidbody = nullptr;
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};            // unit, from the other side toward this one
  Vector3 relativeVelocity{0, 0, 0};  // this side's velocity minus the other's at the contact, as they met
};

}  // namespace vm
