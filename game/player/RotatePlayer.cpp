/*
 * Turns its object about y on each physics step by the sideways acceleration times rotateShip,
 * whose default of 0 gives no turn.
 */
#include "game/player/RotatePlayer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace vaultmire {

void RotatePlayer::OnPhysicsStep() {
  // With rotateShip 90, a reading of 0.5 and a 0.02 s step, this is 0.9 degrees.
  const float degrees = vm::Time::fixedDeltaTime() * vm::Input::acceleration().x * static_cast<float>(rotateShip);
  object().transform().Rotate(vm::Vector3(0, 1, 0), degrees);
}

}  // namespace vaultmire

using vaultmire::RotatePlayer;

VM_REGISTER_COMPONENT(RotatePlayer) { c.Field<&RotatePlayer::rotateShip>("rotateShip"); }
