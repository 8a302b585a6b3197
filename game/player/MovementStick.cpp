/*
 * Turns a pointer drag on a UI knob into virtual input axes. A press claims the finger, drags by
 * that finger move the knob and publish its deflection, and lifting it or disabling the stick
 * recentres both. Offsets are counted in the canvas's reference pixels from m_StartPos, so that
 * must be read before the knob moves.
 */
#include "game/player/MovementStick.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace vaultmire {

namespace {

// Kept in the engine's state and not in a component, so all sticks of one engine share a single
// value and the last one to write it wins.
struct SharedDeflection {
  vm::Vector2 delta{0, 0};
};

}  // namespace

vm::Vector2& MovementStick::deltaVec() { return vm::Engine::Current().GetOrCreateState<SharedDeflection>().delta; }

void MovementStick::OnFirstFrame() {
  if (const vm::RectTransform* knob = object().GetComponent<vm::RectTransform>()) m_StartPos = knob->anchoredPosition;
  m_UseX = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyHorizontal;
  m_UseY = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyVertical;
  if (m_UseX) vm::VirtualInput::RegisterAxis(horizontalAxisName);
  if (m_UseY) vm::VirtualInput::RegisterAxis(verticalAxisName);
  // Set last: drags and recentring touch the knob and axes only once the rest point is known and
  // the axes are registered.
  ready_ = true;
}

void MovementStick::OnDisabled() {
  // Without this, a stick disabled in mid-drag could leave its axes at their last deflection.
  if (isHeld()) Recenter();
}

void MovementStick::OnPointerDown(const vm::PointerEvent& event) {
  // A second finger cannot take over a held stick.
  if (!isHeld()) finger_ = event.fingerId;
}

void MovementStick::OnDrag(const vm::PointerEvent& event) {
  if (!ready_ || event.fingerId != finger_) return;
  const vm::Vector2 pointer = OffsetTo(event.position);
  vm::Vector2 offset{0, 0};
  // Cut to whole pixels toward zero, so less than one pixel counts as none; an axis not in use
  // stays 0.
  if (m_UseX) offset.x = std::trunc(pointer.x);
  if (m_UseY) offset.y = std::trunc(pointer.y);
  const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
  // Limits the knob to a circle, so a diagonal is no stronger than a straight push. With range
  // 100, an offset of (120, 160) has length 200 and becomes (60, 80).
  if (length > Range()) offset *= Range() / length;
  PlaceKnob(m_StartPos + offset);
  UpdateVirtualAxes(m_StartPos + offset);
}

void MovementStick::OnPointerUp(const vm::PointerEvent& event) {
  if (event.fingerId == finger_) Recenter();
}

void MovementStick::Recenter() {
  // Cleared before the ready check, so a finger pressed before the first frame is let go as well.
  finger_ = kNoFinger;
  if (!ready_) return;
  PlaceKnob(m_StartPos);
  UpdateVirtualAxes(m_StartPos);
}

// A range of zero or less from a scene would divide by zero: the stick then reaches one pixel.
float MovementStick::Range() const { return movementRange < 1 ? 1.0f : static_cast<float>(movementRange); }

// The pointer's offset from the knob's rest, in reference pixels.
vm::Vector2 MovementStick::OffsetTo(vm::Vector2 screenPoint) const {
  const vm::Canvas* canvas = vm::RectTransform::CanvasOf(object());
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  vm::Vector2 knobNow = m_StartPos;
  if (const vm::RectTransform* knob = object().GetComponent<vm::RectTransform>()) knobNow = knob->anchoredPosition;
  // The knob follows the finger, so its present displacement is taken off to find the rest point
  // on screen. At scale 2, a knob centred at x 460 and 30 units right of rest gives 400; a pointer
  // at 500 is then 50 units away.
  const vm::Vector2 restOnScreen = vm::RectTransform::ScreenAreaOf(object()).center() - (knobNow - m_StartPos) * scale;
  return (screenPoint - restOnScreen) / scale;
}

void MovementStick::PlaceKnob(vm::Vector2 anchoredPosition) {
  if (vm::RectTransform* knob = object().GetComponent<vm::RectTransform>()) knob->anchoredPosition = anchoredPosition;
}

void MovementStick::UpdateVirtualAxes(vm::Vector2 position) {
  // The shared value has x pointing left and y up; x is negated again for the axis. With range 100
  // and the knob at (60, 80) from rest, shared is (-0.6, 0.8) and the axes read 0.6 and 0.8.
  vm::Vector2 delta = m_StartPos - position;
  delta.y = -delta.y;
  vm::Vector2& shared = deltaVec();
  shared = delta / Range();
  if (m_UseX) vm::VirtualInput::SetAxis(horizontalAxisName, -shared.x);
  if (m_UseY) vm::VirtualInput::SetAxis(verticalAxisName, shared.y);
}

}  // namespace vaultmire

using vaultmire::MovementStick;

VM_REGISTER_COMPONENT(MovementStick) {
  c.Enum<MovementStick::AxisOption>({{"Both", 0}, {"OnlyHorizontal", 1}, {"OnlyVertical", 2}});
  c.Field<&MovementStick::movementRange>("movementRange");
  c.Field<&MovementStick::axesToUse>("axesToUse");
  c.Field<&MovementStick::horizontalAxisName>("horizontalAxisName");
  c.Field<&MovementStick::verticalAxisName>("verticalAxisName");
}
