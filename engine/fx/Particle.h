#pragma once
// One live particle, in world space, as the renderer draws it.

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace vm {

struct Particle {
  Vector3 position{0, 0, 0};
  Vector3 velocity{0, 0, 0};  // metres a second
  Color color;
  float size = 1;
  float remainingLifetime = 0;  // seconds
  float startLifetime = 0;      // what it was born with, for fading by age
};

}  // namespace vm
