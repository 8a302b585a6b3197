/*
 * Compares the slider's value with the last one shown in each late frame and touches the knob and
 * label only when they differ. The initial shown_ lies far outside ordinary values, so the first
 * pass normally writes.
 */
#include "engine/ui/SliderReadout.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace vm {

void SliderReadout::OnFirstFrame() {
  slider_ = GetComponent<Slider>();
  OnLateFrame();
}

void SliderReadout::OnLateFrame() {
  if (!slider_ || slider_->value == shown_) return;
  shown_ = slider_->value;
  if (knob)
    if (auto* rect = knob->GetComponent<RectTransform>()) {
      const float t = slider_->normalizedValue();
      // Equal anchors keep the knob's width: 3 in a range of 0 to 4 puts both at 0.75.
      rect->anchorMin.x = rect->anchorMax.x = t;
    }
  if (valueLabel) {
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 6), static_cast<double>(shown_));
    // snprintf returns the length it needed, which can exceed the buffer, or a negative number on
    // failure.
    valueLabel->SetText(std::string_view(text, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof text) - 1))));
  }
}

VM_REGISTER_COMPONENT(SliderReadout) {
  c.Field<&SliderReadout::knob>("knob");
  c.Field<&SliderReadout::valueLabel>("valueLabel");
  c.Field<&SliderReadout::decimals>("decimals");
}

}  // namespace vm
