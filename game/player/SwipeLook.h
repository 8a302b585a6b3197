#pragma once
// SwipeLook: swipe look on its own area, turning the whole player toward (pitch, yaw) at
// slerpSpeed. Pitch is held within +-80 degrees.

#include "engine/core/Ref.h"
#include "game/player/RawTouchControl.h"

namespace vaultmire {

class SwipeLook : public RawTouchControl {
 public:
  float slerpSpeed = 10;
  float rotateSpeed = 100;
  float invertPitch = 1;
  float pitch = 0;
  float yaw = 0;
  vm::Ref<vm::SceneObject> cam;
  vm::Ref<vm::SceneObject> player;

  void OnTouchBegan() override { watchedFinger = currTouch; }
  void OnTouchMoved() override;
  void OnTouchEndedAnywhere() override;
  void ChangeSens(float sens) { rotateSpeed = sens * 30; }
  void ChangeSlerp(float slerppi) { slerpSpeed = slerppi * 20; }

 protected:
  void OnCreated() override;
};

}  // namespace vaultmire
