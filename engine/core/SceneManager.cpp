/*
 * Turns a scene name or path into a file, parses it and swaps the result in for the running scene.
 * Both load calls parse at once through the same steps; one then keeps the parsed scene for
 * RunPendingLoad, the other replaces the running scene straight away. The swap builds the new
 * objects beside the old ones and destroys the old only once that build has succeeded.
 */
#include "engine/core/SceneManager.h"

#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/io/Log.h"
#include "engine/io/Trace.h"

namespace vm {

namespace fs = std::filesystem;

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

Status SceneManager::LoadScene(std::string_view nameOrFile) {
  Result<ParsedScene> parsed = Parse(nameOrFile);
  if (!parsed) return Error{parsed.error()};
  // A later accepted request takes the place of an earlier one, while a refused request has
  // already returned and leaves the earlier one waiting.
  pending_ = std::move(*parsed);
  return Status::Ok();
}

Result<fs::path> SceneManager::Resolve(std::string_view nameOrFile) const {
  std::error_code ec;
  const fs::path asFile(nameOrFile);
  if (asFile.extension() == ".json" && fs::is_regular_file(asFile, ec)) return asFile;
  if (!activeFile_.empty() && nameOrFile == activeName_ && fs::is_regular_file(activeFile_, ec)) return activeFile_;
  // A scene name is a file name under content/scenes: it never carries a path of its own.
  if (nameOrFile.empty() || nameOrFile.find_first_of("/\\") != std::string_view::npos || nameOrFile == "." ||
      nameOrFile == "..")
    return Error{"no scene named \"" + std::string(nameOrFile) + "\""};
  const fs::path scenes = engine_.contentRoot() / "scenes";
  const std::string fileName = std::string(nameOrFile) + ".json";
  // A file directly under scenes wins over one of the same name in a subfolder. The error_code
  // overloads let a missing folder end in the error below instead of an exception.
  if (fs::is_regular_file(scenes / fileName, ec)) return scenes / fileName;
  for (fs::recursive_directory_iterator it(scenes, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().filename() == fileName) return it->path();
  return Error{"no scene named \"" + std::string(nameOrFile) + "\" under " + scenes.string()};
}

void SceneManager::RunPendingLoad() {
  if (!pending_) return;
  const ParsedScene parsed = std::move(*pending_);
  // Emptied before Replace runs: starting the new objects can run hooks, and a load they ask for
  // must survive for the next call.
  pending_.reset();
  if (Status status = Replace(parsed); !status) Log::Error(status.error());
}

Status SceneManager::LoadSceneNow(std::string_view nameOrFile) {
  Result<ParsedScene> parsed = Parse(nameOrFile);
  if (!parsed) return Error{parsed.error()};
  return Replace(*parsed);
}

Result<SceneManager::ParsedScene> SceneManager::Parse(std::string_view nameOrFile) const {
  Result<fs::path> file = Resolve(nameOrFile);
  if (!file) return Error{file.error()};
  Result<SceneDescription> spec = SceneLoader::ParseSceneFile(*file, engine_.templates());
  if (!spec) return Error{spec.error()};
  return ParsedScene{std::move(*file), std::move(*spec)};
}

Status SceneManager::Replace(const ParsedScene& parsed) {
  const SceneDescription* spec = &parsed.spec;
  const fs::path* file = &parsed.file;
  Scene& scene = engine_.scene();
  // Build the new scene beside the old one first, so a broken one leaves the old one running.
  scene.BeginBuild();
  if (Status built = SceneLoader::Build(*spec, scene); !built) {
    scene.DiscardBuild();
    return built;
  }
  // Set the new objects aside while the old scene goes: detach them from the build, unload, then start them.
  std::vector<SceneObject*> fresh = scene.TakeBuild();
  scene.DestroyAll(false);
  // Set before StartBuilt, so the new objects start with the name, file and load time of their own
  // scene. The name comes from the description, not from what the caller passed.
  activeName_ = spec->name;
  activeFile_ = *file;
  engine_.clock().levelLoadTime = engine_.clock().time;
  Trace::Write("scene", {{"name", activeName_}, {"file", file->string()}});
  scene.StartBuilt(fresh);
  return Status::Ok();
}

}  // namespace vm
