#pragma once
// HitEdgeFlash: on each red screen-edge panel; hides its panel again a short while after it shows,
// fading its image out over the last part of that time.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace vm {
class Image;
}

namespace vaultmire {

class HitEdgeFlash : public vm::Component {
 public:
  static constexpr float kShowSeconds = 0.8f;
  static constexpr float kFadeSeconds = 0.4f;  // the last part of the showing

 protected:
  void OnEnabled() override;

 private:
  vm::Routine HideLater();

  vm::Ref<vm::Image> image_;
  float fullAlpha_ = -1;  // the image's own, taken the first time the panel shows
};

}  // namespace vaultmire
