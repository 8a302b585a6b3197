#pragma once
// CapsuleCollider: a capsule around `center` (local space) whose length runs along `direction`
// (0 = X, 1 = Y, 2 = Z); `height` counts the rounded ends. The radius scales by the larger of the
// other two axes.

#include "engine/physics/Collider.h"

namespace vm {

class CapsuleCollider final : public Collider {
 public:
  Vector3 center{0, 0, 0};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) override;
  bool ShapeChanged() const override;
  Vector3 LocalShapeOrigin() const override { return center; }

 private:
  float builtRadius_ = -1;
  float builtHeight_ = -1;
  int builtDirection_ = -1;
};

}  // namespace vm
