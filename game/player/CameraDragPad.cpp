/*
 * Turns the main camera by the movement of one held finger. A press stores the finger's id,
 * OnFrame looks that touch up and applies its movement, and the matching release clears the id.
 */
#include "game/player/CameraDragPad.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Log.h"
#include "engine/time/Time.h"

namespace vaultmire {

void CameraDragPad::OnFirstFrame() { target = object().scene().Find("Main Camera"); }

void CameraDragPad::OnPointerDown(const vm::PointerEvent& event) {
  // A second press takes the drag over from the first finger, whose later release is then ignored.
  dragging_ = true;
  m_Id = event.fingerId;
  vm::Log::Info("pointer id " + std::to_string(m_Id));
  vm::Log::Info("touches " + std::to_string(vm::Input::touchCount()));
}

void CameraDragPad::OnPointerUp(const vm::PointerEvent& event) {
  if (event.fingerId != m_Id) return;
  dragging_ = false;
  m_Id = -1;
  vm::Log::Info("pointer up");
}

void CameraDragPad::OnFrame() {
  if (!dragging_ || m_Id == -1) return;
  const vm::InputSystem* input = vm::Input::system();
  const vm::Touch* touch = input ? input->FindTouch(m_Id) : nullptr;
  vm::SceneObject* cam = target.Get();
  if (!touch || !cam) return;
  vm::Log::Info("moving");
  const float dt = vm::Time::deltaTime();
  const vm::Vector2 delta{touch->deltaPosition.x * xSensitivity, touch->deltaPosition.y * ySensitivity};
  const vm::Vector3 e = cam->transform().eulerAngles();
  // Positive y movement lowers the pitch and positive x movement raises the yaw: 10 units of y at
  // sensitivity 1 and dt 0.02 take 0.2 degrees off e.x. Roll is forced to 0.
  cam->transform().SetEulerAngles({e.x - delta.y * dt, e.y + delta.x * dt, 0});
}

}  // namespace vaultmire

using vaultmire::CameraDragPad;

VM_REGISTER_COMPONENT(CameraDragPad) {
  c.Field<&CameraDragPad::xSensitivity>("xSensitivity");
  c.Field<&CameraDragPad::ySensitivity>("ySensitivity");
}
