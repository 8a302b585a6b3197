// A template file, read and built as the runner meets it: a scene places it, and the scene is loaded
// by its path from a content folder that holds the shipped templates beside the input.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataDir.h"
#include "engine/io/Log.h"
#include "game/core/GameLayers.h"
#include "tests/fuzz/ScratchFolder.h"
#include "tests/kit/TestKit.h"

using vaultmire::fuzz::ScratchFolder;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPlacingScene = R"({"scene": "fuzzed template",
  "objects": [{"template": "templates/FuzzedInput.json", "name": "Fuzzed", "position": [0, 0, 0]}]})";

// The shipped content seen through links, so a template the input names resolves as it would in play.
void LinkContent(const fs::path& content) {
  const fs::path shipped = VAULTMIRE_CONTENT_DIR;
  std::error_code ec;
  fs::create_directories(content / "templates", ec);
  for (const fs::directory_entry& entry : fs::directory_iterator(shipped, ec))
    if (entry.path().filename() != "templates") fs::create_directory_symlink(entry.path(), content / entry.path().filename(), ec);
  for (const fs::directory_entry& entry : fs::directory_iterator(shipped / "templates", ec)) {
    const fs::path link = content / "templates" / entry.path().filename();
    if (entry.is_directory()) fs::create_directory_symlink(entry.path(), link, ec);
    else fs::create_symlink(entry.path(), link, ec);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vm::Log::SetEchoToStderr(false);
  vm::DataDir::SetRoot(ScratchFolder::Root() / "data");
  vaultmire::TestKit::Register();
  LinkContent(ScratchFolder::Root() / "content");
  ScratchFolder::Write("scene.json", reinterpret_cast<const std::uint8_t*>(kPlacingScene.data()), kPlacingScene.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScratchFolder::Write("content/templates/FuzzedInput.json", data, size);
  vm::Engine engine(vm::EngineOptions{ScratchFolder::Root() / "content"});
  vaultmire::GameLayers::Register(engine);
  (void)engine.scenes().LoadSceneNow((ScratchFolder::Root() / "scene.json").string());
  return 0;
}
