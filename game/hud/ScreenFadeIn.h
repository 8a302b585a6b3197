#pragma once
// ScreenFadeIn: the level's fade from black. From its first frame it covers the whole screen, in
// front of every other overlay, with a tint that goes from startColor to endColor over `duration`
// seconds; its object goes a second after that.

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "game/damage/OverlayTexture.h"

namespace vaultmire {

class ScreenFadeIn : public vm::Component {
 public:
  static constexpr int kDepth = 10;  // over the blood and hit overlays

  std::string fadeTexture;  // a path under content/textures/; empty: a plain tint
  vm::Color startColor{0, 0, 0, 1};
  vm::Color endColor{0, 0, 0, 0};
  float duration = 3;
  float t = 0;              // when it started
  vm::Color currentColor{0, 0, 0, 1};

 protected:
  void OnFirstFrame() override;
  void OnPhysicsStep() override;
  void OnDrawOverlay() override;

 private:
  OverlayTexture overlay_;
};

}  // namespace vaultmire
