/*
 * Reads the input system's touches each frame and turns one finger's movement into calls to
 * listeners. OnFrame serves the finger it already follows and looks for a new one only when there
 * is none or that one has just ended.
 */
#include "engine/ui/TouchPad.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace vm {

void TouchPad::OnFrame() {
  const InputSystem* input = Input::system();
  if (!input) return;
  if (tracking_) {
    const Touch* touch = input->FindTouch(finger_);
    // Delivered before the phase is checked, so movement in the finger's last frame still counts.
    if (touch && touch->deltaPosition != Vector2(0, 0)) Deliver(touch->deltaPosition * sensitivity);
    // A finger missing from the touch list ends the tracking too.
    tracking_ = touch && touch->phase != TouchPhase::Ended && touch->phase != TouchPhase::Canceled;
    if (tracking_) return;
  }
  const Rect area = RectTransform::ScreenAreaOf(object());
  for (int i = 0; i < input->touchCount(); ++i) {
    const Touch& touch = input->GetTouch(i);
    // Only a touch that begins inside is taken; one that slides in from outside is not.
    if (touch.phase == TouchPhase::Began && area.Contains(touch.position) && !OnControl(touch.position)) {
      tracking_ = true;
      finger_ = touch.fingerId;
      return;
    }
  }
}

bool TouchPad::OnControl(Vector2 screenPoint) const {
  if (!ignoreControls) return false;
  const Engine* engine = Engine::CurrentOrNull();
  const UiEventSystem* ui = engine ? engine->FindModule<UiEventSystem>() : nullptr;
  // Without an engine or UI module there is no control to avoid, so the pad takes the finger.
  return ui && ui->ElementAt(screenPoint) != nullptr;
}

void TouchPad::Deliver(Vector2 delta) {
  const MethodArg x = MethodArg::Float(delta.x);
  const MethodArg y = MethodArg::Float(delta.y);
  for (std::size_t i = 0; i < onAxisX.size(); ++i) onAxisX[i].Invoke(x);
  for (std::size_t i = 0; i < onAxisY.size(); ++i) onAxisY[i].Invoke(y);
  moved.Raise(delta);
}

VM_REGISTER_COMPONENT(TouchPad) {
  c.Field<&TouchPad::sensitivity>("sensitivity");
  c.Field<&TouchPad::ignoreControls>("ignoreControls");
  c.Field<&TouchPad::onAxisX>("onAxisX");
  c.Field<&TouchPad::onAxisY>("onAxisY");
}

}  // namespace vm
