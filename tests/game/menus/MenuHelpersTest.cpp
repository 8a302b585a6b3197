// The menu's small helpers: the dots-per-inch label, the aspect-ratio scale, and the older menu
// flow some scenes carry (the act menu and the start screen).

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/io/Application.h"
#include "engine/io/DataDir.h"
#include "engine/io/Log.h"
#include "engine/ui/TextLabel.h"
#include "game/menus/ActSelectMenu.h"
#include "game/menus/AspectRatioScale.h"
#include "game/menus/DpiLabel.h"
#include "game/menus/ProgressKeeper.h"
#include "game/menus/StartOrQuitMenu.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/game/core/GameFixture.h"

namespace {

// Tests small menu components on bare objects instead of the shipped menu scene. Each test builds
// the objects a component works on, adds the component, runs a frame or two where it needs them,
// and reads the labels, scales, children or active flags that result. The screen, the data folder
// and the quit request are shared by the whole process, so they are put back after use.
class MenuHelpers : public ::testing::Test, public vaultmire::test::GameFixture {
 protected:
  MenuHelpers() : GameFixture({.quietLog = true}) {}
  void SetUp() override { vm::DataDir::SetRoot(folder.path()); }
  void TearDown() override {
    vm::DataDir::ResetForTests();
    vm::Application::SetScreen(1280, 720, 267);
  }
  vm::Scene& scene() { return engine.scene(); }
  vm::io_test::TempFolder folder;
};

TEST_F(MenuHelpers, ScreenHelpersReadTheScreenOnTheirFirstFrame) {
  struct Case {
    int width, height;
    float dpi;
    const char* dpiText;
    float scaleY;
  };
  // The height scale is 0.1 times width over height: 2340 by 1080 gives about 0.217 and 1280 by
  // 720 about 0.178. A height of 0 must not be divided by, so 0.1 stays. The label drops an empty
  // fraction but keeps the half in 96.5.
  const Case cases[] = {{2340, 1080, 400, "400", 0.1f * 2340 / 1080}, {1280, 720, 96.5f, "96.5", 0.1f * 1280 / 720},
                        {800, 0, 160, "160", 0.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpiText);
    // Set before the components are added, since they read the screen on their first frame; each
    // case therefore gets a new object too.
    vm::Application::SetScreen(c.width, c.height, c.dpi);
    vm::SceneObject& o = scene().CreateObject("Dpi");
    auto* label = o.AddComponent<vm::TextLabel>();
    o.AddComponent<vaultmire::DpiLabel>();
    auto* scale = o.AddComponent<vaultmire::AspectRatioScale>();
    Frames(1);
    EXPECT_EQ(label->text, c.dpiText);
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 0.1f);
    EXPECT_FLOAT_EQ(o.transform().localScale().y, c.scaleY) << "an unsized screen keeps the square screen's scale";
    EXPECT_FLOAT_EQ(o.transform().localScale().z, 1);
    EXPECT_GT(scale->widthHeightRatio, 0);
  }
}

// Acts "1" and "Level1Act2", each button covered by a "locked" marker.
TEST_F(MenuHelpers, TheActMenuUncoversTheActsUpToTheStoredOne) {
  struct Case {
    // The case without a keeper has to come first, because a keeper made by a later case is not
    // destroyed at the end of its pass.
    const char* stored;  // nullptr: no keeper in the run
    bool secondOpen;
  };
  // Names compare as strings: "2" sorts before "Level1Act2", "M" after it.
  for (const Case& c : {Case{nullptr, false}, Case{"1", false}, Case{"Level1Act2", true}, Case{"2", false}, Case{"M", true}}) {
    SCOPED_TRACE(c.stored ? c.stored : "no keeper");
    vm::SceneObject& main = scene().CreateObject("MainMenu");
    vm::SceneObject& play = scene().CreateObject("PlayMenu");
    vm::SceneObject& first = scene().CreateObject("1", &play.transform());
    vm::SceneObject& second = scene().CreateObject("Level1Act2", &play.transform());
    // The marker is the only child of its button, so a child count of 0 means open and 1 means
    // locked.
    for (vm::SceneObject* act : {&first, &second}) scene().CreateObject("Lock", &act->transform()).SetTag("locked");
    if (c.stored) {
      vm::SceneObject& keeperObject = scene().CreateObject("Progress");
      auto* keeper = vaultmire::ProgressKeeper::keeper();
      // Reuses the keeper left by an earlier case and only changes its stored act.
      if (!keeper) keeper = keeperObject.AddComponent<vaultmire::ProgressKeeper>();
      keeper->currentAct = c.stored;
    }
    auto* menu = main.AddComponent<vaultmire::ActSelectMenu>();
    Frames(2);
    EXPECT_EQ(first.childCount(), 0) << "act 1 is always open";
    // The stored act itself is open as well: "Level1Act2" uncovers the button of the same name.
    EXPECT_EQ(second.childCount(), c.secondOpen ? 0 : 1);
    EXPECT_FALSE(play.activeSelf());
    menu->OnPlayMenuClick();
    EXPECT_TRUE(play.activeSelf());
    EXPECT_FALSE(main.activeSelf());
    menu->OnBackBtnClick();
    EXPECT_FALSE(play.activeSelf());
    EXPECT_TRUE(main.activeSelf());
    // The next pass creates objects with the same names, so both go now, and the frame below lets
    // the removal finish.
    scene().Destroy(main);
    scene().Destroy(play);
    Frames(1);
  }
}

TEST_F(MenuHelpers, TheStartScreenNamesTheSceneItCannotLoad) {
  auto* start = scene().CreateObject("Start").AddComponent<vaultmire::StartOrQuitMenu>();
  // The error count runs on across tests, so only the difference is checked.
  const int errors = vm::Log::errorCount();
  start->StartGame();
  EXPECT_EQ(vm::Log::errorCount(), errors + 1);
  Frames(1);
  start->ExitGame();
  Frames(1);
  EXPECT_TRUE(engine.quitRequested());
  // Withdraws the quit request, so that it does not reach whatever runs next in this process.
  vm::Application::ClearQuit();
}

}  // namespace
