#pragma once
// TestKit: the components that only the test scenes use (level scripts for the test arenas, probes
// for the loader's and the checker's fixtures, a saver that a kill test interrupts). They are kept
// out of the game: nothing registers them at program start, so a shipped scene naming one fails to
// load as naming an unknown type.
// The test binary registers them for every test; the runners and the tool register them only for
// a scene file or content folder that, with links followed, lies under a folder tests/data.

#include <filesystem>
#include <string_view>

namespace vm {
class SceneManager;
}  // namespace vm

namespace vaultmire {

class TestKit {
 public:
  // Registers every component of the kit; later calls do nothing.
  static void Register();
  // True when `path` (a file or folder), resolved against the working folder with links followed,
  // lies under a folder "data" inside a folder "tests".
  static bool IsTestData(const std::filesystem::path& path);
  // Registers the kit when `path` is test data; returns whether it did.
  static bool RegisterFor(const std::filesystem::path& path);
  // Registers the kit when the scene file `nameOrFile` stands for in `scenes` is test data.
  static bool RegisterForScene(const vm::SceneManager& scenes, std::string_view nameOrFile);
};

}  // namespace vaultmire
