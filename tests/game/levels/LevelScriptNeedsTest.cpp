// Every level script, driven through every stage by a stand-in for the rest of the level (no pool,
// no player, no companion: the test sets the stage, pretends the wave is down or alive and reports
// each waypoint), asks only for what it declares. New scripts are found through the registry.

#include "game/levels/LevelScriptNeeds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "engine/math/Random.h"
#include "game/levels/LevelController.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/game/core/GameFixture.h"
#include "tests/kit/CheckerLevel.h"
#include "tests/kit/TestKit.h"

namespace vaultmire {
namespace {

std::vector<const vm::ClassInfo*> LevelScripts() {
  TestKit::Register();
  const vm::ClassInfo* base = vm::ComponentRegistry::Find(typeid(LevelController));
  std::vector<const vm::ClassInfo*> scripts;
  for (const vm::ClassInfo* c : vm::ComponentRegistry::All())
    if (c != base && c->create && c->IsA(*base)) scripts.push_back(c);
  return scripts;
}

std::string Errors(const vm::LogCapture& log) {
  std::string all;
  for (const vm::LogLine& line : log.lines())
    if (line.level == vm::LogLevel::Error) all += line.text + "\n";
  return all;
}

// The script's timed start, then each stage value from parked (-2) past any script's last, each
// with its waves done (the stage step) and alive (the reinforcement step), then every waypoint.
void Drive(test::GameFixture& level, LevelController& script) {
  level.Seconds(12);
  for (int stage = -2; stage <= 12; ++stage)
    for (int wave = 0; wave < 4; ++wave) {
      script.stage = stage;
      script.wave = wave;
      script.phase = 0;
      script.enemiesThisWave = 0;
      script.ManageEnemies();
      script.enemiesThisWave = 1;
      script.phase = 0;
      script.ManageEnemies();
    }
  for (int waypoint = 0; waypoint <= 12; ++waypoint) {
    script.currentWP = waypoint;
    script.WaypointReached();
  }
  level.Seconds(12);
}

TEST(LevelScriptNeeds, EveryScriptAsksOnlyForWhatItDeclares) {
  const std::vector<const vm::ClassInfo*> scripts = LevelScripts();
  ASSERT_FALSE(scripts.empty());
  bool practiceSeen = false;
  for (const vm::ClassInfo* info : scripts) {
    practiceSeen = practiceSeen || info->name == "PracticeLevel";
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
      SCOPED_TRACE(info->name + ", seed " + std::to_string(seed));
      test::GameFixture level({.quietLog = true});
      vm::io_test::TempFolder folder;
      vm::Settings::Open(folder / "settings.json");
      vm::Random::Seed(seed);
      vm::LogCapture log;
      auto* script = static_cast<LevelController*>(level.engine.scene().CreateObject("Game Manager").AddComponent(*info));
      ASSERT_NE(script, nullptr);
      Drive(level, *script);
      const LevelScriptNeeds needs = script->Needs();
      EXPECT_EQ(script->requestCounts().undeclared, 0) << Errors(log);
      if (!needs.enemyTypes().empty()) {
        EXPECT_GT(script->requestCounts().made, 0) << "a script that declares enemies sends some";
      }
      vm::Settings::Close();
    }
  }
  EXPECT_TRUE(practiceSeen);
}

// The controller's side: a request outside the declaration is served, counted and logged as an
// error (which fails a headless run); one inside it is only counted.
TEST(LevelScriptNeeds, ARequestOutsideTheDeclarationIsLoggedAsAnError) {
  TestKit::Register();
  test::GameFixture level({.quietLog = true});
  level.engine.scene().CreateObject("sniperBuddy").SetActive(false);
  auto* script = level.engine.scene().CreateObject("Game Manager").AddComponent<test::CheckerLevel>();
  script->declaredEnemyTypes = {2};
  script->declaredGroupSpawnPoints = {0};
  script->declaredObjects = {"sniperBuddy"};
  script->declaredBand = {100, 400};
  struct Case {
    const char* what;
    void (*request)(LevelController&);
    int counted;
    bool declared;
  };
  const Case cases[] = {
      {"a declared type", [](LevelController& s) { s.StartRoutine(s.CreateEnemy(2, 100, 0, 0, 0, 0)); }, 1, true},
      {"a type not declared", [](LevelController& s) { s.StartRoutine(s.CreateEnemy(5, 100, 0, 0, 0, 0)); }, 1, false},
      {"a declared group point", [](LevelController& s) { s.SetSpawnPoint(0); }, 1, true},
      {"a group point not declared", [](LevelController& s) { s.SetSpawnPoint(3); }, 1, false},
      {"a drawn group point names no index", [](LevelController& s) { s.SetSpawnPoint(-1); }, 0, true},
      {"a declared object, found though inactive",
       [](LevelController& s) { EXPECT_NE(s.FindNamed("sniperBuddy"), nullptr); }, 1, true},
      {"an object not declared", [](LevelController& s) { s.FindNamed("Player"); }, 1, false},
      {"a refresh in the declared band",
       [](LevelController& s) {
         s.minSpawnDistanceSqr = 100;
         s.maxSpawnDistanceSqr = 400;
         s.GetSuitableLocs();
       },
       1, true},
      {"a refresh in a band not declared",
       [](LevelController& s) {
         s.maxSpawnDistanceSqr = 900;
         s.GetSuitableLocs();
       },
       1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vm::LogCapture log;
    const LevelController::RequestCounts before = script->requestCounts();
    c.request(*script);
    EXPECT_EQ(script->requestCounts().made - before.made, c.counted);
    EXPECT_EQ(script->requestCounts().undeclared - before.undeclared, c.declared ? 0 : 1);
    EXPECT_EQ(log.Count(vm::LogLevel::Error), c.declared ? 0 : 1);
    EXPECT_EQ(log.Contains("which it does not declare"), !c.declared);
  }
}

}  // namespace
}  // namespace vaultmire
