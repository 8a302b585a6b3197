#pragma once
// MenuScene: the shipped menu scene "MAIN" in a game engine of its own, with a fresh data folder and
// settings store, on a screen of the test's choosing. Taps go through the input system at a
// button's centre, as a finger's would, so whatever is stacked over a button takes them first.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Application.h"
#include "engine/io/DataDir.h"
#include "engine/io/Settings.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/game/core/GameFixture.h"

namespace vaultmire::test {

class MenuScene : public ::testing::Test, public GameFixture {
 protected:
  MenuScene() : GameFixture(vm::test::EngineFixtureOptions{}, vm::EngineOptions{}) {}
  explicit MenuScene(vm::EngineOptions options) : GameFixture(vm::test::EngineFixtureOptions{}, std::move(options)) {}

  void SetUp() override {
    vm::DataDir::SetRoot(data.path());
    vm::Settings::OpenDefault();
    vm::Application::SetScreen(1280, 720, 160);
  }
  void TearDown() override {
    vm::Settings::Close();
    vm::DataDir::ResetForTests();
    vm::Application::SetScreen(1280, 720, 267);
  }

  void OpenMenu() {
    engine.MakeCurrent();
    const vm::Status loaded = engine.scenes().LoadSceneNow("MAIN");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
  }
  vm::SceneObject& Object(std::string_view path) const {
    vm::SceneObject* o = engine.scene().FindPath(path, true);
    if (!o) throw std::runtime_error("no " + std::string(path));
    return *o;
  }
  bool Shown(std::string_view path) const { return Object(path).activeInHierarchy(); }
  // A finger down and up at the object's centre; its effect comes with the next frame.
  void Tap(std::string_view path) {
    const vm::Vector2 at = vm::RectTransform::ScreenAreaOf(Object(path)).center();
    vm::InputSystem& input = engine.GetOrCreateModule<vm::InputSystem>();
    input.InjectTouch(7, vm::TouchPhase::Began, at);
    input.InjectTouch(7, vm::TouchPhase::Ended, at);
    Frames(2);
  }

  vm::io_test::TempFolder data;
};

}  // namespace vaultmire::test
