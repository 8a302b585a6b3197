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

bool WaypointMarker::Settle() {
  const auto hit = vm::Physics::RayCast(transform().position() + vm::Vector3(0, kLift, 0), vm::Vector3(0, -1, 0));
  if (!hit) return false;
  transform().Translate(vm::Vector3(0, kLift - hit->distance + height, 0), vm::Space::World);
  return true;
}

void WaypointMarker::OnEnabled() {
  settled_ = Settle();
  if (auto* mesh = GetComponent<vm::MeshRenderer>()) mesh->SetEnabled(false);
}

// Ground later in the scene file than the point is not in the world yet when the point is enabled:
// a point that found none then tries once more when the whole scene has started.
void WaypointMarker::OnFirstFrame() {
  if (!settled_) settled_ = Settle();
}

}  // namespace vaultmire

using vaultmire::WaypointMarker;

VM_REGISTER_COMPONENT(WaypointMarker) {
  c.Field<&WaypointMarker::used>("used");
  c.Field<&WaypointMarker::height>("height");
  c.Field<&WaypointMarker::radius>("radius");
  c.Method<&WaypointMarker::SetUsed>("SetUsed");
}
