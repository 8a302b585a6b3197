#pragma once
// Ray: a half-line from an origin along a unit direction, as cameras hand them to picking and
// shooting code.

#include "engine/math/Vector.h"

namespace vm {

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};  // unit length

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace vm
