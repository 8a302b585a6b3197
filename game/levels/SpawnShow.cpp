/*
 * Raises the object by kLift when enabled, drops it to `height` above the first hit below, and
 * hides its mesh.
 */
#include "game/levels/SpawnShow.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render-model/MeshRenderer.h"

namespace vaultmire {

void SpawnShow::OnEnabled() {
  vm::Transform& t = transform();
  const vm::Vector3 up = t.up();
  t.SetPosition(t.position() + up * kLift);
  // A hit 50 below with height 2 moves it down 48; without a hit it stays lifted.
  if (auto hit = vm::Physics::RayCast(t.position(), vm::Vector3(0, -1, 0)))
    t.SetPosition(t.position() - up * (hit->distance - height));
  if (auto* mesh = GetComponent<vm::MeshRenderer>()) mesh->SetEnabled(false);
}

}  // namespace vaultmire

using vaultmire::SpawnShow;

VM_REGISTER_COMPONENT(SpawnShow) {
  c.Field<&SpawnShow::radius>("radius");
  c.Field<&SpawnShow::height>("height");
}
