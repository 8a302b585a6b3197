// A scene file, read and built the way the runner loads one given by its path: parsed, every template
// it names read from the shipped content, every object built and started in a headless engine.

#include <cstddef>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataDir.h"
#include "engine/io/Log.h"
#include "game/core/GameLayers.h"
#include "tests/fuzz/ScratchFolder.h"
#include "tests/kit/TestKit.h"

using vaultmire::fuzz::ScratchFolder;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vm::Log::SetEchoToStderr(false);
  vm::DataDir::SetRoot(ScratchFolder::Root() / "data");
  // The seeds include the test scenes, whose components the kit holds.
  vaultmire::TestKit::Register();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = ScratchFolder::Write("scene.json", data, size);
  vm::Engine engine(vm::EngineOptions{VAULTMIRE_CONTENT_DIR});
  vaultmire::GameLayers::Register(engine);
  (void)engine.scenes().LoadSceneNow(file.string());
  return 0;
}
