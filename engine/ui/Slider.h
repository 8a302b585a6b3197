#pragma once
// Slider: a value between minValue and maxValue, dragged along its rectangle from left to right.
// onValueChanged runs with the new value (MethodArg::Float) whenever it changes, whether a finger
// or code changed it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MethodBinding.h"
#include "engine/ui/Rect.h"

namespace vm {

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;  // read freely; change it with SetValue so listeners hear of it
  bool interactable = true;
  std::vector<MethodBinding> onValueChanged;
  Event<float> valueChanged;

  // Clamped to the range and rounded when wholeNumbers; a value that is not finite is ignored.
  void SetValue(float newValue);
  void SetValueWithoutNotify(float newValue);
  // Where the value sits in the range, 0..1.
  float normalizedValue() const;
  void SetNormalizedValue(float fraction);

 protected:
  void OnCreated() override;  // brings a scene file's value into range, silently

 private:
  friend class UiEventSystem;
  // Sets the value from a pointer over the slider's screen rectangle.
  void DragTo(const Rect& screenRect, Vector2 pointer);
  float Constrain(float v) const;
};

}  // namespace vm
