#pragma once
// AutopilotHands: the autopilot's fingers on the on-screen controls, as a person's would be: one
// on the look pad swiping a share of the aiming error each frame, one holding the fire control, one
// for taps, one on the movement stick, one holding the grenade button and one for the scope
// slider. Every press is a touch the game receives through its input, nothing else.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

#include "engine/math/Vector.h"

namespace vm {
class Scene;
class SceneObject;
class Transform;
}  // namespace vm

namespace vaultmire {

class Autopilot;

class AutopilotHands {
 public:
  explicit AutopilotHands(Autopilot& owner) : owner_(owner) {}

  // Lifts the fingers whose press lasts one frame (a tap, a touch on the slider).
  void BeginFrame();
  void LiftAll();

  // Swipes the look pad so that the camera turns toward `point`.
  void Look(const vm::Transform& camera, vm::Vector3 point);
  void StopLooking();
  void HoldFire(bool hold);
  bool firing() const { return fireDown_; }
  // A press now and its release on the next frame; false when it cannot tap yet or the control is
  // not showing.
  bool Tap(const std::string& control);
  // Showing, its image drawn and its button usable: a control a person would see they can tap.
  bool Usable(const std::string& control) const;
  // Drags the stick toward `direction` (world, level), at `share` of its full deflection.
  void Walk(vm::Vector3 direction, const vm::Transform& player, float share = 0.9f);
  void StopWalking();
  bool walking() const { return stickDown_; }
  // Presses the grenade button and lets go after `seconds`.
  void HoldGrenade(float seconds);
  bool holdingGrenade() const { return grenadeDown_; }
  // Touches the scope slider where it reads `value`; nothing when it reads that already or is hidden.
  void SetScope(float value);
  // What the scope slider shows while it is on screen, else 1.
  float ScopeShown() const;

 private:
  vm::Scene& scene() const;
  vm::SceneObject* Control(const std::string& name) const;
  bool Centre(const std::string& name, vm::Vector2& at) const;
  float DegreesPerPixel() const;
  bool Showing(const std::string& control) const;
  bool FreePadPoint(vm::Vector2& at) const;
  void Release(int finger, bool& down, const std::string& control);

  Autopilot& owner_;
  mutable std::vector<std::pair<std::string, vm::Ref<vm::SceneObject>>> controls_;
  bool padDown_ = false;
  vm::Vector2 padFinger_{0, 0};
  bool fireDown_ = false;
  vm::Vector2 fireAt_{0, 0};
  std::string firePressed_;  // the fire control under the finger
  bool stickDown_ = false;
  vm::Vector2 stickRest_{0, 0};
  bool tapDown_ = false;
  vm::Vector2 tapAt_{0, 0};
  bool grenadeDown_ = false;
  float grenadeHeldUntil_ = 0;
  bool sliderDown_ = false;
  vm::Vector2 sliderAt_{0, 0};
  float nextTap_ = 0;
};

}  // namespace vaultmire
