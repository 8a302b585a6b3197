#pragma once
// RawTouchStick: a raw-touch stick whose knob position is in viewport units (0..1 of the screen). A
// finger that lands on its area drags the knob at most maxJoyDelta from rest; by joystickType the
// deflection pushes a rigid body, turns the player, or tints the sky.

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "game/player/RawTouchControl.h"

namespace vaultmire {

class RawTouchStick : public RawTouchControl {
 public:
  enum class JoystickType : int { Movement = 0, LookRotation = 1, SkyColor = 2 };

  float playerSpeed = 2;
  float maxJoyDelta = 0.05f;
  float rotateSpeed = 100;
  JoystickType joystickType = JoystickType::Movement;
  vm::Ref<vm::SceneObject> player;  // turned, and whose axes the movement follows
  vm::Ref<vm::SceneObject> pushedBody;   // carries the rigid body the movement pushes
  vm::Vector3 oJoyPos{0, 0, 0};
  vm::Vector3 joyDelta{0, 0, 0};
  float pitch = 0;
  float yaw = 0;

  void OnTouchBegan() override { watchedFinger = currTouch; }
  void OnTouchMovedAnywhere() override;
  void OnTouchStayedAnywhere() override;
  void OnTouchEndedAnywhere() override;
  void OnNoTouches() override { Release(); }

  // The knob's place for the watched finger, and joyDelta from it.
  vm::Vector3 MoveJoyStick(const vm::Touch& touch);
  void ApplyDeltaJoy(const vm::Touch& touch);

 protected:
  void OnFirstFrame() override;

 private:
  void Release();
};

}  // namespace vaultmire
