#pragma once
// BloodOverlayFade: a full-screen blood overlay that fades from startColor to endColor over
// `duration` seconds of game time, drawn under the other overlays, and removes its object a second
// after the fade has ended. Which object carries one is scene data; no code creates it.

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "game/damage/OverlayTexture.h"

namespace vaultmire {

class BloodOverlayFade : public vm::Component {
 public:
  static constexpr int kDepth = -1;
  static constexpr float kLingerSeconds = 1;  // left on screen, faded, before the object goes

  std::string fadeTexture;  // a path under content/textures/
  vm::Color startColor{1, 1, 1, 1};
  vm::Color endColor{1, 1, 1, 0};
  float duration = 3;  // 0 or less shows endColor at once
  float t = 0;         // game time of the first frame
  vm::Color currentColor{1, 1, 1, 1};

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDrawOverlay() override;

 private:
  float Progress() const;

  bool started_ = false;
  OverlayTexture overlay_;
};

}  // namespace vaultmire
