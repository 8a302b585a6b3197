#pragma once
// AspectRatioScale: keeps a screen-space element's proportions on any screen shape, by scaling its
// height by the screen's width / height ratio on its first frame.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace vaultmire {

class AspectRatioScale : public vm::Component {
 public:
  vm::Vector2 scaleAtRatioOne{0.1f, 0.1f};  // the scale on a square screen
  float widthHeightRatio = 1;               // as read on the first frame

 protected:
  void OnFirstFrame() override;
};

}  // namespace vaultmire
