#pragma once
// The test level (tests/data/game/test_level.json) loaded in a fresh engine, with the settings
// store in a fresh folder. Frames are 1/60 s.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Settings.h"
#include "engine/time/Time.h"
#include "engine/ui/RichTextLabel.h"
#include "game/core/GameManager.h"
#include "game/core/EventRelay.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/game/core/GameFixture.h"
#include "tests/kit/TestLevelScript.h"

namespace vaultmire::test {

inline const std::filesystem::path kTestLevel = std::filesystem::path(VAULTMIRE_TEST_DATA) / "game" / "test_level.json";

class LevelScene : public GameFixture {
 public:
  explicit LevelScene(const std::filesystem::path& file = kTestLevel, vm::EngineOptions options = {})
      : GameFixture({.quietLog = true}, std::move(options)) {
    vm::Settings::Open(folder / "settings.json");
    loaded = engine.scenes().LoadSceneNow(file.string()).ok();
  }
  ~LevelScene() { vm::Settings::Close(); }
  // At least `s` seconds: the frames rounded up, so whatever waits `s` has surely come due.
  void Seconds(float s) { Frames(static_cast<int>(std::ceil(s * 60.0f))); }

  vm::SceneObject* Find(const std::string& path) const { return engine.scene().FindPath(path, true); }
  bool Active(const std::string& path) const {
    vm::SceneObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  std::string Label(const std::string& path) const {
    vm::SceneObject* o = Find(path);
    auto* label = o ? o->GetComponent<vm::RichTextLabel>() : nullptr;
    return label ? label->text : "<none>";
  }
  GameManager& gm() const { return *Find("Game Manager")->GetComponent<GameManager>(); }
  TestLevelScript& script() const { return *Find("Game Manager")->GetComponent<TestLevelScript>(); }

  static void Kill(int killer) { EventRelay::RelayEnemyRemoved(EventRelay::CurrentEvent::EnemyDied, nullptr, killer); }
  static void Escape() { EventRelay::RelayEnemyRemoved(EventRelay::CurrentEvent::EnemyEscaped, nullptr, 0); }

  vm::io_test::TempFolder folder;
  bool loaded = false;
};

// The shipped content less its scenes (the menu among them), so that loads by name are refused.
struct ContentWithoutScenes {
  ContentWithoutScenes() {
    const std::filesystem::path shipped(VAULTMIRE_CONTENT_DIR);
    for (const char* part : {"templates", "textures", "audio"})
      std::filesystem::create_directory_symlink(shipped / part, root / part);
    std::filesystem::create_directories(root / "scenes");
  }
  vm::io_test::TempFolder root;
};

class LevelSceneWithoutMenu : public ContentWithoutScenes, public LevelScene {
 public:
  explicit LevelSceneWithoutMenu(const std::filesystem::path& file = kTestLevel)
      : LevelScene(file, vm::EngineOptions{root.path()}) {}
};

}  // namespace vaultmire::test
