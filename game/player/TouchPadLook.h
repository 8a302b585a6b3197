#pragma once
// TouchPadLook: beside the look pad ("Touchpad0"), turns its finger movement into degrees for
// ButtonsHandler::PlayerRotation, which takes both axes at once. The pad reports screen pixels
// times its sensitivity (the slider's value); they are counted in the canvas's reference pixels,
// so a swipe across the same part of the screen turns the same on every phone.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace vaultmire {

class TouchPadLook : public vm::Component {
 public:
  float degreesPerPoint = 0.04f;  // at sensitivity 1

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void Moved(vm::Vector2 delta);
};

}  // namespace vaultmire
