/*
 * Takes the game manager through the flow of a level: game over, completion, pause, restart, menu
 * and next level. Tests call GameManager or ButtonsHandler in a loaded level, step frames or
 * seconds, then read the HUD's active flags, the time scale, the trace events and the log. Since
 * panels and loads come after a delay, several checks come in pairs, one just before the moment
 * and one just after. Instance() and lasting() answer for the engine that is current, while the
 * log echo and the URL opener are static settings that a test must put back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/io/Application.h"
#include "engine/io/Log.h"
#include "engine/io/Trace.h"
#include "engine/math/Vector.h"
#include "engine/time/Time.h"
#include "game/core/ButtonsHandler.h"
#include "game/player/ScopeSway.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerGuns.h"
#include "tests/engine/anim/TraceLines.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/game/core/LevelScene.h"

namespace vaultmire::test {
namespace {

// Templated on the scene type so that the same set-up runs with and without a menu scene in the
// content. That makes level a dependent type, which is why KillPlayer has to write "template"
// before GetComponent.
template <class Scene>
class BasicGameFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(level.loaded);
    level.Frames(1);
  }
  // Only empties the health and ends nothing by itself. The GameOver call that follows finds a
  // dead player and takes the path with the dead screen and the longer delay.
  void KillPlayer() { level.Find("Player")->template GetComponent<PlayerHealth>()->health = 0; }

  Scene level;
};
using GameFlow = BasicGameFlow<LevelScene>;
// Where the content has no scenes: loads of the menu are refused.
using GameFlowWithoutMenu = BasicGameFlow<LevelSceneWithoutMenu>;

TEST_F(GameFlow, PlayerDeathShowsTheDeadScreenAtOnceAndThePanelTwoSecondsLater) {
  KillPlayer();
  level.gm().GameOver();
  EXPECT_TRUE(level.Active("HUD/deadScreen"));
  EXPECT_FALSE(level.Active("HUD/Wave"));
  level.Frames(1);
  EXPECT_EQ(level.Find("Player"), nullptr);
  EXPECT_FALSE(level.script().enabled());
  // With the frame before it this comes to just under two seconds, and the 0.2 s below carries it
  // to just over, so the delay is pinned from both sides.
  level.Seconds(1.9f);
  EXPECT_FALSE(level.Active("HUD/GameOverPanel"));
  level.Seconds(0.2f);
  EXPECT_TRUE(level.Active("HUD/GameOverPanel"));
  EXPECT_FLOAT_EQ(level.Find("Main Camera")->GetComponent<ScopeSway>()->swayStrength, 1);
  EXPECT_NEAR(level.Find("Main Camera")->transform().position().y, 10, 1e-4);
}

TEST_F(GameFlow, EscapeLimitGameOverShowsThePanelNextFrameWithoutTheDeadScreen) {
  // One escape is now enough to reach the limit. The player is still alive, so this game over
  // skips the dead screen and its two-second wait.
  level.script().maxEscapes = 1;
  LevelScene::Escape();
  EXPECT_TRUE(level.gm().gameover);
  EXPECT_FALSE(level.Active("HUD/GameOverPanel"));
  level.Frames(1);
  EXPECT_TRUE(level.Active("HUD/GameOverPanel"));
  EXPECT_FALSE(level.Active("HUD/deadScreen"));
}

TEST_F(GameFlow, ASecondGameOverIsIgnored) {
  level.gm().GameOver();  // alive: panel next frame
  level.Frames(2);
  ASSERT_TRUE(level.Active("HUD/GameOverPanel"));
  // Hidden by hand so that a second game over, if it were acted on, would show itself by bringing
  // the panel back. The three seconds below outlast both the one-frame and the two-second path.
  level.Find("HUD/GameOverPanel")->SetActive(false);
  level.gm().GameOver();  // a friend's late call
  level.Seconds(3);
  EXPECT_FALSE(level.Active("HUD/GameOverPanel"));
  EXPECT_FALSE(level.Active("HUD/deadScreen"));
}

TEST_F(GameFlow, CompletedPanelFourSecondsAfterCompletionWithTheStats) {
  vm::test::TraceLines trace;
  // The shots and the accuracy are not set here but come with the loaded level. The 42 % is not
  // kills over shots, as 4 of 7 would be 57 %.
  level.script().kills = 4;
  level.script().hitHead = 1;
  level.gm().LevelCompleted();
  level.Seconds(3.9f);
  EXPECT_FALSE(level.Active("HUD/CompletePanel"));
  level.Seconds(0.2f);
  ASSERT_TRUE(level.Active("HUD/CompletePanel"));
  EXPECT_EQ(level.Label("HUD/CompletePanel/killsN"), "4");
  EXPECT_EQ(level.Label("HUD/CompletePanel/shotsN"), "7");
  EXPECT_EQ(level.Label("HUD/CompletePanel/headshotsN"), "1");
  EXPECT_EQ(level.Label("HUD/CompletePanel/accuracyN"), "42 %");
  // Only one frame had been stepped before LevelCompleted, so the time shown takes in the
  // four-second wait for the panel.
  EXPECT_EQ(level.Label("HUD/CompletePanel/timeN"), "0:04");
  EXPECT_TRUE(level.Active("HUD/CompletePanel/Next"));  // level 3 of 14 has a successor
  EXPECT_FALSE(level.Find("Player")->GetComponent<PlayerGuns>()->enabled());
  auto done = trace.Events("levelCompleted");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0]["kills"], 4);
  EXPECT_EQ(done[0]["accuracy"], 42);
  // Won: a game over arriving afterwards changes nothing.
  level.gm().GameOver();
  EXPECT_FALSE(level.gm().gameover);
}

TEST_F(GameFlow, CompletionAfterAGameOverRevealsNothing) {
  level.gm().GameOver();
  level.Frames(2);
  level.gm().LevelCompleted();
  // Longer than the four seconds a completion normally takes to show its panel, so a reveal that
  // was merely delayed would be caught.
  level.Seconds(5);
  EXPECT_FALSE(level.Active("HUD/CompletePanel"));
}

TEST_F(GameFlow, PauseTwiceThenResume) {
  vm::test::TraceLines trace;
  ButtonsHandler* buttons = ButtonsHandler::Instance();
  ASSERT_NE(buttons, nullptr);
  buttons->PauseMenu();
  // A second pause must not take the paused time scale for the one to return to, nor need a second
  // Resume: one call brings the scale back to 1. The trace still notes both presses.
  buttons->PauseMenu();
  EXPECT_FLOAT_EQ(vm::Time::timeScale(), GameManager::kPausedTimeScale);
  EXPECT_TRUE(level.Active("HUD/PausePanel"));
  buttons->Resume();
  EXPECT_FLOAT_EQ(vm::Time::timeScale(), 1);
  EXPECT_FALSE(level.Active("HUD/PausePanel"));
  EXPECT_EQ(trace.Events("pause").size(), 2u);
  EXPECT_EQ(trace.Events("resume").size(), 1u);
}

// In content without the menu scene, Menu and Restart of a scene that cannot be read are refused,
// and the panel they came from stays up, paused, and still works.
TEST(GameFlowScene, ARefusedLoadFromThePauseOrGameOverPanelLeavesItPausedAndWorking) {
  struct Case {
    const char* what;
    bool fromPause;
    void (GameManager::*action)();
  };
  const Case cases[] = {
      {"menu from the pause", true, &GameManager::MainMenu},
      {"menu from the game over", false, &GameManager::MainMenu},
      // A restart reloads the file the level came from: here a copy that is gone by then.
      {"restart from the pause", true, &GameManager::RestartLevel},
  };
  for (const Case& c : cases) {
    vm::io_test::TempFolder copyFolder;
    const std::filesystem::path copy = copyFolder / "test_level.json";
    std::filesystem::copy_file(kTestLevel, copy);
    LevelSceneWithoutMenu fresh(copy);
    ASSERT_TRUE(fresh.loaded);
    // Removed only after the level has loaded from it, so the level runs normally and it is the
    // restart that finds nothing to read.
    std::filesystem::remove(copy);
    fresh.Frames(1);
    const std::string panel = c.fromPause ? "HUD/PausePanel" : "HUD/GameOverPanel";
    if (!c.fromPause) {
      fresh.gm().GameOver();
      fresh.Frames(2);
    }
    // Called in both cases, so a game over is paused as well and the time scale can be checked the
    // same way below. The panel expected to stay up is still the one chosen above.
    fresh.gm().PauseGame();
    ASSERT_TRUE(fresh.Active(panel)) << c.what;
    // The trace and the log start here, after the set-up, so the events and errors counted below
    // come from the refused action and not from loading the level.
    vm::test::TraceLines trace;
    vm::LogCapture log;
    (fresh.gm().*c.action)();
    fresh.Frames(1);
    EXPECT_FLOAT_EQ(vm::Time::timeScale(), GameManager::kPausedTimeScale) << c.what;
    EXPECT_TRUE(fresh.Active(panel)) << c.what;
    EXPECT_TRUE(trace.Events("loadScene").empty()) << c.what;
    EXPECT_TRUE(trace.Events("scene").empty()) << c.what;
    EXPECT_GT(log.Count(vm::LogLevel::Error), 0) << c.what;
    if (c.fromPause) {
      ButtonsHandler::Instance()->Resume();
      EXPECT_FLOAT_EQ(vm::Time::timeScale(), 1) << c.what;
      EXPECT_FALSE(fresh.Active(panel)) << c.what;
    }
  }
}

TEST_F(GameFlow, StartGameWithAnUnknownSceneNamesItAndStays) {
  vm::LogCapture log;
  level.gm().StartGame("No_Such_Level");
  // Outlasts the delay before a load, which the next test puts between 5 frames and about 0.4 s,
  // so a load that was wrongly accepted would have happened by now.
  level.Seconds(0.5f);
  EXPECT_TRUE(log.Contains("No_Such_Level"));
  EXPECT_EQ(level.engine.scenes().activeSceneName(), "test_level");
  EXPECT_FALSE(level.Active("HUD/LoadingForest"));  // no loading screen for a load that cannot happen
}

TEST_F(GameFlow, StartGameLoadsTheNamedSceneAfterADelay) {
  vm::test::TraceLines trace;
  level.gm().StartGame(kTestLevel.string());
  level.Frames(5);
  EXPECT_TRUE(trace.Events("loadScene").empty());
  level.Seconds(0.3f);
  ASSERT_EQ(trace.Events("loadScene").size(), 1u);
  EXPECT_EQ(trace.Events("scene").size(), 1u);  // reloaded
}

TEST_F(GameFlow, TheManagersLastingStateOutlivesAReloadAndBelongsToItsEngine) {
  EXPECT_TRUE(GameManager::lasting().giveBomber) << "set when the manager was made";
  GameManager::lasting().vidTime = 123;
  // A Ref turns null when its object is destroyed, so it can be tested after the reload, where a
  // plain pointer would be left dangling.
  const vm::Ref<GameManager> before = GameManager::Instance();
  level.gm().StartGame(kTestLevel.string());
  level.Seconds(0.5f);
  EXPECT_FALSE(before) << "the reload replaced the manager";
  EXPECT_NE(GameManager::Instance(), nullptr) << "and the new one is found";
  EXPECT_EQ(GameManager::lasting().vidTime, 123);
  {
    vm::Engine other;  // current while it lives
    // No manager has been made in this engine, so its lasting state still has its defaults. The
    // 123 written under the first engine must not show here, and must be back once this engine is
    // gone.
    EXPECT_FALSE(GameManager::lasting().giveBomber);
    EXPECT_EQ(GameManager::lasting().vidTime, 0);
    EXPECT_EQ(GameManager::Instance(), nullptr);
  }
  EXPECT_EQ(GameManager::lasting().vidTime, 123);
}

TEST(GameFlowScene, MenuFromThePauseOrGameOverPanelOpensTheMenuSceneAtFullSpeed) {
  for (const bool fromPause : {true, false}) {
    LevelScene fresh;
    ASSERT_TRUE(fresh.loaded);
    fresh.Frames(1);
    if (!fromPause) {
      fresh.gm().GameOver();
      fresh.Seconds(2.1f);
    }
    fresh.gm().PauseGame();
    ButtonsHandler::Instance()->Menu();
    fresh.Frames(1);
    EXPECT_EQ(fresh.engine.scenes().activeSceneName(), "MAIN") << fromPause;
    // The pause slowed time, and the menu scene would start slowed too if leaving the level did
    // not reset the scale.
    EXPECT_FLOAT_EQ(vm::Time::timeScale(), 1) << fromPause;
  }
}

TEST_F(GameFlowWithoutMenu, NextLevelFromAMapsLastLevelGoesToTheMenuAndOffersNoNext) {
  // Makes the loaded level count as the last of its map, so there is no successor to offer.
  // NextLevel is still called directly below, and falls back to the menu.
  level.script().levelNumber = 14;
  level.gm().LevelCompleted();
  level.Seconds(4.1f);
  ASSERT_TRUE(level.Active("HUD/CompletePanel"));
  EXPECT_FALSE(level.Active("HUD/CompletePanel/Next"));
  vm::test::TraceLines trace;
  vm::LogCapture log;
  level.gm().NextLevel();
  EXPECT_FALSE(level.Active("HUD/CompletePanel"));
  EXPECT_TRUE(level.Active("HUD/LoadingForest"));
  // The load is attempted only after the loading panel has been up for a while, so the refusal and
  // the panels' return can be checked only after this wait.
  level.Seconds(2.1f);
  EXPECT_TRUE(log.Contains("\"MAIN\""));
  EXPECT_TRUE(trace.Events("loadScene").empty());  // "MAIN" is not in this content
  // Refused: the loading panel goes and the completed panel is back to choose again.
  EXPECT_FALSE(level.Active("HUD/LoadingForest"));
  EXPECT_TRUE(level.Active("HUD/CompletePanel"));
}

// The successor's name is asked for: loaded where the content has it, refused by name where not.
TEST_F(GameFlow, StartNextPicksTheSuccessorOfTheCurrentLevel) {
  vm::LogCapture log;
  vm::test::TraceLines trace;
  level.script().levelNumber = 3;
  level.gm().StartNext();
  const auto loads = trace.Events("loadScene");
  EXPECT_TRUE(log.Contains("\"Forest_grouphunt\"") || (!loads.empty() && loads.back()["name"] == "Forest_grouphunt"));
  // The map and the level number together choose the successor: 3 gives the forest scene above,
  // while 11 on the city map gives a name with 10 in it, so the number in a name cannot be used to
  // work out the level. Only the log is checked here, so this relies on the content not having
  // that scene.
  level.gm().isCityMap = true;
  level.script().levelNumber = 11;
  level.gm().StartNext();
  EXPECT_TRUE(log.Contains("\"City_10_roofprotect\""));
}

TEST(GameFlowScene, ASceneWithoutControllerOrStatsPanelSaysSoAndGoesOn) {
  vm::test::TraceLines trace;  // keeps the log lines too
  vm::Log::SetEchoToStderr(false);
  // A plain engine holding nothing but the manager, so everything it looks up in the scene is
  // absent.
  vm::Engine engine;
  engine.scene().CreateObject("Game Manager").AddComponent<GameManager>();
  vm::LogCapture log;
  engine.Step(1.0 / 60.0);
  engine.Step(1.0 / 60.0);
  // The echo setting is static and would stay off for later tests if it were not restored.
  vm::Log::SetEchoToStderr(true);
  EXPECT_TRUE(log.Contains("No level controller or stats panel assigned!"));
  GameManager::Instance()->GameOver();  // and nothing it looks for is there: no crash
  engine.Step(1.0 / 60.0);
  EXPECT_TRUE(GameManager::Instance()->gameover);
}

TEST(GameFlowScene, RateGameOpensTheMarketLink) {
  std::string opened;
  // Stands in for the platform's own way of opening links, so the test records the address and
  // nothing is launched.
  vm::Application::SetUrlOpener([&](std::string_view url) {
    opened = url;
    return vm::Status::Ok();
  });
  vm::Engine engine;
  engine.scene().CreateObject("Game Manager").AddComponent<GameManager>()->RateGame();
  // The opener holds a reference to the local string, so it has to be removed before the test
  // returns.
  vm::Application::SetUrlOpener(nullptr);
  EXPECT_EQ(opened, "market://details?id=com.tarnwick.vaultmire");
}

}  // namespace
}  // namespace vaultmire::test
