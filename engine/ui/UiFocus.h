#pragma once
// UiFocus: the keyboard's and the gamepad's way through a menu. The platform layer turns arrows,
// the d-pad or a stick into Move, Enter or A into Submit and Esc or B into Cancel. Only canvases
// with keyboardNavigation take part, and buttons marked focusable elsewhere (a level panel's way
// back to the menu), so a level's HUD never grabs the arrow keys.
//
// A button can be focused when it is live and interactable and a tap at its centre would reach it,
// so a button hidden under a panel stacked over it is passed by. Move goes to the nearest such
// button in that direction (none there: the focus stays); Submit clicks the focused one; Cancel
// clicks the reachable button marked `cancels` (a panel's back button). The first command after a
// pointer was used only shows the focus, on the button it was on or on the reachable one nearest
// the top left, so a stray key never clicks something unseen. When the focused button goes (its
// panel was hidden), the focus moves to the new panel's first button while it is shown.
//
// The renderer draws a frame round focusedRect() while shown(). Each place the focus is shown on is
// traced ("focus").

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/math/Vector.h"
#include "engine/ui/Rect.h"

namespace vm {

class Engine;
class InputSystem;
class UiEventSystem;

class UiFocus final : public EngineModule {
 public:
  enum class Direction { Up, Down, Left, Right };

  explicit UiFocus(Engine& engine);

  void OnInput() override;
  void OnSceneUnloaded() override;

  // Each answers whether a navigable canvas took the command (false: the key is free for the game).
  bool Move(Direction direction);
  bool Submit();
  bool Cancel();
  // Puts the focus, shown, on a button (a menu's choice of where to start).
  void Focus(Button& button);

  // Whether any navigable canvas has a button to focus now.
  bool HasNavigation() const;
  Button* focused() const { return focused_.Get(); }
  bool shown() const { return shown_ && focused_; }
  Rect focusedRect() const;  // screen pixels; empty when nothing is focused

 private:
  bool Reachable(const Button& button) const;
  Button* FirstReachable() const;
  Button* NearestToward(const Button& from, Direction direction) const;
  // Shows the focus where it is, or on the first button; false when there is none.
  bool ShowFocus();
  // Each new place is traced ("focus", with the button's name).
  void Show(Button* button);

  Engine& engine_;
  InputSystem& input_;
  UiEventSystem& events_;
  Ref<Button> focused_;
  bool shown_ = false;  // a key or the pad was used since the last pointer
};

}  // namespace vm
