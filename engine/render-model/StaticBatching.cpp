/*
 * Flags the MeshRenderers on an object and all its descendants as batched, without touching their
 * geometry, and counts those newly flagged. Repeating it on an unchanged tree returns 0.
 */
#include "engine/render-model/StaticBatching.h"

#include "engine/core/SceneObject.h"
#include "engine/render-model/MeshRenderer.h"

namespace vm {

int StaticBatching::Combine(Transform& root) {
  int marked = 0;
  for (const auto& component : root.object().components()) {
    auto* renderer = dynamic_cast<MeshRenderer*>(component.get());
    if (!renderer || renderer->staticBatched_) continue;
    renderer->staticBatched_ = true;
    ++marked;
  }
  for (Transform* child : root.children()) marked += Combine(*child);
  return marked;
}

}  // namespace vm
