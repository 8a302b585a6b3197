/*
 * Registers the capsule's fields and turns them into one of Bullet's three capsule shapes, chosen
 * by direction. BuildShape records the values it was given before checking them, and ShapeChanged
 * compares against that record, so a rejected direction is not reported as a change until a field
 * is edited.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/io/Log.h"

namespace vm {

VM_REGISTER_COMPONENT(CapsuleCollider) {
  c.BaseClass<Collider>();
  c.Field<&CapsuleCollider::center>("center");
  c.Field<&CapsuleCollider::radius>("radius");
  c.Field<&CapsuleCollider::height>("height");
  c.Field<&CapsuleCollider::direction>("direction");
}

bool CapsuleCollider::ShapeChanged() const {
  return radius != builtRadius_ || height != builtHeight_ || direction != builtDirection_;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(Vector3 scale) {
  builtRadius_ = radius;
  builtHeight_ = height;
  builtDirection_ = direction;
  // Must come before direction is used as an index into the scale.
  if (direction < 0 || direction > 2) {
    Log::Warning("CapsuleCollider on \"" + object().name() + "\": direction " + std::to_string(direction) +
                 " is not 0 (X), 1 (Y) or 2 (Z)");
    return nullptr;
  }
  const Vector3 s = glm::abs(scale);
  const int a = direction;
  const float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
  const float r = std::max(std::abs(radius) * across, 1e-4f);
  // With radius 0.5, height 2, direction 1 and scale (1, 2, 3), r is 1.5 and length 4, leaving 1
  // between the centres.
  const float length = std::abs(height) * s[a];
  if (!std::isfinite(r + length)) {
    Log::Warning("CapsuleCollider on \"" + object().name() + "\": its radius or height is not a finite number");
    return nullptr;
  }
  const float between = std::max(length - 2 * r, 0.0f);  // Bullet measures between the ends' centres
  if (a == 0) return std::make_unique<btCapsuleShapeX>(r, between);
  if (a == 2) return std::make_unique<btCapsuleShapeZ>(r, between);
  return std::make_unique<btCapsuleShape>(r, between);
}

}  // namespace vm
