/*
 * Runs a walker's current state each frame and supplies the movement helpers that states call.
 * While delFunc is set it wins, and a queued delEnum waits until it is empty.
 */
#include "game/allies/Walker.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/physics/CapsuleMover.h"

namespace vaultmire {

void Walker::OnFrame() {
  if (delFunc) {
    delFunc();
  } else if (delEnum) {
    const DelEnum start = delEnum;
    // Cleared before the call, so a request starts one routine and a new one queued during the
    // call survives.
    delEnum = nullptr;
    StartRoutine(start(*this));
  }
}

void Walker::Move(vm::Transform* target) {
  if (target && controller) controller->SimpleMove(transform().forward() * speed);
}

void Walker::NextIndex(const std::vector<vm::Ref<vm::SceneObject>>& wayp) {
  ++index;
  if (index >= static_cast<int>(wayp.size())) index = 0;
}

void Walker::RotateTowards(vm::Transform* target) {
  if (!target) return;
  vm::Vector3 along = target->position() - transform().position();
  along.y = 0;
  // Within 1 mm of straight above or below, there is no heading to turn to.
  if (vm::SqrMagnitude(along) < 1e-6f) return;
  transform().SetRotation(vm::LookRotation(along));
}

}  // namespace vaultmire

using vaultmire::Walker;

VM_REGISTER_COMPONENT(Walker) {
  c.Field<&Walker::waypoint>("waypoint");
  c.Field<&Walker::index>("index");
  c.Field<&Walker::speed>("speed");
  c.Field<&Walker::range>("range");
  c.Field<&Walker::controller>("controller");
}
