/*
 * Builds a Bullet sphere from the radius and the object's scale, noting the radius used so that
 * ShapeChanged can spot a later edit.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/io/Log.h"

namespace vm {

VM_REGISTER_COMPONENT(SphereCollider) {
  c.BaseClass<Collider>();
  c.Field<&SphereCollider::center>("center");
  c.Field<&SphereCollider::radius>("radius");
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vector3 scale) {
  builtRadius_ = radius;
  const Vector3 s = glm::abs(scale);
  // Radius 0.5 under scale (1,-3,2) gives 1.5; signs are dropped.
  const float r = std::abs(radius) * std::max({s.x, s.y, s.z});
  if (!std::isfinite(r)) {
    Log::Warning("SphereCollider on \"" + object().name() + "\": its radius is not a finite number");
    return nullptr;
  }
  return std::make_unique<btSphereShape>(std::max(r, 1e-4f));
}

}  // namespace vm
