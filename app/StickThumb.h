#pragma once
// StickThumb: a synthetic thumb on the movement stick, so keys and a gamepad's left stick move its
// knob as a player's thumb would. It lands on the knob's centre when a deflection starts, holds the
// finger at centre + deflection * reach and lifts when the deflection ends. Another finger already
// on the stick keeps it (the stick takes only its first finger, and writing the axes beside it
// would make the two fight); the thumb waits and lands once the stick is free. Where no stick is
// showing (menus, scenes without a HUD) it sets the stick's deflection and axes itself.

#include <utility>

#include "app/ControlFinger.h"
#include "app/HudControls.h"
#include "engine/math/Vector.h"

namespace vm {
class Scene;
}

namespace vaultmire {

class MovementStick;

class StickThumb {
 public:
  StickThumb(int fingerId, HudControls controls) : finger_(fingerId), controls_(std::move(controls)) {}

  // x right, y up, length at most 1.
  void Deflect(vm::Scene& scene, vm::Vector2 deflection);
  // Once a frame: lands again where the stick was hidden, replaced or taken by another finger meanwhile.
  void Follow(vm::Scene& scene);
  // Lifts the finger and forgets the deflection; axes it set itself go back to rest.
  void Release();

 private:
  MovementStick* ShowingStick(vm::Scene& scene) const;
  bool Owns(const MovementStick& stick) const;
  bool KnobIsReachable(vm::Scene& scene, const MovementStick& stick) const;
  void Land(const MovementStick& stick);
  void MoveFinger(const MovementStick& stick);
  void WriteAxes();

  ControlFinger finger_;
  HudControls controls_;
  vm::Vector2 wanted_{0, 0};
  vm::Vector2 written_{0, 0};  // what it last set the axes to itself
  vm::Vector2 landing_{0, 0};
};

}  // namespace vaultmire
