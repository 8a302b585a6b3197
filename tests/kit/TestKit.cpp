/*
 * Registers the kit's components, but for the runners only behind a path test: RegisterForScene
 * turns a scene name into a file, RegisterFor judges that file, and Register runs only if it
 * passes.
 */
#include "tests/kit/TestKit.h"

#include <system_error>

#include "engine/core/SceneManager.h"
#include "tests/kit/ArenaScript.h"
#include "tests/kit/CheckerLevel.h"
#include "tests/kit/ContinuousSaver.h"
#include "tests/kit/FirstLevelProbe.h"
#include "tests/kit/LoaderMarker.h"
#include "tests/kit/LoaderProbe.h"
#include "tests/kit/TestLevelScript.h"
#include "tests/kit/TestMarksman.h"
#include "tests/kit/TestPlayerHarm.h"
#include "tests/kit/WaveScript.h"

namespace vaultmire {

namespace fs = std::filesystem;

void TestKit::Register() {
  test::RegisterArenaScript();
  test::RegisterCheckerLevel();
  test::RegisterContinuousSaver();
  test::RegisterFirstLevelProbe();
  test::RegisterTestLevelScript();
  test::RegisterTestMarksman();
  test::RegisterTestPlayerHarm();
  test::RegisterWaveScript();
  vm::test::RegisterLoaderMarker();
  vm::test::RegisterLoaderProbe();
}

bool TestKit::IsTestData(const fs::path& path) {
  std::error_code ec;
  // Follows links and removes ".." before the folders are compared, and accepts a path whose last
  // parts do not exist.
  const fs::path resolved = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) return false;
  bool afterTests = false;
  for (const fs::path& part : resolved) {
    if (afterTests && part == "data") return true;
    // Remembers just the part before, so the two folders must be adjacent: /a/tests/data/x passes,
    // /a/tests/kit/data does not.
    afterTests = part == "tests";
  }
  return false;
}

bool TestKit::RegisterFor(const fs::path& path) {
  if (!IsTestData(path)) return false;
  Register();
  return true;
}

bool TestKit::RegisterForScene(const vm::SceneManager& scenes, std::string_view nameOrFile) {
  const vm::Result<fs::path> file = scenes.Resolve(nameOrFile);
  // A name that does not resolve gives false and registers nothing.
  return file && RegisterFor(*file);
}

}  // namespace vaultmire
