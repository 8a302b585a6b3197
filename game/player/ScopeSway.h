#pragma once
// ScopeSway, on "Main Camera": the slow sway of the view while the sniper scope is on, from
// Perlin noise. `swayStrength` is the sway's strength: the aim mode and the scope divide it on entry and
// multiply it on leaving, and the game manager sets it for the end-of-level camera.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace vaultmire {

class ScopeSway : public vm::Component {
 public:
  static constexpr float kNoiseCentre = 0.4655f;  // the noise's mean, so the sway has no drift of its own
  static constexpr float kSwayFactor = 3.5f;

  float swayStrength = 0;
  float swayStrengthSetting = 0;  // editor-set; above 0 it replaces the screen-size default
  bool scopeOn = false;
  vm::Vector3 shake{0, 0, 0};

  // The sway's base for a screen diagonal in inches: more on small phones, where a finger covers
  // more of the view.
  static float BaseFor(float inches);

 protected:
  void OnFirstFrame() override;
  void OnLateFrame() override;
};

}  // namespace vaultmire
