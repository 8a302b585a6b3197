#include "game/player/PlayerHealth.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>
#include <vector>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/player/HitEdgeFlash.h"
#include "tests/engine/anim/TraceLines.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/engine/io/TempFolder.h"

namespace vaultmire {
namespace {

constexpr std::array<const char*, 4> kPanels = {"BloodyScreenPnlUp", "BloodyScreenPnlDown", "BloodyScreenPnlLeft",
                                                "BloodyScreenPnlRight"};

// A game manager, the player with its camera's audio source, the bar and the four edge panels; the
// death cries are real files in a content folder of the test's own.
class PlayerHealthTest : public testing::Test, public vm::test::OwnContentFixture {
 protected:
  PlayerHealthTest() : OwnContentFixture({.quietLog = true}) {
    for (const char* cry : {"death1.wav", "death2.wav"}) {
      const vm::test::Bytes wav = vm::test::BuildWav(vm::test::Wav(1, 1, 8000, 16, vm::test::Pcm16({0.1f, -0.1f})));
      std::filesystem::create_directories(content / "audio" / "player");
      vm::io_test::TempFolder::WriteBytes(content / "audio" / "player" / cry, std::string(wav.begin(), wav.end()));
    }
    vm::Scene& scene = engine.scene();
    gm = scene.CreateObject("Game Manager").AddComponent<GameManager>();
    player = &scene.CreateObject("Player");
    health = player->AddComponent<PlayerHealth>();
    health->deaths = {"player/death1.wav", "player/death2.wav"};
    scene.CreateObject("Main Camera", &player->transform()).AddComponent<vm::AudioSource>();
    bar = scene.CreateObject("bar").AddComponent<vm::Image>();
    for (const char* name : kPanels) scene.CreateObject(name).AddComponent<HitEdgeFlash>();
    Frames(1);
  }

  // The showing panels as letters in the order up, down, left, right: "UL" is the front-left pair.
  std::string Shown() {
    std::string shown;
    for (const char* name : kPanels)
      if (vm::SceneObject* o = engine.scene().FindPath(name, true); o && o->activeSelf()) shown += name[15];
    return shown;
  }
  const std::vector<vm::PlayedSound>& Played() {
    return dynamic_cast<vm::SilentAudioBackend&>(engine.GetOrCreateModule<vm::AudioMixer>().backend()).played();
  }

