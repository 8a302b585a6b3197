/*
 * Forwards axis calls to the VirtualAxes of whatever InputSystem Input::system() returns at that
 * moment. Nothing is cached here, so the values end with that InputSystem; with none present,
 * calls return false or 0.
 */
#include "engine/input/VirtualInput.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace vm {
namespace {

// Null when there is no input system, which callers test before use.
VirtualAxes* Axes() {
  InputSystem* s = Input::system();
  return s ? &s->virtualAxes() : nullptr;
}

}  // namespace

bool VirtualInput::RegisterAxis(std::string_view name) {
  VirtualAxes* axes = Axes();
  return axes && axes->Register(name);
}

bool VirtualInput::UnregisterAxis(std::string_view name) {
  VirtualAxes* axes = Axes();
  return axes && axes->Unregister(name);
}

bool VirtualInput::AxisExists(std::string_view name) {
  VirtualAxes* axes = Axes();
  return axes && axes->Contains(name);
}

bool VirtualInput::SetAxis(std::string_view name, float value) {
  VirtualAxes* axes = Axes();
  return axes && axes->Set(name, value);
}

float VirtualInput::GetAxis(std::string_view name) {
  VirtualAxes* axes = Axes();
  return axes ? axes->Get(name) : 0.0f;
}

}  // namespace vm
