#pragma once
// One finger on the screen as a frame sees it.

#include "engine/math/Vector.h"

namespace vm {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;
  TouchPhase phase = TouchPhase::Canceled;
  Vector2 position{0, 0};       // screen pixels, y up from the bottom left
  Vector2 deltaPosition{0, 0};  // moved since the previous frame
};

}  // namespace vm
