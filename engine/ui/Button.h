#pragma once
// Button: a tap target. onClick runs when a pointer that went down on the button comes up over it;
// onPress runs with true when the button is pressed and with false when it is released, for held
// controls such as fire and grenade. A button that is not interactable still catches pointers, so
// nothing below it acts, but runs nothing itself.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MethodBinding.h"

namespace vm {

class Button : public Component {
 public:
  bool interactable = true;
  bool cancels = false;    // a back button: Esc or the pad's B clicks it while it can be focused (UiFocus)
  bool focusable = false;  // takes the keyboard's focus also on a canvas without keyboard navigation (UiFocus)
  std::vector<MethodBinding> onClick;
  // Called with MethodArg::Bool(true) on press and MethodArg::Bool(false) on release; a binding's
  // own fixed argument is not used here.
  std::vector<MethodBinding> onPress;

  // The same moments for C++ listeners.
  Event<> clicked;
  Event<bool> pressChanged;

  bool isPressed() const { return presses_ > 0; }
  // As a tap would do: onClick, when the button is live and interactable.
  void Click();

 protected:
  // A press held when the button goes away is released, so a held control never sticks.
  void OnDisabled() override;

 private:
  friend class UiEventSystem;
  // Several fingers may hold one button: the first press and the last release are the ones heard.
  // Press returns a ticket for its Release; a forced release voids the tickets given before it.
  // Release says whether the press still stood, which a click needs.
  int Press();
  bool Release(int ticket);

  int presses_ = 0;
  int epoch_ = 0;
};

}  // namespace vm
