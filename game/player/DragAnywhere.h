#pragma once
// DragAnywhere: moves `player` in its own x/y plane with every finger that moves, anywhere on the
// screen; dispatches the touch list itself.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"

namespace vaultmire {

class DragAnywhere : public vm::Component {
 public:
  int currTouch = 0;  // the finger being dispatched
  int watchedFinger = 64;
  float rotateSpeed = 1;
  float invertPitch = 1;
  bool canRotate = false;
  vm::Ref<vm::SceneObject> player;

 protected:
  void OnFirstFrame() override { canRotate = true; }
  void OnFrame() override;

 private:
  void Ended();
  void Moved(const vm::Touch& touch);
};

}  // namespace vaultmire
