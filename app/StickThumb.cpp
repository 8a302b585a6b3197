#include "app/StickThumb.h"

#include <cmath>

#include "app/ControlLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/player/MovementStick.h"

namespace vaultmire {
namespace {

bool TouchIsLive(int fingerId) {
  for (int i = 0; i < vm::Input::touchCount(); ++i) {
    const vm::Touch t = vm::Input::GetTouch(i);
    if (t.fingerId == fingerId) return t.phase != vm::TouchPhase::Ended && t.phase != vm::TouchPhase::Canceled;
  }
  return false;
}

}  // namespace

void StickThumb::Deflect(vm::Scene& scene, vm::Vector2 deflection) {
  wanted_ = deflection;
  Follow(scene);
}

void StickThumb::Follow(vm::Scene& scene) {
  MovementStick* stick = ShowingStick(scene);
  if (!stick || wanted_ == vm::Vector2(0, 0)) return WriteAxes();
  if (finger_.held() && !Owns(*stick)) return finger_.Release();  // lands afresh next frame
  if (!finger_.held()) {
    if (stick->isHeld()) return;  // another finger works it
    if (!KnobIsReachable(scene, *stick)) return WriteAxes();
    Land(*stick);
  }
  MoveFinger(*stick);
}

void StickThumb::Release() {
  wanted_ = {0, 0};
  WriteAxes();
}

MovementStick* StickThumb::ShowingStick(vm::Scene& scene) const {
  vm::SceneObject* control = ControlLocator::Find(scene, controls_.movementStick);
  MovementStick* stick = control ? control->GetComponentInChildren<MovementStick>() : nullptr;
  return stick && stick->isActiveAndEnabled() ? stick : nullptr;
}

// Until its touch comes alive the stick has not heard the landing, and the thumb counts as holding
// it; from then on only the stick's word counts: a stick hidden or replaced meanwhile has forgotten
// the finger, and one taken by another finger in the same frame never had it.
bool StickThumb::Owns(const MovementStick& stick) const {
  return stick.IsHeldBy(finger_.fingerId()) || !TouchIsLive(finger_.fingerId());
}

// A control drawn over the knob's centre would take the finger instead.
bool StickThumb::KnobIsReachable(vm::Scene& scene, const MovementStick& stick) const {
  const vm::UiEventSystem* ui = scene.engine().FindModule<vm::UiEventSystem>();
  const vm::Vector2 centre = vm::RectTransform::ScreenAreaOf(stick.object()).center();
  return ui && ui->ElementAt(centre) == &stick.object();
}

void StickThumb::Land(const MovementStick& stick) {
  landing_ = vm::RectTransform::ScreenAreaOf(stick.object()).center();
  finger_.PressAt(landing_);
  written_ = {0, 0};  // the stick publishes the axes from here on
}

// The reach is the stick's range in reference pixels times the canvas's scale. The stick keeps
// whole reference pixels of the offset, cut toward zero; aiming half a pixel further out rounds
// to the nearest instead, so a full deflection reads 1 and not 0.99.
void StickThumb::MoveFinger(const MovementStick& stick) {
  const vm::Canvas* canvas = vm::RectTransform::CanvasOf(stick.object());
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  const float range = static_cast<float>(stick.movementRange < 1 ? 1 : stick.movementRange);
  const vm::Vector2 offset(wanted_.x * range + std::copysign(0.5f, wanted_.x),
                           wanted_.y * range + std::copysign(0.5f, wanted_.y));
  const vm::Vector2 target = landing_ + offset * scale;
  if (target != finger_.position()) finger_.MoveTo(target);
}

// Off the stick: lifts the finger (the stick recentres) and writes, as the stick would, the
// deflection the walk reads (leftward x) and the axes other movers read, only when they change,
// leaving alone what another input wrote since.
void StickThumb::WriteAxes() {
  finger_.Release();
  if (wanted_ == written_) return;
  MovementStick::deltaVec() = {-wanted_.x, wanted_.y};
  vm::VirtualInput::SetAxis(controls_.horizontalAxis, wanted_.x);
  vm::VirtualInput::SetAxis(controls_.verticalAxis, wanted_.y);
  written_ = wanted_;
}

}  // namespace vaultmire
