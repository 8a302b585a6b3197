#pragma once
// The broadphase callback that finds what a ray starts inside: the first solid collider on the mask
// (triggers only when asked, none of the excluded hierarchy) that holds the point.

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>

#include <cstdint>

#include "engine/math/Vector.h"
#include "engine/physics/QueryTriggers.h"

namespace vm {

class Collider;
class Transform;

class InsideQuery final : public btBroadphaseAabbCallback {
 public:
  InsideQuery(std::uint32_t layers, QueryTriggers triggers, const Transform* excluding, Vector3 point);
  bool process(const btBroadphaseProxy* proxy) override;

  Collider* collider = nullptr;

 private:
  bool Holds(const Collider& candidate) const;

  std::uint32_t layers_;
  bool triggers_;
  const Transform* excluding_;
  Vector3 point_;
};

}  // namespace vm
