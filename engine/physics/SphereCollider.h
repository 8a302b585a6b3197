#pragma once
// SphereCollider: a ball of `radius` around `center` (local space), scaled by the largest axis.

#include "engine/physics/Collider.h"

namespace vm {

class SphereCollider final : public Collider {
 public:
  Vector3 center{0, 0, 0};
  float radius = 0.5f;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) override;
  bool ShapeChanged() const override { return radius != builtRadius_; }
  Vector3 LocalShapeOrigin() const override { return center; }

 private:
  float builtRadius_ = -1;
};

}  // namespace vm