  GameManager* gm = nullptr;
  vm::SceneObject* player = nullptr;
  PlayerHealth* health = nullptr;
  vm::Image* bar = nullptr;
};

TEST_F(PlayerHealthTest, FirstFrameFillsTheHealthAndHidesThePanels) {
  EXPECT_FLOAT_EQ(health->health, health->maxHealth);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1);
  EXPECT_EQ(Shown(), "");
  EXPECT_TRUE(health->bloodUp && health->bloodDown && health->bloodLeft && health->bloodRight);
}

TEST_F(PlayerHealthTest, TheAttackSideRelativeToTheFacingPicksThePanels) {
  struct Case {
    float yaw;
    vm::Vector3 attacker;
    const char* shown;
  };
  const Case cases[] = {
      {0, {-3, 0, 5}, "UL"},   {0, {4, 0, 2}, "UR"},   {0, {-1, 0, -6}, "DL"}, {0, {2, 0, -2}, "DR"},
      {0, {0, 0, 5}, ""},      {0, {5, 0, 0}, ""},     {0, {0, 0, 0}, ""},
      // Facing +X: +Z is on the player's left, -X behind.
      {90, {5, 0, 1}, "UL"},   {90, {-5, 0, 1}, "DL"}, {90, {5, 0, -1}, "UR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " attacker " << c.attacker.x << "," << c.attacker.z);
    player->transform().SetPositionAndRotation({10, 0, 10}, vm::Euler(0, c.yaw, 0));
    const vm::Vector3 world = player->transform().position() + c.attacker;
    health->InjectDamage(world, 1);
    EXPECT_EQ(Shown(), c.shown);
    Frames(60);  // every panel hides again before the next case
    EXPECT_EQ(Shown(), "");
  }
}

TEST_F(PlayerHealthTest, APairStillShowingIsNotShownAgainAndHidesAfterItsTime) {
  health->InjectDamage({-1, 0, 1}, 10);
  Frames(30);
  health->bloodLeft->SetActive(false);  // so a second show of the pair would be seen
  health->InjectDamage({-1, 0, 1}, 10);
  EXPECT_EQ(Shown(), "U");
  EXPECT_FLOAT_EQ(health->health, 80);
  health->InjectDamage({-1, 0, -1}, 0);  // the down pair is free
  EXPECT_EQ(Shown(), "UDL");
  Frames(20);  // 50 frames since the up panel showed
  EXPECT_EQ(Shown(), "DL");
  Frames(30);
  EXPECT_EQ(Shown(), "");
  health->InjectDamage({-1, 0, 1}, 0);  // hidden again, so shown again
  EXPECT_EQ(Shown(), "UL");
}

TEST_F(PlayerHealthTest, HealthAndBarFollowTheHitsAndTheBarClampsAtEmpty) {
  struct Case {
    float max;
    std::vector<int> hits;
    float health, fill;
  };
  const Case cases[] = {
      {100, {25}, 75, 0.75f},
      {200, {50, 50}, 100, 0.5f},
      {100, {80, 30}, -10, 0},   // below 0: the health shows the overkill, the bar is empty
      {100, {-20}, 100, 1},      // no healing
      {0, {1}, -1, 0},           // no full health to measure against: the bar is empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "max " << c.max << " first hit " << c.hits[0]);
    vm::Engine fresh{vm::EngineOptions{content.path()}};
    vm::SceneObject& p = fresh.scene().CreateObject("Player");
    auto* h = p.AddComponent<PlayerHealth>();
    h->maxHealth = c.max;
    auto* b = fresh.scene().CreateObject("bar").AddComponent<vm::Image>();
    fresh.Step(1.0 / 60.0);
    for (int hit : c.hits) h->InjectDamage({0, 0, 1}, hit);
    EXPECT_FLOAT_EQ(h->health, c.health);
    EXPECT_FLOAT_EQ(b->fillAmount, c.fill);
  }
}

TEST_F(PlayerHealthTest, TheKillingHitCriesOnceAndAsksForOneGameOverOnTheNextFrame) {
  vm::test::TraceLines trace;
  vm::Random::Seed(5);
  health->InjectDamage({1, 0, 1}, 80);
  EXPECT_TRUE(Played().empty());
  health->InjectDamage({1, 0, 1}, 30);
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_TRUE(Played()[0].clip == "death1" || Played()[0].clip == "death2") << Played()[0].clip;
  EXPECT_EQ(Played()[0].object, "Main Camera");
  EXPECT_TRUE(gm->IsCallPending("GameOver"));
  EXPECT_FALSE(gm->gameover);

  // Hits after death, before the game over has run: nothing changes and nothing is asked again.
  vm::SceneObject* up = engine.scene().FindPath("BloodyScreenPnlUp", true);
  up->SetActive(false);
  health->InjectDamage({-1, 0, 1}, 50);
  EXPECT_FLOAT_EQ(health->health, -10);
  EXPECT_FALSE(up->activeSelf());
  EXPECT_EQ(Played().size(), 1u);

  Frames(1);
  EXPECT_TRUE(gm->gameover);
  EXPECT_FALSE(gm->IsCallPending("GameOver"));
  Frames(5);
  EXPECT_EQ(trace.Events("gameOver").size(), 1u);
  EXPECT_EQ(trace.Events("playerDied").size(), 1u);
  EXPECT_EQ(Played().size(), 1u);
}

TEST_F(PlayerHealthTest, EveryCryIsAChoice) {
  // Each death picks from the whole list: over fresh deaths both clips come up.
  std::set<std::string> heard;
  for (int i = 0; i < 40 && heard.size() < 2; ++i) {
    vm::Random::Seed(static_cast<std::uint64_t>(i));
    vm::Engine fresh{vm::EngineOptions{content.path()}};
    vm::SceneObject& p = fresh.scene().CreateObject("Player");
    auto* h = p.AddComponent<PlayerHealth>();
    h->deaths = health->deaths;
    auto* source = fresh.scene().CreateObject("Main Camera", &p.transform()).AddComponent<vm::AudioSource>();
    (void)source;
    fresh.Step(1.0 / 60.0);
    h->InjectDamage({0, 0, 1}, 500);
    auto& played = dynamic_cast<vm::SilentAudioBackend&>(fresh.GetOrCreateModule<vm::AudioMixer>().backend()).played();
    ASSERT_EQ(played.size(), 1u);
    heard.insert(played[0].clip);
  }
  EXPECT_EQ(heard, (std::set<std::string>{"death1", "death2"}));
}

TEST_F(PlayerHealthTest, MissingPanelsBarCameraAndGameManagerAreSkipped) {
  vm::Engine bare{vm::EngineOptions{content.path()}};
  auto* h = bare.scene().CreateObject("Player").AddComponent<PlayerHealth>();
  h->deaths = {"player/death1.wav"};
  bare.Step(1.0 / 60.0);
  h->InjectDamage({-1, 0, 1}, 40);
  h->InjectDamage({1, 0, -1}, 70);
  EXPECT_FLOAT_EQ(h->health, -10);
  EXPECT_TRUE(h->dead());
}

}  // namespace
}  // namespace vaultmire
