/*
 * Feeds the movement of the TouchPad on the same object into the player's rotation, subscribed
 * from enabling until disabling.
 */
#include "game/player/TouchPadLook.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchPad.h"
#include "game/core/ButtonsHandler.h"

namespace vaultmire {

namespace {
using Handler = vm::Event<vm::Vector2>::Handler;
}

void TouchPadLook::OnEnabled() {
  if (vm::TouchPad* pad = object().GetComponent<vm::TouchPad>()) pad->moved.Subscribe(Handler::Bind<&TouchPadLook::Moved>(*this));
}

void TouchPadLook::OnDisabled() {
  if (vm::TouchPad* pad = object().GetComponent<vm::TouchPad>()) pad->moved.Unsubscribe(Handler::Bind<&TouchPadLook::Moved>(*this));
}

void TouchPadLook::Moved(vm::Vector2 delta) {
  const vm::Canvas* canvas = vm::RectTransform::CanvasOf(object());
  // With no canvas, or a scale factor that is not positive, the divisor is 1, so the delta is
  // never divided by zero.
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  // At scale 2 and 0.04 degrees per point, a delta of 100 turns 100 / 2 * 0.04 = 2 degrees.
  const vm::Vector2 turn = delta / scale * degreesPerPoint;
  if (ButtonsHandler* buttons = ButtonsHandler::Instance()) buttons->PlayerRotation(turn.x, turn.y);
}

}  // namespace vaultmire

using vaultmire::TouchPadLook;

VM_REGISTER_COMPONENT(TouchPadLook) { c.Field<&TouchPadLook::degreesPerPoint>("degreesPerPoint"); }
