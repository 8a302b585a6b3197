/*
 * Turns control names and screen points into injected touch events under one finger id. The held
 * flag gates them: a move or release with no finger down sends nothing, and the last point is kept
 * because the up event needs a place.
 */
#include "app/ControlFinger.h"

#include "app/ControlLocator.h"
#include "engine/input/Input.h"

namespace vaultmire {

bool ControlFinger::Press(vm::Scene& scene, std::string_view name, std::string_view otherName) {
  std::optional<vm::Rect> area = ControlLocator::AreaOf(scene, name);
  if (!area && !otherName.empty()) area = ControlLocator::AreaOf(scene, otherName);
  if (!area) return false;
  PressAt(area->center());
  return true;
}

void ControlFinger::PressAt(vm::Vector2 point) {
  // One id must not go down twice without an up between, so a finger already down is first lifted
  // at its old point.
  if (held_) Release();
  vm::Input::InjectTouchDown(fingerId_, point);
  held_ = true;
  position_ = point;
}

void ControlFinger::MoveTo(vm::Vector2 point) {
  if (!held_) return;
  vm::Input::InjectTouchMove(fingerId_, point);
  position_ = point;
}

void ControlFinger::Release() {
  if (!held_) return;
  vm::Input::InjectTouchUp(fingerId_, position_);
  held_ = false;
}

bool ControlFinger::Tap(vm::Scene& scene, std::string_view name) {
  if (!Press(scene, name)) return false;
  Release();
  return true;
}

}  // namespace vaultmire
