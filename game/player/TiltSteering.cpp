/*
 * Yaws its object on each physics step in proportion to the device's x acceleration, with
 * steeringSign setting both direction and rate.
 */
#include "game/player/TiltSteering.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace vaultmire {

void TiltSteering::OnPhysicsStep() {
  // A reading of 0.5 with steeringSign -60 over 0.02 s gives -0.6 degrees.
  const float degrees = vm::Time::fixedDeltaTime() * vm::Input::acceleration().x * static_cast<float>(steeringSign);
  object().transform().Rotate(vm::Vector3(0, 1, 0), degrees);
}

}  // namespace vaultmire

using vaultmire::TiltSteering;

VM_REGISTER_COMPONENT(TiltSteering) { c.Field<&TiltSteering::steeringSign>("steeringSign"); }
