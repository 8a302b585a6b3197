/*
 * Lifts the marker by kLift, then lowers it to its rest height over whatever a downward ray hits,
 * and hides its mesh.
 */
#include "game/levels/SpawnPointMarker.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render-model/MeshRenderer.h"

namespace vaultmire {

void SpawnPointMarker::OnEnabled() {
  vm::Transform& t = transform();
  const vm::Vector3 up = t.up();
  t.SetPosition(t.position() + up * kLift);
  // An upright marker 2 m above ground is lifted to 302 m and moves down 302 - 1.3 = 300.7, to
  // rest at 1.3.
  if (auto hit = vm::Physics::RayCast(t.position(), vm::Vector3(0, -1, 0)))
    t.SetPosition(t.position() - up * (hit->distance - height));
  if (auto* mesh = GetComponent<vm::MeshRenderer>()) mesh->SetEnabled(false);
}

}  // namespace vaultmire

using vaultmire::SpawnPointMarker;

VM_REGISTER_COMPONENT(SpawnPointMarker) {
  c.Field<&SpawnPointMarker::radius>("radius");
  c.Field<&SpawnPointMarker::height>("height");
}
