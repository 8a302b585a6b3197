#pragma once
// BloodOverlay: a full-screen blood texture over the other overlays, untinted, for as long as
// its object is live.

#include <string>

#include "engine/core/Component.h"
#include "game/damage/OverlayTexture.h"

namespace vaultmire {

class BloodOverlay : public vm::Component {
 public:
  static constexpr int kDepth = 1;

  std::string texture;  // a path under content/textures/

 protected:
  void OnDrawOverlay() override;

 private:
  OverlayTexture overlay_;
};

}  // namespace vaultmire
