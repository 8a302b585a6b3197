#pragma once
// A pointer as UI handlers see it: a finger (its touch id) or the mouse (kMousePointerId).

#include "engine/math/Vector.h"

namespace vm {

inline constexpr int kMousePointerId = -1;

struct PointerEvent {
  int fingerId = 0;
  Vector2 position{0, 0};  // screen pixels, y up from the bottom left
  Vector2 delta{0, 0};     // moved since the previous event of this pointer
};

}  // namespace vm
