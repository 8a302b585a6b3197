#pragma once
// TouchPad: a screen area that turns a finger's movement into an axis, as the look control does.
// The first finger that lands inside the area (its RectTransform) is followed until it lifts,
// wherever it goes; every frame it moved, its movement in screen pixels times sensitivity is
// delivered: to onAxisX and onAxisY (MethodArg::Float each) and to `moved` for C++ listeners.
// Other fingers, inside or not, are ignored, so one thumb can fire while the other looks. With
// ignoreControls, a finger that lands on a UI control over the pad (a button, a slider) is not
// taken, so holding fire leaves the pad free for the other thumb.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MethodBinding.h"
#include "engine/math/Vector.h"

namespace vm {

class TouchPad : public Component {
 public:
  float sensitivity = 1;
  bool ignoreControls = false;
  std::vector<MethodBinding> onAxisX;
  std::vector<MethodBinding> onAxisY;
  Event<Vector2> moved;

  bool isTouched() const { return tracking_; }
  int fingerId() const { return tracking_ ? finger_ : -1; }

 protected:
  void OnFrame() override;
  void OnDisabled() override { tracking_ = false; }

 private:
  void Deliver(Vector2 delta);
  bool OnControl(Vector2 screenPoint) const;

  bool tracking_ = false;
  int finger_ = 0;
};

}  // namespace vm
