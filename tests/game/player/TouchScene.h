#pragma once
// The shipped player and interface (tests/data/game/touch_level.json) on a 1280x720 screen, so
// reference and screen pixels agree unless a test picks another size. Frames are 1/60 s.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/io/Settings.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/engine/ui/UiScene.h"

namespace vaultmire::test {

class TouchScene : public vm::test::EngineFixture {
 public:
  explicit TouchScene(int width = 1280, int height = 720) : EngineFixture({.quietLog = true}), screen(width, height) {
    vm::Settings::Open(folder / "settings.json");
    const auto file = std::filesystem::path(VAULTMIRE_TEST_DATA) / "game" / "touch_level.json";
    loaded = engine.scenes().LoadSceneNow(file.string()).ok();
    Frames(2);
  }
  ~TouchScene() { vm::Settings::Close(); }
  vm::SceneObject* Find(const std::string& path) const { return engine.scene().FindPath(path, true); }
  template <class T>
  T* Get(const std::string& path) const {
    vm::SceneObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  vmtest::ScopedScreen screen;
  vm::io_test::TempFolder folder;
  bool loaded = false;
};

}  // namespace vaultmire::test
