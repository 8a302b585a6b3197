/*
 * Forwards scene-wide searches to Scene and child paths to Transform, and walks the hierarchy
 * itself to find a descendant by name.
 */
#include "engine/core/Lookup.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace vm {

SceneObject* FindNamed(const Scene& scene, std::string_view name) { return scene.Find(name); }

SceneObject* FindFirstTagged(const Scene& scene, std::string_view tag) { return scene.FindWithTag(tag); }

std::vector<SceneObject*> FindAllTagged(const Scene& scene, std::string_view tag) { return scene.FindAllWithTag(tag); }

SceneObject* FindChild(const SceneObject& from, std::string_view path) {
  Transform* found = from.transform().Find(path);
  return found ? &found->object() : nullptr;
}

// Searches a child's whole subtree before its next sibling, so a deep match under the first child
// wins over a direct child further on.
SceneObject* FindDescendant(const SceneObject& from, std::string_view name) {
  for (int i = 0, n = from.childCount(); i < n; ++i) {
    SceneObject& child = from.childObject(i);
    if (child.name() == name) return &child;
    if (SceneObject* deeper = FindDescendant(child, name)) return deeper;
  }
  return nullptr;
}

}  // namespace vm
