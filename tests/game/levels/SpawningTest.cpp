// The level's spawning: suitable spawn points, the redraw rule, the enemy's set-up as read after the
// delay, and a spawn the pool cannot serve at once.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/math/Random.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/allies/AttackTargets.h"
#include "game/damage/BodyPartHealth.h"
#include "game/levels/LevelController.h"
#include "game/pools/LevelPool.h"
#include "tests/game/core/GameFixture.h"
#include "tests/kit/ArenaScript.h"

namespace vaultmire::test {
namespace {

using vm::Vector3;

// The player at the origin, spawn points where each test wants them, the level script, and a pool
// of seven walkers (tests/data/game/templates/Walker.json).
class Spawning : public testing::Test, public GameFixture {
 protected:
  Spawning() : GameFixture({.quietLog = true}), templates(VAULTMIRE_TEST_DATA "/game") { vm::Random::Seed(11); }

  void Point(Vector3 at) {
    vm::SceneObject& o = scene.CreateObject("Respawn " + std::to_string(points++));
    o.SetTag("Respawn");
    o.transform().SetPosition(at);
  }
  // After the points: the level lists them when it is created.
  ArenaScript& Level() {
    vm::SceneObject& player = scene.CreateObject("Player");
    player.SetTag("Player");
    vm::SceneObject& gm = scene.CreateObject("Game Manager");
    gm.AddComponent<AttackTargets>()->targets = {&player};
    level = gm.AddComponent<ArenaScript>();
    // Declares the types the cases ask CreateEnemy for (3 is one the pool lacks), and sends none itself.
    level->enemyTypes = {0, 3};
    level->startAfter = 1e9f;
    auto* pool = scene.CreateObject("Pool").AddComponent<LevelPool>();
    auto walker = templates.Load("templates/Walker.json");
    EXPECT_TRUE(walker) << walker.error();
    pool->enemyTemplates = {walker ? *walker : nullptr};
    Frames(2);  // the pool fills, then its walkers park themselves
    return *level;
  }
  EnemyBehaviour* Spawn(int weap = 0, float weapspeed = 0, float shootRange = 0, int accuracy = 0) {
    const std::size_t before = level->enemiesList.size();
    level->StartRoutine(level->CreateEnemy(0, 0, weap, weapspeed, shootRange, accuracy));
    Frames(1);
    if (level->enemiesList.size() == before) return nullptr;
    return level->enemiesList.back()->GetComponent<EnemyBehaviour>();
  }

  vm::Scene& scene = engine.scene();
  vm::TemplateLibrary templates;
  ArenaScript* level = nullptr;
  int points = 0;
};

// Band 900..1600 (30 to 40 m), strict at both ends.
TEST_F(Spawning, SuitablePointsLieStrictlyInsideTheBandAroundThePlayer) {
  for (float x : {30.0f, 30.5f, 39.5f, 40.0f, 10.0f}) Point({x, 0, 0});
  ArenaScript& l = Level();
  l.minSpawnDistanceSqr = 900;
  l.maxSpawnDistanceSqr = 1600;
  l.GetSuitableLocs();
  EXPECT_EQ(l.suitableLocs, (std::vector<int>{1, 2}));
}

// Around the friend, but never within 10 m of the player; nothing suitable falls back to point 0.
TEST_F(Spawning, WithAFriendAPointEightMetresFromThePlayerIsNeverSuitable) {
  Point({8, 0, 0});
  Point({-8, 0, 0});
  Point({0, 0, 12});
  ArenaScript& l = Level();
  vm::SceneObject& buddy = scene.CreateObject("friend");
  buddy.transform().SetPosition({0, 0, 0.5f});
  l.friend_ = &buddy.transform();
  l.minSpawnDistanceSqr = 1;
  l.maxSpawnDistanceSqr = 400;
  l.GetSuitableLocs();
  EXPECT_EQ(l.suitableLocs, (std::vector<int>{2}));
  l.minSpawnDistanceSqr = 1000;
  l.GetSuitableLocs();
  EXPECT_EQ(l.suitableLocs, (std::vector<int>{0}));
}

TEST_F(Spawning, SuccessiveSpawnsNeverReuseEitherOfTheLastTwoPoints) {
  for (int i = 0; i < 5; ++i) Point({40.0f * std::cos(i * 1.2f), 0, 40.0f * std::sin(i * 1.2f)});
  ArenaScript& l = Level();
  l.minSpawnDistanceSqr = 100;
  l.maxSpawnDistanceSqr = 10000;
  l.GetSuitableLocs();
  ASSERT_EQ(l.suitableLocs.size(), 5u);
  std::vector<int> drawn;
  for (int i = 0; i < 7; ++i) {
    ASSERT_NE(Spawn(), nullptr);
    drawn.push_back(l.lastLoc);
  }
  for (std::size_t i = 2; i < drawn.size(); ++i) {
    EXPECT_NE(drawn[i], drawn[i - 1]);
    EXPECT_NE(drawn[i], drawn[i - 2]);
  }
}

// The codes are the level scripts' own numbers, so they are written out here.
TEST(SpawnCodes, EachWeaponCodeArmsWithItsGunAndAnyOtherLeavesTheEnemyUnarmed) {
  struct Case {
    int code;
    GunType gun;
  };
  for (const Case c : {Case{1, GunType::assaultRifle}, Case{2, GunType::machineGun}, Case{666, GunType::rocketLauncher},
                       Case{0, GunType::none}, Case{3, GunType::none}, Case{-1, GunType::none}, Case{665, GunType::none}}) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(LevelController::GunOfSpawnCode(c.code), c.gun);
  }
}

TEST_F(Spawning, AnUnarmedRequestAfterAnArmedOneIgnoresTheGunSettings) {
  Point({40, 0, 0});
  Level();
  EnemyBehaviour* armed = Spawn(1, 3, 900, 50);
  ASSERT_NE(armed, nullptr);
  EXPECT_EQ(armed->gunModel, GunType::assaultRifle);
  EXPECT_TRUE(armed->object().transform().Find("AK")->object().activeSelf());
  EXPECT_FLOAT_EQ(armed->shootMaxRange, 900);
  EXPECT_EQ(armed->accuracy, 50);
  EnemyBehaviour* plain = Spawn(0, 3, 900, 50);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->gunModel, GunType::none);
  EXPECT_FLOAT_EQ(plain->shootMaxRange, 2500);
  EXPECT_EQ(plain->accuracy, 20);
}

