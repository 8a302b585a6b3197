/*
 * Resolves a component's mesh name to a shared mesh on creation, and keeps the component in the
 * engine's Drawables list from OnEnabled until OnDisabled. The fields registered at the end are
 * the ones known by name.
 */
#include "engine/render-model/MeshRendererBase.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/render-model/Drawables.h"
#include "engine/render-model/MeshLibrary.h"

namespace vm {

void MeshRendererBase::OnCreated() {
  // A mesh already set from code wins over the name.
  if (mesh.empty() || sharedMesh_) return;
  sharedMesh_ = MeshLibrary::Find(mesh);
  if (!sharedMesh_) Log::Warning("object \"" + object().name() + "\": unknown mesh \"" + mesh + "\"");
}

void MeshRendererBase::OnEnabled() { Drawables::Of(object().scene().engine()).meshRenderers.Add(*this, drawEntry_); }

void MeshRendererBase::OnDisabled() { drawEntry_.Leave(); }

// Transforms all eight corners, since a rotated box can reach further along the axes: a unit cube
// turned 45 degrees about Y becomes about 1.41 wide in X and Z.
Bounds MeshRendererBase::worldBounds() const {
  if (!sharedMesh_) return {transform().position(), {0, 0, 0}};
  const Bounds& local = sharedMesh_->bounds;
  Bounds world{transform().TransformPoint(local.center), {0, 0, 0}};
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of corner picks one axis's side: 5 is +X, -Y, +Z.
    const Vector3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
    world.Encapsulate(transform().TransformPoint(local.center + local.extents * sign));
  }
  return world;
}

}  // namespace vm

using vm::MeshRendererBase;

VM_REGISTER_COMPONENT(MeshRendererBase) {
  c.Field<&MeshRendererBase::mesh>("mesh");
  c.Field<&MeshRendererBase::drawFrom>("drawFrom");
  c.Field<&MeshRendererBase::drawTo>("drawTo");
  c.Field<&MeshRendererBase::castShadows>("castShadows");
  c.Field<&MeshRendererBase::color>("color");
}
