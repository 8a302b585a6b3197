#pragma once
// SliderReadout, beside a Slider: puts its `knob` child where the value sits along the slider and
// writes the value, with `decimals` places, into its `valueLabel`; both follow every change.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vm {

class Slider;
class TextLabel;

class SliderReadout final : public Component {
 public:
  Ref<SceneObject> knob;       // its RectTransform's anchors move along the slider
  Ref<TextLabel> valueLabel;
  int decimals = 1;

 protected:
  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  Ref<Slider> slider_;
  float shown_ = -1e30f;
};

}  // namespace vm
