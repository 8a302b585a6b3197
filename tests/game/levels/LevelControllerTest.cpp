/*
 * Checks the level controller's bookkeeping: who is credited with a kill, when escapes and
 * civilian deaths end the game, how one wave gives way to the next, and which progress key a
 * completed level writes. Each case loads a LevelScene and runs a frame, then either relays game
 * events or sets stage and enemiesThisWave by hand and calls ManageEnemies. The outcome is read
 * from the script's counters, the HUD, the stored settings and, in the last test, the trace.
 * Fields set before that first frame are already in place when the level begins.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/io/Settings.h"
#include "engine/io/Trace.h"
#include "game/allies/AttackTargets.h"
#include "tests/engine/anim/TraceLines.h"
#include "tests/engine/io/TempFolder.h"
#include "engine/ui/TextLabel.h"
#include "tests/game/core/LevelScene.h"

namespace vaultmire::test {
namespace {

// Gathers the six kill counters so that one comparison also catches a kill credited to a second
// counter by mistake.
struct Counts {
  int kills, hitHead, guyKills, guyHitHead, girlKills, girlHitHead;
  bool operator==(const Counts&) const = default;
};

Counts CountsOf(const LevelController& c) {
  // The values are matched to the fields by position, so this order must follow the declaration in
  // Counts.
  return {c.kills, c.hitHead, c.guyKills, c.guyHitHead, c.girlKills, c.girlHitHead};
}

// Codes 10 and 11 credit the player, 20 and 21 the guy, 30 and 31 the girl, and the odd code of
// each pair adds a head hit. The last three codes credit nobody, yet the enemy still has to leave
// the wave.
TEST(LevelController, EachKillerCodeCountsWhereItBelongs) {
  const struct {
    int killer;
    Counts counts;
    bool playerKill;
  } cases[] = {
      {10, {1, 0, 0, 0, 0, 0}, true},  {11, {1, 1, 0, 0, 0, 0}, true},  {20, {0, 0, 1, 0, 0, 0}, false},
      {21, {0, 0, 1, 1, 0, 0}, false}, {30, {0, 0, 0, 0, 1, 0}, false}, {31, {0, 0, 0, 0, 1, 1}, false},
      {990, {0, 0, 0, 0, 0, 0}, false}, {991, {0, 0, 0, 0, 0, 0}, false}, {12, {0, 0, 0, 0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    LevelScene level;
    ASSERT_TRUE(level.loaded);
    level.Frames(1);
    TestLevelScript& script = level.script();
    vm::SceneObject& enemy = level.engine.scene().CreateObject("Zombie");
    // The object did not come from the level's own spawning, so it is listed by hand; the death
    // must then take exactly this entry out again.
    script.enemiesList.emplace_back(&enemy);
    EventRelay::RelayEnemyRemoved(EventRelay::CurrentEvent::EnemyDied, &enemy.transform(), c.killer);
    EXPECT_EQ(CountsOf(script), c.counts) << "killer " << c.killer;
    // Every death leaves play, whoever made it.
    EXPECT_EQ(script.enemiesThisWave, 1 + 1) << "killer " << c.killer;  // one of two left, one reinforcement
    EXPECT_TRUE(script.enemiesList.empty()) << "killer " << c.killer;
    EXPECT_EQ(script.enemyDeaths, 1) << "killer " << c.killer;
    EXPECT_EQ(level.Active("HUD/KillsText"), c.playerKill) << "killer " << c.killer;
    EXPECT_EQ(level.Label("HUD/killamount"), c.playerKill ? "1" : "0") << "killer " << c.killer;
  }
}

// With a limit of 3, two escapes are survived and the third ends the game. With a limit of 0 the
// loop below does not run, and the very first escape ends it.
TEST(LevelController, TheEscapeAtTheLimitEndsTheGame) {
  const struct {
    int maxEscapes;
    int escapesBeforeGameOver;
  } cases[] = {{0, 1}, {3, 3}};
  for (const auto& c : cases) {
    LevelScene level;
    ASSERT_TRUE(level.loaded);
    level.Frames(1);
    level.script().maxEscapes = c.maxEscapes;
    for (int i = 1; i < c.escapesBeforeGameOver; ++i) LevelScene::Escape();
    EXPECT_FALSE(level.gm().gameover) << "maxEscapes " << c.maxEscapes;
    LevelScene::Escape();
    EXPECT_TRUE(level.gm().gameover) << "maxEscapes " << c.maxEscapes;
    // Disabled with the game over: nothing more is counted.
    LevelScene::Kill(10);
    EXPECT_EQ(level.script().kills, 0);
  }
}

TEST(LevelController, AWaveThatRanOutByEscapeWaitsFiveSecondsForTheNextStep) {
  LevelScene level;
  ASSERT_TRUE(level.loaded);
  level.Frames(1);
  TestLevelScript& script = level.script();
  // One enemy left means that the single escape below empties the wave.
  script.enemiesThisWave = 1;
  script.phase = 0;
  LevelScene::Escape();
  EXPECT_EQ(script.wave, 1);  // untouched until the delayed step
  level.Seconds(4.9f);
  EXPECT_EQ(script.enemiesThisWave, 0);
  // This brings the wait to 5.1 seconds, just past the five-second delay, while the check before
  // it stood at 4.9.
  level.Seconds(0.2f);
  EXPECT_EQ(script.enemiesThisWave, 2);  // the second wave of stage 0 came
}

TEST(LevelController, EscapeCounterShowsEscapedOverMaximum) {
  LevelScene level;
  ASSERT_TRUE(level.loaded);
  vm::SceneObject& label = level.engine.scene().CreateObject("EscLabel");
  // The label is assigned before the first frame; the scene's own limit of 3 supplies the second
  // number of the expected text.
  level.script().civilianEscapesLabel = label.AddComponent<vm::TextLabel>();
  level.Frames(1);
  LevelScene::Escape();
  EXPECT_EQ(label.GetComponent<vm::TextLabel>()->text, "1/3");
}

TEST(LevelController, CivilianDeathsEndTheGameWhenAllFriendsAreGone) {
  LevelScene level;
  ASSERT_TRUE(level.loaded);
  TestLevelScript& script = level.script();
  EXPECT_EQ(script.civs, 0);  // the player alone in the target list
  // Two friends are pretended, so the first death leaves one and the second leaves none. The
  // deaths are relayed with a null transform, so only the count can decide the outcome.
  script.civs = 2;
  level.Frames(1);
  EventRelay::RelayCivDied(nullptr);
  EXPECT_FALSE(level.gm().gameover);
  EventRelay::RelayCivDied(nullptr);
  EXPECT_TRUE(level.gm().gameover);
}

// The stored value ends as the larger of the old one and the level just completed: 5 then level 3
// stays 5, while 5 then level 6 becomes 6.
TEST(LevelController, TheUnlockIsNeverLowered) {
  const struct {
    int stored;  // -1: no key
    int level;
    int expected;
  } cases[] = {{5, 3, 5}, {5, 6, 6}, {-1, 3, 3}, {5, 5, 5}};
  for (const auto& c : cases) {
    LevelScene level;
    ASSERT_TRUE(level.loaded);
    if (c.stored >= 0) vm::Settings::SetInt("ForestLevelsCompleted", c.stored);
    level.script().levelNumber = c.level;
    level.Frames(1);
    // Stage 2 with no enemies left is the state in which ManageEnemies completes this level, so
    // the waves need not be played.
    level.script().stage = 2;
    level.script().enemiesThisWave = 0;
    level.script().ManageEnemies();
    // The default of -1 cannot be mistaken for a level number, so a key that was never written
    // fails the check.
    EXPECT_EQ(vm::Settings::GetInt("ForestLevelsCompleted", -1), c.expected) << c.stored << " then level " << c.level;
    EXPECT_FALSE(vm::Settings::HasKey("CityLevelsCompleted"));
  }
}

TEST(LevelController, ACityLevelWritesTheCityKey) {
  LevelScene level;
  ASSERT_TRUE(level.loaded);
  level.script().isCity = true;
  level.Frames(1);
  level.script().stage = 2;
  level.script().enemiesThisWave = 0;
  level.script().ManageEnemies();
  // The 3 is the scene's own level number, since this test does not set levelNumber.
  EXPECT_EQ(vm::Settings::GetInt("CityLevelsCompleted"), 3);
  EXPECT_FALSE(vm::Settings::HasKey("ForestLevelsCompleted"));
}

TEST(LevelController, NoUnlockAfterAGameOver) {
  LevelScene level;
  ASSERT_TRUE(level.loaded);
  level.Frames(1);
  level.gm().GameOver();
  level.script().stage = 2;
  level.script().enemiesThisWave = 0;
  // The call is made directly, not through a relayed event, so the refusal to unlock has to come
  // from within it.
  level.script().ManageEnemies();
  EXPECT_FALSE(vm::Settings::HasKey("ForestLevelsCompleted"));
}

TEST(LevelController, AnUnlockAfterADamagedSettingsFileIsAFreshValidKey) {
  LevelScene level;
  ASSERT_TRUE(level.loaded);
  const auto file = level.folder / "settings.json";
  vm::io_test::TempFolder::WriteBytes(file, "{\"ForestLevelsCompleted\": {\"int\": 7");  // cut short
  // The cut-off file is set aside under the .damaged name. Its 7 must not be salvaged, because the
  // unlock keeps the larger value and the final check would then read 7 instead of 3.
  vm::Settings::Open(file);
  ASSERT_TRUE(std::filesystem::exists(level.folder / "settings.json.damaged"));
  level.Frames(1);
  level.script().stage = 2;
  level.script().enemiesThisWave = 0;
  level.script().ManageEnemies();
  vm::Settings::Close();
  vm::Settings::Open(file);  // read back from disk
  EXPECT_EQ(vm::Settings::GetInt("ForestLevelsCompleted", -1), 3);
}

TEST(LevelController, TheTestLevelRunsFromItsRelayEventsToCompletion) {
  // Declared before the level so that it is already there when the scene loads and writes its
  // first events.
  vm::test::TraceLines trace;
  LevelScene level;
  ASSERT_TRUE(level.loaded);
  level.Frames(1);
  EXPECT_EQ(level.Label("HUD/Wave"), "Wave 1");
  // Stage 0: two waves of two, each with one reinforcement; then the final wave of one.
  for (int i = 0; i < 6; ++i) {
    // Codes alternate between plain kills and head hits, so six kills give three head hits; the
    // seventh kill below is plain, which leaves the totals at 7 and 3.
    LevelScene::Kill(i % 2 == 0 ? 10 : 11);
    level.Frames(1);
  }
  EXPECT_EQ(level.Label("HUD/Wave"), "Final wave");
  EXPECT_EQ(level.script().reinforcements, 2);
  LevelScene::Kill(10);
  EXPECT_EQ(level.Label("HUD/Wave"), "Level Completed");
  EXPECT_EQ(vm::Settings::GetInt("ForestLevelsCompleted"), 3);
  level.Seconds(4.1f);
  EXPECT_TRUE(level.Active("HUD/CompletePanel"));
  EXPECT_EQ(level.Label("HUD/CompletePanel/killsN"), "7");
  EXPECT_EQ(level.Label("HUD/CompletePanel/headshotsN"), "3");

  std::vector<std::string> banners;
  for (const auto& e : trace.Events("banner")) banners.push_back(e["text"]);
  // The second wave of stage 0 adds no banner of its own, so only three texts appear.
  EXPECT_EQ(banners, (std::vector<std::string>{"Wave 1", "Final wave", "Level Completed"}));
  auto unlock = trace.Events("unlock");
  ASSERT_EQ(unlock.size(), 1u);
  EXPECT_EQ(unlock[0]["key"], "ForestLevelsCompleted");
  EXPECT_EQ(unlock[0]["value"], 3);
  auto done = trace.Events("levelCompleted");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0]["kills"], 7);
  EXPECT_EQ(done[0]["headshots"], 3);
  EXPECT_EQ(done[0]["shots"], 7);
}

}  // namespace
}  // namespace vaultmire::test
