/*
 * Tests the air strike from the choice of target to the button that calls it in. The first group
 * calls Bomber::ChooseTarget directly with points on a line. The second flies the shipped bomber
 * over an empty floor, where the level's enemiesList is the shared state: the tests add and remove
 * enemies there, and the bomber takes its targets from it. The third loads a level with real
 * spawns and deaths and checks when AirStrikeButton is visible, usable and spent.
 */
#include "game/damage/Bomber.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameLayers.h"
#include "game/core/GameManager.h"
#include "game/damage/AirStrikeButton.h"
#include "game/levels/LevelController.h"
#include "tests/game/core/GameFixture.h"

namespace vaultmire::test {
namespace {

using Refs = std::vector<vm::Ref<vm::Transform>>;

// A level script that sends nothing: the tests put enemies on its list themselves.
class StillLevel : public LevelController {};

// Five points on a line, for the scores.
class TargetChoiceTest : public testing::Test, public GameFixture {
 protected:
  vm::Transform* At(float x, float z) {
    vm::SceneObject& o = engine.scene().CreateObject("enemy at " + std::to_string(static_cast<int>(x)));
    o.transform().SetPosition({x, 0, z});
    return &o.transform();
  }
};

// Scores are each candidate's summed distances to all in front: 11, 10 and 19 for 0, 1 and 10.
TEST_F(TargetChoiceTest, InFrontTheEnemyNearestToTheOthersIsTheTarget) {
  vm::Transform* at0 = At(0, 5);
  vm::Transform* at1 = At(1, 5);
  vm::Transform* at10 = At(10, 5);
  vm::Transform* at20 = At(20, 5);
  // Stands at the same x as the first candidate but behind the player; it must not be picked while
  // anyone is in front.
  vm::Transform* behind = At(0, -5);
  struct Case {
    const char* what;
    Refs inFront;
    vm::Transform* target;
  };
  // With two candidates both sums are the one distance between them, 20 each for 0 and 20, so only
  // the order of the list decides.
  const Case cases[] = {
      {"0, 1 and 10: the one at 1", {at0, at1, at10}, at1},
      {"the same in another order", {at10, at0, at1}, at1},
      {"alone in front", {at10}, at10},
      {"0 and 20 tie: the first listed", {at20, at0}, at20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Bomber::ChooseTarget(c.inFront, {behind}), c.target);
  }
}

TEST_F(TargetChoiceTest, WithNoneInFrontAnEnemyBehindAtRandom) {
  const Refs behind{At(0, -5), At(5, -5), At(10, -5)};
  std::map<vm::Transform*, int> chosen;
  // A fixed seed makes the 300 draws the same on each run. About 100 are expected per enemy, so
  // the bound of 60 leaves ample room.
  vm::Random::Seed(3);
  for (int i = 0; i < 300; ++i) ++chosen[Bomber::ChooseTarget({}, behind)];
  ASSERT_EQ(chosen.size(), 3u) << "each of the three, and nothing else";
  for (const vm::Ref<vm::Transform>& t : behind) EXPECT_GT(chosen[t.Get()], 60) << "about a third each";
  EXPECT_EQ(Bomber::ChooseTarget({}, {}), nullptr);
}

// A floor, the player at the origin facing +z, a level whose list the tests fill, and the shipped
// bomber. One frame is one physics step, so what the bomber measured is what the test reads after it.
class BomberFlightTest : public testing::Test, public GameFixture {
 protected:
  // The seed fixes the random choices made during the flight. The player and the level object are
  // in place before the first frame runs, and the enemy list is still empty then, so each test
  // adds its enemies before it launches.
  BomberFlightTest() : GameFixture({.frame = 0.02, .quietLog = true}) {
    vm::Random::Seed(11);
    vm::SceneObject& ground = scene.CreateObject("ground");
    ground.SetLayer(GameLayers::kScenery);
    // The box is 1 high and centred half a unit down, which puts its top at height 0.
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<vm::BoxCollider>()->size = {600, 1, 600};
    vm::SceneObject& player = scene.CreateObject("Player");
    player.SetTag("Player");
    level = scene.CreateObject("Game Manager").AddComponent<StillLevel>();
    auto loaded = engine.templates().Load("templates/air/Bomber.json");
    EXPECT_TRUE(loaded) << loaded.error();
    bomberTemplate = loaded ? *loaded : nullptr;
    Frames(1);
  }
  // Appends to the level's list, so enemies are listed in the order a test creates them; that
  // order settles ties between targets.
  vm::SceneObject& Enemy(vm::Vector3 at) {
    vm::SceneObject& o = scene.CreateObject("Enemy " + std::to_string(level->enemiesList.size()));
    o.transform().SetPosition(at);
    level->enemiesList.emplace_back(&o);
    return o;
  }
  // Gives null if the bomber could not be created or has no Bomber component. The target is not
  // checked until a frame has run after the launch.
  Bomber* Launch() {
    vm::SceneObject* plane = vm::CreateFrom(*bomberTemplate, {0, 0, 0}, {1, 0, 0, 0});
    return plane ? plane->GetComponent<Bomber>() : nullptr;
  }

