#pragma once
// SceneManager: loads scenes by name (a file under content/scenes) or by file path. A load asked for
// during a frame happens at the end of it; a scene that fails to load leaves the running one as it was.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace vm {

class Engine;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);

  void LoadScene(std::string_view nameOrFile);  // at the end of the frame
  Status LoadSceneNow(std::string_view nameOrFile);
  const std::string& activeSceneName() const { return activeName_; }
  bool loadPending() const { return pending_.has_value(); }
  // The scene file a name stands for: content/scenes/**/<name>.json, or the name itself if it is a file.
  Result<std::filesystem::path> Resolve(std::string_view nameOrFile) const;
  void RunPendingLoad();

 private:
  Engine& engine_;
  std::string activeName_;
  std::optional<std::string> pending_;
};

}  // namespace vm
