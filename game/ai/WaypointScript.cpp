/*
 * Raises the point, measures the drop to the ground from there and lowers it to its height, then
 * switches off its mesh.
 */
#include "game/ai/WaypointScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render-model/MeshRenderer.h"

namespace vaultmire {

void WaypointScript::OnEnabled() {
  // Cast from above so a point placed slightly under the ground still finds it.
  transform().Translate(vm::Vector3(0, 5, 0), vm::Space::World);
  // Raised to y 5 over ground at y 0, the cast measures 5; with height 1.3 the point moves down
  // 3.7 and rests at 1.3.
  if (auto hit = vm::Physics::RayCast(transform().position(), vm::Vector3(0, -1, 0)))
    transform().Translate(vm::Vector3(0, -(hit->distance - height), 0), vm::Space::World);
  if (auto* mesh = GetComponent<vm::MeshRenderer>()) mesh->SetEnabled(false);
}

}  // namespace vaultmire

using vaultmire::WaypointScript;

VM_REGISTER_COMPONENT(WaypointScript) {
  c.Field<&WaypointScript::used>("used");
  c.Field<&WaypointScript::height>("height");
  c.Field<&WaypointScript::radius>("radius");
  c.Method<&WaypointScript::SetUsed>("SetUsed");
}
