/*
 * Collects, on the first frame, the scene's objects tagged "node", and picks out as closest those
 * near this object with a clear line to it.
 */
#include "game/ai/Node_surroundings.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"

namespace vaultmire {

void Node_surroundings::OnFirstFrame() {
  nodes.clear();
  closest.clear();
  const vm::Vector3 here = transform().position();
  for (vm::SceneObject* node : object().scene().FindAllWithTag("node")) {
    nodes.emplace_back(node);
    // The object itself stays in nodes but is not its own neighbour.
    if (node == &object()) continue;
    const vm::Vector3 there = node->transform().position();
    if (vm::Distance(here, there) < radius && !vm::Physics::LineCast(here, there, vm::LayerMask::Everything()))
      closest.emplace_back(&node->transform());
  }
}

}  // namespace vaultmire

using vaultmire::Node_surroundings;

VM_REGISTER_COMPONENT(Node_surroundings) { c.Field<&Node_surroundings::radius>("radius"); }
