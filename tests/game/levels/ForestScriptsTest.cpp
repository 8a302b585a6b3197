// The Forest level scripts against a stand-in level (tests/data/game/forest_stand_in.json: the
// player, the interface, the pool, four spawn areas round the player, no companion): the stage
// machine's readings that are easy to get wrong, read from the trace of spawn requests and spawns.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/io/Trace.h"
#include "game/damage/BodyPartHealth.h"
#include "game/levels/CampaignLevel.h"
#include "tests/engine/anim/TraceLines.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/game/core/LevelScene.h"

namespace vaultmire::test {
namespace {

// The stand-in scene (which carries Forest level 4's script) with the script named, written to a
// fresh folder.
std::filesystem::path StandInWith(const vm::io_test::TempFolder& folder, const std::string& script) {
  std::ifstream in(std::filesystem::path(VAULTMIRE_TEST_DATA) / "game" / "forest_stand_in.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string carried = "\"ForestLevel4GroupHunt\"";
  text.replace(text.find(carried), carried.size(), "\"" + script + "\"");
  const std::filesystem::path file = folder / "level.json";
  std::ofstream(file) << text;
  return file;
}

struct StandIn {
  explicit StandIn(const std::string& script) : level(StandInWith(folder, script)) {}
  CampaignLevel& script() const { return *level.Find("Game Manager")->GetComponent<CampaignLevel>(); }
  // Every live enemy dies of the player's shot.
  void KillAll() {
    for (const auto& e : std::vector(script().enemiesList))
      if (e)
        if (auto* health = e->GetComponent<BodyPartHealth>())
          health->DecreaseHealth(100000, &e->transform(), 1, {0, 0, 1}, EventRelay::kKillerPlayer);
  }
  // Pretends the wave's enemies are gone, spawned or not, with no replacements: the last death runs
  // the next stage step.
  void CountAllOff() {
    script().phase = script().phaseFinal;
    for (int alive = script().enemiesThisWave; alive > 0; --alive) LevelScene::Kill(10);
  }

  vm::io_test::TempFolder folder;
  LevelScene level;
  vm::test::TraceLines trace;
};

TEST(ForestLevel4, AWaypointDuringLiveEnemiesStartsNoStage) {
  StandIn s("ForestLevel4GroupHunt");
  ASSERT_TRUE(s.level.loaded);
  s.level.Frames(2);
  CampaignLevel& script = s.script();
  ASSERT_EQ(script.stage, -1) << "the opening ambush is out";
  ASSERT_EQ(script.enemiesThisWave, 5);
  script.currentWP = 2;
  script.WaypointReached();
  // Stage 1 is set but not begun: one replacement for the living, the ambush's band and group point kept.
  EXPECT_EQ(script.stage, 1);
  EXPECT_EQ(script.wave, 0);
  EXPECT_EQ(script.enemiesThisWave, 6);
  EXPECT_EQ(script.maxSpawnDistanceSqr, 3800);
  EXPECT_TRUE(script.spawnPointSet);
  s.CountAllOff();
  // The last death began stage 1: its first wave counted, group spawning off, the wide band.
  EXPECT_EQ(script.stage, 1);
  EXPECT_EQ(script.wave, 1);
  EXPECT_FALSE(script.spawnPointSet);
  EXPECT_EQ(script.maxSpawnDistanceSqr, 999999);
  EXPECT_EQ(script.enemiesThisWave, 4);
}

TEST(ForestLevel4, TheBossReadsTheDoubledHealth) {
  StandIn s("ForestLevel4GroupHunt");
  ASSERT_TRUE(s.level.loaded);
  s.level.Frames(2);
  CampaignLevel& script = s.script();
  s.level.Seconds(4);
  s.KillAll();
  s.CountAllOff();
  script.stage = 4;
  script.ManageEnemies();
  EXPECT_EQ(script.stage, 5);
  s.level.Seconds(3.5f);
  int bosses = 0;
  for (const nlohmann::json& spawn : s.trace.Events("spawn"))
    if (spawn["type"] == 7) {
      ++bosses;
      EXPECT_FLOAT_EQ(spawn["health"].get<float>(), 2.0f);
    }
  EXPECT_EQ(bosses, 1);
}

TEST(ForestLevel4, WaypointSixLeavesExactlyTwoMoreWaves) {
  for (int wavesBefore = 1; wavesBefore <= 3; ++wavesBefore) {
    SCOPED_TRACE("waypoint 6 during wave " + std::to_string(wavesBefore) + " of the run home");
    StandIn s("ForestLevel4GroupHunt");
    ASSERT_TRUE(s.level.loaded);
    s.level.Frames(2);
    CampaignLevel& script = s.script();
    s.CountAllOff();
    script.stage = 5;
    script.wave = 0;
    for (int i = 0; i < wavesBefore; ++i) {
      if (i > 0) s.CountAllOff();
      ASSERT_EQ(script.stage, 5);
    }
    script.ManageEnemies();
    ASSERT_GT(script.enemiesThisWave, 0);
    script.currentWP = 6;
    script.WaypointReached();
    const std::size_t requestsBefore = s.trace.Events("spawnRequest").size();
    int waves = 0;
    while (s.trace.Events("banner").empty() || s.trace.Events("banner").back()["text"] != "Level Completed") {
      ASSERT_LT(waves, 5) << "the run home never ended";
      s.CountAllOff();
      if (script.enemiesThisWave > 0) ++waves;
    }
    EXPECT_EQ(waves, 2);
    EXPECT_EQ(s.trace.Events("spawnRequest").size() - requestsBefore, 8u) << "two waves of four";
  }
}

// The solo rule: replacements at once and unarmed while enemyType is 5; in the final stage after
// 0.5 s, a quarter of them with an assault rifle.
TEST(ForestLevel5, ReplacementsByStage) {
  StandIn s("ForestLevel5SniperSolo");
  ASSERT_TRUE(s.level.loaded);
  s.level.Frames(2);
  CampaignLevel& script = s.script();
  struct Case {
    int stage;
    float delay;
    double armedShareMin, armedShareMax;
  } cases[] = {{0, 0.0f, 0.0, 0.0}, {2, 0.5f, 0.18, 0.32}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    script.stage = c.stage;
    script.enemiesThisWave = 0;
    script.ManageEnemies();
    const std::size_t first = s.trace.Events("spawnRequest").size();
    constexpr int kReplacements = 400;
    for (int i = 0; i < kReplacements; ++i) {
      script.phase = 0;
      script.ManageEnemies();
    }
    const std::vector<nlohmann::json> requests = s.trace.Events("spawnRequest");
    ASSERT_EQ(requests.size() - first, static_cast<std::size_t>(kReplacements));
    int armed = 0;
    for (std::size_t i = first; i < requests.size(); ++i) {
      EXPECT_FLOAT_EQ(requests[i]["delay"].get<float>(), c.delay);
      if (requests[i]["weap"] == 1) {
        ++armed;
        EXPECT_FLOAT_EQ(requests[i]["shootRange"].get<float>(), 1600.0f);
      }
    }
    const double share = static_cast<double>(armed) / kReplacements;
    EXPECT_GE(share, c.armedShareMin);
    EXPECT_LE(share, c.armedShareMax);
  }
}

TEST(ForestLevel1, SendsNothingBeforeTheCompanionsFirstWaypoint) {
  StandIn s("ForestLevel1FirstWalk");
  ASSERT_TRUE(s.level.loaded);
  s.level.Seconds(30);
  EXPECT_TRUE(s.trace.Events("spawnRequest").empty());
  EXPECT_TRUE(s.trace.Events("banner").empty()) << "no title: the tutorial shows the task";
  EXPECT_TRUE(s.level.Active("Gun 0")) << "weapons[0] lies out from the start";
  CampaignLevel& script = s.script();
  script.CallLater("ShowTask", 0);
  script.CallLater("StartLevel", 0);
  s.level.Seconds(30);
  ASSERT_EQ(s.trace.Events("banner").size(), 1u);
  EXPECT_EQ(s.trace.Events("banner")[0]["text"], "Kill all zombies");
  EXPECT_TRUE(s.trace.Events("spawnRequest").empty()) << "the companion's first waypoint starts the first wave";
  EXPECT_EQ(s.trace.Events("namedCall").size(), 2u);
  script.currentWP = 1;
  script.WaypointReached();
  EXPECT_EQ(s.trace.Events("spawnRequest").size(), 2u);
  EXPECT_EQ(script.stage, -1);
}

// Waves of one type with quick replacements ask the pool for more than its seven of the type; the
// spawner waits for bodies to come back, so killing each enemy as it appears never stalls a wave.
TEST(ForestLevels, FastKillsNeverStallAWave) {
  const struct {
    const char* script;
    int stage;           // the stage of one fixed type
    bool poolRunsShort;  // fourteen brutes in two waves outrun seven bodies back every 3 s; ten soldiers need not
  } cases[] = {{"ForestLevel6CorridorDefense", 1, true}, {"ForestLevel7OpenWalk", 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    StandIn s(c.script);
    ASSERT_TRUE(s.level.loaded);
    s.level.Frames(2);
    CampaignLevel& script = s.script();
    s.level.Seconds(0.5f);
    s.KillAll();
    s.CountAllOff();
    script.stage = c.stage;
    script.wave = 0;
    script.ManageEnemies();
    // Done when the stage after it begins: a step with the stage moved on and nobody left.
    const auto nextStageBegun = [&] {
      for (const nlohmann::json& e : s.trace.Events("manageEnemies"))
        if (e["stage"] == c.stage + 1 && e["enemiesNumb"].get<int>() <= 0) return true;
      return false;
    };
    int quarters = 0;
    for (; quarters < 800 && !nextStageBegun(); ++quarters) {
      s.level.Seconds(0.25f);
      s.KillAll();
    }
    EXPECT_TRUE(nextStageBegun()) << "the fixed-type stage ran down";
    EXPECT_TRUE(s.trace.Events("spawnCountedOff").empty());
    if (c.poolRunsShort) {
      EXPECT_FALSE(s.trace.Events("spawnWaiting").empty()) << "the pool ran short and the spawner waited";
    }
  }
}

}  // namespace
}  // namespace vaultmire::test
