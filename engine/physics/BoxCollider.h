#pragma once
// BoxCollider: a box of `size` around `center`, both in the object's local space.

#include "engine/physics/Collider.h"

namespace vm {

class BoxCollider final : public Collider {
 public:
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) override;
  bool ShapeChanged() const override { return size != builtSize_; }
  Vector3 LocalShapeOrigin() const override { return center; }

 private:
  Vector3 builtSize_{-1, -1, -1};
};

}  // namespace vm
