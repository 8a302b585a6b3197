/*
 * Follows a friend from its first blow to its death: the health bar, the hit reaction and hurt
 * sound, what is left behind when it falls, and the end of the game. Most tests call Damage
 * directly on a friend built in code, which isolates one effect and lets blows fall on chosen
 * frames. The later ones use a level loaded from a file and an enemy that strikes by itself.
 * Effects are read from the panels, the animator's triggers, the silent audio backend's record,
 * the targets list and the trace events. Some effects show as soon as Damage returns, others need
 * frames to pass.
 */
#include "game/allies/FriendHealth.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "game/allies/AttackTargets.h"
#include "game/core/ButtonsHandler.h"
#include "tests/engine/anim/TraceLines.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/game/ai/EnemyTest.h"
#include "tests/game/core/LevelScene.h"

namespace vaultmire {
namespace {

// A friend built in code as the levels build one: health on the root, the armed part (animator and
// voice) as its first child; the interface's two health panels, and the targets list holding it.
// Two hurt clips sit in the content folder.
class FriendTest : public testing::Test, public vm::test::OwnContentFixture {
 protected:
  FriendTest() : OwnContentFixture({.quietLog = true}) {
    vm::Random::Seed(3);
    std::filesystem::create_directories(content / "audio/friend");
    // The clips hold nothing but zero samples, because the tests count sounds started and not what
    // is heard.
    const vm::test::Bytes wav = vm::test::BuildWav(vm::test::Wav(1, 1, 1000, 16, vm::test::Bytes(200, 0)));
    for (const char* clip : {"audio/friend/ouch1.wav", "audio/friend/ouch2.wav"})
      vm::io_test::TempFolder::WriteBytes(content / clip, std::string(wav.begin(), wav.end()));
    civilians = scene.CreateObject("Game Manager").AddComponent<AttackTargets>();
    auto* buttons = scene.CreateObject("Canvas").AddComponent<ButtonsHandler>();
    buttons->healthGuy = guy = &Panel("healthGuy");
    buttons->healthGirl = girl = &Panel("healthGirl");
  }

  vm::SceneObject& Panel(const char* name) {
    vm::SceneObject& panel = scene.CreateObject(name);
    scene.CreateObject("Bar", &panel.transform()).AddComponent<vm::Image>();
    // Both panels start hidden, so a panel found active was switched on by the friend.
    panel.SetActive(false);
    return panel;
  }
  static vm::Image* BarOf(vm::SceneObject* panel) { return panel->transform().Find("Bar")->object().GetComponent<vm::Image>(); }

  // The clips are set and the armed child is built before the single frame runs, since the panel
  // is already chosen when this returns. The friend joins the targets list here because its death
  // is expected to take it out again.
  FriendHealth& Friend(std::vector<std::string> hurts = {}) {
    vm::SceneObject& root = scene.CreateObject("Friend");
    auto* health = root.AddComponent<FriendHealth>();
    health->hurts = std::move(hurts);
    vm::SceneObject& armed = scene.CreateObject("Armed", &root.transform());
    armed.AddComponent<vm::Animator>();
    armed.AddComponent<vm::AudioSource>();
    civilians->targets.emplace_back(&root);
    Frames(1);
    return *health;
  }
  // A running total for the whole engine, so tests take it before and after a blow and compare the
  // difference. The cast to a reference throws if the mixer runs on another backend.
  std::size_t SoundsPlayed() {
    return dynamic_cast<vm::SilentAudioBackend&>(engine.GetOrCreateModule<vm::AudioMixer>().backend()).played().size();
  }

