#pragma once
// SceneManager: loads scenes by name (a file under content/scenes) or by file path. A load asked for
// during a frame happens at the end of it, but its file is found and parsed when it is asked for, so the
// caller learns at once whether it will happen; a scene that fails to load leaves the running one as it was.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/core/SceneDescription.h"

namespace vm {

class Engine;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);

  // Accepted (loaded at the end of the frame) or refused with the reason, the running scene untouched.
  Status LoadScene(std::string_view nameOrFile);
  Status LoadSceneNow(std::string_view nameOrFile);
  const std::string& activeSceneName() const { return activeName_; }
  bool loadPending() const { return pending_.has_value(); }
  // The scene file a name stands for: content/scenes/**/<name>.json, or the name itself if it is a
  // file. The running scene's own name stands for the file it came from, so a scene opened by its
  // path (a test scene) restarts by name too.
  Result<std::filesystem::path> Resolve(std::string_view nameOrFile) const;
  void RunPendingLoad();

 private:
  struct ParsedScene {
    std::filesystem::path file;
    SceneDescription spec;
  };
  Result<ParsedScene> Parse(std::string_view nameOrFile) const;
  Status Replace(const ParsedScene& parsed);

  Engine& engine_;
  std::string activeName_;
  std::filesystem::path activeFile_;
  std::optional<ParsedScene> pending_;
};

}  // namespace vm
