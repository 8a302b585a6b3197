#pragma once
// Lighting: the one sun, the ambient light and the distance fog every scene is drawn with. The
// fog fades toward the camera's background colour, so far things melt into the sky.

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace vm::render {

struct Lighting {
  Vector3 towardSun{0.35f, 0.8f, -0.45f};  // normalised where used
  Color sun{0.75f, 0.72f, 0.65f, 1};
  Color ambient{0.38f, 0.4f, 0.45f, 1};
  float fogStart = 40;   // metres from the camera
  float fogEnd = 250;
};

}  // namespace vm::render
