#pragma once
// GamepadMapper: a game controller on the touch HUD. The left stick pushes the movement stick as far
// as it is pushed itself, with a thumb of its own (its axes where no stick is showing),
// the right stick swipes a finger over the look pad at a speed set by its deflection, the right
// trigger holds fire and the left one holds aim, the right shoulder switches weapon, the left
// shoulder held throws a grenade, X reloads, A jumps where the player walks
// with a StickWalker, and Start pauses. On a menu (a canvas with keyboard
// navigation) the left stick and the d-pad move the focus, A clicks and B goes back.

#include <SDL2/SDL_events.h>

#include "app/ControlFinger.h"
#include "app/HudControls.h"
#include "app/StickThumb.h"

namespace vm {
class Scene;
}

namespace vaultmire {

class GamepadMapper {
 public:
  static constexpr int kFirstFinger = 40;
  static constexpr float kDeadZone = 0.2f;      // of full deflection
  static constexpr float kTriggerPress = 0.5f;  // of full pull
  static constexpr float kStickStep = 0.5f;     // deflection that steps a menu's focus

  explicit GamepadMapper(HudControls controls = {});

  void Handle(const SDL_Event& event, vm::Scene& scene);
  // Once a frame, before the engine steps: the right stick's swipe for that much real time, and the
  // movement thumb kept on the stick.
  void Update(vm::Scene& scene, float seconds);
  void ReleaseAll();

  float lookSpeed = 900;  // finger pixels a second at full deflection

 private:
  void OnAxis(const SDL_ControllerAxisEvent& e, vm::Scene& scene);
  void OnButton(const SDL_ControllerButtonEvent& e, bool down, vm::Scene& scene);
  void Trigger(float pull, bool& held, ControlFinger& finger, vm::Scene& scene, bool isFire);
  void PublishMove(vm::Scene& scene);
  void StickNavigate(vm::Scene& scene);
  bool NavigateMenu(Uint8 button, vm::Scene& scene);

  HudControls controls_;
  float move_[2] = {};  // left stick, after the dead zone; y up
  float look_[2] = {};  // right stick, after the dead zone; y up
  bool fireHeld_ = false;
  bool aimHeld_ = false;
  int stickSide_ = -1;  // the UiFocus::Direction the left stick last stepped, -1 when centred
  ControlFinger lookFinger_{kFirstFinger};
  ControlFinger fire_{kFirstFinger + 1};
  ControlFinger aim_{kFirstFinger + 2};
  ControlFinger grenade_{kFirstFinger + 3};
  ControlFinger switch_{kFirstFinger + 4};
  ControlFinger reload_{kFirstFinger + 5};
  ControlFinger pause_{kFirstFinger + 6};
  StickThumb moveThumb_{kFirstFinger + 7, controls_};
};

}  // namespace vaultmire
