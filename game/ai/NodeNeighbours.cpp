/*
 * Builds both lists from the tagged objects once, on the first frame, so nodes that move later are
 * not measured again.
 */
#include "game/ai/NodeNeighbours.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "game/ai/NodePathSearch.h"

namespace vaultmire {

void NodeNeighbours::OnFirstFrame() {
  nodes.clear();
  closest.clear();
  const vm::Vector3 here = transform().position();
  for (vm::SceneObject* node : NodePathSearch::kNodes.All(object().scene())) {
    nodes.emplace_back(node);
    // This node stays in nodes but is kept out of closest.
    if (node == &object()) continue;
    const vm::Vector3 there = node->transform().position();
    // The limit is strict: with radius 35, a node exactly 35 away is left out, and no line is cast
    // to it.
    if (vm::Distance(here, there) < radius && !vm::Physics::LineCast(here, there, vm::LayerMask::Everything()))
      closest.emplace_back(&node->transform());
  }
}

}  // namespace vaultmire

using vaultmire::NodeNeighbours;

VM_REGISTER_COMPONENT(NodeNeighbours) {
  c.Field<&NodeNeighbours::radius>("radius");
  c.LooksUpTagged(vaultmire::NodePathSearch::kNodes, vm::Need::Optional());
}
