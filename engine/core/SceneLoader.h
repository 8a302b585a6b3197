#pragma once
// Reads scene and template files (JSON, see docs/scene-format.md) into SceneDescription / ObjectDescription values,
// and builds those into live objects. A broken file fails with one message that names the file, the
// object and the field.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneDescription.h"
#include "engine/core/Result.h"

namespace vm {

class Scene;
class SceneObject;
class Transform;

// Object templates by path relative to the content folder ("templates/Crate.json"), each read once.
// Paths are normalised ("a/./b.json" is "a/b.json"); absolute ones and any ".." are refused. A
// template that includes itself, directly or through others (even by a template field), is refused.
// Clear() ends every pointer Load gave out.
class TemplateLibrary {
 public:
  explicit TemplateLibrary(std::filesystem::path contentRoot);
  const std::filesystem::path& contentRoot() const { return contentRoot_; }
  Result<const ObjectTemplate*> Load(std::string_view path);
  void Clear();

 private:
  std::filesystem::path contentRoot_;
  std::map<std::string, std::unique_ptr<ObjectTemplate>, std::less<>> loaded_;
  std::vector<std::string> loading_;  // the chain being read, to refuse a template that contains itself
};

class SceneLoader {
 public:
  static Result<SceneDescription> ParseSceneFile(const std::filesystem::path& file, TemplateLibrary& templates);
  static Result<SceneDescription> ParseSceneText(std::string_view json, std::string_view fileName, TemplateLibrary& templates);
  static Result<ObjectDescription> ParseTemplateText(std::string_view json, std::string_view fileName, TemplateLibrary& templates);

  // Builds every root of the SceneDescription into the scene (which must be building), then resolves the
  // references, so they may name objects further on in the file. No hook runs here. On error what
  // was made stays in the build: the caller ends it with Scene::DiscardBuild, which removes it
  // without running any hook.
  static Status Build(const SceneDescription& spec, Scene& scene);
  // Builds one deep copy of an object template the same way; the scene must be building.
  static Result<SceneObject*> Build(const ObjectTemplate& objectTemplate, Scene& scene, Transform* parent);
};

// A deep copy of a template at a world pose, created and started at once (OnCreated / OnEnabled run
// before it returns). Returns nullptr, with a logged error, if a reference in the template is
// broken; nothing of the copy then starts. While the scene is building (another loader's build) the
// copy joins that build and starts when it ends.
SceneObject* CreateFrom(const ObjectTemplate& objectTemplate, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

}  // namespace vm
