#pragma once
// LookControl: turns the view from one of the game's look inputs.
//   TouchPad (on the player): the look pad's ("Touchpad0") finger movement, counted in the canvas's
//     reference pixels so a swipe across the same part of the screen turns the same on every phone,
//     becomes degrees for PlayerRotation, which ButtonsHandler also forwards to. Yaw and pitch turn
//     the whole player (its capsule stays upright, and walking follows the yaw alone); the view eases
//     toward them at slerpSpeed and settles even after the finger stops, then leaves the player's
//     rotation to others.
//   Swipe (on its own touch area): a raw-touch finger that lands on the area turns "Player" toward
//     the look angles, one slerpSpeed step for each frame it moves.
//   Drag (on an image that catches pointers): while a pointer held on it moves, "Main Camera" turns
//     from wherever it stands; the finger is found by its id, not its place in the touch list.
//   Tilt (on what it turns): the device's sideways tilt turns it about y every physics step.
// Movement times sensitivity (per axis) times invertPitch is the turn in degrees; the raw inputs
// (Swipe, Drag, Tilt) count it per second of frame time. Pitch is held within +-80 degrees and keeps
// no excess: a swipe back from the limit moves the view at once.

#include "engine/core/Ref.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/ui/PointerHandler.h"
#include "game/player/RawTouchControl.h"

namespace vm {
class TouchPad;
class Transform;
}

namespace vaultmire {

class LookControl : public RawTouchControl, public vm::PointerHandler {
 public:
  enum class InputKind : int { TouchPad = 0, Swipe = 1, Drag = 2, Tilt = 3 };
  static constexpr float kPitchLimit = 80;

  InputKind input = InputKind::TouchPad;
  vm::Vector2 sensitivity{0.04f, 0.04f};  // degrees of turn per unit of movement (x: yaw, y: pitch)
  float invertPitch = 1;                   // -1 turns both axes the other way
  float slerpSpeed = 25;                   // how fast the view closes on the look angles, per second
  // What turns; when the scene leaves it empty, by input: the player it is on, "Player",
  // "Main Camera", itself. Taken on the first frame.
  vm::Ref<vm::SceneObject> turned;
  float pitch = 0;  // the look angles, degrees; they start from the turned object's orientation
  float yaw = 0;

  void PlayerRotation(float horizontal, float vertical);
  void PlayerClicked() {}
  void ChangeSens(float sens) { sensitivity = {sens * 30, sens * 30}; }
  void ChangeSlerp(float slerppi) { slerpSpeed = slerppi * 20; }

  // Swipe, from the raw-touch dispatch.
  void OnTouchBegan() override { watchedFinger = currTouch; }
  void OnTouchMoved() override;
  void OnTouchEndedAnywhere() override;
  // Drag, from the UI event system; the other inputs catch no pointers.
  void OnPointerDown(const vm::PointerEvent& event) override;
  void OnPointerUp(const vm::PointerEvent& event) override;
  bool CatchesPointers() const override { return input == InputKind::Drag; }

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnPhysicsStep() override;
  void OnDestroyed() override;

 private:
  vm::SceneObject* DefaultTurned();
  void ListenToPad();
  void PadMoved(vm::Vector2 delta);
  void FollowDrag();
  vm::Vector2 Scaled(vm::Vector2 movement) const { return movement * sensitivity * invertPitch; }
  // Adds a turn (x: yaw, y: pitch up) to the look angles and aims at them.
  void Turn(vm::Vector2 turn);
  // Moves the turned object's rotation toward the aim by a fraction of the way.
  void StepToward(vm::Transform& t, float fraction) const;
  void Settle();

  vm::Ref<vm::TouchPad> pad_;
  vm::Quaternion aim_{1, 0, 0, 0};  // the rotation of the look angles
  bool ready_ = false;              // the look angles are read: turns may come
  bool settling_ = false;           // TouchPad: still easing toward the aim
};

}  // namespace vaultmire
