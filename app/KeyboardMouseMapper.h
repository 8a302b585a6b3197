#pragma once
// KeyboardMouseMapper: mouse and keyboard on the touch HUD. A click in the play area (on no
// control) captures the pointer; while captured, mouse motion swipes a finger over the look pad,
// the left button holds fire and the right button holds aim; the release key (Tab) or pause (Esc,
// which also taps pause) lets go. The released pointer is a finger on the on-screen controls.
// Movement keys push the movement stick with a thumb of their own (its axes where no stick is
// showing), the wheel moves the scope slider, and the action keys tap or hold their controls; the jump key (Space) jumps where
// the player walks with a StickWalker. SDL's mouse events made from touches are left to TouchMapper.
// A panel that wants the pointer (pause, game over, level completed: PointerPanel), or a view with
// no look pad (the player dead), lets go of a captured mouse; when play comes back through the
// panel's own button (Resume, Restart, Next) the mouse is captured again without another click.
// On a menu (a canvas with keyboard navigation) the arrows move the focus, Enter clicks and Esc
// goes back.

#include <SDL2/SDL_events.h>

#include "app/ControlFinger.h"
#include "app/HudControls.h"
#include "app/KeyBindings.h"
#include "app/StickThumb.h"

namespace vm {
class Scene;
}

namespace vaultmire {

class KeyboardMouseMapper {
 public:
  // Finger ids of its own, clear of real fingers and the autopilot's.
  static constexpr int kFirstFinger = 30;
  static constexpr float kScopeStep = 0.25f;  // slider units per wheel notch

  explicit KeyboardMouseMapper(KeyBindings bindings = {}, HudControls controls = {});

  void Handle(const SDL_Event& event, vm::Scene& scene);
  // Lets go of everything it holds (focus lost, scene changing).
  void ReleaseAll();
  // Once a frame, before the engine steps: keeps the movement thumb on the stick.
  void Update(vm::Scene& scene);

  bool captured() const { return captured_; }
  // Captured when a panel took the pointer, to be captured again once play is back.
  bool recapturePending() const { return recaptureOnPlay_; }
  float lookScale = 1;  // finger pixels per mouse pixel
  // Drawable pixels per window point (a high-DPI window has more than one). Mouse positions are
  // scaled by it; mouse motion is not, so the look keeps its feel per hand movement.
  vm::Vector2 pixelsPerPoint{1, 1};

 private:
  void OnButton(const SDL_MouseButtonEvent& e, bool down, vm::Scene& scene);
  void OnMotion(const SDL_MouseMotionEvent& e, vm::Scene& scene);
  void OnWheel(const SDL_MouseWheelEvent& e, vm::Scene& scene);
  void OnKey(const SDL_KeyboardEvent& e, bool down, vm::Scene& scene);
  bool NavigateMenu(const SDL_Keysym& key, vm::Scene& scene);
  vm::Vector2 PointOf(Sint32 windowX, Sint32 windowY) const;
  bool Capture(vm::Scene& scene);  // false when no look pad is showing
  void FollowPanels(vm::Scene& scene);
  void ReleaseCapture();
  void ClickReleased(vm::Vector2 point, bool down, vm::Scene& scene);
  void Aim(bool down, vm::Scene& scene);
  void SetMoveKey(KeyAction action, bool down, vm::Scene& scene);
  vm::Vector2 MoveDirection() const;
  void KeepLookFingerOnPad(vm::Scene& scene);

  KeyBindings bindings_;
  HudControls controls_;
  bool captured_ = false;
  bool aiming_ = false;
  bool recaptureOnPlay_ = false;
  bool move_[4] = {};  // forward, back, left, right
  ControlFinger look_{kFirstFinger};
  ControlFinger fire_{kFirstFinger + 1};
  ControlFinger grenade_{kFirstFinger + 2};
  ControlFinger pointer_{kFirstFinger + 3};
  ControlFinger aim_{kFirstFinger + 4};
  ControlFinger reload_{kFirstFinger + 5};
  ControlFinger switch_{kFirstFinger + 6};
  ControlFinger pause_{kFirstFinger + 7};
  StickThumb moveThumb_{kFirstFinger + 8, controls_};
};

}  // namespace vaultmire
