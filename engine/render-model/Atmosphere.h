#pragma once
// Atmosphere: a scene's sky and light, for the renderer: a sun (direction, colour) that casts
// shadows over the player's surroundings, light from the sky above and from the ground below
// (hemispheric ambient), a sky that runs from its horizon colour to its zenith with the sun's
// disc in it, and distance fog (mist) that fades toward the horizon colour. A scene without one is
// drawn under the renderer's plain defaults: a flat background, flat ambient, no shadows.
//
// Shadows are also a player's choice: the settings store's "graphics.shadows" at 0 turns them off.

#include "engine/core/Component.h"
#include "engine/core/ComponentList.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace vm {

class Atmosphere final : public Component {
 public:
  static constexpr const char* kShadowsSetting = "graphics.shadows";

  Vector3 towardSun{0.45f, 0.72f, -0.52f};  // normalised where used
  Color sun{0.95f, 0.88f, 0.74f, 1};
  Color skyLight{0.42f, 0.47f, 0.55f, 1};    // ambient from above
  Color groundLight{0.25f, 0.24f, 0.2f, 1};  // ambient from below
  Color zenith{0.36f, 0.52f, 0.72f, 1};
  Color horizon{0.72f, 0.77f, 0.78f, 1};     // also the fog's colour
  float sunDiscDegrees = 1.6f;               // the disc's radius on the sky
  float fogStart = 18;                       // metres from the camera
  float fogEnd = 170;
  bool castShadows = true;
  float shadowRange = 30;  // metres about the camera that cast and receive shadows
  float shadowStrength = 1;  // 0..1: how much of the sun a shadow takes away

  // The settings store's answer and this scene's together.
  bool ShadowsWanted() const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  ComponentList<Atmosphere>::Entry entry_;  // in Drawables::atmospheres while live
};

}  // namespace vm
