#pragma once
// HeightFieldCollider: ground as a grid of heights. Point (column, row) sits at local
// (column * cellSize, heights[row * columns + column], row * cellSize), so the grid spreads from the
// object's origin along +X and +Z. It is solid from above only and never moves with a rigid body.
//
// The world rebuilds it when the grid's size or the scale changes; after editing heights in place,
// call Rebuild().

#include <vector>

#include "engine/physics/Collider.h"

namespace vm {

class HeightFieldCollider final : public Collider {
 public:
  ~HeightFieldCollider() override;

  std::vector<float> heights;
  int columns = 0;  // points along X
  int rows = 0;     // points along Z
  float cellSize = 1.0f;

  void Rebuild() { rebuildAsked_ = true; }

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) override;
  bool ShapeChanged() const override;
  Vector3 LocalShapeOrigin() const override;
  bool CanJoinBody() const override { return false; }

 private:
  bool Check() const;

  std::vector<float> builtHeights_;  // the copy Bullet reads from
  std::size_t builtCount_ = 0;
  int builtColumns_ = -1;
  int builtRows_ = -1;
  float builtCellSize_ = -1;
  float lowest_ = 0;
  float highest_ = 0;
  bool rebuildAsked_ = false;
};

}  // namespace vm
