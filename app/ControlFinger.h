#pragma once
// ControlFinger: one synthetic finger the desktop controls put on the HUD, so keys and buttons work
// the same on-screen controls a thumb does and the game cannot tell them apart.

#include <string_view>

#include "engine/math/Vector.h"

namespace vm {
class Scene;
}

namespace vaultmire {

class ControlFinger {
 public:
  explicit ControlFinger(int fingerId) : fingerId_(fingerId) {}

  // Lands on the first of the named controls that is showing (the sniper rifle moves the fire
  // control to the left); false, and nothing down, when none is.
  bool Press(vm::Scene& scene, std::string_view name, std::string_view otherName = {});
  // Lands at a screen point.
  void PressAt(vm::Vector2 point);
  void MoveTo(vm::Vector2 point);
  void Release();  // where it is; nothing when it is not down
  // A press and its release in one go, which the engine reads as a tap.
  bool Tap(vm::Scene& scene, std::string_view name);

  bool held() const { return held_; }
  vm::Vector2 position() const { return position_; }
  int fingerId() const { return fingerId_; }

 private:
  int fingerId_;
  bool held_ = false;
  vm::Vector2 position_{0, 0};
};

}  // namespace vaultmire
