#pragma once
// Lighting: the one sun, the ambient light and the distance fog every scene is drawn with. Without
// a scene's Atmosphere the fog fades toward the camera's background colour, so far things melt
// into it, and the ambient is the same from every side; with one, the sky is drawn, the ambient
// runs from the ground's light below to the sky's above, and the sun may cast shadows.

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace vm::render {

struct Lighting {
  Vector3 towardSun{0.35f, 0.8f, -0.45f};  // normalised where used
  Color sun{0.75f, 0.72f, 0.65f, 1};
  Color ambient{0.38f, 0.4f, 0.45f, 1};        // from above
  Color groundAmbient{0.38f, 0.4f, 0.45f, 1};  // from below
  float fogStart = 40;   // metres from the camera
  float fogEnd = 250;
  bool sky = false;      // draw the sky gradient and the sun's disc; fog then takes the horizon's colour
  Color zenith{0.36f, 0.52f, 0.72f, 1};
  Color horizon{0.72f, 0.77f, 0.78f, 1};
  float sunDiscDegrees = 1.6f;
  bool shadows = false;
  float shadowRange = 40;
  float shadowStrength = 1;
};

}  // namespace vm::render
