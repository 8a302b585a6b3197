/*
 * Searches the current scene by name, tag or layer, judging activity from the flags of an object
 * and its parents. The finders share one loop, which skips objects already marked for destruction.
 */
#include "game/core/SceneQuery.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace vaultmire::scene_query {

namespace {

// Visit returns true to end the walk: FindByName stops at its first match, while the other finders
// return false to collect them all. Matching comes before the climb through the parents, so only
// matching objects pay for it.
template <class Match, class Visit>
void ForEachActive(Match&& match, Visit&& visit) {
  for (const auto& o : vm::Engine::Current().scene().objects())
    if (!o->destroyRequested() && match(*o) && SetActiveUpward(*o))
      if (visit(*o)) return;
}

}  // namespace

bool SetActiveUpward(const vm::SceneObject& object) {
  // One inactive ancestor is enough to rule the object out.
  for (const vm::SceneObject* o = &object; o; o = o->parentObject())
    if (!o->activeSelf()) return false;
  return true;
}

vm::SceneObject* FindByName(std::string_view name) {
  vm::SceneObject* found = nullptr;
  ForEachActive([&](const vm::SceneObject& o) { return o.name() == name; },
                [&](vm::SceneObject& o) { found = &o; return true; });
  return found;
}

std::vector<vm::SceneObject*> FindAllWithTag(std::string_view tag) {
  std::vector<vm::SceneObject*> out;
  ForEachActive([&](const vm::SceneObject& o) { return o.CompareTag(tag); },
                [&](vm::SceneObject& o) { out.push_back(&o); return false; });
  return out;
}

std::vector<vm::SceneObject*> FindInLayer(int layer) {
  std::vector<vm::SceneObject*> out;
  ForEachActive([&](const vm::SceneObject& o) { return o.layer() == layer; },
                [&](vm::SceneObject& o) { out.push_back(&o); return false; });
  return out;
}

}  // namespace vaultmire::scene_query
