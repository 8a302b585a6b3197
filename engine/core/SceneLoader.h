#pragma once
// Reads scene and template files (JSON) into specs, and builds specs into live objects. A broken
// file fails with one message that names the file, the object and the field; nothing is left half
// built.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectSpec.h"
#include "engine/core/Result.h"

namespace vm {

class Scene;
class SceneObject;
class Transform;

// Object templates by path relative to the content folder ("templates/Zombie.json"), each read once.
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
  static Result<SceneSpec> ParseSceneFile(const std::filesystem::path& file, TemplateLibrary& templates);
  static Result<SceneSpec> ParseSceneText(std::string_view json, std::string_view fileName, TemplateLibrary& templates);
  static Result<ObjectSpec> ParseTemplateText(std::string_view json, std::string_view fileName, TemplateLibrary& templates);

  // Builds every root of the spec into the scene (which must be building), resolving references.
  // On error nothing of it stays and no hook has run.
  static Status Build(const SceneSpec& spec, Scene& scene);
  // Builds one deep copy of an object template; the scene must be building.
  static Result<SceneObject*> Build(const ObjectTemplate& objectTemplate, Scene& scene, Transform* parent);
};

// A deep copy of a template at a pose, created and started at once (OnCreated / OnEnabled run
// before it returns). Returns nullptr, with a logged error, if a reference in the template is broken.
SceneObject* CreateFrom(const ObjectTemplate& objectTemplate, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

}  // namespace vm
