/*
 * Turns a grid of heights into a Bullet heightfield that spreads from the object's origin.
 * BuildShape records the inputs it was given, has Check validate them, then copies the heights and
 * measures their range. ShapeChanged compares the public fields with that record, and
 * LocalShapeOrigin uses the record and the range to say where Bullet's centred shape has to sit.
 * Editing a height in place alters none of the compared values, so only Rebuild makes it count.
 */
#include "engine/physics/HeightFieldCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/io/Log.h"
#include "engine/physics/BulletConvert.h"

namespace vm {

VM_REGISTER_COMPONENT(HeightFieldCollider) {
  c.BaseClass<Collider>();
  c.Field<&HeightFieldCollider::heights>("heights");
  c.Field<&HeightFieldCollider::columns>("columns");
  c.Field<&HeightFieldCollider::rows>("rows");
  c.Field<&HeightFieldCollider::cellSize>("cellSize");
}

namespace {
constexpr int kMaxSide = 8193;  // points per side; beyond this a grid is a broken file
}  // namespace

HeightFieldCollider::~HeightFieldCollider() = default;

bool HeightFieldCollider::ShapeChanged() const {
  return rebuildAsked_ || heights.size() != builtCount_ || columns != builtColumns_ || rows != builtRows_ ||
         cellSize != builtCellSize_;
}

// The offset is half the grid's extent, before the object's scale. With 5 columns and cellSize 2,
// x is (5 - 1) * 2 * 0.5 = 4. The clamp keeps a grid of 0 columns, or the -1 held before the first
// build, from giving a negative offset.
Vector3 HeightFieldCollider::LocalShapeOrigin() const {
  // Bullet centres the grid on its bounds.
  const float c = std::max(builtColumns_ - 1, 0) * builtCellSize_ * 0.5f;
  const float r = std::max(builtRows_ - 1, 0) * builtCellSize_ * 0.5f;
  return Vector3(c, (lowest_ + highest_) * 0.5f, r);
}

bool HeightFieldCollider::Check() const {
  const std::string where = "HeightFieldCollider on \"" + object().name() + "\": ";
  if (heights.empty() && columns == 0 && rows == 0) return false;  // not filled in yet
  if (columns < 2 || rows < 2 || columns > kMaxSide || rows > kMaxSide) {
    Log::Warning(where + "a " + std::to_string(columns) + " x " + std::to_string(rows) +
                 " grid is refused: each side takes 2 to " + std::to_string(kMaxSide) + " points");
    return false;
  }
  // The sides are known to be 2 to kMaxSide here, so the casts cannot wrap a negative number and
  // the product stays small enough to trust.
  const std::size_t wanted = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  if (heights.size() != wanted) {
    Log::Warning(where + std::to_string(heights.size()) + " heights for a " + std::to_string(columns) + " x " +
                 std::to_string(rows) + " grid, which needs " + std::to_string(wanted));
    return false;
  }
  // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
  if (!(cellSize > 0) || !std::isfinite(cellSize)) {
    Log::Warning(where + "cellSize must be a positive number");
    return false;
  }
  for (float h : heights)
    if (!std::isfinite(h)) {
      Log::Warning(where + "a height is not a finite number");
      return false;
    }
  return true;
}

std::unique_ptr<btCollisionShape> HeightFieldCollider::BuildShape(Vector3 scale) {
  // Recorded before Check so that a refused grid also counts as seen: ShapeChanged then answers
  // false until an input changes or Rebuild is called.
  builtCount_ = heights.size();
  builtColumns_ = columns;
  builtRows_ = rows;
  builtCellSize_ = cellSize;
  rebuildAsked_ = false;
  if (!Check()) return nullptr;
  // Bullet keeps a pointer to these floats and does not copy them, so they must stay unchanged in
  // place for as long as the shape is in use.
  builtHeights_ = heights;
  const auto [low, high] = std::minmax_element(builtHeights_.begin(), builtHeights_.end());
  lowest_ = *low;
  highest_ = *high;
  auto shape = std::make_unique<btHeightfieldTerrainShape>(columns, rows, builtHeights_.data(), lowest_, highest_, 1, false);
  // The grid's size, for readers of the shape that want its points (the static line test).
  shape->setUserIndex(columns);
  shape->setUserIndex2(rows);
  // Bullet's points are one unit apart, so cellSize goes into the x and z scaling while heights
  // take only s.y. A mirrored scale counts by its size: cellSize 2 with scale.x -3 gives a spacing
  // of 6.
  const Vector3 s = glm::abs(scale);
  shape->setLocalScaling(btVector3(cellSize * s.x, s.y, cellSize * s.z));
  return shape;
}

}  // namespace vm