TEST_F(Spawning, TheEnemyReadsTheLevelsTuningAsItIsWhenTheDelayEnds) {
  Point({40, 0, 0});
  ArenaScript& l = Level();
  l.StartRoutine(l.CreateEnemy(0, 1.0f, 0, 0, 0, 0));
  l.healthMultiplier = 2;  // raised right after the request, as a boss stage does
  Frames(70);
  ASSERT_EQ(l.enemiesList.size(), 1u);
  EXPECT_FLOAT_EQ(l.enemiesList[0]->GetComponent<BodyPartHealth>()->health, 6);
}

// All seven walkers out: the eighth request waits for one back; with none able to come back it is
// counted off, and the empty wave takes its stage step.
TEST_F(Spawning, AStarvedSpawnWaitsForABodyOrIsCountedOffWhenNoneCanReturn) {
  Point({40, 0, 0});
  ArenaScript& l = Level();
  for (int i = 0; i < 7; ++i) ASSERT_NE(Spawn(), nullptr);
  l.enemiesThisWave = 1;
  EXPECT_EQ(Spawn(), nullptr);
  Frames(60);
  EXPECT_EQ(l.enemiesList.size(), 7u);
  auto* pool = LevelPool::Instance();
  pool->PutZombieBack(&l.enemiesList[3]->transform());
  Frames(35);
  EXPECT_EQ(l.enemiesList.size(), 8u) << "spawned with the body that came back";
  EXPECT_EQ(l.enemiesThisWave, 1);

  for (const auto& enemy : l.enemiesList)
    if (enemy) scene.Destroy(*enemy);  // all escaped: gone for good
  Frames(1);
  const int steps = l.stageSteps;
  vm::LogCapture log;
  EXPECT_EQ(Spawn(), nullptr);
  EXPECT_EQ(l.enemiesThisWave, 0);
  EXPECT_EQ(l.stageSteps, steps + 1);
  EXPECT_EQ(log.Count(vm::LogLevel::Error), 0) << "escapes are play, not broken content";
}

// Two suitable points cannot keep clear of the last two used: nearly every spawn falls back on one
// of them. Said once per suitable list, not once per enemy.
TEST_F(Spawning, TooFewSuitablePointsAreWarnedOfOncePerRefresh) {
  Point({40, 0, 0});
  Point({0, 0, 40});
  ArenaScript& l = Level();
  vm::LogCapture log;
  l.GetSuitableLocs();
  ASSERT_EQ(l.suitableLocs.size(), 2u);
  for (int i = 0; i < 4; ++i) ASSERT_NE(Spawn(), nullptr);
  EXPECT_EQ(log.Count(vm::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("Suitable spawn not found."));
  l.GetSuitableLocs();
  for (int i = 0; i < 3; ++i) ASSERT_NE(Spawn(), nullptr);
  EXPECT_EQ(log.Count(vm::LogLevel::Warning), 2) << "once more for the new list";
}

// Content at fault: nowhere to stand, or a type the pool never held. Logged as an error, and still
// counted off so the wave ends.
TEST_F(Spawning, ASpawnTheContentCannotServeIsAnErrorAndCountedOff) {
  struct Case {
    const char* what;
    bool noSpawnPoint;
    int type;
  };
  for (const Case c : {Case{"no spawn point", true, 0}, Case{"type the pool lacks", false, 3}}) {
    SCOPED_TRACE(c.what);
    Point({40, 0, 0});
    ArenaScript& l = Level();
    if (c.noSpawnPoint) {
      l.spawnPointSet = true;  // a group whose points are not there
      l.spawnLoc = 4;
    }
    l.enemiesThisWave = 1;
    const int steps = l.stageSteps;
    vm::LogCapture log;
    l.StartRoutine(l.CreateEnemy(c.type, 0, 0, 0, 0, 0));
    Frames(1);
    EXPECT_TRUE(l.enemiesList.empty());
    EXPECT_GE(log.Count(vm::LogLevel::Error), 1);
    EXPECT_EQ(l.enemiesThisWave, 0);
    EXPECT_EQ(l.stageSteps, steps + 1);
  }
}

}  // namespace
}  // namespace vaultmire::test
