/*
 * Keeps a number inside its range and tells listeners when it changes. Dragging and
 * SetNormalizedValue both end in SetValue, which notifies; SetValueWithoutNotify and OnCreated
 * stay silent.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/math/Scalar.h"

namespace vm {

float Slider::Constrain(float v) const {
  // The limits may be given in reverse; Clamp still gets the lower one first.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  v = Clamp(v, lo, hi);
  // Rounding can leave the range, hence the second clamp: with limits 0 and 2.5, 2.5 rounds to 3
  // and comes back to 2.
  if (wholeNumbers) v = Clamp(std::round(v), std::ceil(lo), std::floor(hi));
  return v;
}

void Slider::SetValue(float newValue) {
  if (!std::isfinite(newValue)) return;
  const float constrained = Constrain(newValue);
  if (constrained == value) return;
  // Stored before the listeners run, so they read the new value from the slider too.
  value = constrained;
  const MethodArg arg = MethodArg::Float(value);
  for (std::size_t i = 0; i < onValueChanged.size(); ++i) onValueChanged[i].Invoke(arg);
  valueChanged.Raise(value);
}

void Slider::SetValueWithoutNotify(float newValue) {
  if (std::isfinite(newValue)) value = Constrain(newValue);
}

float Slider::normalizedValue() const { return InverseLerp(minValue, maxValue, value); }

void Slider::SetNormalizedValue(float fraction) {
  if (std::isfinite(fraction)) SetValue(LerpUnclamped(minValue, maxValue, Clamp01(fraction)));
}

void Slider::DragTo(const Rect& screenRect, Vector2 pointer) {
  // Written as a negation so that a NaN width is turned away as well.
  if (!(screenRect.width > 0)) return;
  SetNormalizedValue((pointer.x - screenRect.x) / screenRect.width);
}

void Slider::OnCreated() {
  // SetValueWithoutNotify would ignore such a value and leave it in place.
  if (!std::isfinite(value)) value = minValue;
  SetValueWithoutNotify(value);
}

VM_REGISTER_COMPONENT(Slider) {
  c.Field<&Slider::minValue>("minValue");
  c.Field<&Slider::maxValue>("maxValue");
  c.Field<&Slider::wholeNumbers>("wholeNumbers");
  c.Field<&Slider::value>("value");
  c.Field<&Slider::interactable>("interactable");
  c.Field<&Slider::onValueChanged>("onValueChanged");
  c.Method<&Slider::SetValue>("SetValue");
}

}  // namespace vm
