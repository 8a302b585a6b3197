#include "game/ai/WaypointMarker.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render-model/MeshRenderer.h"

namespace vaultmire {

namespace {

// Cast from this far above so a point placed slightly under the ground still finds it.
constexpr float kLift = 5;

}  // namespace

// The scene's colliders are all in the world by now, wherever they stand in the file.
void WaypointMarker::Settle() {
  const auto hit = vm::Physics::RayCast(transform().position() + vm::Vector3(0, kLift, 0), vm::Vector3(0, -1, 0));
  if (hit) transform().Translate(vm::Vector3(0, kLift - hit->distance + height, 0), vm::Space::World);
}

void WaypointMarker::OnEnabled() {
  Settle();
  if (auto* mesh = GetComponent<vm::MeshRenderer>()) mesh->SetEnabled(false);
}

}  // namespace vaultmire

using vaultmire::WaypointMarker;

VM_REGISTER_COMPONENT(WaypointMarker) {
  c.Field<&WaypointMarker::used>("used");
  c.Field<&WaypointMarker::height>("height");
  c.Field<&WaypointMarker::radius>("radius");
  c.Method<&WaypointMarker::SetUsed>("SetUsed");
}
