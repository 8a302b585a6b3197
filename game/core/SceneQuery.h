#pragma once
// Look-ups for creation steps. While a scene starts, objects later in its file are not yet active,
// so the engine's active-only queries miss them; these treat an object as active when it and all
// its parents are set active, which is what it will be once the scene has started.

#include <string_view>
#include <vector>

namespace vm {
class SceneObject;
}

namespace vaultmire::scene_query {

bool SetActiveUpward(const vm::SceneObject& object);
vm::SceneObject* FindByName(std::string_view name);
std::vector<vm::SceneObject*> FindAllWithTag(std::string_view tag);
std::vector<vm::SceneObject*> FindInLayer(int layer);

}  // namespace vaultmire::scene_query