  vm::Scene& scene = engine.scene();
  AttackTargets* civilians = nullptr;
  vm::SceneObject* guy = nullptr;
  vm::SceneObject* girl = nullptr;
};

// Fourteen strikes take 100 - 98 = 2, a fill of 0.02. The fifteenth brings health to -5, yet the
// bar stops at 0. The friend is off the targets list as soon as that blow returns, with no frame
// in between.
TEST_F(FriendTest, FullHealthShowsTwoPercentAfterFourteenStrikesOfSevenAndEndsOnTheFifteenth) {
  FriendHealth& buddy = Friend();
  vm::Image* bar = BarOf(guy);
  for (int strike = 0; strike < 14; ++strike) buddy.Damage(7);
  EXPECT_FALSE(buddy.dead());
  EXPECT_FLOAT_EQ(buddy.health, 2);
  EXPECT_NEAR(bar->fillAmount, 0.02f, 1e-6f);
  buddy.Damage(7);
  EXPECT_TRUE(buddy.dead());
  EXPECT_FLOAT_EQ(bar->fillAmount, 0);
  EXPECT_TRUE(civilians->targets.empty());
}

TEST_F(FriendTest, OneHurtClipPicksTheGirlsPanelAnyOtherCountTheGuysAndNoClipsMeansSilence) {
  struct Case {
    std::vector<std::string> hurts;
    bool girls;
  };
  const std::vector<Case> cases{{{}, false}, {{"friend/ouch1.wav"}, true}, {{"friend/ouch1.wav", "friend/ouch2.wav"}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hurts.size());
    // The friend of the previous case left its panel on, so both are hidden again before the next
    // one chooses.
    guy->SetActive(false);
    girl->SetActive(false);
    FriendHealth& buddy = Friend(c.hurts);
    vm::SceneObject* chosen = c.girls ? girl : guy;
    EXPECT_TRUE(chosen->activeSelf());
    EXPECT_FALSE((c.girls ? guy : girl)->activeSelf());
    const std::size_t before = SoundsPlayed();
    buddy.Damage(30);
    EXPECT_EQ(buddy.healthBar.Get(), BarOf(chosen));
    EXPECT_FLOAT_EQ(BarOf(chosen)->fillAmount, 0.7f);
    EXPECT_EQ(SoundsPlayed() - before, c.hurts.empty() ? 0u : 1u);
    scene.Destroy(buddy.object());
    Frames(1);
  }
}

// Blows of 1 at these frames (1/60 s): a reaction needs 0.5 s since the last reaction, a hurt sound
// 3 s since the last sound.
TEST_F(FriendTest, HitReactionsComeAtMostEveryHalfSecondAndHurtSoundsEveryThreeSeconds) {
  // The blows add up to 6 of the friend's 100 health, so death never interferes with the timing.
  FriendHealth& buddy = Friend({"friend/ouch1.wav", "friend/ouch2.wav"});
  struct Blow {
    int frame;
    bool reacts;
    bool cries;
  };
  // Frame 60 is a full second after the first reaction but 0.4 s after the one at 36, so it is
  // refused. Frame 72 is 0.6 s after 36 and reacts, which shows that a refused blow does not
  // restart the wait. Frames 36 and 72 react without a cry, as the sound last played at 0; 186 is
  // 3.1 s after it.
  const Blow blows[] = {{0, true, true},   {15, false, false}, {36, true, false},
                        {60, false, false}, {72, true, false},  {186, true, true}};
  int now = 0;
  for (const Blow& b : blows) {
    SCOPED_TRACE(b.frame);
    // Table frames count from the first blow, so the step is the gap: 36 - 15 = 21 frames for the
    // third.
    Frames(b.frame - now);
    now = b.frame;
    const std::size_t before = SoundsPlayed();
    buddy.Damage(1);
    // Consuming the trigger keeps one blow's reaction from being counted again at the next.
    EXPECT_EQ(buddy.anim->ConsumeTrigger("hit"), b.reacts);
    EXPECT_EQ(SoundsPlayed() - before, b.cries ? 1u : 0u);
  }
}

// The waypoint rides first, the armed part second; a badge stands for whatever else the friend holds.
TEST_F(FriendTest, DeathLeavesTheWaypointAndTheArmedPartForThreeSecondsAndLaterBlowsChangeNothing) {
  // Built by hand and not through Friend(), which would make the armed part the first child.
  vm::SceneObject& root = scene.CreateObject("Friend");
  root.transform().SetPosition({2, 1, 0});
  auto* buddy = root.AddComponent<FriendHealth>();
  vm::Ref<vm::SceneObject> waypoint = &scene.CreateObject("Waypoint", &root.transform());
  waypoint->transform().SetLocalPosition({0, 0, 5});
  vm::Ref<vm::SceneObject> armed = &scene.CreateObject("Armed", &root.transform());
  auto* anim = armed->AddComponent<vm::Animator>();
  vm::Ref<vm::SceneObject> badge = &scene.CreateObject("Badge", &root.transform());
  buddy->waypoint = waypoint;
  civilians->targets.emplace_back(&root);
  Frames(1);
  vm::test::TraceLines trace;

  buddy->Damage(100);
  buddy->Damage(7);  // a second blow of the same frame
  EXPECT_TRUE(anim->IsTriggerSet("die"));
  Frames(1);
  EXPECT_EQ(scene.Find("Friend"), nullptr);
  EXPECT_FALSE(badge) << "went with the friend";
  ASSERT_TRUE(waypoint);
  EXPECT_EQ(waypoint->transform().parent(), nullptr);
  EXPECT_FLOAT_EQ(waypoint->transform().position().z, 5);
  ASSERT_TRUE(armed);
  EXPECT_EQ(armed->transform().parent(), nullptr);
  EXPECT_EQ(trace.Events("friendDied").size(), 1u);
  // The killing blow is itself reported as a hit; the blow after it adds neither a hit nor a
  // second death.
  EXPECT_EQ(trace.Events("friendHit").size(), 1u);

  // With the frame already run this makes 175 frames, about 2.92 s. The 12 that follow reach 187,
  // about 3.12 s, so the two checks lie on either side of 180.
  Frames(60 * 3 - 6);
  EXPECT_TRUE(armed);
  Frames(12);
  EXPECT_FALSE(armed);
  EXPECT_TRUE(waypoint);
}

// On the shipped game manager, interface and friend template.
TEST(FriendOnTheLevel, DeathLeavesTheTargetsShowsFriendDiedAndTheGameIsOverFourSecondsLater) {
  test::LevelScene level(std::filesystem::path(VAULTMIRE_TEST_DATA) / "game" / "friend_level.json");
  ASSERT_TRUE(level.loaded);
  level.Frames(1);
  vm::test::TraceLines trace;
  EXPECT_TRUE(level.Active("Canvas/healthGuy"));
  EXPECT_FALSE(level.Active("Canvas/healthGirl"));
  auto* civilians = level.Find("Game Manager")->GetComponent<AttackTargets>();
  ASSERT_EQ(civilians->targets.size(), 2u);
  auto* buddy = level.Find("Friend")->GetComponent<FriendHealth>();
  ASSERT_NE(buddy, nullptr);

  for (int strike = 0; strike < 15; ++strike) buddy->Damage(7);
  // Checked before another frame runs: the list and the banner change within the fatal blow, while
  // the friend's object is looked for a frame later.
  ASSERT_EQ(civilians->targets.size(), 1u);
  EXPECT_EQ(civilians->targets[0]->name(), "Player");
  EXPECT_TRUE(level.Active("Canvas/Wave"));
  EXPECT_EQ(level.Label("Canvas/Wave"), "Friend died");
  EXPECT_FLOAT_EQ(level.Find("Canvas/healthGuy/Bar")->GetComponent<vm::Image>()->fillAmount, 0);

  level.Frames(1);
  EXPECT_EQ(level.Find("Friend"), nullptr);
  // One frame plus 3.9 s falls just short of the 4 s delay, and the next 0.2 s carries it past.
  level.Seconds(3.9f);
  EXPECT_FALSE(level.gm().gameover);
  level.Seconds(0.2f);
  EXPECT_TRUE(level.gm().gameover);
  EXPECT_TRUE(level.Active("Canvas/GameOverPanel"));
  auto over = trace.Events("gameOver");
  ASSERT_EQ(over.size(), 1u);
  EXPECT_EQ(over[0]["dead"], false) << "the player still lived";
}

// An enemy set up as the spawner sets one up, striking a friend 1.2 m ahead of its eyes.
class FriendUnderAttack : public test::EnemyTest {};

TEST_F(FriendUnderAttack, StrikesOfSevenWearItDownUntilTheFifteenthThenTheEnemyTurnsToThePlayer) {
  vm::SceneObject& root = Friend({0, 1, 1.2f});
  auto* buddy = root.AddComponent<FriendHealth>();
  // The friend is listed after the player, so being first in the list cannot be why the enemy
  // picks it.
  targets->targets = {player, &root};
  EnemyBehaviour& ai = Enemy({0, 0, 0});
  Start(ai);
  ASSERT_EQ(ai._target.Get(), &root);

  std::vector<float> seen{buddy->health};
  // The component goes away with the friend, so the loop tests this reference before each read and
  // does not rely on the raw pointer. The limit of 25 s ends the loop if the friend never falls.
  vm::Ref<FriendHealth> alive = buddy;
  for (int frame = 0; frame < 60 * 25 && alive; ++frame) {
    Frames(1);
    if (alive && alive->health != seen.back()) seen.push_back(alive->health);
  }
  ASSERT_FALSE(alive) << "still standing at " << seen.back();
  // The starting 100 and the fourteen strikes it survives, 93 down to 2, make fifteen values. The
  // fatal strike adds none, because the friend is gone by the end of that frame.
  ASSERT_EQ(seen.size(), 15u) << "the last strike is the fifteenth";
  for (std::size_t k = 1; k < seen.size(); ++k) EXPECT_FLOAT_EQ(seen[k - 1] - seen[k], 7);
  ASSERT_EQ(targets->targets.size(), 1u);
  // Gives the enemy time to choose again now that the player is the one target left.
  Seconds(1);
  EXPECT_EQ(ai._target.Get(), player);
}

}  // namespace
}  // namespace vaultmire