  // Members are initialised after the base classes, so the engine in GameFixture exists before
  // this reference is bound, and the constructor body can use it.
  vm::Scene& scene = engine.scene();
  StillLevel* level = nullptr;
  const vm::ObjectTemplate* bomberTemplate = nullptr;
};

// The sums for x = -20, -19 and -10 are 11, 10 and 19, so the second enemy is the target. The
// fourth is behind the player and must land in the other list.
TEST_F(BomberFlightTest, ApproachesFromASideAndReleasesAt25Then8ThenTenBehindInOrder) {
  Enemy({-20, 0, 30});
  vm::Transform& target = Enemy({-19, 0, 30}).transform();
  Enemy({-10, 0, 30});
  Enemy({0, 0, -30});  // behind the player
  Bomber* bomber = Launch();
  ASSERT_NE(bomber, nullptr);
  vm::Transform& plane = bomber->transform();
  Frames(1);
  ASSERT_EQ(bomber->flyTarget.Get(), &target);
  EXPECT_EQ(bomber->infront.size(), 3u);
  EXPECT_EQ(bomber->back.size(), 1u);
  const vm::Vector3 off = plane.position() - target.position();
  EXPECT_NEAR(off.y, 80, 1.5f);
  EXPECT_NEAR(std::hypot(off.x, off.z), 200, 1.5f) << "200 m off along one of the target's axes";
  // The enemy was given no rotation, so its axes are the world's: one horizontal offset is about
  // 200 and the other about zero.
  EXPECT_TRUE(std::fabs(off.x) < 1.5f || std::fabs(off.z) < 1.5f);

  // Records one release: the step it happened in, and the distance to the target just after and
  // just before that step. A step of -1 means it did not happen.
  struct Release {
    int step = -1;
    float d = 0, before = 0;
  };
  Release first, second, third;
  // The target's z in the plane's own space: positive while it is ahead, negative once the plane
  // has passed it.
  float d = plane.InverseTransformPoint(target.position()).z;
  // At 0.02 s a step, 400 steps are 8 s; the limit ends the loop even if the third bomb does not
  // fall.
  for (int step = 0; step < 400 && !bomber->fired; ++step) {
    // The flags are read before the step, so a flag that differs afterwards marks the release as
    // belonging to this very step.
    const bool had1 = bomber->b1dropped, had2 = bomber->b2dropped;
    const float before = d;
    Frames(1);
    d = plane.InverseTransformPoint(target.position()).z;
    if (!had1 && bomber->b1dropped) first = {step, d, before};
    if (!had2 && bomber->b2dropped) second = {step, d, before};
    if (bomber->fired) third = {step, d, before};
    if (!bomber->b1dropped) {
      EXPECT_GE(d, 25) << "no release while the target is 25 m or more ahead";
    }
  }
  ASSERT_GE(first.step, 0);
  ASSERT_GT(second.step, first.step);
  ASSERT_GT(third.step, second.step);
  EXPECT_LT(first.d, 25);
  // Together with the check above, this pins the release to the step that crosses 25: at or over
  // it before, under it after. The third release is pinned to -10 in the same way, while for the
  // second only the upper limit is checked.
  EXPECT_GE(first.before, 25);
  EXPECT_LT(second.d, 8);
  EXPECT_LT(third.d, -10);
  EXPECT_GE(third.before, -10);
  EXPECT_TRUE(bomber->noRotate) << "straight since 35 m";
  for (const vm::Ref<vm::SceneObject>& bomb : {bomber->bomb1, bomber->bomb2, bomber->bomb3}) {
    ASSERT_TRUE(bomb);
    EXPECT_TRUE(bomb->activeSelf());
    EXPECT_EQ(bomb->transform().parent(), nullptr) << "released bombs fall on their own";
  }
  // Climbing away, gone 4 s after the third release.
  const float height = plane.position().y;
  // 150 steps are 3 s, when the plane is still there to be measured; 60 more make 4.2 s, past its
  // end.
  Frames(150);
  EXPECT_GT(plane.position().y, height + 20);
  Frames(60);
  EXPECT_EQ(scene.Find("Bomber"), nullptr);
}

// Killed while the bomber is still turning in: the run goes to the enemy left, by the same rule.
TEST_F(BomberFlightTest, ATargetLostWhileTurningInIsReplacedByAnotherInPlay) {
  // The two enemies stand 60 apart and each scores 60, so the first one listed is chosen.
  vm::SceneObject& first = Enemy({-30, 0, 40});
  vm::Transform& other = Enemy({30, 0, 40}).transform();
  Bomber* bomber = Launch();
  ASSERT_NE(bomber, nullptr);
  Frames(1);
  ASSERT_EQ(bomber->flyTarget.Get(), &first.transform()) << "a tie: the first listed";
  // Only 0.4 s into the approach, and the next check confirms that the bomber may still turn.
  Frames(20);
  ASSERT_FALSE(bomber->noRotate);
  // Only the list entry goes; the object stays in the scene. Being off the list is enough for the
  // bomber to choose again.
  std::erase(level->enemiesList, vm::Ref<vm::SceneObject>(&first));
  Frames(1);
  EXPECT_EQ(bomber->flyTarget.Get(), &other);
  for (int step = 0; step < 600 && !bomber->fired; ++step) Frames(1);
  ASSERT_TRUE(bomber->fired);
  const float d = bomber->transform().InverseTransformPoint(other.position()).z;
  EXPECT_LT(d, -10);
  // At 80 m/s one step covers 1.6 m, so a release on the first step past -10 lies between -11.61
  // and -10, with 0.01 to spare for rounding. A distance in that range shows that the new target
  // was the one measured.
  EXPECT_GT(d, -10 - 80 * 0.02f - 0.01f) << "the third release measured against the new target";
}

// The target killed (off the level's list) during the run: the bombs still fall, over where it was.
TEST_F(BomberFlightTest, ATargetThatLeavesPlayLeavesTheRunAimedAtWhereItWasLastSeen) {
  vm::SceneObject& target = Enemy({0, 0, 40});
  Bomber* bomber = Launch();
  ASSERT_NE(bomber, nullptr);
  // 0.8 s of flight, so the bomber has a target and a last position for it before the enemy
  // leaves.
  Frames(40);
  // Copied before the enemy is moved away, since afterwards its transform gives the parked
  // position.
  const vm::Vector3 lastSeen = target.transform().position();
  level->enemiesList.clear();
  // The far-off position would send the bomber down and away if it kept following the transform.
  target.transform().SetPosition({-999, -999, -999});  // parked by the pool, as a dead body is
  for (int step = 0; step < 400 && !bomber->fired; ++step) Frames(1);
  ASSERT_TRUE(bomber->fired);
  EXPECT_TRUE(bomber->b1dropped && bomber->b2dropped);
  const float d = bomber->transform().InverseTransformPoint(lastSeen).z;
  EXPECT_LT(d, -10) << "the third release measured against the spot last seen";
  EXPECT_GT(d, -10 - 80 * 0.02f - 0.01f) << "on the first step past it";
  EXPECT_GT(bomber->bomb3->transform().position().y, 10) << "over the ground, not diving after the parked body";
}

TEST_F(BomberFlightTest, WithNoEnemyAtAllTheBomberLeavesWithoutARun) {
  Bomber* bomber = Launch();
  ASSERT_NE(bomber, nullptr);
  // Within two frames the bomber has found nobody in front or behind and has gone, with no bomb
  // left in the scene.
  Frames(2);
  EXPECT_EQ(scene.Find("Bomber"), nullptr);
  EXPECT_EQ(scene.Find("Bomb"), nullptr);
}

// The button on a level's HUD, played through the level controller's own spawns and deaths.
class AirStrikeButtonTest : public testing::Test, public GameFixture {
 protected:
  // ASSERT macros cannot be used in a constructor, so the result is kept and each test asserts it
  // first.
  AirStrikeButtonTest() : GameFixture({.quietLog = true}) {
    loaded = engine.scenes().LoadSceneNow(VAULTMIRE_TEST_DATA "/game/wave_arena.json").ok();
  }
  vm::SceneObject* ButtonObject() const { return engine.scene().FindPath("Canvas/AirStrike", true); }
  LevelController& Level() const { return *engine.scene().Find("Game Manager")->GetComponent<LevelController>(); }
  bool loaded = false;
};

// Goes through the button's three states in turn: hidden, then shown by GiveRew, then following
// the enemy list frame by frame for 2400 frames.
TEST_F(AirStrikeButtonTest, HiddenUntilTheRewardThenUsableOnlyWhileEnemiesLive) {
  ASSERT_TRUE(loaded);
  vm::SceneObject* object = ButtonObject();
  ASSERT_NE(object, nullptr);
  auto* strike = object->GetComponent<AirStrikeButton>();
  auto* button = object->GetComponent<vm::Button>();
  auto* image = object->GetComponent<vm::Image>();
  Frames(1);
  EXPECT_FALSE(image->enabled()) << "hidden before the reward";
  EXPECT_TRUE(GameManager::lasting().giveBomber);
  // Waits at most 600 frames for the first spawn. An enemy must be alive here, or the click below
  // would be refused for lack of enemies rather than for lack of the reward.
  for (int frame = 0; frame < 60 * 10 && Level().enemiesList.empty(); ++frame) Frames(1);
  ASSERT_FALSE(Level().enemiesList.empty());
  button->Click();  // where a finger on the hidden button would land
  Frames(1);
  EXPECT_EQ(engine.scene().Find("Bomber"), nullptr) << "no air strike before the reward";
  // The button is hidden through its image while its object stays active, so GiveRew can show it
  // again.
  EXPECT_TRUE(object->activeSelf());
  strike->GiveRew();
  EXPECT_TRUE(image->enabled());
  int usableWith = 0, unusableWithout = 0, spawnsSeen = 0;
  bool hadEnemies = false;
  for (int frame = 0; frame < 60 * 40; ++frame) {
    Frames(1);
    const bool live = !Level().enemiesList.empty();
    ASSERT_EQ(button->interactable, live) << "frame " << frame;
    usableWith += live;
    // Counts frames without enemies only after some have been seen, so that an empty start could
    // not satisfy the check below. hadEnemies is therefore updated last.
    unusableWithout += !live && hadEnemies;
    spawnsSeen += live && !hadEnemies;
    hadEnemies = hadEnemies || live;
  }
  EXPECT_GT(usableWith, 0) << "enemies came";
  EXPECT_GT(unusableWithout, 0) << "and were all killed at some point";
  (void)spawnsSeen;
}

TEST_F(AirStrikeButtonTest, ATapCallsInOneBomberAndTheButtonIsGoneATapWithoutEnemiesKeepsIt) {
  ASSERT_TRUE(loaded);
  vm::SceneObject* object = ButtonObject();
  ASSERT_NE(object, nullptr);
  auto* strike = object->GetComponent<AirStrikeButton>();
  strike->GiveRew();  // before the first frame, as --reward grants it: the first frame must not hide it
  Frames(1);
  EXPECT_TRUE(object->GetComponent<vm::Image>()->enabled());
  // Calls the method directly, without the button, so its own check for enemies is what refuses
  // the strike.
  strike->InstantiateBomber();
  EXPECT_TRUE(object->activeSelf()) << "no enemy yet: nothing called, the reward kept";
  EXPECT_EQ(engine.scene().Find("Bomber"), nullptr);
  for (int frame = 0; frame < 60 * 10 && Level().enemiesList.empty(); ++frame) Frames(1);
  ASSERT_FALSE(Level().enemiesList.empty());
  object->GetComponent<vm::Button>()->Click();
  // The button goes within the click itself; the bomber is looked for a frame later.
  EXPECT_FALSE(object->activeSelf());
  Frames(1);
  EXPECT_NE(engine.scene().Find("Bomber"), nullptr);
  int bombers = 0;
  // An object already marked for destruction can still be listed, so it is not counted as a
  // bomber.
  for (const auto& o : engine.scene().objects()) bombers += o->name() == "Bomber" && !o->destroyRequested();
  EXPECT_EQ(bombers, 1);
}

// A level whose HUD has no air-strike button: spawns and deaths go on as before.
TEST_F(AirStrikeButtonTest, ALevelWithoutTheButtonSkipsTheCalls) {
  ASSERT_TRUE(loaded);
  vm::SceneObject* object = ButtonObject();
  ASSERT_NE(object, nullptr);
  engine.scene().Destroy(*object);
  Frames(1);
  // Confirms that there is no button to call before the level is left to run.
  ASSERT_EQ(AirStrikeButton::Instance(), nullptr);
  // The highest number of enemies alive at once. Above zero it shows that spawning went on, and
  // enemyDeaths shows the same for the deaths.
  int most = 0;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    Frames(1);
    most = std::max(most, static_cast<int>(Level().enemiesList.size()));
  }
  EXPECT_GT(most, 0);
  EXPECT_GT(Level().enemyDeaths, 0);
}

}  // namespace
}  // namespace vaultmire::test
